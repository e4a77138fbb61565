/*
 * Supplies colour arithmetic, path building, painting and lettering on a shared cairo context. The
 * shape functions only add to the current path, and the fill and outline helpers paint that path
 * and keep it, so a caller can build a shape, fill it and then outline it. The kept path must be
 * consumed or cleared before the next shape, or it is painted again. The lettering functions start
 * paths of their own and leave none behind.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>

namespace pm {

// Moves each channel the fraction t from a to b: 100 to 200 at 0.25 gives 125. A t outside 0 to 1
// extrapolates, and the clamp keeps the result within a byte.
Rgb Mix(Rgb a, Rgb b, double t) {
  auto ch = [t](int x, int y) { return static_cast<uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L)); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// An amount of 1 gives the tint, not black: (200, 100, 40) ends at (70, 30, 38), and pure black
// becomes (0, 0, 20).
Rgb Darker(Rgb c, double amount) {
  // Shadows lean a little towards blue-violet, as in hand-painted cel art.
  Rgb tint{static_cast<uint8_t>(c.r * 0.35), static_cast<uint8_t>(c.g * 0.3), static_cast<uint8_t>(c.b * 0.45 + 20)};
  return Mix(c, tint, amount);
}

Rgb Lighter(Rgb c, double amount) { return Mix(c, Rgb{255, 255, 245}, amount); }

Rgb Hex(unsigned v) { return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

void SetRgb(cairo_t* cr, Rgb c, double alpha) {
  if (alpha >= 1.0)
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
  else
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corner arcs cannot overlap; a large r
  // gives a pill shape.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the last current point to the first
  // corner. The straight sides come from that same joining between the four arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The minimum keeps the matrix invertible, since a zero scale would put the context into an
  // error state.
  cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The path survives the restore but the scale does not, so a later stroke has an even width all
  // round.
  cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and steps half a point at a time, outer and inner radius in turn; five
    // points give ten corners 36 degrees apart.
    double a = -M_PI / 2 + turn + i * M_PI / points;
    double r = (i % 2) ? r_in : r_out;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  // Two mirrored curves run from the bottom tip up to the notch at cy - 0.3s and back.
  cairo_move_to(cr, cx, cy + s * 0.45);
  cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
  cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
  cairo_close_path(cr);
}

void Cloud(cairo_t* cr, double x, double y, double w, double h) {
  // Bumps along the top, a flat-ish bottom.
  int n = std::max(3, static_cast<int>(w / h * 2.2));
  // A cloud of 100 by 40 gets five bumps. Radii swell from a little over 0.35h at the ends to
  // 0.75h in the middle, and each bump's base lies just below y + h.
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    double bump = std::sin(t * M_PI);
    double r = h * (0.35 + 0.4 * bump);
    Ellipse(cr, x + w * t, y + h - r * 0.9, r * 1.05, r);
  }
  RoundRect(cr, x + h * 0.1, y + h * 0.45, w - h * 0.2, h * 0.55, h * 0.27);
}

void FillLit(cairo_t* cr, Rgb base, double light, double shade) {
  double x1, y1, x2, y2;
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  // The gradient ends only 40% of the way across, so the light falls more downwards than sideways.
  cairo_pattern_t* p = cairo_pattern_create_linear(x1, y1, x2 * 0.4 + x1 * 0.6, y2);
  AddStop(p, 0, Lighter(base, light));
  AddStop(p, 0.45, base);
  AddStop(p, 1, Darker(base, shade));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void FillGloss(cairo_t* cr, Rgb base, double x, double y, double w, double h) {
  double r = std::max(w, h);
  cairo_pattern_t* p =
      cairo_pattern_create_radial(x + w * 0.35, y + h * 0.3, r * 0.05, x + w * 0.5, y + h * 0.5, r * 0.62);
  AddStop(p, 0, Lighter(base, 0.55));
  AddStop(p, 0.35, base);
  AddStop(p, 1, Darker(base, 0.45));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

Rgb OutlineOf(Rgb base) { return Darker(base, 0.72); }

void Outline(cairo_t* cr, Rgb base, double width) {
  SetRgb(cr, OutlineOf(base));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
}

static void LetteringPath(cairo_t* cr, const Lettering& l, double x, double y, const std::string& s) {
  SetFace(cr, l.face, l.size);
  TextPath(cr, x, y, s);
}

void DrawLetteringAt(cairo_t* cr, const Lettering& l, double x, double y, const std::string& s) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (l.shadow > 0) {
    cairo_new_path(cr);
    LetteringPath(cr, l, x + l.shadow, y + l.shadow, s);
    SetRgb(cr, l.shadow_colour);
    // A stroke straddles its path, so twice edge_width leaves edge_width outside the glyphs. The
    // shadow is stroked as well as filled to match the edged letters' full outline.
    cairo_set_line_width(cr, l.edge_width * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  LetteringPath(cr, l, x, y, s);
  if (l.edge_width > 0) {
    SetRgb(cr, l.edge);
    cairo_set_line_width(cr, l.edge_width * 2);
    // The edge goes down before the fill, which then covers the stroke's inner half and keeps the
    // letters at full weight.
    cairo_stroke_preserve(cr);
  }
  double x1, y1, x2, y2;
  // Takes the glyphs' own extents, without the edge, so the gradient spans exactly the ink of this
  // string.
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y1, 0, y2);
  AddStop(p, 0, l.fill);
  AddStop(p, 1, l.fill2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

double DrawLettering(cairo_t* cr, const Lettering& l, double cx, double cy, const std::string& s) {
  SetFace(cr, l.face, l.size);
  TextBox b = Measure(cr, s);
  // Subtracting the bearings centres the ink, not the origin: with width 40, bearing 2 and cx 100,
  // x is 78 and the ink runs from 80 to 120.
  DrawLetteringAt(cr, l, cx - b.width / 2 - b.x_bearing, cy - b.height / 2 - b.y_bearing, s);
  return b.x_advance;
}

void DrawBitmapLettering(cairo_t* cr, Face face, int px, Rgb fill, Rgb edge, double cx, double cy,
                         const std::string& s) {
  cairo_save(cr);
  SetBitmapFace(cr, face, px);
  TextBox b = Measure(cr, s);
  const double x = std::round(cx - b.width / 2 - b.x_bearing);
  const double y = std::round(cy - b.height / 2 - b.y_bearing);
  SetRgb(cr, edge);
  // Eight copies, each a pixel off, form the ring; the fill comes last so that they don't cover
  // it.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      cairo_move_to(cr, x + dx, y + dy);
      cairo_show_text(cr, s.c_str());
    }
  }
  SetRgb(cr, fill);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
}

}  // namespace pm
