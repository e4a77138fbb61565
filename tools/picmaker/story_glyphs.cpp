// The dialogue glyph sheets 1040-1056: each talk scene's characters, in the order the game
// numbers them (resources/story/talk_lines.h), lettered in a Kai face into 32x32 cells, 16 a
// row, light on the balloon's black inside (the cells are copied opaque into the balloon).
#include <string>

#include "../../resources/story/talk_lines.h"
#include "picture_ids.h"
#include "registry.h"
#include "text.h"

namespace pm {
namespace {

constexpr int kCell = 32, kPerRow = 16, kCells = 128;

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

Indexed GlyphSheet(int script) {
  char32_t cells[kCells];
  const int n = zavo::story::GlyphTable(script, cells, kCells);
  Canvas c(512, 256);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (int g = 1; g < n; ++g) {
    const double cx = kCell * (g % kPerRow) + kCell / 2.0;
    const double cy = kCell * (g / kPerRow) + kCell / 2.0;
    const std::string ch = Utf8(cells[g]);
    SetFace(cr, Face::Kai, 27, true);
    // A soft dark-blue rim keeps the strokes apart from the balloon's edge colours.
    cairo_new_path(cr);
    TextPathCentred(cr, cx, cy, ch);
    cairo_set_source_rgb(cr, 0.16, 0.2, 0.45);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    cairo_new_path(cr);
    TextPathCentred(cr, cx, cy, ch);
    cairo_set_source_rgb(cr, 1.0, 0.98, 0.9);
    cairo_fill(cr);
  }
  return Quantise(c, {});
}

// The sheets register themselves with the rest of the pictures.
const bool kRegistered = [] {
  for (int k = 0; k < 17; ++k) {
    AddPicture(
        {BmpDialogueGlyphs(k), 512, 256, -1, "dialogue glyphs " + std::to_string(k), [k] { return GlyphSheet(k); }});
  }
  return true;
}();

}  // namespace
}  // namespace pm
