/*
 * Turns a shape into a yes/no pixel mask, measures each inside pixel's distance to the nearest
 * outside one, and reads that distance as a rounded height whose slope picks a shade from the
 * ramp. The two fill functions differ only in how they build the mask, from a cairo path or from a
 * signed distance, and both hand it to the same shading pass. The mask extends past the cell by
 * the style's margin, so an edge there still affects the shading within. The distance helpers at
 * the end build shapes for the second form.
 */
#include "shade.h"

#include <algorithm>
#include <cmath>

namespace pm {

std::vector<Rgb> RampColours(std::string_view ramp) {
  pal::Ramp r = pal::FindRamp(ramp);
  std::vector<Rgb> out;
  for (int i = 0; i < r.count; ++i) out.push_back(pal::Master()[r.first + i]);
  return out;
}

namespace {

void PillowMask(Canvas& c, int x, int y, int w, int h, const std::vector<uint8_t>& in, const std::vector<Rgb>& ramp,
                const PillowStyle& st) {
  const int m = st.margin;
  const int W = w + 2 * m, H = h + 2 * m;

  // Distance to the outside, in pixels, for the cell and a one-pixel ring around it.
  const int reach = static_cast<int>(std::ceil(st.radius)) + 2;
  // Brute-force search, capped at reach, which exceeds the radius so deep pixels still count as
  // flat. Anything beyond the mask is outside, so a seamless join needs a margin of at least reach
  // + 1: 10 for a radius of 7.
  auto dist = [&](int i, int j) -> double {
    if (i < 0 || j < 0 || i >= W || j >= H || !in[j * W + i]) return 0;
    double best = reach;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        int nx = i + dx, ny = j + dy;
        bool outside = nx < 0 || ny < 0 || nx >= W || ny >= H || !in[ny * W + nx];
        if (outside) best = std::min(best, std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      }
    }
    // Measured to the pixel's edge, not its centre: a pixel beside the outside gets 1 - 0.5 = 0.5.
    return best - 0.5;
  };
  // The extra ring lets the slope at the cell's border read its neighbours, hence the +1 in each
  // index.
  std::vector<double> dm(static_cast<size_t>(w + 2) * (h + 2));
  for (int j = -1; j <= h; ++j) {
    for (int i = -1; i <= w; ++i) dm[(j + 1) * (w + 2) + (i + 1)] = dist(i + m, j + m);
  }
  // Quarter-circle profile: steep at the rim, level from the radius inwards. With radius 7, a
  // distance of 3.5 gives about 6.06.
  auto height = [&](int i, int j) {
    double t = std::clamp(dm[(j + 1) * (w + 2) + (i + 1)] / st.radius, 0.0, 1.0);
    return std::sqrt(1.0 - (1.0 - t) * (1.0 - t)) * st.radius;
  };
  // Light from the upper left and a little in front.
  const double lx = -0.55, ly = -0.65, lz = 0.52;
  // Cairo must finish pending drawing before the pixels are touched directly, and be told
  // afterwards that they changed.
  c.Flush();
  unsigned char* data = cairo_image_surface_get_data(c.surface());
  const int cstride = cairo_image_surface_get_stride(c.surface());
  const int n = static_cast<int>(ramp.size());
  for (int j = 0; j < h; ++j) {
    int py = y + j;
    if (py < 0 || py >= c.h()) continue;
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(py) * cstride);
    for (int i = 0; i < w; ++i) {
      int px = x + i;
      if (px < 0 || px >= c.w() || !in[(j + m) * W + (i + m)]) continue;
      double dd = dm[(j + 1) * (w + 2) + (i + 1)];
      int shade;
      if (st.outline && dd < st.outline_width) {
        shade = 0;
      } else {
        double gx = (height(i + 1, j) - height(i - 1, j)) / 2;
        double gy = (height(i, j + 1) - height(i, j - 1)) / 2;
        double nx = -gx, ny = -gy, nz = 1;
        double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        double dot = (nx * lx + ny * ly + nz * lz) / len;
        // On level ground dot equals lz, so the shade is exactly base.
        double v = st.base + st.contrast * (dot - lz);
        // With an outline, shade 0 is kept for the ring, so the ramp then needs at least two
        // colours.
        shade = std::clamp(static_cast<int>(std::lround(v * (n - 1))), st.outline ? 1 : 0, n - 1);
      }
      Rgb col = ramp[shade];
      row[px] = 0xFF000000u | (col.r << 16) | (col.g << 8) | col.b;
    }
  }
  cairo_surface_mark_dirty(c.surface());
}

}  // namespace

void PillowFill(Canvas& c, int x, int y, int w, int h, const ShapePath& path, const std::vector<Rgb>& ramp,
                const PillowStyle& st) {
  const int m = st.margin;
  const int W = w + 2 * m, H = h + 2 * m;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_translate(cr, m, m);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  path(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  std::vector<uint8_t> in(static_cast<size_t>(W) * H);
  for (int j = 0; j < H; ++j) {
    // Half coverage or more counts as inside, giving hard edges without blending.
    for (int i = 0; i < W; ++i) in[j * W + i] = d[j * stride + i] >= 128;
  }
  cairo_surface_destroy(s);
  PillowMask(c, x, y, w, h, in, ramp, st);
}

void PillowFillSdf(Canvas& c, int x, int y, int w, int h, const Sdf& sdf, const std::vector<Rgb>& ramp,
                   const PillowStyle& st) {
  const int m = st.margin;
  const int W = w + 2 * m, H = h + 2 * m;
  std::vector<uint8_t> in(static_cast<size_t>(W) * H);
  for (int j = 0; j < H; ++j) {
    for (int i = 0; i < W; ++i) in[j * W + i] = sdf(i - m + 0.5, j - m + 0.5) < 0;
  }
  PillowMask(c, x, y, w, h, in, ramp, st);
}

double SdCircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

double SdBox(double x, double y, double x0, double y0, double x1, double y1, double round) {
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  double hx = (x1 - x0) / 2 - round, hy = (y1 - y0) / 2 - round;
  double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
  double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  // The box is shrunk by round, then grown back, which rounds its corners. The second term is the
  // negative depth inside.
  return outside + std::min(std::max(qx, qy), 0.0) - round;
}

double SdEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  // A close approximation, good for the small shapes here.
  double dx = (x - cx) / rx, dy = (y - cy) / ry;
  double k = std::sqrt(dx * dx + dy * dy);
  // Exact on the rim, but too small along the longer axis: with radii 90 and 72, a point 10 beyond
  // the long end gives 8.
  return (k - 1.0) * std::min(rx, ry);
}

double SmoothMin(double a, double b, double k) {
  // k must be above zero. Inputs k or more apart give the plain minimum; equal ones give k / 4
  // less, which swells the join.
  double h = std::max(k - std::abs(a - b), 0.0) / k;
  return std::min(a, b) - h * h * k * 0.25;
}

}  // namespace pm
