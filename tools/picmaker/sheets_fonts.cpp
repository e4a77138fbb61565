// The bitmap fonts: the eight-colour 16x16 font, the 16x32 font, the glyph font of the cast
// plates and staff pages, the score and puzzle digits, and the goal glyphs of the puzzles.
#include <cmath>
#include <string>

#include "glyphs.h"
#include "layout.h"
#include "picture_ids.h"
#include "registry.h"
#include "sheets.h"

namespace pm {
namespace {

const Rgb kNavy = Hex(0x101234);

// The eight colourings: row 0 plain text, 5 the stage title, 6 the option labels; the option
// cursor cycles through all eight, so they run round the colour wheel.
struct Colouring {
  Rgb top, bottom, edge;
};
const Colouring kRows[8] = {
    {Hex(0xFFFFFF), Hex(0xC8D4F0), Hex(0x1A1C48)},  // white
    {Hex(0xFFFAB0), Hex(0xF4C814), Hex(0x5A3200)},  // yellow
    {Hex(0xFFE0A0), Hex(0xFA8C1E), Hex(0x641E00)},  // orange
    {Hex(0xFFC8C8), Hex(0xE62D3C), Hex(0x46081A)},  // red
    {Hex(0xF0DCFF), Hex(0xA050DC), Hex(0x2D0A4B)},  // purple
    {Hex(0xFFF5B4), Hex(0xDC960A), Hex(0x3C2000)},  // gold, the stage title
    {Hex(0xE1F3FF), Hex(0x6EAFF0), Hex(0x0A1250)},  // sky blue, the option labels
    {Hex(0xDCFCC8), Hex(0x3CBE3C), Hex(0x083714)},  // green
};

// The cursor arrow of cell 36: a fat triangle pointing right, at the text it marks.
ShapePath Arrow(double x, double y, double w, double h) {
  return [=](cairo_t* cr) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
  };
}

void FontRow(Canvas& c, int y, int cellH, const GlyphStyle& base, double baseline, double arrowH) {
  for (int g = 0; g < layout::kFontCells; ++g) {
    char ch = layout::kFontChars[g];
    if (ch == '[') {
      double aw = arrowH * 0.8;
      DrawShapeGlyph(c, 16 * g, y, 16, cellH, Arrow(8 - aw / 2 - 1, (cellH - arrowH) / 2.0 - 0.5, aw, arrowH), base);
    } else {
      DrawGlyph(c, 16 * g, y, 16, cellH, std::string(1, ch), base, baseline);
    }
  }
}

Indexed Font16() {
  Canvas c(640, 128);
  for (int r = 0; r < 8; ++r) {
    GlyphStyle s;
    s.size = 13;
    s.top = kRows[r].top;
    s.bottom = kRows[r].bottom;
    s.edge = kRows[r].edge;
    s.shadow = kRows[r].edge;
    s.shadow_px = 1;
    FontRow(c, 16 * r, 16, s, 12, 9);
  }
  return Quantise(c, Keyed(pal::kBlue));
}

Indexed Font32() {
  Canvas c(640, 32);
  GlyphStyle s;
  s.size = 14;
  s.yscale = 1.85;
  s.top = Hex(0xFFFFE6);
  s.bottom = Hex(0xFF8A1E);
  s.edge = Hex(0x3C0A00);
  s.shadow = Hex(0x3C0A00);
  s.shadow_px = 1;
  FontRow(c, 0, 32, s, 27, 18);
  return Quantise(c, Keyed(pal::kBlue));
}

// Cast plates and staff pages: light letters that read on the plates' dark inside and on the
// staff roll's dark window.
Indexed GlyphFont() {
  Canvas c(640, 32);
  GlyphStyle s;
  s.size = 13;
  s.top = Hex(0xFFFFF0);
  s.bottom = Hex(0xF8D25A);
  s.edge = Hex(0x2A1600);
  s.shadow = Hex(0x2A1600);
  s.shadow_px = 1;
  for (int g = 0; g < layout::kGlyphCells; ++g) {
    char ch = layout::kGlyphChars[g];
    int x = 16 * (g % 40), y = 16 * (g / 40);
    if (ch == '^') {
      DrawShapeGlyph(
          c, x, y, 16, 16, [](cairo_t* cr) { Star(cr, 7.5, 7.5, 6.8, 2.9, 5); }, s);
    } else {
      DrawGlyph(c, x, y, 16, 16, std::string(1, ch), s, 12);
    }
  }
  return Quantise(c, Keyed(pal::kBlue));
}

// Score digits, drawn opaque on the match pictures' score boxes.
Indexed ScoreDigits() {
  Canvas c(176, 64);
  const Rgb bg = pal::Master()[ScoreBoxIndex()];
  cairo_t* cr = c.cr();
  SetRgb(cr, bg);
  cairo_paint(cr);
  const Colouring side[2] = {{Hex(0xFFFDD0), Hex(0xFFA020), Hex(0x4A1800)},
                             {Hex(0xE8FAFF), Hex(0x46A0FF), Hex(0x061A50)}};
  for (int row = 0; row < 2; ++row) {
    GlyphStyle s;
    s.size = 14;
    s.yscale = 1.75;
    s.top = side[row].top;
    s.bottom = side[row].bottom;
    s.edge = side[row].edge;
    for (int d = 0; d < 10; ++d) DrawGlyph(c, 16 * d, 32 * row, 16, 32, std::to_string(d), s, 27);
    // The multiplication sign between a chain's points and its rate.
    DrawShapeGlyph(
        c, 160, 32 * row, 16, 32,
        [](cairo_t* cr) {
          cairo_set_line_width(cr, 3.2);
          cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
          cairo_move_to(cr, 3.5, 12);
          cairo_line_to(cr, 12.5, 21);
          cairo_move_to(cr, 12.5, 12);
          cairo_line_to(cr, 3.5, 21);
          cairo_stroke(cr);
        },
        s);
  }
  return Quantise(c, Keyed(ScoreBoxIndex()));
}

// The puzzle select's number digits, dark on white (white is their key there).
Indexed PuzzleDigits() {
  Canvas c(160, 32);
  SetRgb(c.cr(), Rgb{255, 255, 255});
  cairo_paint(c.cr());
  GlyphStyle s;
  s.size = 15;
  s.yscale = 1.7;
  s.top = Hex(0x3C64DC);
  s.bottom = Hex(0x10206E);
  s.edge = Hex(0x080C30);
  s.edge_px = 1;
  for (int d = 0; d < 10; ++d) DrawGlyph(c, 16 * d, 0, 16, 32, std::to_string(d), s, 28);
  return Quantise(c, Keyed(pal::kWhite));
}

// The puzzle goals in Traditional Chinese, one glyph a cell, light on black (black is the key in
// the hint scene; puzzle play shows the cells opaque on its black goal panel).
//   chain:  N 連 鎖 消 去 。         count:  一 口 氣 把 N 個 消 去 。
//   colour: 紅 色 全 部 消 去 。      field:  全 部 消 去 。
Indexed GoalGlyphs() {
  Canvas c(640, 96);
  struct G {
    int cell;
    const char* text;
    Rgb colour;
  };
  const Rgb word = Hex(0xFFFFF0);
  const G glyphs[] = {
      {12, "。", word},          {20, "口", word},          {21, "氣", word},          {22, "的", word},
      {23, "消", word},          {24, "去", word},          {25, "連", word},          {26, "鎖", word},
      {27, "個", word},          {28, "全", word},          {29, "部", word},          {30, "把", word},
      {31, "色", word},          {32, "一", word},          {40, "紅", Hex(0xFF5A5A)}, {41, "藍", Hex(0x6EAAFF)},
      {42, "黃", Hex(0xFFE646)}, {43, "綠", Hex(0x6EE164)}, {44, "紫", Hex(0xC882FF)},
  };
  for (const G& g : glyphs) {
    GlyphStyle s;
    s.face = Face::Kai;
    s.size = 27;
    s.hinted = false;
    s.weight = 1.1;
    s.top = Lighter(g.colour, 0.3);
    s.bottom = g.colour;
    s.edge = Darker(g.colour, 0.75);
    s.threshold = 0.45;
    int x = 32 * (g.cell % 20), y = 32 * (g.cell / 20);
    if (g.cell == 12) {
      // The full stop sits low and to the left, as in running text.
      DrawGlyph(c, x, y, 32, 32, g.text, s, 30, -6);
    } else {
      DrawGlyph(c, x, y, 32, 32, g.text, s, 27);
    }
  }
  GlyphStyle d;
  d.size = 24;
  d.top = Hex(0xFFFFC8);
  d.bottom = Hex(0xFFB41E);
  d.edge = Hex(0x503000);
  d.shadow_px = 0;
  for (int n = 0; n < 10; ++n) DrawGlyph(c, 32 * n, 0, 32, 32, std::to_string(n), d, 26);
  return Quantise(c, Keyed(pal::kBlack));
}

}  // namespace

int ScoreBoxIndex() { return pal::RampIndex("night", 1); }

void RegisterFontSheets() {
  AddPicture({BMP_FONT_16, 640, 128, pal::kBlue, "16x16 font, 8 colours", Font16});
  AddPicture({BMP_FONT_32, 640, 32, pal::kBlue, "16x32 font", Font32});
  AddPicture({BMP_GLYPH_FONT, 640, 32, pal::kBlue, "glyph font", GlyphFont});
  AddPicture({BMP_SCORE_DIGITS, 176, 64, -1, "score digits", ScoreDigits});
  AddPicture({BMP_PUZZLE_DIGITS, 160, 32, pal::kWhite, "puzzle digits", PuzzleDigits});
  AddPicture({BMP_GOAL_GLYPHS, 640, 96, pal::kBlack, "goal glyphs", GoalGlyphs});
}

}  // namespace pm
