// Scene pictures of the menus: title, main menu, course select, options, ranking, continue and
// puzzle select. All are 640x400 and shown from screen y 20; coordinates here are the picture's.
#include <cmath>
#include <string>

#include "blobs.h"
#include "cast.h"
#include "figures.h"
#include "layout.h"
#include "mascot.h"
#include "picture_ids.h"
#include "registry.h"
#include "scenery.h"
#include "scenes.h"

namespace pm {

using zavo::cast::kMembers;

// The index is the menu row: DrawMenuCaption uses it for the text and the icon's colour, MainMenu
// for the row's place.
const char* const kMenuItems[5] = {"故事模式", "對戰模式", "雙人模式", "解謎模式", "遊戲設定"};

// These faces are entries of the master palette itself, so a flat area painted with one has an
// exact match in the table.
Rgb MenuBoardFace() { return pal::Master()[pal::RampIndex("cream", 2)]; }
Rgb ContinueSky() { return pal::Master()[pal::RampIndex("night", 2)]; }
Rgb PuzzleSelectFace() { return pal::Master()[pal::RampIndex("cream", 2)]; }

namespace {

// Painted back to front, the nearer hills 34 pixels lower. The sky runs 40 pixels past the horizon
// so that the dips of the far hills, at most 14 deep, leave no unpainted gap. seed + 1 and seed +
// 2 give the two ridges different shapes.
void SkyAndHills(cairo_t* cr, uint32_t seed, double horizon) {
  VerticalGradient(cr, 0, 0, 640, horizon + 40,
                   {pal::Shade("sky", 0.45), pal::Shade("sky", 0.85), pal::Shade("sky", 1.0)});
  Rng rng(seed);
  SoftClouds(cr, rng, 10, 10, 620, horizon - 60, 6, Hex(0xFFFFFF));
  Hills(cr, horizon, 14, 640, 400, pal::Shade("grass", 0.75), pal::Shade("grass", 0.55), seed + 1, 2.2);
  Hills(cr, horizon + 34, 10, 640, 400, pal::Shade("green", 0.55), pal::Shade("green", 0.35), seed + 2, 3.1);
}

}  // namespace

// Draws in a moved and turned coordinate system and restores it afterwards; the caller adds the
// returned advance to x to place the next letter.
double LogoLetter(cairo_t* cr, double x, double y, double size, double edge, bool firstWord, int index,
                  const char* letter) {
  Lettering l;
  l.face = Face::SansBold;
  l.size = size;
  l.fill = Hex(0xFFFBD2);
  l.fill2 = firstWord ? Hex(0xF5A00A) : Hex(0xF06E1E);
  l.edge = Hex(0x4A1E00);
  l.edge_width = edge;
  l.shadow = edge;
  l.shadow_colour = Hex(0x2A1450);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // The tilt cycles through -0.08, 0 and 0.08 radians, so letters 0 and 2 lean opposite ways and
  // letter 1 stands straight.
  cairo_rotate(cr, ((index % 3) - 1) * 0.08);
  double adv = DrawLettering(cr, l, 0, 0, letter);
  cairo_restore(cr);
  // Less than the full advance is returned to pull the letters together: an advance of 50 moves
  // the next one by 43.
  return adv * 0.86;
}

void LogoBadge(cairo_t* cr, double x, double y, double textSize, double textEdge, double outer, double inner,
               double lineWidth) {
  Lettering n;
  n.face = Face::SansBold;
  n.size = textSize;
  n.fill = Hex(0xFFFFFF);
  n.fill2 = Hex(0x8CD2FF);
  n.edge = Hex(0x0A1E64);
  n.edge_width = textEdge;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -0.2);
  Star(cr, 0, 0, outer, inner, 12);
  SetRgb(cr, Hex(0xE6323C));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x5A0A14));
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
  DrawLettering(cr, n, 0, 0, "95");
  cairo_restore(cr);
}

// The tails are painted first because their inner ends reach under the band, which must cover
// them. w is the band alone; the tails add 0.6 of h on each side and hang a quarter of h below it.
void Ribbon(cairo_t* cr, double cx, double cy, double w, double h, const char* text, Rgb colour, double size) {
  double x = cx - w / 2, y = cy - h / 2;
  // Tails.
  for (int k = -1; k <= 1; k += 2) {
    // k is -1 for the left tail and 1 for the right. For the title's ribbon, 220x30 around x 320,
    // the left tail runs from 219 out to 192, with its notch cut in to 202.5.
    double ex = k < 0 ? x - h * 0.6 : x + w + h * 0.6;
    double ix = k < 0 ? x + h * 0.3 : x + w - h * 0.3;
    cairo_move_to(cr, ix, y + h * 0.25);
    cairo_line_to(cr, ex, y + h * 0.25);
    cairo_line_to(cr, ex + k * -h * 0.35, y + h * 0.75);
    cairo_line_to(cr, ex, y + h * 1.25);
    cairo_line_to(cr, ix, y + h * 1.25);
    cairo_close_path(cr);
    SetRgb(cr, Darker(colour, 0.35));
    cairo_fill_preserve(cr);
    SetRgb(cr, OutlineOf(colour));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  RoundRect(cr, x, y, w, h, 6);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, Lighter(colour, 0.3));
  AddStop(p, 1, Darker(colour, 0.15));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can be dropped here. The preserved
  // path is still needed for the outline.
  cairo_pattern_destroy(p);
  SetRgb(cr, OutlineOf(colour));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  RoundRect(cr, x + 6, y + 3, w - 12, h * 0.3, 3);
  SetRgb(cr, Hex(0xFFFFFF), 0.35);
  cairo_fill(cr);
  Lettering l;
  l.face = Face::Kai;
  l.size = size;
  l.fill = Hex(0xFFFFF0);
  l.fill2 = Hex(0xFFDC64);
  l.edge = Darker(colour, 0.8);
  l.edge_width = 2.2;
  DrawLettering(cr, l, cx, cy + 1, text);
}

// Without hi nothing is painted behind the icon and text, so the board under the cell shows
// through. item must be 0 to 4, as it indexes two tables of five.
void DrawMenuCaption(cairo_t* cr, int item, bool hi) {
  // The cell is 256x32 on the flat board face.
  if (hi) {
    // The inset of 1.5 keeps the 2-pixel outline inside the cell: it spans 0.5 to 255.5 across and
    // 0.5 to 31.5 down.
    RoundRect(cr, 1.5, 1.5, 253, 29, 14.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 31);
    AddStop(p, 0, Hex(0xFFF3A0));
    AddStop(p, 1, Hex(0xF5A21E));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Hex(0x8C4600));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRect(cr, 12, 4, 232, 8, 4);
    SetRgb(cr, Hex(0xFFFFFF), 0.5);
    cairo_fill(cr);
  }
  // A blob icon of the item's own colour.
  const int colours[5] = {1, 2, 3, 4, 5};
  DrawBlob(cr, 26, 16, 11, colours[item], hi ? BlobMood::Happy : BlobMood::Blink);
  Lettering l;
  l.face = Face::Kai;
  l.size = 25;
  if (hi) {
    l.fill = Hex(0xFFFFFF);
    l.fill2 = Hex(0xFFF0D2);
    l.edge = Hex(0xB4141E);
    l.edge_width = 2.4;
  } else {
    l.fill = Hex(0x784014);
    l.fill2 = Hex(0x4A2408);
    l.edge = Hex(0x5A2C0C);
    l.edge_width = 0.5;
  }
  // Size and position are the same in both versions, so a caption does not shift when it is
  // highlighted.
  DrawLettering(cr, l, 140, 16.5, kMenuItems[item]);
}

// course, 0 to 2, picks the texts, the opponent and a theme colour. The rim, face and text edges
// are lightened or darkened from that theme; a highlighted border is gold whatever the course.
void DrawCoursePanel(cairo_t* cr, int course, bool hi) {
  static const char* kNames[3] = {"入門課程", "正式比賽", "高手挑戰"};
  static const char* kSub[3] = {"LESSON 1-3", "STAGE 1-13", "STAGE 4-13"};
  // Cast indices. Stage numbers run two behind them, as in the previews, so 3 and 6 are the
  // opponents of stages 1 and 4, where the subtitles of their courses begin.
  static const int kWho[3] = {0, 3, 6};
  const Rgb themes[3] = {Hex(0x5AC85A), Hex(0x3C8CF0), Hex(0xE6505A)};
  Rgb t = themes[course];
  PanelStyle s;
  s.rim = Darker(t, 0.75);
  s.border = hi ? Hex(0xFFF5A0) : Lighter(t, 0.5);
  s.border2 = hi ? Hex(0xF0A014) : t;
  s.face = hi ? Lighter(t, 0.8) : Lighter(t, 0.62);
  s.face2 = hi ? Lighter(t, 0.55) : Lighter(t, 0.4);
  s.radius = 14;
  s.border_width = hi ? 6 : 5;
  // The panel nearly fills its 160x112 cell, so a shadow would be cut off at the edge.
  s.shadow = 0;
  Panel(cr, 1, 1, 158, 110, s);
  // The course's first opponent waves from the panel.
  Pose p;
  p.arms = hi ? Arms::Wave : Arms::Down;
  Expression e = Normal();
  e.mouth = hi ? FMouth::Grin : FMouth::Smile;
  if (hi) e.eyes = FEyes::Happy;
  DrawFigureInBox(cr, kMembers[kWho[course]], 10, 10, 64, 70, e, p);
  Lettering l;
  l.face = Face::Kai;
  l.size = 21;
  l.fill = hi ? Hex(0xFFFFFF) : Hex(0xFFFFF5);
  l.fill2 = hi ? Hex(0xFFE678) : Hex(0xF0F0F0);
  l.edge = Darker(t, 0.75);
  l.edge_width = 2.2;
  DrawLettering(cr, l, 80, 91, kNames[course]);
  Lettering m;
  m.face = Face::SansBold;
  m.size = 11;
  m.fill = Hex(0xFFFFFF);
  m.fill2 = Hex(0xFFFFFF);
  m.edge = Darker(t, 0.7);
  m.edge_width = 1.6;
  DrawLettering(cr, m, 117, 30, kSub[course]);
  if (hi) {
    // Seeding by course gives each panel its own fixed sparkles. They stay within x 80-150 and y
    // 44-72, right of the figure's box and above the name.
    Rng rng(static_cast<uint32_t>(course + 40));
    for (int k = 0; k < 5; ++k) {
      Star(cr, rng.Uniform(80, 150), rng.Uniform(44, 72), rng.Uniform(3, 5.5), 1.4, 4);
      SetRgb(cr, Hex(0xFFFFFF));
      cairo_fill(cr);
    }
  }
}

namespace {

// ---------------------------------------------------------------------------------------------

Indexed Title() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {Hex(0x6EB4FA), Hex(0xA8DCFF), Hex(0xE6F5FF)});
  // A soft sunburst behind the logo.
  for (int k = 0; k < 16; ++k) {
    // Sixteen wedges of 11.25 degrees with equal gaps between them. A length of 700 carries them
    // past the farthest corner, about 442 from (320, 95).
    double a0 = k * 2 * M_PI / 16, a1 = a0 + M_PI / 16;
    cairo_move_to(cr, 320, 95);
    cairo_line_to(cr, 320 + 700 * std::cos(a0), 95 + 700 * std::sin(a0));
    cairo_line_to(cr, 320 + 700 * std::cos(a1), 95 + 700 * std::sin(a1));
    cairo_close_path(cr);
  }
  SetRgb(cr, Hex(0xFFFFFF), 0.16);
  cairo_fill(cr);
  // Clouds and flowers draw on the same generator, so changing the number of clouds also moves the
  // flowers.
  Rng rng(2000);
  SoftClouds(cr, rng, 0, 150, 640, 90, 5, Hex(0xFFFFFF));
  Hills(cr, 300, 16, 640, 400, pal::Shade("grass", 0.8), pal::Shade("grass", 0.55), 7, 1.6);
  Hills(cr, 336, 10, 640, 400, pal::Shade("green", 0.6), pal::Shade("green", 0.4), 8, 2.4);
  // The flowers' centres start at y 350, below the front ridge, which dips no lower than 346.
  for (int k = 0; k < 14; ++k)
    Flower(cr, rng.Uniform(10, 630), rng.Uniform(350, 392), rng.Uniform(4, 6), k % 2 ? Hex(0xFF8CB4) : Hex(0xFFFFFF));
  // Blobs bouncing on the hills.
  DrawBlob(cr, 560, 318, 16, kBlueBlob);
  DrawBlob(cr, 594, 334, 13, kYellow, BlobMood::Surprised);
  DrawBlob(cr, 520, 340, 12, kPurple);
  DrawBlob(cr, 92, 336, 12, kGreen, BlobMood::Blink);
  // The hero and the mascot beside the title figure's place.
  Pose p;
  p.arms = Arms::Cheer;
  Expression e = Normal();
  e.eyes = FEyes::Happy;
  e.mouth = FMouth::Grin;
  Figure(cr, 16, 40, 220, 110, 160, e, p);
  Mascot(cr, 470, 318, 1.7);
  // The logo: chunky letters in gold with a dark outline, bouncing on a baseline.
  const char* letters[8] = {"Z", "A", "V", "O", "Z", "A", "V", "O"};
  double x = 116;
  for (int i = 0; i < 8; ++i) {
    double bob = (i % 2) ? -6 : 4;
    double size = 70;
    // 22 extra pixels part the two words before the fifth letter, the index at which firstWord
    // also turns false.
    if (i == 4) x += 22;
    x += LogoLetter(cr, x, 100 + bob, size, 5, i < 4, i, letters[i]);
  }
  // "95" and the Chinese subtitle.
  LogoBadge(cr, 520, 128, 30, 3, 30, 21, 2.5);
  Ribbon(cr, 320, 160, 220, 30, "泡泡大作戰", Hex(0xE6323C), 22);
  // The blinking prompt's place (y 192-208) stays clear of detail.
  return Finish(c);
}

Indexed MainMenu() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  SkyAndHills(cr, 2010, 330);
  PolkaDots(cr, 0, 0, 640, 300, 40, 3, Hex(0xFFFFFF), 0.25);
  PanelStyle s;
  // Equal faces make Panel fill one flat colour instead of a gradient, so a highlighted caption
  // drawn opaque blends in at each row.
  s.face = s.face2 = MenuBoardFace();
  Panel(cr, 140, 86, 360, 268, s);
  Ribbon(cr, 320, 52, 200, 34, "主選單", Hex(0x3C78DC), 24);
  for (int k = 0; k < 5; ++k) {
    cairo_save(cr);
    // layout gives screen positions and the picture is shown 20 rows down, so kPicY comes off
    // here. The previews copy the highlighted caption to the same layout position without
    // subtracting, which makes the two coincide.
    cairo_translate(cr, layout::kMenuCaptionX, layout::MenuCaptionScreenY(k) - kPicY);
    DrawMenuCaption(cr, k, false);
    cairo_restore(cr);
  }
  Pose p;
  p.arms = Arms::Wave;
  Figure(cr, 16, 22, 224, 100, 150, Normal(), p);
  Mascot(cr, 540, 330, 1.6);
  DrawBlob(cr, 600, 372, 14, kRed, BlobMood::Happy);
  DrawBlob(cr, 120, 378, 12, kYellow, BlobMood::Blink);
  return Finish(c);
}

Indexed CourseSelect() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  SkyAndHills(cr, 2015, 300);
  DiagonalStripes(cr, 0, 0, 640, 260, 48, Hex(0xFFFFFF), 0.12);
  Ribbon(cr, 320, 48, 240, 36, "選擇課程", Hex(0x28A050), 25);
  for (int k = 0; k < 3; ++k) {
    cairo_save(cr);
    // The panel draws from its own origin; the restore keeps one panel's shift from adding to the
    // next.
    cairo_translate(cr, layout::CoursePanelScreenX(k), layout::kCoursePanelScreenY - kPicY);
    DrawCoursePanel(cr, k, false);
    cairo_restore(cr);
  }
  // The note balloon bobs under the first panel (x 90, y 255-281 here); keep that corner calm.
  Figure(cr, 16, 470, 250, 90, 130, Normal(), Pose());
  Mascot(cr, 574, 340, 1.3);
  return Finish(c);
}

Indexed Options() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("indigo", 0.55), pal::Shade("indigo", 0.3)});
  DiagonalStripes(cr, 0, 0, 640, 400, 32, pal::Shade("indigo", 0.7), 0.18);
  // Blobs in the left margin's corners, whole, out of the way of the panel and its texts (the
  // right margin is too narrow for one).
  DrawBlob(cr, 20, 40, 14, kGreen, BlobMood::Blink);
  DrawBlob(cr, 20, 378, 14, kYellow, BlobMood::Blink);
  PanelStyle s;
  s.rim = Hex(0x0A0A28);
  s.border = Hex(0x8CA0F0);
  s.border2 = Hex(0x3C46A0);
  s.face = pal::Shade("night", 0.35);
  s.face2 = pal::Shade("night", 0.2);
  s.radius = 14;
  s.border_width = 4;
  Panel(cr, 40, 22, 592, 372, s);
  // A bar behind the heading "OPTION MODE" at (224, 0).
  RoundRect(cr, 204, -10, 232, 32, 10);
  // The bar starts at y -10, so its upper corners fall outside the picture and it seems to hang
  // from the top edge.
  SetRgb(cr, Hex(0x3C46A0));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x0A0A28));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Thin guide lines between the rows. None under BGM TEST: a song's title takes two lines there,
  // its second in the gap before SOUND TEST, which a line would strike through.
  for (int i = 0; i <= 8; ++i) {
    if (i == 6) continue;
    // The half pixel centres the 1-pixel stroke on a row, which keeps it crisp. With the 7 added
    // below, the lines lie at 55.5, 87.5 and so on, 32 apart, and the one at 247.5 is left out.
    double y = 32 * i + 32 + 16 + 0.5;
    cairo_move_to(cr, 56, y + 7);
    cairo_line_to(cr, 616, y + 7);
  }
  SetRgb(cr, pal::Shade("night", 0.6), 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  return Finish(c);
}

Indexed Ranking() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400,
                   {pal::Shade("night", 0.45), pal::Shade("indigo", 0.35), pal::Shade("night", 0.3)});
  Rng rng(2040);
  Stars(cr, rng, 0, 0, 640, 400, 60, Hex(0xFFF5C8), 2.2);
  // Header: the word with two trophies.
  Ribbon(cr, 320, 44, 230, 38, "排行榜", Hex(0xE6A014), 27);
  // Column heads.
  Lettering h;
  h.face = Face::SansBold;
  h.size = 13;
  h.fill = Hex(0xFFF0B4);
  h.fill2 = Hex(0xFFC850);
  h.edge = Hex(0x281400);
  h.edge_width = 1.6;
  DrawLettering(cr, h, 144, 110, "NAME");
  DrawLettering(cr, h, 332, 110, "SCORE");
  DrawLettering(cr, h, 508, 110, "CLEAR");
  // Five row plates under the letters (x 96-192), score (260-404) and count (476-540).
  const Rgb medal[5] = {Hex(0xFFD232), Hex(0xDCE6F0), Hex(0xE69650), Hex(0x8CB4F0), Hex(0x8CB4F0)};
  for (int r = 0; r < 5; ++r) {
    // Plates are 42 high on a pitch of 48, which leaves 6 pixels between them; the first spans y
    // 125 to 167.
    double y = 130 + 48 * r;
    RoundRect(cr, 40, y - 5, 560, 42, 12);
    SetRgb(cr, pal::Shade("night", 0.15), 0.85);
    cairo_fill_preserve(cr);
    SetRgb(cr, pal::Shade("indigo", 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The medal and its rank number share the centre (66, y + 16), so they have to be moved
    // together.
    Ellipse(cr, 66, y + 16, 17, 17);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 32);
    AddStop(p, 0, Lighter(medal[r], 0.5));
    AddStop(p, 1, Darker(medal[r], 0.25));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(medal[r], 0.7));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Lettering n;
    n.face = Face::SansBold;
    n.size = 20;
    n.fill = Hex(0xFFFFFF);
    n.fill2 = Hex(0xFFFFFF);
    n.edge = Darker(medal[r], 0.8);
    n.edge_width = 2;
    DrawLettering(cr, n, 66, y + 16, std::to_string(r + 1));
  }
  // The caption's place at (192, 360) 256x32 stays plain.
  RoundRect(cr, 180, 354, 280, 44, 14);
  SetRgb(cr, pal::Shade("night", 0.1), 0.8);
  cairo_fill(cr);
  DrawBlob(cr, 30, 380, 14, kRed);
  DrawBlob(cr, 612, 380, 14, kBlueBlob, BlobMood::Blink);
  return Finish(c);
}

Indexed Continue() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  // One colour serves the flat band, the top of the gradient and the disc that carves the moon. If
  // they differed, a seam would show at y 150 or an outline beside the crescent.
  const Rgb sky = ContinueSky();
  // The top band is flat: the banner and the countdown digits are drawn over it opaque.
  cairo_rectangle(cr, 0, 0, 640, 150);
  SetRgb(cr, sky);
  cairo_fill(cr);
  VerticalGradient(cr, 0, 150, 640, 250, {sky, pal::Shade("dusk", 0.35), pal::Shade("dusk", 0.6)});
  Rng rng(2050);
  // Stars only where no sheet cell goes.
  for (int k = 0; k < 40; ++k) {
    double x = rng.Uniform(0, 640), y = rng.Uniform(0, 150);
    // A skipped star is not replaced, so fewer than 40 may appear. Its position has already been
    // drawn from rng, so changing a box leaves the other stars in place.
    if ((x > 4 && x < 112 && y < 144) || (x > 204 && x < 600 && y < 95)) continue;
    Star(cr, x, y, 2.2, 0.8, 4);
    SetRgb(cr, Hex(0xFFF5C8));
    cairo_fill(cr);
  }
  // The moon has to stand on the flat band, where the covering disc blends in; at x 130 to 170 it
  // also fits between the two star-free boxes.
  Moon(cr, 150, 60, 20, Hex(0xFFF5C8), sky);
  // A rainy little cloud over the hero, who sits on a hill, sad.
  Hills(cr, 330, 12, 640, 400, pal::Shade("grass", 0.35), pal::Shade("grass", 0.15), 50, 1.8);
  Expression e = Normal();
  e.eyes = FEyes::Teary;
  e.mouth = FMouth::Frown;
  e.tears = true;
  e.blush = false;
  Figure(cr, 16, 260, 214, 120, 150, e, Pose());
  Cloud(cr, 262, 172, 120, 36);
  SetRgb(cr, Hex(0x9696B4));
  cairo_fill(cr);
  for (int k = 0; k < 9; ++k) {
    // Nine streaks, 11 pixels apart, start at y 214, 224 or 234 in turn and lean 3 pixels left.
    // They form one path, stroked after the loop.
    double x = 275 + k * 11, y = 214 + (k % 3) * 10;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - 3, y + 9);
  }
  SetRgb(cr, Hex(0x8CC8FF));
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  DrawBlob(cr, 430, 352, 14, kBlueBlob, BlobMood::Blink);
  DrawBlob(cr, 200, 360, 12, kPurple, BlobMood::Blink);
  return Finish(c);
}

Indexed PuzzleSelect() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("teal", 0.55), pal::Shade("teal", 0.8)});
  PolkaDots(cr, 0, 0, 640, 400, 36, 5, Hex(0xFFFFFF), 0.18);
  Ribbon(cr, 320, 48, 220, 36, "解謎模式", Hex(0x9646C8), 25);
  // The board: flat where the cursor frames are drawn (x 140-204, y 174-270).
  PanelStyle s;
  s.face = s.face2 = PuzzleSelectFace();
  s.rim = Hex(0x1E3C3C);
  Panel(cr, 112, 148, 416, 176, s);
  const char* labels[2] = {"START", "CONTINUE"};
  const char* sub[2] = {"從第一題開始", "選擇題目"};
  for (int k = 0; k < 2; ++k) {
    // The buttons take y 174 and 238, and both texts are placed relative to this y, so they move
    // with the button.
    double y = 174 + 64 * k;
    RoundRect(cr, 210, y, 225, 51, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 51);
    AddStop(p, 0, k == 0 ? Hex(0xFFB4C8) : Hex(0xB4DCFF));
    AddStop(p, 1, k == 0 ? Hex(0xE6507A) : Hex(0x3C8CE6));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, k == 0 ? Hex(0x640A28) : Hex(0x0A2864));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Lettering l;
    l.face = Face::SansBold;
    l.size = 21;
    l.fill = Hex(0xFFFFFF);
    l.fill2 = Hex(0xFFF5DC);
    // Also serves as the edge of the smaller text below, so both match the button's outline.
    l.edge = k == 0 ? Hex(0x640A28) : Hex(0x0A2864);
    l.edge_width = 2.4;
    DrawLettering(cr, l, 322, y + 19, labels[k]);
    // The Ming face's own 16-pixel strike: brush strokes at this size blur on 256 colours.
    DrawBitmapLettering(cr, Face::Ming, 16, Hex(0xFFFFFF), l.edge, 322, y + 40, sub[k]);
  }
  Figure(cr, 16, 20, 240, 90, 140, Normal(), Pose());
  Expression think = Normal();
  think.look = -0.6;
  Figure(cr, 0, 540, 280, 90, 100, think, Pose());
  Lettering q;
  q.face = Face::SansBold;
  q.size = 30;
  q.fill = Hex(0xFFFFFF);
  q.fill2 = Hex(0xFFE650);
  q.edge = Hex(0x503000);
  q.edge_width = 2.5;
  DrawLettering(cr, q, 584, 262, "?");
  DrawLettering(cr, q, 96, 222, "?");
  return Finish(c);
}

}  // namespace

// Nothing is drawn here: each entry stores a function that Get runs at the first request. Get
// aborts if the result is not the size stated, so these numbers must follow the canvas size. The
// key is -1 because these backgrounds are copied whole.
void RegisterMenuScenes() {
  AddPicture({BMP_TITLE, 640, 400, -1, "title", Title});
  AddPicture({BMP_MAIN_MENU, 640, 400, -1, "main menu", MainMenu});
  AddPicture({BMP_COURSE_SELECT, 640, 400, -1, "course select", CourseSelect});
  AddPicture({BMP_OPTIONS, 640, 400, -1, "options", Options});
  AddPicture({BMP_RANKING, 640, 400, -1, "ranking", Ranking});
  AddPicture({BMP_CONTINUE, 640, 400, -1, "continue", Continue});
  AddPicture({BMP_PUZZLE_SELECT, 640, 400, -1, "puzzle select", PuzzleSelect});
}

}  // namespace pm
