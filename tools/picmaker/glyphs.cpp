/*
 * Draws text and free shapes as crisp, opaque pixels on a Canvas. Each public function first
 * renders its path into a small coverage mask and then colours the canvas pixel by pixel from that
 * mask. Text and plain shapes go through one shared step that adds an edge, a drop shadow and a
 * vertical gradient; banded shapes are coloured by their distance from the outline. Pixels are
 * written straight into the canvas surface, so it must be flushed before and marked dirty
 * afterwards. Anything beyond the canvas is skipped.
 */
#include "glyphs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pm {
namespace {

// Renders the coverage of a path into a w x h float mask.
std::vector<float> Coverage(int w, int h, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  draw(cr);
  // The context goes first, and the flush makes sure that all drawing has reached the memory read
  // below.
  cairo_destroy(cr);
  cairo_surface_flush(s);
  std::vector<float> m(static_cast<size_t>(w) * h);
  const unsigned char* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // Rows are stride bytes apart, which can be more than w, so the index must not be y * w. Bytes
    // 0 to 255 become 0 to 1.
    for (int x = 0; x < w; ++x) m[static_cast<size_t>(y) * w + x] = d[y * stride + x] / 255.0f;
  }
  cairo_surface_destroy(s);
  return m;
}

// Grows the set pixels by r rings. Each ring reads the last result and writes to a copy; writing
// in place would let new pixels spread again within the same ring. One pixel with r = 2 becomes a
// 3 x 3 block, then a 5 x 5 block without its corners, 21 pixels.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& in, int w, int h, int r) {
  std::vector<uint8_t> out = in;
  for (int step = 0; step < r; ++step) {
    std::vector<uint8_t> next = out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (out[y * w + x]) continue;
        bool any = false;
        for (int dy = -1; dy <= 1 && !any; ++dy) {
          for (int dx = -1; dx <= 1 && !any; ++dx) {
            int nx = x + dx, ny = y + dy;
            // Round corners: the first ring takes diagonals, later rings only the four sides.
            if (step > 0 && dx != 0 && dy != 0) continue;
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && out[ny * w + nx]) any = true;
          }
        }
        if (any) next[y * w + x] = 1;
      }
    }
    out.swap(next);
  }
  return out;
}

// Sorts the mask into ink, edge and shadow and paints them in that priority. The edge set contains
// the ink, so testing the edge first covers both, and shadow shows only where neither lies.
void Compose(Canvas& c, int x, int y, int w, int h, const std::vector<float>& cov, const GlyphStyle& s) {
  std::vector<uint8_t> ink(cov.size());
  for (size_t i = 0; i < cov.size(); ++i) ink[i] = cov[i] >= s.threshold;
  std::vector<uint8_t> edge = s.edge_px > 0 ? Dilate(ink, w, h, s.edge_px) : ink;
  std::vector<uint8_t> shadow(cov.size(), 0);
  if (s.shadow_px > 0) {
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        // A pixel is in shadow if the edge set holds one of the pixels up and to the left of it,
        // up to shadow_px steps away. That gives a solid slanted shadow, not a shifted copy.
        for (int k = 1; k <= s.shadow_px; ++k) {
          int sx = i - k, sy = j - k;
          if (sx >= 0 && sy >= 0 && edge[sy * w + sx]) shadow[j * w + i] = 1;
        }
      }
    }
  }
  c.Flush();
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  int stride = cairo_image_surface_get_stride(c.surface());
  // The fill gradient spans the ink's own height.
  int top = h, bottom = 0;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (ink[j * w + i]) {
        top = std::min(top, j);
        bottom = std::max(bottom, j);
      }
    }
  }
  for (int j = 0; j < h; ++j) {
    int py = y + j;
    if (py < 0 || py >= c.h()) continue;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(py) * stride);
    // With ink from row 4 to 12, row 6 gets 0.25. Edge rows outside the ink are clamped to the end
    // colours. With no ink, or a single row, bottom is not above top and the test avoids dividing
    // by zero.
    double t = bottom > top ? std::clamp((j - top) / static_cast<double>(bottom - top), 0.0, 1.0) : 0.0;
    Rgb fill = Mix(s.top, s.bottom, t);
    for (int i = 0; i < w; ++i) {
      int px = x + i;
      if (px < 0 || px >= c.w()) continue;
      size_t k = static_cast<size_t>(j) * w + i;
      Rgb out;
      if (edge[k]) {
        // Partly covered ink blends into the edge colour; the factor 1.15 makes coverage from
        // about 0.87 count as full. Edge pixels without ink get the pure edge colour.
        float a = ink[k] ? std::min(1.0f, cov[k] * 1.15f) : 0.0f;
        // Without an edge there is no colour to blend towards, so all ink takes the full fill.
        if (s.edge_px == 0) a = 1.0f;
        out = Mix(s.edge, fill, a);
      } else if (shadow[k]) {
        out = s.shadow;
      } else {
        continue;
      }
      row[px] = 0xFF000000u | (out.r << 16) | (out.g << 8) | out.b;
    }
  }
  cairo_surface_mark_dirty(c.surface());
}

}  // namespace

void DrawGlyph(Canvas& c, int x, int y, int w, int h, const std::string& text, const GlyphStyle& s, double baseline,
               double dx) {
  auto cov = Coverage(w, h, [&](cairo_t* cr) {
    SetFace(cr, s.face, s.size, s.hinted);
    TextBox b = Measure(cr, text);
    // Subtracting the bearing centres the visible ink, not the text origin. Rounding keeps the
    // origin on a whole pixel.
    double ox = std::round((w - b.width) / 2 - b.x_bearing + dx);
    // A baseline of 0 or more is a fixed row in the mask, and a negative one means centre
    // vertically. Both are divided by yscale because the scale below multiplies them again: 30 at
    // a scale of 1.5 is passed as 20 and lands on 30.
    double oy = baseline >= 0 ? baseline / s.yscale : std::round((h / s.yscale - b.height) / 2 - b.y_bearing);
    cairo_scale(cr, 1.0, s.yscale);
    TextPath(cr, ox, oy, text);
    // The path keeps its stretched points, but the pen is no longer stretched, so the added weight
    // is equally thick in all directions.
    cairo_identity_matrix(cr);
    if (s.weight > 0) {
      cairo_set_line_width(cr, s.weight);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      // Keeps the path for the fill that follows; a plain cairo_stroke would discard it.
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  });
  Compose(c, x, y, w, h, cov, s);
}

// The path is drawn in the mask's own coordinates, from 0 to w and 0 to h; x and y only place the
// result on the canvas.
void DrawShapeGlyph(Canvas& c, int x, int y, int w, int h, const ShapePath& path, const GlyphStyle& s) {
  auto cov = Coverage(w, h, [&](cairo_t* cr) {
    path(cr);
    cairo_fill(cr);
  });
  Compose(c, x, y, w, h, cov, s);
}

// Colours a shape in rings from the outline inward, each with its own vertical gradient. The bands
// must be listed from the outside in with rising upto values, and there must be at least one,
// because the last is read without a check.
void BandedShape(Canvas& c, int x, int y, int w, int h, const ShapePath& path, const std::vector<Band>& bands) {
  auto cov = Coverage(w, h, [&](cairo_t* cr) {
    path(cr);
    cairo_fill(cr);
  });
  std::vector<uint8_t> in(cov.size());
  int top = h, bottom = 0;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      in[j * w + i] = cov[j * w + i] >= 0.5f;
      if (in[j * w + i]) {
        top = std::min(top, j);
        bottom = std::max(bottom, j);
      }
    }
  }
  // The search window reaches just past the last band limit; deeper pixels all count as reach
  // away. A limit of 6 gives 8, so each inside pixel looks at 17 x 17 neighbours, and wide bands
  // cost time quickly.
  const int reach = static_cast<int>(std::ceil(bands.back().upto)) + 2;
  c.Flush();
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  int stride = cairo_image_surface_get_stride(c.surface());
  for (int j = 0; j < h; ++j) {
    int py = y + j;
    if (py < 0 || py >= c.h()) continue;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(py) * stride);
    double t = bottom > top ? std::clamp((j - top) / static_cast<double>(bottom - top), 0.0, 1.0) : 0.0;
    for (int i = 0; i < w; ++i) {
      int px = x + i;
      if (px < 0 || px >= c.w() || !in[j * w + i]) continue;
      // Distance to the nearest outside pixel (the canvas edge counts as outside).
      double best = reach;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          int nx = i + dx, ny = j + dy;
          bool outside = nx < 0 || ny < 0 || nx >= w || ny >= h || !in[ny * w + nx];
          if (!outside) continue;
          double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
          if (d < best) best = d;
        }
      }
      // The outline runs half a pixel before the nearest outside pixel's centre, so a pixel right
      // at the border gets 0.5.
      double d = best - 0.5;
      // With limits 2 and 5, a distance of 0.5 stays in the first band and 2.5 falls in the
      // second. The last band takes everything deeper, whatever its own limit.
      size_t b = 0;
      while (b + 1 < bands.size() && d >= bands[b].upto) ++b;
      Rgb col = Mix(bands[b].top, bands[b].bottom, t);
      // A soft step into the next band inward.
      if (b + 1 < bands.size() && d > bands[b].upto - 0.5) {
        Rgb nextCol = Mix(bands[b + 1].top, bands[b + 1].bottom, t);
        // In the last half pixel before a limit the next band is mixed in: at 1.9 with a limit of
        // 2 its share is 0.4.
        col = Mix(col, nextCol, d - (bands[b].upto - 0.5));
      }
      row[px] = 0xFF000000u | (col.r << 16) | (col.g << 8) | col.b;
    }
  }
  cairo_surface_mark_dirty(c.surface());
}

}  // namespace pm
