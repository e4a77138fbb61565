// Lettering through fontconfig and FreeType, drawn by Cairo.
#pragma once
#include <cairo.h>

#include <string>

namespace pm {

enum class Face {
  SansBold,  // Latin capitals and digits
  Sans,
  SerifBold,
  Ming,  // Traditional Chinese, Ming style
  Kai,   // Traditional Chinese, brush style
};

// Selects the face at a pixel size. Unhinted shapes scale evenly; hinted ones sit on the pixel
// grid, for small glyph cells.
void SetFace(cairo_t* cr, Face face, double size, bool hinted = false);

// Selects the face at a pixel size for two-colour glyphs: the font's own bitmap strike where it
// has one at that size (AR PL UMing: 11 to 16 px), else hinted outlines without anti-aliasing.
// Drawn with cairo_show_text at whole-pixel origins, small Chinese text stays crisp on 8 bits.
void SetBitmapFace(cairo_t* cr, Face face, int px);

struct TextBox {
  double x_bearing, y_bearing, width, height, x_advance;
};
TextBox Measure(cairo_t* cr, const std::string& utf8);

// Adds the text's outline to the current path with its baseline origin at (x, y).
void TextPath(cairo_t* cr, double x, double y, const std::string& utf8);
// The same, centred on (cx, cy) by the ink box.
void TextPathCentred(cairo_t* cr, double cx, double cy, const std::string& utf8);

}  // namespace pm
