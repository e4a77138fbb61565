// Soft, rounded shading for sprites: a shape's inside is lit as a pillow whose edges curve away,
// light from the upper left, using the shades of one palette ramp. Shapes that continue into a
// neighbouring cell are shaded as if the cell went on, so joined cells meet without a seam.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "draw.h"
#include "glyphs.h"
#include "image.h"

namespace pm {

struct PillowStyle {
  double radius = 7;      // how far in from the edge the surface is still curving
  int margin = 10;        // the path may reach this far outside the cell
  double base = 0.55;     // shade of the flat top, 0 darkest .. 1 lightest of the ramp
  double contrast = 0.6;  // how strongly the slopes take the light
  bool outline = true;    // the darkest shade on the outer pixel ring
  double outline_width = 1.0;
};

inline PillowStyle Pillow(double radius, double base, double contrast, int margin = 10) {
  PillowStyle s;
  s.radius = radius;
  s.base = base;
  s.contrast = contrast;
  s.margin = margin;
  return s;
}

// The shades of a palette ramp, darkest first.
std::vector<Rgb> RampColours(std::string_view ramp);

// Fills the cell (x, y, w, h) of the canvas with the shaded shape; the path is in cell
// coordinates. Pixels outside the shape are left alone.
void PillowFill(Canvas& c, int x, int y, int w, int h, const ShapePath& path, const std::vector<Rgb>& ramp,
                const PillowStyle& style = {});

// The same with the shape given as a signed distance (negative inside), sampled at pixel centres.
using Sdf = std::function<double(double x, double y)>;
void PillowFillSdf(Canvas& c, int x, int y, int w, int h, const Sdf& sdf, const std::vector<Rgb>& ramp,
                   const PillowStyle& style = {});

// Distance helpers for shapes.
double SdCircle(double x, double y, double cx, double cy, double r);
double SdBox(double x, double y, double x0, double y0, double x1, double y1, double round = 0);
double SdEllipse(double x, double y, double cx, double cy, double rx, double ry);
double SmoothMin(double a, double b, double k);

}  // namespace pm
