// Small drawing helpers shared by every picture: colours, paths and the house style of
// light from the upper left with an outline in the darkest shade of a shape's own colour.
#pragma once
#include <cairo.h>

#include <string>

#include "palette.h"
#include "text.h"

namespace pm {

using pal::Rgb;

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Darker(Rgb c, double amount);   // towards black, keeping the hue rich
Rgb Lighter(Rgb c, double amount);  // towards white
Rgb Hex(unsigned v);

void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);

// Paths.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double turn = 0);
void Heart(cairo_t* cr, double cx, double cy, double size);
// A cloud of overlapping circles along a base line.
void Cloud(cairo_t* cr, double x, double y, double w, double h);

// Fills the current path (kept) with a soft top-left light: a linear gradient from light to
// base to shade across the path's extents.
void FillLit(cairo_t* cr, Rgb base, double light = 0.35, double shade = 0.3);
// Fills with a radial gloss centred up-left of the box.
void FillGloss(cairo_t* cr, Rgb base, double x, double y, double w, double h);
// Strokes the current path (kept) with the outline colour of base.
void Outline(cairo_t* cr, Rgb base, double width = 1.0);
Rgb OutlineOf(Rgb base);

// Lettering with an outline: the path is stroked thick in `edge`, then filled in `fill` with a
// top-to-bottom gradient into `fill2`.
struct Lettering {
  Face face = Face::SansBold;
  double size = 16;
  Rgb fill{255, 255, 255};
  Rgb fill2{255, 255, 255};
  Rgb edge{0, 0, 0};
  double edge_width = 2;
  double shadow = 0;  // drop shadow offset, down-right
  Rgb shadow_colour{0, 0, 0};
};
// Draws text centred on (cx, cy); returns the advance width.
double DrawLettering(cairo_t* cr, const Lettering& l, double cx, double cy, const std::string& utf8);
// Draws text with its baseline origin at (x, y).
void DrawLetteringAt(cairo_t* cr, const Lettering& l, double x, double y, const std::string& utf8);

// Small text in two flat colours, centred on (cx, cy) at whole pixels: the glyphs of
// SetBitmapFace in `fill` inside a one-pixel ring of `edge`.
void DrawBitmapLettering(cairo_t* cr, Face face, int px, Rgb fill, Rgb edge, double cx, double cy,
                         const std::string& utf8);

// Deterministic pseudo-random numbers for scattering stars and leaves.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double Uniform(double a, double b) { return a + (b - a) * (Next() % 100000) / 100000.0; }
  int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a + 1)); }

 private:
  uint32_t s_;
};

}  // namespace pm
