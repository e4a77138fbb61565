/*
 * Converts between Cairo's premultiplied 32-bit pixels and pictures of palette indices. Drawings
 * go through Quantise for a whole picture or Overlay for a layer on an existing one, and both ask
 * a Matcher for the nearest permitted palette entry. Unpack goes the other way and writes indices
 * back as opaque pixels. Cairo may hold back drawing, so each of these flushes the canvas before
 * touching its memory. The key index marks transparency, and the Matcher never returns it for a
 * drawn pixel.
 */
#include "image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace pm {

Canvas::Canvas(int w, int h) : w_(w), h_(h) {
  surf_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr_ = cairo_create(surf_);
  // cairo_create on a failed surface gives a context in an error state, so this one check covers
  // both calls.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "picmaker: cannot make a %dx%d canvas\n", w, h);
    std::exit(1);
  }
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surf_) cairo_surface_destroy(surf_);
}

Canvas::Canvas(Canvas&& o) noexcept : w_(o.w_), h_(o.h_), surf_(o.surf_), cr_(o.cr_) {
  // The source gives up both handles, so its destructor skips them and nothing is destroyed twice.
  o.surf_ = nullptr;
  o.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& o) noexcept {
  if (this != &o) {
    if (cr_) cairo_destroy(cr_);
    if (surf_) cairo_surface_destroy(surf_);
    w_ = o.w_;
    h_ = o.h_;
    surf_ = o.surf_;
    cr_ = o.cr_;
    o.surf_ = nullptr;
    o.cr_ = nullptr;
  }
  return *this;
}

// Flush the canvas first and keep x and y inside it: neither is checked here. The stride is in
// bytes and may exceed w * 4, so the row is found before the cast to 32-bit pixels.
uint32_t Canvas::Pixel(int x, int y) const {
  const unsigned char* data = cairo_image_surface_get_data(surf_);
  int stride = cairo_image_surface_get_stride(surf_);
  const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
  return row[x];
}

// The cell may reach past the picture; whatever lies outside stays index 0. Crop(-2, 0, 4, 4)
// leaves its two left columns at 0.
Indexed Indexed::Crop(int x, int y, int cw, int ch) const {
  Indexed out(cw, ch, 0);
  for (int j = 0; j < ch; ++j) {
    for (int i = 0; i < cw; ++i) {
      int sx = x + i, sy = y + j;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h) out.at(i, j) = at(sx, sy);
    }
  }
  return out;
}

void Indexed::Paste(const Indexed& src, int x, int y, int skip) {
  for (int j = 0; j < src.h; ++j) {
    for (int i = 0; i < src.w; ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
      uint8_t v = src.at(i, j);
      if (skip >= 0 && v == skip) continue;
      at(dx, dy) = v;
    }
  }
}

// The rectangle is clipped to the picture: x = -3 with fw = 5 fills columns 0 and 1.
void Indexed::Fill(int x, int y, int fw, int fh, uint8_t index) {
  for (int j = std::max(0, y); j < std::min(h, y + fh); ++j) {
    for (int i = std::max(0, x); i < std::min(w, x + fw); ++i) at(i, j) = index;
  }
}

namespace {

// Perceptual weights ("red mean"); only the art's look depends on them.
int Dist(pal::Rgb a, pal::Rgb b) {
  // The result is a squared distance without a root, so limits compared with it are squared too.
  // Between dark colours (rm = 0) a difference of 10 costs 200 in red, 400 in green and 299 in
  // blue.
  int rm = (a.r + b.r) / 2;
  int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return ((512 + rm) * dr * dr >> 8) + 4 * dg * dg + ((767 - rm) * db * db >> 8);
}

struct Choice {
  uint8_t best = 0, other = 0;
  float t = 0;  // how far towards `other` the colour lies; 0 means take best
};

// The cache holds answers for one set of allowed indices, so a Matcher serves a single
// QuantOptions. Repeated colours then cost one lookup instead of palette scans.
class Matcher {
 public:
  explicit Matcher(const QuantOptions& o) {
    allowed_.fill(true);
    allowed_[pal::CyanIndex()] = false;
    allowed_[pal::kBlue] = false;
    if (o.key >= 0) allowed_[o.key] = false;
    for (int a : o.avoid) {
      if (a >= 0 && a < 256) allowed_[a] = false;
    }
  }

  Choice Find(pal::Rgb c) {
    uint32_t k = (c.r << 16) | (c.g << 8) | c.b;
    auto it = cache_.find(k);
    if (it != cache_.end()) return it->second;
    const auto& m = pal::Master();
    int best = -1, bd = 0;
    for (int i = 0; i < 256; ++i) {
      if (!allowed_[i]) continue;
      int d = Dist(c, m[i]);
      if (best < 0 || d < bd) {
        best = i;
        bd = d;
      }
    }
    Choice ch;
    ch.best = static_cast<uint8_t>(best);
    ch.other = ch.best;
    // A match this close needs no partner: other stays equal to best and t stays 0, which turns
    // dithering off for the colour.
    if (bd > 6) {
      // The partner that puts the colour closest to the line between the two entries.
      pal::Rgb p = m[best];
      double bestSeg = bd;
      for (int i = 0; i < 256; ++i) {
        if (!allowed_[i] || i == best) continue;
        pal::Rgb q = m[i];
        double vx = q.r - p.r, vy = q.g - p.g, vz = q.b - p.b;
        double len = vx * vx + vy * vy + vz * vz;
        if (len <= 0) continue;
        // Projects the colour onto the line from p to q. With red 100 in p, 140 in q and 110 in c,
        // the rest equal, t = 10 * 40 / 1600 = 0.25: a quarter of the way to q.
        double t = ((c.r - p.r) * vx + (c.g - p.g) * vy + (c.b - p.b) * vz) / len;
        if (t <= 0.05 || t >= 0.95) continue;
        // Only close neighbours: dithering between far colours looks like noise.
        if (Dist(p, q) > 9000) continue;
        pal::Rgb on{static_cast<uint8_t>(std::clamp(p.r + vx * t, 0.0, 255.0)),
                    static_cast<uint8_t>(std::clamp(p.g + vy * t, 0.0, 255.0)),
                    static_cast<uint8_t>(std::clamp(p.b + vz * t, 0.0, 255.0))};
        double d = Dist(c, on);
        // A partner must more than halve the error so far. From 100 the first needs less than 50;
        // if it reaches 40, the next needs less than 20. Slightly better later entries are
        // therefore passed over.
        if (d < bestSeg * 0.5) {
          bestSeg = d;
          ch.other = static_cast<uint8_t>(i);
          ch.t = static_cast<float>(t);
        }
      }
    }
    cache_.emplace(k, ch);
    return ch;
  }

 private:
  std::array<bool, 256> allowed_{};
  std::unordered_map<uint32_t, Choice> cache_;
};

pal::Rgb Unpremultiply(uint32_t p, int* alpha) {
  int a = (p >> 24) & 0xFF;
  *alpha = a;
  if (a == 0) return {0, 0, 0};
  auto ch = [a](int v) { return static_cast<uint8_t>(std::min(255, (v * 255 + a / 2) / a)); };
  return {ch((p >> 16) & 0xFF), ch((p >> 8) & 0xFF), ch(p & 0xFF)};
}

// Small enclosed specks of the key colour in a sprite would show the background through the
// drawing: they take the colour of the drawing around them.
void FillPinholes(Indexed& img, int key, int max_size) {
  // Flood fill over the four direct neighbours. A pixel is marked when pushed, not when popped, so
  // it cannot enter the stack twice. Areas touching the picture's border count as background
  // whatever their size.
  std::vector<int> comp(img.px.size(), -1);
  std::vector<size_t> stack, members;
  int next = 0;
  for (size_t start = 0; start < img.px.size(); ++start) {
    if (img.px[start] != key || comp[start] >= 0) continue;
    members.clear();
    bool edge = false;
    stack.push_back(start);
    comp[start] = next;
    while (!stack.empty()) {
      size_t i = stack.back();
      stack.pop_back();
      members.push_back(i);
      int x = static_cast<int>(i % img.w), y = static_cast<int>(i / img.w);
      if (x == 0 || y == 0 || x == img.w - 1 || y == img.h - 1) edge = true;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        if (nx < 0 || ny < 0 || nx >= img.w || ny >= img.h) continue;
        size_t n = static_cast<size_t>(ny) * img.w + nx;
        if (img.px[n] == key && comp[n] < 0) {
          comp[n] = next;
          stack.push_back(n);
        }
      }
    }
    ++next;
    if (edge || static_cast<int>(members.size()) > max_size) continue;
    // The order of members matters. The first is the area's topmost, leftmost pixel, so its left
    // neighbour is already drawing. Each later one was pushed by a neighbour that is filled by
    // now, so the colour spreads inwards and no member is left as key.
    for (size_t i : members) {
      int x = static_cast<int>(i % img.w), y = static_cast<int>(i / img.w);
      int best = -1;
      const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
      for (int k = 0; k < 4 && best < 0; ++k) {
        int nx = x + dx[k], ny = y + dy[k];
        if (nx >= 0 && ny >= 0 && nx < img.w && ny < img.h && img.at(nx, ny) != key) best = img.at(nx, ny);
      }
      if (best >= 0) img.px[i] = static_cast<uint8_t>(best);
    }
  }
}

// Holds 0 to 15 once each, so the share of pixels taking the partner follows t: at t = 0.25 the
// thresholds of 0 to 3 lie below it, 4 pixels in 16.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

int Nearest(pal::Rgb c, const QuantOptions& o) {
  Matcher m(o);
  return m.Find(c).best;
}

Indexed Quantise(const Canvas& c, const QuantOptions& o) {
  c.Flush();
  Matcher m(o);
  Indexed out(c.w(), c.h(), 0);
  std::vector<pal::Rgb> rgb(static_cast<size_t>(c.w()) * c.h());
  std::vector<uint8_t> alpha(rgb.size());
  for (int y = 0; y < c.h(); ++y) {
    for (int x = 0; x < c.w(); ++x) {
      int a = 0;
      pal::Rgb p = Unpremultiply(c.Pixel(x, y), &a);
      // Premultiplied values already are the colour over black, so they are taken undivided:
      // half-covered white becomes grey 128.
      if (o.key < 0 && a < 255) {
        // An opaque picture with a hole: show it over black.
        uint32_t px = c.Pixel(x, y);
        p = {static_cast<uint8_t>((px >> 16) & 0xFF), static_cast<uint8_t>((px >> 8) & 0xFF),
             static_cast<uint8_t>(px & 0xFF)};
        a = 255;
      }
      rgb[static_cast<size_t>(y) * c.w() + x] = p;
      alpha[static_cast<size_t>(y) * c.w() + x] = static_cast<uint8_t>(a);
    }
  }
  // Compares the original colours, which is why they are collected before any index is chosen. A
  // pixel bordering another colour is not flat.
  auto flat = [&](int x, int y) {
    const pal::Rgb& p = rgb[static_cast<size_t>(y) * c.w() + x];
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= c.w() || ny >= c.h()) continue;
        if (!(rgb[static_cast<size_t>(ny) * c.w() + nx] == p)) return false;
      }
    }
    return true;
  };
  for (int y = 0; y < c.h(); ++y) {
    for (int x = 0; x < c.w(); ++x) {
      size_t i = static_cast<size_t>(y) * c.w() + x;
      if (o.key >= 0 && (alpha[i] < 128 || rgb[i] == pal::Master()[o.key])) {
        // Transparent, or painted in the key colour itself (a sheet's flat background).
        out.px[i] = static_cast<uint8_t>(o.key);
        continue;
      }
      Choice ch = m.Find(rgb[i]);
      uint8_t v = ch.best;
      if (o.dither && ch.other != ch.best && !flat(x, y)) {
        float th = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
        if (ch.t > th) v = ch.other;
      }
      out.px[i] = v;
    }
  }
  // Runs last, because specks of key exist only once every pixel has its index.
  if (o.key >= 0 && o.pinholes > 0) FillPinholes(out, o.key, o.pinholes);
  return out;
}

void Overlay(Indexed& dst, const Canvas& c, int x, int y, const QuantOptions& o) {
  c.Flush();
  Matcher m(o);
  const auto& pm = pal::Master();
  for (int j = 0; j < c.h(); ++j) {
    for (int i = 0; i < c.w(); ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h) continue;
      uint32_t p = c.Pixel(i, j);
      int a = (p >> 24) & 0xFF;
      // Leaves the index untouched; matching it again could change it where it is one the Matcher
      // may not choose.
      if (a == 0) continue;
      pal::Rgb under = pm[dst.at(dx, dy)];
      if (o.key >= 0 && dst.at(dx, dy) == o.key) {
        // Over the key colour the drawing keeps hard edges: half-covered pixels become the
        // drawing's own colour, the rest stays transparent.
        if (a < 128) continue;
        int aa = 0;
        pal::Rgb own = Unpremultiply(p, &aa);
        dst.at(dx, dy) = m.Find(own).best;
        continue;
      }
      // The source is already multiplied by alpha, so only the background is weighted: 128 at
      // alpha 128 over 100 gives 128 + 49 = 177.
      auto blend = [a](int src, int bg) { return static_cast<uint8_t>(std::min(255, src + bg * (255 - a) / 255)); };
      pal::Rgb mixed{blend((p >> 16) & 0xFF, under.r), blend((p >> 8) & 0xFF, under.g), blend(p & 0xFF, under.b)};
      dst.at(dx, dy) = m.Find(mixed).best;
    }
  }
}

// Replaces pixels without blending and clips to the canvas. Pixels equal to key leave the canvas
// as it was; a negative key copies everything.
void Unpack(const Indexed& img, Canvas& c, int x, int y, int key) {
  c.Flush();
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  int stride = cairo_image_surface_get_stride(c.surface());
  const auto& m = pal::Master();
  for (int j = 0; j < img.h; ++j) {
    int dy = y + j;
    if (dy < 0 || dy >= c.h()) continue;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(dy) * stride);
    for (int i = 0; i < img.w; ++i) {
      int dx = x + i;
      if (dx < 0 || dx >= c.w()) continue;
      uint8_t v = img.at(i, j);
      if (key >= 0 && v == key) continue;
      pal::Rgb p = m[v];
      row[dx] = 0xFF000000u | (p.r << 16) | (p.g << 8) | p.b;
    }
  }
  // Tells Cairo that the memory changed behind its back, so later drawing does not rely on stale
  // contents.
  cairo_surface_mark_dirty(c.surface());
}

}  // namespace pm
