/*
 * Paints scene parts straight onto a cairo context, in the order called, each covering what lies
 * below. The shapes are mostly built as a path and then filled, and since a fill clears the path,
 * the next shape starts with an empty one. Random placement comes from the caller's Rng or from a
 * seed, so an extra draw from a shared Rng shifts what is drawn after it. Only the two clipped
 * patterns save and restore the context; the others leave their last colour set.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>

namespace pm {

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, const std::vector<Rgb>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  // Stops are spread evenly, three of them at 0, 0.5 and 1; a single one is put at 0 to avoid
  // dividing by zero.
  for (size_t i = 0; i < stops.size(); ++i)
    AddStop(p, stops.size() == 1 ? 0 : double(i) / (stops.size() - 1), stops[i]);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void SoftClouds(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb colour, double alpha) {
  for (int i = 0; i < count; ++i) {
    double cw = rng.Uniform(70, 150), ch = cw * rng.Uniform(0.28, 0.38);
    // The minimum of 1 keeps the range valid when a cloud is larger than the area, in which case
    // it sticks out.
    double cx = x + rng.Uniform(0, std::max(1.0, w - cw)), cy = y + rng.Uniform(0, std::max(1.0, h - ch));
    cairo_new_path(cr);
    Cloud(cr, cx, cy, cw, ch);
    SetRgb(cr, colour, alpha);
    cairo_fill(cr);
  }
}

void Hills(cairo_t* cr, double y_base, double amp, double width, double bottom, Rgb top, Rgb bottom_colour,
           uint32_t seed, double waves) {
  Rng rng(seed);
  double ph1 = rng.Uniform(0, 6.28), ph2 = rng.Uniform(0, 6.28);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, bottom);
  for (int x = 0; x <= width; x += 4) {
    double t = x / width;
    // The weights 0.6 and 0.4 add up to 1, so the ridge stays within amp of y_base; the gradient
    // below can therefore start at y_base - amp.
    double yy =
        y_base - amp * (0.6 * std::sin(t * waves * 2 * M_PI + ph1) + 0.4 * std::sin(t * waves * 4.3 * M_PI + ph2));
    cairo_line_to(cr, x, yy);
  }
  cairo_line_to(cr, width, bottom);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y_base - amp, 0, bottom);
  AddStop(p, 0, top);
  AddStop(p, 1, bottom_colour);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Stars(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb colour, double max_r) {
  for (int i = 0; i < count; ++i) {
    double sx = x + rng.Uniform(0, w), sy = y + rng.Uniform(0, h);
    double r = rng.Uniform(0.8, max_r);
    // Only the largest become four-pointed stars, above 1.75 for a max_r of 2.5; the rest are
    // dots.
    if (r > max_r * 0.7) {
      Star(cr, sx, sy, r * 1.6, r * 0.5, 4);
    } else {
      Ellipse(cr, sx, sy, r * 0.6, r * 0.6);
    }
    SetRgb(cr, colour, rng.Uniform(0.6, 1.0));
    cairo_fill(cr);
  }
}

void PolkaDots(cairo_t* cr, double x, double y, double w, double h, double spacing, double r, Rgb colour,
               double alpha) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  int row = 0;
  // Rows are half a spacing apart and odd ones shift by half a spacing: at 40, both are 20. Dots
  // start outside the area and the clip cuts them, so the pattern has no bare margin. spacing must
  // be positive or the loop would not end.
  for (double yy = y; yy < y + h + spacing; yy += spacing * 0.5, ++row) {
    double off = (row % 2) ? spacing * 0.5 : 0;
    for (double xx = x - spacing + off; xx < x + w + spacing; xx += spacing) {
      Ellipse(cr, xx, yy, r, r);
    }
  }
  SetRgb(cr, colour, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DiagonalStripes(cairo_t* cr, double x, double y, double w, double h, double period, Rgb colour, double alpha) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Each stripe climbs h to the right over the height h, so starting at x - h lets the first one
  // reach the top-left corner. Half of period is stripe, half gap; it must be positive.
  for (double s = x - h; s < x + w + h; s += period) {
    cairo_move_to(cr, s, y + h);
    cairo_line_to(cr, s + h, y);
    cairo_line_to(cr, s + h + period / 2, y);
    cairo_line_to(cr, s + period / 2, y + h);
    cairo_close_path(cr);
  }
  SetRgb(cr, colour, alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Builds the board from nested shapes, back to front, each leaving a ring of the one before. With
// a border_width of 6 the rim shows for 2 pixels, the border up to 6, a thin rim line up to 7.5,
// then the face.
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& s) {
  if (s.shadow > 0) {
    RoundRect(cr, x + s.shadow, y + s.shadow, w, h, s.radius);
    SetRgb(cr, Rgb{0, 0, 20}, s.shadow_alpha);
    cairo_fill(cr);
  }
  RoundRect(cr, x, y, w, h, s.radius);
  SetRgb(cr, s.rim);
  cairo_fill(cr);
  RoundRect(cr, x + 2, y + 2, w - 4, h - 4, s.radius - 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, s.border);
  AddStop(p, 1, s.border2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  double b = s.border_width;
  RoundRect(cr, x + b, y + b, w - 2 * b, h - 2 * b, std::max(2.0, s.radius - b));
  SetRgb(cr, s.rim);
  cairo_fill(cr);
  RoundRect(cr, x + b + 1.5, y + b + 1.5, w - 2 * b - 3, h - 2 * b - 3, std::max(2.0, s.radius - b - 1.5));
  if (s.face == s.face2) {
    SetRgb(cr, s.face);
  } else {
    p = cairo_pattern_create_linear(0, y + b, 0, y + h - b);
    AddStop(p, 0, s.face);
    AddStop(p, 1, s.face2);
    cairo_set_source(cr, p);
  }
  cairo_fill(cr);
  // p was already released after the border and is created anew only for a two-tone face, so this
  // must test the same condition as above.
  if (s.face != s.face2) cairo_pattern_destroy(p);
  // A highlight along the border's top.
  RoundRect(cr, x + s.radius * 0.6, y + 2.5, w - s.radius * 1.2, std::max(1.5, b * 0.35), 1.5);
  SetRgb(cr, Rgb{255, 255, 255}, 0.5);
  cairo_fill(cr);
}

// All offsets are fractions of size measured up from base, so the tree scales as a whole and
// stands on base.
void Tree(cairo_t* cr, double x, double base, double size, Rgb leaves, Rgb trunk) {
  cairo_rectangle(cr, x - size * 0.09, base - size * 0.55, size * 0.18, size * 0.55);
  SetRgb(cr, trunk);
  cairo_fill(cr);
  const double blobs[4][3] = {{0, -0.95, 0.42}, {-0.3, -0.7, 0.32}, {0.3, -0.72, 0.33}, {0, -0.6, 0.34}};
  for (const auto& b : blobs) Ellipse(cr, x + b[0] * size, base + b[1] * size, b[2] * size, b[2] * size * 0.9);
  SetRgb(cr, leaves);
  cairo_fill(cr);
  Ellipse(cr, x - 0.12 * size, base - 1.05 * size, 0.18 * size, 0.13 * size);
  SetRgb(cr, Lighter(leaves, 0.3));
  cairo_fill(cr);
}

void Flower(cairo_t* cr, double x, double y, double size, Rgb petals) {
  for (int i = 0; i < 5; ++i) {
    double a = i * 2 * M_PI / 5;
    Ellipse(cr, x + std::cos(a) * size * 0.5, y + std::sin(a) * size * 0.5, size * 0.38, size * 0.38);
  }
  SetRgb(cr, petals);
  cairo_fill(cr);
  Ellipse(cr, x, y, size * 0.3, size * 0.3);
  SetRgb(cr, Hex(0xFFE650));
  cairo_fill(cr);
}

void Sun(cairo_t* cr, double x, double y, double r, Rgb core, Rgb glow) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, r * 0.8, x, y, r * 2.4);
  AddStop(p, 0, glow, 0.7);
  AddStop(p, 1, glow, 0.0);
  cairo_arc(cr, x, y, r * 2.4, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetRgb(cr, core);
  cairo_fill(cr);
}

// The crescent is what a second disc in the sky colour leaves uncovered, so sky must equal the
// flat colour behind the moon.
void Moon(cairo_t* cr, double x, double y, double r, Rgb colour, Rgb sky) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetRgb(cr, colour);
  cairo_fill(cr);
  cairo_arc(cr, x + r * 0.45, y - r * 0.25, r * 0.85, 0, 2 * M_PI);
  SetRgb(cr, sky);
  cairo_fill(cr);
}

}  // namespace pm
