// Glyph cells with hard outer edges: the fill is smooth inside, the outline and drop shadow
// end on whole pixels, so a keyed copy never shows a fringe of key colour.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "draw.h"
#include "image.h"

namespace pm {

struct GlyphStyle {
  Face face = Face::SansBold;
  double size = 14;
  bool hinted = true;
  Rgb top{255, 255, 255};
  Rgb bottom{255, 255, 255};
  Rgb edge{0, 0, 0};
  int edge_px = 1;  // outline thickness, 0 for none
  Rgb shadow{0, 0, 0};
  int shadow_px = 0;        // drop shadow, down and right
  double threshold = 0.35;  // coverage that counts as ink
  double weight = 0;        // extra stroke on the fill, to embolden thin faces
  double yscale = 1;        // vertical stretch of the letters (tall fonts)
};

// A shape for a cell, drawn as a path in cell coordinates (the caller fills nothing).
using ShapePath = std::function<void(cairo_t*)>;

// Draws text into the cell (x, y, w, h) of the canvas: centred horizontally on the ink box,
// baseline at `baseline` below the cell's top (or centred vertically when baseline < 0).
void DrawGlyph(Canvas& c, int x, int y, int w, int h, const std::string& text, const GlyphStyle& s,
               double baseline = -1, double dx = 0);
// The same for a path instead of text.
void DrawShapeGlyph(Canvas& c, int x, int y, int w, int h, const ShapePath& path, const GlyphStyle& s);

// A shape coloured by distance from its edge: bands from the outside in (an outline, a rim, an
// inner line, a face), each with a top-to-bottom gradient. The outer edge is hard.
struct Band {
  double upto;  // the band covers distances below this (pixels from the edge)
  Rgb top, bottom;
};
void BandedShape(Canvas& c, int x, int y, int w, int h, const ShapePath& path, const std::vector<Band>& bands);

}  // namespace pm
