// Sheets cut from or matched to scene pictures: the menu sheet (2011), the continue sheet
// (2051), the title figure (2004), the stage-intro tile (2020) and the staff-roll frame (2072).
#include <cmath>
#include <string>

#include "blobs.h"
#include "glyphs.h"
#include "layout.h"
#include "picture_ids.h"
#include "registry.h"
#include "scenery.h"
#include "scenes.h"
#include "shade.h"
#include "sheets.h"

namespace pm {
namespace {

constexpr int kPicY = 20;

// Draws on a transparent canvas and lays the drawing over part of an index image.
template <typename F>
void OverlayDrawn(Indexed& dst, int x, int y, int w, int h, F draw, int key = -1) {
  Canvas c(w, h);
  draw(c.cr());
  QuantOptions o;
  o.key = key;
  Overlay(dst, c, x, y, o);
}

void Marker(cairo_t* cr, int frame) {
  // A red blob hopping towards the caption.
  double x = frame == 0 ? 14 : 18;
  DrawBlob(cr, x, 17, 11.5, kRed, frame == 0 ? BlobMood::Happy : BlobMood::Surprised, frame == 0 ? 0.08 : 0);
}

void PuzzleCursor(cairo_t* cr, int frame) {
  // An arrow pointing at the box, with a glint on the second frame.
  double dx = frame == 0 ? 0 : 5;
  cairo_move_to(cr, 10 + dx, 7);
  cairo_line_to(cr, 36 + dx, 7);
  cairo_line_to(cr, 36 + dx, 1.5);
  cairo_line_to(cr, 58 + dx, 16);
  cairo_line_to(cr, 36 + dx, 30.5);
  cairo_line_to(cr, 36 + dx, 25);
  cairo_line_to(cr, 10 + dx, 25);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 2, 0, 30);
  AddStop(p, 0, frame == 0 ? Hex(0xFFF08C) : Hex(0xFFFFE6));
  AddStop(p, 1, frame == 0 ? Hex(0xF08C14) : Hex(0xFFC832));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, Hex(0x5A2800));
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  if (frame == 1) {
    Star(cr, 14, 9, 5, 1.6, 4);
    SetRgb(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
  }
}

Indexed MenuSheet() {
  Indexed sheet(640, 400, pal::kBlue);
  const Indexed& menu = Get(2010);
  for (int k = 0; k < 5; ++k) {
    layout::Rect r = layout::MenuCaption(k);
    sheet.Paste(menu.Crop(layout::kMenuCaptionX, layout::MenuCaptionScreenY(k) - kPicY, 256, 32), r.x, r.y);
    OverlayDrawn(sheet, r.x, r.y, 256, 32, [k](cairo_t* cr) { DrawMenuCaption(cr, k, true); });
  }
  for (int f = 0; f < 2; ++f) {
    layout::Rect r = layout::MenuMarker(f);
    // The marker column of the menu board is flat, so one pair of frames serves every row.
    sheet.Paste(menu.Crop(layout::kMenuMarkerX, layout::MenuCaptionScreenY(0) - kPicY, 32, 32), r.x, r.y);
    OverlayDrawn(sheet, r.x, r.y, 32, 32, [f](cairo_t* cr) { Marker(cr, f); });
  }
  const Indexed& course = Get(2015);
  for (int k = 0; k < 3; ++k) {
    layout::Rect r = layout::CoursePanel(k);
    sheet.Paste(course.Crop(layout::CoursePanelScreenX(k), layout::kCoursePanelScreenY - kPicY, 160, 112), r.x, r.y);
    OverlayDrawn(sheet, r.x, r.y, 160, 112, [k](cairo_t* cr) { DrawCoursePanel(cr, k, true); });
  }
  // The note balloon under the lesson panel, keyed: "first time? choose here!"
  {
    Canvas c(224, 96);
    BandedShape(
        c, 0, 0, 224, 96,
        [](cairo_t* cr) {
          RoundRect(cr, 1, 16, 222, 78, 26);
          cairo_new_sub_path(cr);
          cairo_move_to(cr, 60, 20);
          cairo_line_to(cr, 76, 0.5);
          cairo_line_to(cr, 92, 20);
          cairo_close_path(cr);
        },
        {{1.5, Hex(0x5A2800), Hex(0x5A2800)}, {5, Hex(0xFFD232), Hex(0xF09614)}, {99, Hex(0xFFFFF5), Hex(0xFFF0C8)}});
    cairo_t* cr = c.cr();
    Lettering l;
    l.face = Face::Kai;
    l.size = 19;
    l.fill = Hex(0xE6323C);
    l.fill2 = Hex(0xA0141E);
    l.edge_width = 0;
    DrawLettering(cr, l, 112, 42, "第一次玩的話");
    DrawLettering(cr, l, 112, 70, "請選這裡！");
    layout::Rect r = layout::kNoteBalloon;
    Overlay(sheet, c, r.x, r.y, Keyed(pal::kBlue));
  }
  const Indexed& puzzle = Get(2060);
  for (int f = 0; f < 2; ++f) {
    layout::Rect r = layout::PuzzleCursor(f);
    // The column left of the two boxes is flat, so the frames serve both rows.
    sheet.Paste(puzzle.Crop(layout::kPuzzleCursorScreenX, layout::PuzzleCursorScreenY(0) - kPicY, 64, 32), r.x, r.y);
    OverlayDrawn(sheet, r.x, r.y, 64, 32, [f](cairo_t* cr) { PuzzleCursor(cr, f); });
  }
  return sheet;
}

Indexed ContinueSheet() {
  Canvas c(512, 340);
  cairo_t* cr = c.cr();
  const Rgb sky = ContinueSky();
  SetRgb(cr, sky);
  cairo_paint(cr);
  // Banner: "continue?" on a ribbon.
  Ribbon(cr, 192, 30, 300, 44, "要繼續嗎？", Hex(0xDC3246), 32);
  // Countdown digits, warm to cold as time runs out.
  const Rgb colours[10] = {Hex(0xFF3C3C), Hex(0xFF6432), Hex(0xFF8C28), Hex(0xFFB41E), Hex(0xFFDC28),
                           Hex(0xC8E632), Hex(0x78DC46), Hex(0x3CC864), Hex(0x3CB4C8), Hex(0x5A8CFF)};
  Indexed out = Quantise(c, {});
  for (int k = 0; k < 10; ++k) {
    layout::Rect r = layout::ContinueDigit(k);
    Canvas d(96, 128);
    GlyphStyle s;
    s.size = 112;
    s.hinted = false;
    s.top = Lighter(colours[k], 0.55);
    s.bottom = colours[k];
    s.edge = Darker(colours[k], 0.8);
    s.edge_px = 4;
    s.shadow = Hex(0x0A0A1E);
    s.shadow_px = 3;
    DrawGlyph(d, 0, 0, 96, 128, std::to_string(k), s, 112);
    Overlay(out, d, r.x, r.y);
  }
  return out;
}

// The title figure: a big red blob with two small friends, in two poses. Its eyes and mouth are
// separate cells drawn opaque over it, so its face is the plain body colour all round them.
Indexed TitleFigure() {
  Canvas c(640, 352);
  auto red = RampColours("red");
  for (int f = 0; f < 2; ++f) {
    layout::Rect fr = layout::TitleFigure(f);
    double cx = f == 0 ? 120 : 160, cy = f == 0 ? 101 : 100;
    double rx = f == 0 ? 90 : 86, ry = f == 0 ? 72 : 74;
    // The small blobs behind.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, fr.x, fr.y, fr.w, fr.h);
    cairo_clip(cr);
    if (f == 0) {
      DrawBlob(cr, fr.x + 226, fr.y + 140, 24, kBlueBlob, BlobMood::Happy);
    } else {
      DrawBlob(cr, fr.x + 30, fr.y + 132, 24, kBlueBlob, BlobMood::Surprised);
    }
    cairo_restore(cr);
    PillowFillSdf(
        c, fr.x, fr.y, fr.w, fr.h, [=](double x, double y) { return SdEllipse(x, y, cx, cy, rx, ry); }, red,
        Pillow(22, 0.56, 0.7, 4));
    cairo_save(cr);
    cairo_rectangle(cr, fr.x, fr.y, fr.w, fr.h);
    cairo_clip(cr);
    cairo_translate(cr, fr.x, fr.y);
    Ellipse(cr, cx - rx * 0.5, cy - ry * 0.75, 24, 12);
    SetRgb(cr, Hex(0xFFFFFF), 0.85);
    cairo_fill(cr);
    Ellipse(cr, cx - rx * 0.78, cy - ry * 0.25, 6, 8);
    SetRgb(cr, Hex(0xFFFFFF), 0.7);
    cairo_fill(cr);
    // Blush beside the mouth, clear of the face cells.
    for (int k = -1; k <= 1; k += 2) {
      Ellipse(cr, cx + k * 52 - 6, cy + 20, 11, 6);
      SetRgb(cr, Hex(0xFF8CA0), 0.75);
      cairo_fill(cr);
    }
    if (f == 0) {
      DrawBlob(cr, 28, 152, 20, kYellow, BlobMood::Happy);
    } else {
      DrawBlob(cr, 232, 150, 20, kYellow, BlobMood::Blink);
    }
    cairo_restore(cr);
  }
  QuantOptions qo = Sprites(pal::kBlue);
  qo.dither = true;
  Indexed sheet = Quantise(c, qo);
  // Eyes: open, half closed, closed. Mouth: smile, open, wide open.
  auto eyes = [](cairo_t* cr, int v) {
    for (int k = -1; k <= 1; k += 2) {
      double x = 40 + k * 19, y = 16;
      if (v == 2) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y - 2, 10, 0.35, M_PI - 0.35);
        SetRgb(cr, Hex(0x280814));
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        continue;
      }
      Ellipse(cr, x, y, 11, 14);
      SetRgb(cr, Hex(0xFFFFFF));
      cairo_fill_preserve(cr);
      SetRgb(cr, Hex(0x280814));
      cairo_set_line_width(cr, 2.2);
      cairo_stroke(cr);
      Ellipse(cr, x + 1.5, y + 2, 7, 8.5);
      SetRgb(cr, Hex(0x1E1428));
      cairo_fill(cr);
      Ellipse(cr, x - 1.5, y - 2.5, 2.8, 3.2);
      SetRgb(cr, Hex(0xFFFFFF));
      cairo_fill(cr);
      if (v == 1) {
        cairo_save(cr);
        cairo_rectangle(cr, x - 13, y - 16, 26, 15);
        cairo_clip(cr);
        Ellipse(cr, x, y, 12, 15);
        SetRgb(cr, pal::Master()[pal::RampIndex("red", 4)]);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_move_to(cr, x - 11, y - 1);
        cairo_line_to(cr, x + 11, y - 1);
        SetRgb(cr, Hex(0x280814));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
      }
    }
  };
  auto mouth = [](cairo_t* cr, int v) {
    SetRgb(cr, Hex(0x280814));
    cairo_set_line_width(cr, 2.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (v == 0) {
      cairo_new_path(cr);
      cairo_arc(cr, 16, 8, 9, 0.45, M_PI - 0.45);
      cairo_stroke(cr);
      return;
    }
    double h = v == 1 ? 8 : 12, w = v == 1 ? 7 : 10;
    cairo_move_to(cr, 16 - w, 10);
    cairo_curve_to(cr, 16 - w, 10 + h * 1.3, 16 + w, 10 + h * 1.3, 16 + w, 10);
    cairo_curve_to(cr, 16 + w * 0.5, 8, 16 - w * 0.5, 8, 16 - w, 10);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0x8C1428));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Ellipse(cr, 16, 10 + h, w * 0.7, h * 0.45);
    SetRgb(cr, Hex(0xF07888));
    cairo_fill(cr);
    cairo_restore(cr);
    SetRgb(cr, Hex(0x280814));
    cairo_stroke(cr);
  };
  // The cells are cut from frame 0 around its face and drawn over.
  const int ex0 = layout::kTitleEyesX[0] - layout::kTitleFigureX, ey0 = layout::kTitleEyesY[0] - layout::kTitleFigureY;
  const int mx0 = layout::kTitleMouthX[0] - layout::kTitleFigureX,
            my0 = layout::kTitleMouthY[0] - layout::kTitleFigureY;
  Indexed eyeBase = sheet.Crop(ex0, ey0, 80, 32);
  Indexed mouthBase = sheet.Crop(mx0, my0, 32, 32);
  for (int v = 0; v < 3; ++v) {
    Indexed e = eyeBase;
    OverlayDrawn(e, 0, 0, 80, 32, [&](cairo_t* cr) { eyes(cr, v); });
    layout::Rect er = layout::TitleEyes(v);
    sheet.Paste(e, er.x, er.y);
    Indexed m = mouthBase;
    OverlayDrawn(m, 0, 0, 32, 32, [&](cairo_t* cr) { mouth(cr, v); });
    layout::Rect mr = layout::TitleMouth(v);
    sheet.Paste(m, mr.x, mr.y);
  }
  // Each frame shows the open eyes and the smile where the game puts them.
  for (int f = 0; f < 2; ++f) {
    layout::Rect fr = layout::TitleFigure(f);
    sheet.Paste(sheet.Crop(256, 0, 80, 32), fr.x + layout::kTitleEyesX[f] - layout::kTitleFigureX,
                fr.y + layout::kTitleEyesY[f] - layout::kTitleFigureY);
    sheet.Paste(sheet.Crop(336, 0, 32, 32), fr.x + layout::kTitleMouthX[f] - layout::kTitleFigureX,
                fr.y + layout::kTitleMouthY[f] - layout::kTitleFigureY);
  }
  return sheet;
}

// The stage intro's tile, repeated 3x3: it must join itself on every side.
Indexed IntroTile() {
  Canvas c(240, 160);
  cairo_t* cr = c.cr();
  const Rgb a = pal::Shade("indigo", 0.35), b = pal::Shade("indigo", 0.45);
  SetRgb(cr, a);
  cairo_paint(cr);
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 6; ++i) {
      if ((i + j) % 2) {
        cairo_rectangle(cr, i * 40, j * 40, 40, 40);
        SetRgb(cr, b);
        cairo_fill(cr);
      }
    }
  }
  // Small blob shapes and stars on the squares, a few crossing the tile's edges (drawn at each
  // wrapped place so the tile joins).
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 6; ++i) {
      for (int wx = -1; wx <= 1; ++wx) {
        for (int wy = -1; wy <= 1; ++wy) {
          double x = i * 40 + 20 + wx * 240, y = j * 40 + 20 + wy * 160;
          if ((i + j) % 2 == 0) {
            Ellipse(cr, x, y + 2, 9, 8);
            SetRgb(cr, pal::Shade("indigo", 0.55));
            cairo_fill(cr);
            for (int k = -1; k <= 1; k += 2) {
              Ellipse(cr, x + k * 3, y + 1, 1.5, 2);
              SetRgb(cr, pal::Shade("indigo", 0.3));
              cairo_fill(cr);
            }
          } else {
            Star(cr, x + 20, y + 20, 4, 1.6, 4);
            SetRgb(cr, pal::Shade("indigo", 0.6));
            cairo_fill(cr);
          }
        }
      }
    }
  }
  return Quantise(c, {});
}

// The staff roll's frame, shown at (64, 112) on black, around the text window (64, 28) 384x160.
Indexed StaffFrame() {
  Canvas c(513, 209);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  PanelStyle s;
  s.rim = Hex(0x3C1E00);
  s.border = Hex(0xFFE178);
  s.border2 = Hex(0xC8780A);
  s.face = pal::Shade("night", 0.3);
  s.face2 = pal::Shade("night", 0.12);
  s.radius = 22;
  s.border_width = 9;
  s.shadow = 0;
  Panel(cr, 2, 2, 509, 205, s);
  // Stars on the dark band around the window.
  Rng rng(2072);
  for (int k = 0; k < 40; ++k) {
    double x = rng.Uniform(16, 497), y = rng.Uniform(14, 195);
    if (x > 56 && x < 456 && y > 20 && y < 196) continue;
    Star(cr, x, y, rng.Uniform(1.5, 3), 0.8, 4);
    SetRgb(cr, Hex(0xFFF0B4));
    cairo_fill(cr);
  }
  // Blobs in the four corners.
  DrawBlob(cr, 28, 30, 13, kRed);
  DrawBlob(cr, 485, 30, 13, kBlueBlob, BlobMood::Blink);
  DrawBlob(cr, 28, 180, 13, kGreen, BlobMood::Blink);
  DrawBlob(cr, 485, 180, 13, kYellow);
  // The text window: a thin gold edge around pure black.
  layout::Rect w = layout::kStaffWindow;
  RoundRect(cr, w.x - 4, w.y - 4, w.w + 8, w.h + 8, 6);
  SetRgb(cr, Hex(0xC8960A));
  cairo_fill(cr);
  cairo_rectangle(cr, w.x, w.y, w.w, w.h);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  Indexed out = Quantise(c, {});
  out.Fill(w.x, w.y, w.w, w.h, pal::kBlack);
  return out;
}

}  // namespace

void RegisterMenuSheets() {
  AddPicture({BMP_MENU_SHEET, 640, 400, pal::kBlue, "menu sheet", MenuSheet});
  AddPicture({BMP_CONTINUE_SHEET, 512, 340, -1, "continue sheet", ContinueSheet});
  AddPicture({BMP_TITLE_FIGURE, 640, 352, pal::kBlue, "title figure", TitleFigure});
  AddPicture({BMP_INTRO_TILE, 240, 160, -1, "stage intro tile", IntroTile});
  AddPicture({BMP_STAFF_FRAME, 513, 209, -1, "staff roll frame", StaffFrame});
}

}  // namespace pm
