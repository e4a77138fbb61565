// Interface sheets: the pointer, the toolbar buttons, the shared tile sheet (balloons, window
// frames, name plates), the puzzle number box and the ranking sheet.
#include <cmath>
#include <string>

#include "glyphs.h"
#include "layout.h"
#include "picture_ids.h"
#include "registry.h"
#include "sheets.h"

namespace pm {
namespace {

const Rgb kInk = Hex(0x141838);  // the interface's dark outline

Indexed Pointer() {
  Canvas c(12, 20);
  cairo_t* cr = c.cr();
  // Hot spot is the top-left pixel: the arrow's tip sits exactly there.
  auto path = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, 0.5, 15.5);
    cairo_line_to(cr, 4.0, 12.2);
    cairo_line_to(cr, 6.6, 18.5);
    cairo_line_to(cr, 9.0, 17.4);
    cairo_line_to(cr, 6.5, 11.4);
    cairo_line_to(cr, 11.0, 11.4);
    cairo_close_path(cr);
  };
  path();
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 8, 16);
  AddStop(p, 0, Hex(0xFFFFFF));
  AddStop(p, 1, Hex(0xFFE890));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  Indexed out = Quantise(c, Keyed(pal::kBlue));
  out.at(0, 0) = static_cast<uint8_t>(Nearest(kInk, {}));
  return out;
}

// Toolbar pictograms, centred on (cx, cy), about 18 pixels tall.
void Pictogram(cairo_t* cr, int button, double cx, double cy) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  auto solid = [&](Rgb fill) {
    SetRgb(cr, fill);
    cairo_fill_preserve(cr);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  };
  switch (button) {
    case 0:  // pause: two bars
      RoundRect(cr, cx - 7, cy - 8, 5, 16, 1.5);
      RoundRect(cr, cx + 2, cy - 8, 5, 16, 1.5);
      solid(Hex(0x3C78F0));
      break;
    case 1: {  // give up: a white flag on a pole
      cairo_move_to(cr, cx - 7, cy + 9);
      cairo_line_to(cr, cx - 7, cy - 9);
      SetRgb(cr, kInk);
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 6, cy - 8.5);
      cairo_curve_to(cr, cx - 1, cy - 11, cx + 3, cy - 5, cx + 9, cy - 7.5);
      cairo_line_to(cr, cx + 9, cy + 0.5);
      cairo_curve_to(cr, cx + 3, cy + 3, cx - 1, cy - 3, cx - 6, cy - 0.5);
      cairo_close_path(cr);
      solid(Hex(0xFFFFFF));
      break;
    }
    case 2:  // title: a little house
      cairo_move_to(cr, cx - 10, cy - 0.5);
      cairo_line_to(cr, cx, cy - 9.5);
      cairo_line_to(cr, cx + 10, cy - 0.5);
      cairo_close_path(cr);
      solid(Hex(0xE63C3C));
      cairo_rectangle(cr, cx - 6.5, cy - 0.5, 13, 9);
      solid(Hex(0xFFF0C8));
      cairo_rectangle(cr, cx - 2, cy + 2.5, 4, 6);
      solid(Hex(0x8C5A28));
      break;
    case 3:  // minimise: a bar at the bottom
      RoundRect(cr, cx - 9, cy + 3, 18, 5, 1.5);
      solid(Hex(0x3CBE5A));
      break;
    case 4:  // quit: a cross
      for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, cx - 7, cy - 7);
        cairo_line_to(cr, cx + 7, cy + 7);
        cairo_move_to(cr, cx + 7, cy - 7);
        cairo_line_to(cr, cx - 7, cy + 7);
        SetRgb(cr, k == 0 ? kInk : Hex(0xF03C46));
        cairo_set_line_width(cr, k == 0 ? 6.5 : 3.5);
        cairo_stroke(cr);
      }
      break;
  }
}

Indexed Toolbar() {
  Canvas c(320, 90);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0, 0, 0);  // the toolbar strip of the screen is black
  cairo_paint(cr);
  for (int st = 0; st < 3; ++st) {
    for (int b = 0; b < layout::kButtons; ++b) {
      double x = b * layout::kButtonW, y = st * layout::kButtonH;
      cairo_save(cr);
      cairo_rectangle(cr, x, y, layout::kButtonW, layout::kButtonH);
      cairo_clip(cr);
      Rgb top, bottom;
      if (st == 0) {
        top = Hex(0xE8EEFA);
        bottom = Hex(0x8A96BA);
      } else if (st == 1) {
        top = Hex(0xFFF8C0);
        bottom = Hex(0xF0AA1E);
      } else {
        top = Hex(0x9AA4C4);
        bottom = Hex(0xD2DAEE);
      }
      // Glow around the hovered button.
      if (st == 1) {
        RoundRect(cr, x + 0.5, y + 0.5, 63, 29, 10);
        SetRgb(cr, Hex(0x785000));
        cairo_fill(cr);
      }
      RoundRect(cr, x + 2.5, y + 2.5, 59, 25, 8);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, y + 3, 0, y + 27);
      AddStop(p, 0, top);
      AddStop(p, 1, bottom);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      SetRgb(cr, kInk);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      if (st != 2) {
        // Gloss along the top.
        RoundRect(cr, x + 6, y + 4.5, 52, 7, 3.5);
        SetRgb(cr, Hex(0xFFFFFF), 0.55);
        cairo_fill(cr);
      }
      double d = st == 2 ? 1.0 : 0.0;
      Pictogram(cr, b, x + 32 + d, y + 15 + d);
      cairo_restore(cr);
    }
  }
  return Quantise(c, {});
}

// The tile sheet: a rounded box with a light rim and a black inside, cut three ways. Balloon
// pieces use an 8-pixel border with tails in the column at x 32; the window frame uses the
// 16-pixel grid at x 0, 16, 48; name plates use the 48-pixel columns at x 0, 16, 48.
Indexed Tiles() {
  Canvas c(64, 48);
  auto shape = [](cairo_t* cr) {
    RoundRect(cr, 0, 8, 64, 32, 8);
    // Tails: a curved spike up from the top edge and one down from the bottom edge.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 33, 15);
    cairo_curve_to(cr, 35, 10, 36.5, 5, 35.5, 0);
    cairo_curve_to(cr, 40, 3, 44, 8, 47, 15);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 47, 33);
    cairo_curve_to(cr, 44, 40, 40, 45, 35.5, 48);
    cairo_curve_to(cr, 36.5, 43, 35, 38, 33, 33);
    cairo_close_path(cr);
  };
  // Outline, light rim, inner line, and the black inside (index 0 exactly: a balloon's inside is
  // filled with index 0 at run time, and the pieces must match it).
  BandedShape(c, 0, 0, 64, 48, shape,
              {{1.0, kInk, kInk},
               {4.0, Hex(0xFFFFFF), Hex(0xC4CEEE)},
               {5.0, Hex(0x5A6496), Hex(0x5A6496)},
               {99, Rgb{0, 0, 0}, Rgb{0, 0, 0}}});
  return Quantise(c, Keyed(pal::kBlue));
}

Indexed NumberBox() {
  Canvas c(224, 64);
  cairo_t* cr = c.cr();
  RoundRect(cr, 1, 1, 222, 62, 16);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 64);
  AddStop(p, 0, Hex(0xFFF2A8));
  AddStop(p, 1, Hex(0xF59A1E));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, Hex(0x5A2800));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  RoundRect(cr, 8, 5, 208, 10, 5);
  SetRgb(cr, Hex(0xFFFFFF), 0.45);
  cairo_fill(cr);
  // The window for the number's digits (16x32 each, at x 160 to 208 of the box).
  RoundRect(cr, 151.5, 10.5, 65, 43, 7);
  SetRgb(cr, Rgb{255, 255, 255});
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x5A2800));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Lettering l;
  l.face = Face::Kai;
  l.size = 30;
  l.fill = Hex(0xFFFFFF);
  l.fill2 = Hex(0xFFE8C0);
  l.edge = Hex(0x7A2A00);
  l.edge_width = 2.2;
  DrawLettering(cr, l, 78, 33, "第　題");
  // Small arrows: left and right choose the number.
  for (int s = -1; s <= 1; s += 2) {
    double ax = s < 0 ? 18 : 138;
    cairo_move_to(cr, ax + s * 6, 32);
    cairo_line_to(cr, ax - s * 4, 24);
    cairo_line_to(cr, ax - s * 4, 40);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0xE6463C));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x5A2800));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  return Quantise(c, Keyed(pal::kBlue));
}

// Ranking sheet: two captions, two bands of 32x32 capitals (plain and highlighted), 16x31 digits
// and the name-entry markers.
Indexed RankingSheet() {
  Canvas c(416, 256);
  cairo_t* cr = c.cr();
  const char* captions[2] = {"故事模式　排行榜", "雙人模式　排行榜"};  // table 1, table 0
  for (int k = 0; k < 2; ++k) {
    double y = 32 * k;
    // A ribbon banner.
    cairo_move_to(cr, 2, y + 5);
    cairo_line_to(cr, 254, y + 5);
    cairo_line_to(cr, 246, y + 16);
    cairo_line_to(cr, 254, y + 27);
    cairo_line_to(cr, 2, y + 27);
    cairo_line_to(cr, 10, y + 16);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + 5, 0, y + 27);
    AddStop(p, 0, k == 0 ? Hex(0xF06478) : Hex(0x5A9AF5));
    AddStop(p, 1, k == 0 ? Hex(0xA0142D) : Hex(0x1E3CA0));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Lettering l;
    l.face = Face::Kai;
    l.size = 20;
    l.fill = Hex(0xFFFFF0);
    l.fill2 = Hex(0xFFD250);
    l.edge = Hex(0x281000);
    l.edge_width = 1.6;
    DrawLettering(cr, l, 128, y + 16.5, captions[k]);
  }
  for (int band = 0; band < 2; ++band) {
    GlyphStyle s;
    s.size = 25;
    s.top = band == 0 ? Hex(0xFFFFFF) : Hex(0xFFFAB4);
    s.bottom = band == 0 ? Hex(0x9CB4E6) : Hex(0xFF9614);
    s.edge = band == 0 ? Hex(0x0C1446) : Hex(0x501400);
    s.edge_px = 2;
    s.shadow = s.edge;
    s.shadow_px = 1;
    for (int g = 0; g < 26; ++g) {
      layout::Rect r = layout::BigLetter(band, g);
      DrawGlyph(c, r.x, r.y, r.w, r.h, std::string(1, static_cast<char>('A' + g)), s, 27);
    }
  }
  GlyphStyle d;
  d.size = 14;
  d.yscale = 1.65;
  d.top = Hex(0xFFFFFF);
  d.bottom = Hex(0xFFD232);
  d.edge = Hex(0x2A1400);
  for (int n = 0; n < 10; ++n) {
    layout::Rect r = layout::RankDigit(n);
    DrawGlyph(c, r.x, r.y, r.w, r.h, std::to_string(n), d, 26);
  }
  // Markers of the letters still to enter: a bar that bounces (frames 0, 1, 0, 2).
  for (int k = 0; k < 3; ++k) {
    layout::Rect r = layout::RankMarker(k);
    double lift = k == 1 ? -3 : (k == 2 ? 2 : 0);
    GlyphStyle m;
    m.top = k == 1 ? Hex(0xFFFFB4) : Hex(0xFFFFFF);
    m.bottom = k == 1 ? Hex(0xFFB41E) : Hex(0x8CA0D2);
    m.edge = Hex(0x0C1446);
    m.edge_px = 1;
    DrawShapeGlyph(
        c, r.x, r.y, r.w, r.h,
        [lift](cairo_t* g) {
          RoundRect(g, 5, 23 + lift, 22, 5, 2.5);
          cairo_move_to(g, 16, 18 + lift);
          cairo_line_to(g, 10, 11 + lift);
          cairo_line_to(g, 22, 11 + lift);
          cairo_close_path(g);
        },
        m);
  }
  return Quantise(c, Keyed(pal::kBlue));
}

}  // namespace

void RegisterUiSheets() {
  AddPicture({BMP_POINTER, 12, 20, pal::kBlue, "pointer", Pointer});
  AddPicture({BMP_TOOLBAR, 320, 90, -1, "toolbar", Toolbar});
  AddPicture({BMP_TILES, 64, 48, pal::kBlue, "tiles", Tiles});
  AddPicture({BMP_NUMBER_BOX, 224, 64, pal::kBlue, "number box", NumberBox});
  AddPicture({BMP_RANKING_SHEET, 416, 256, pal::kBlue, "ranking sheet", RankingSheet});
}

}  // namespace pm
