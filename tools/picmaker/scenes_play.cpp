// Scene pictures of play: the four match pictures, puzzle play and hint, the talk backgrounds,
// the endings and the puzzle ending with its scrolling strip and walkers.
#include <algorithm>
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
#include "sheets.h"

namespace pm {

using zavo::cast::kMembers;

namespace {

// ---------------------------------------------------------------------------------------------
// Match pictures.

struct MatchTheme {
  // The ramp and shade together choose the well's ground colour, and Match takes the grid from
  // field_shade + 1, so a theme's shade needs another step above it in the same ramp.
  const char* field_ramp;
  int field_shade;
  Rgb rim, rim2;  // frames around the wells and panels
  // Runs first in Match, over the whole 640x400 canvas. The frames, wells and side columns are
  // painted on top, so only the centre column and the gaps between its panels still show it.
  void (*backdrop)(cairo_t* cr);
  bool stage_word;    // "STAGE" before the banner's number (story stages 1-13)
  // Null leaves the plate empty for the number. The plate word and the stage word share the same
  // plate, so a theme should set at most one of them.
  const char* plate;  // a word on the otherwise unused caption plate
};

// The sky fills the whole canvas, but the clouds are kept to the band from x 225 that is 190 wide,
// because the wells cover what lies to either side.
void BackdropMorning(cairo_t* cr) {
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("sky", 0.5), pal::Shade("sky", 0.9)});
  Rng rng(3003);
  SoftClouds(cr, rng, 225, 20, 190, 260, 4, Hex(0xFFFFFF));
  Hills(cr, 300, 10, 640, 400, pal::Shade("grass", 0.75), pal::Shade("grass", 0.5), 33, 2);
  PolkaDots(cr, 0, 0, 640, 400, 28, 2.5, Hex(0xFFFFFF), 0.2);
}

// Painted from far to near: sky, clouds, back hills, trees, front hills, flowers. The front hills
// come after the trees so that they overlap the trees' feet, and swapping the two would leave the
// trees standing on top of the near slope.
void BackdropMeadow(cairo_t* cr) {
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("sky", 0.6), pal::Shade("cream", 0.5)});
  Rng rng(3000);
  SoftClouds(cr, rng, 225, 10, 190, 120, 3, Hex(0xFFFFFF));
  Hills(cr, 250, 18, 640, 400, pal::Shade("green", 0.55), pal::Shade("green", 0.4), 31, 2.5);
  // Odd trees are pushed 12 right and 10 down, which breaks up the even spacing of 38: the first
  // three stand at x 240, 290 and 316.
  for (int k = 0; k < 5; ++k)
    Tree(cr, 240 + k * 38 + (k % 2) * 12, 268 + (k % 2) * 10, 36 + (k % 3) * 6, pal::Shade("green", 0.35),
         pal::Shade("brown", 0.35));
  Hills(cr, 310, 8, 640, 400, pal::Shade("grass", 0.7), pal::Shade("grass", 0.45), 32, 3);
  for (int k = 0; k < 10; ++k)
    Flower(cr, rng.Uniform(230, 410), rng.Uniform(300, 396), 3.2, k % 2 ? Hex(0xFFFFFF) : Hex(0xFF96C8));
}

void BackdropNight(cairo_t* cr) {
  VerticalGradient(cr, 0, 0, 640, 400,
                   {pal::Shade("night", 0.15), pal::Shade("indigo", 0.35), pal::Shade("dusk", 0.45)});
  Rng rng(3001);
  Stars(cr, rng, 0, 0, 640, 300, 90, Hex(0xFFF5C8), 2.4);
  Moon(cr, 380, 40, 16, Hex(0xFFF5C8), pal::Shade("night", 0.2));
  // A castle on the hill behind the panels.
  cairo_move_to(cr, 230, 400);
  // The seven peaks form one continuous outline, closed along the bottom and filled once. Even
  // peaks reach y 230 and odd ones y 250; for k = 1 the points are (260, 260), (268, 250) and
  // (276, 260).
  for (int k = 0; k <= 6; ++k) {
    double x = 230 + k * 30;
    double top = (k % 2) ? 250 : 230;
    cairo_line_to(cr, x, top + 10);
    cairo_line_to(cr, x + 8, top);
    cairo_line_to(cr, x + 16, top + 10);
  }
  cairo_line_to(cr, 420, 400);
  cairo_close_path(cr);
  SetRgb(cr, pal::Shade("indigo", 0.15));
  cairo_fill(cr);
  // The windows are painted after the castle's fill, or the silhouette would hide them. Their rows
  // alternate between y 276 and 290, both below the lowest notch of the outline at y 260.
  for (int k = 0; k < 6; ++k) {
    RoundRect(cr, 246 + k * 26, 276 + (k % 2) * 14, 6, 9, 3);
    SetRgb(cr, Hex(0xFFD25A));
    cairo_fill(cr);
  }
}

void BackdropArena(cairo_t* cr) {
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("wine", 0.3), pal::Shade("rose", 0.3)});
  // Rays from a spotlight above the centre.
  for (int k = 0; k < 12; ++k) {
    // Angles grow downwards on the screen, so pi / 2 points straight down. Each ray is 0.08
    // radians wide and followed by a gap of the same size. For k = 0 the ray starts at about 0.61
    // and for k = 6 exactly at pi / 2.
    double a0 = M_PI / 2 + (k - 6) * 0.16, a1 = a0 + 0.08;
    cairo_move_to(cr, 320, -40);
    cairo_line_to(cr, 320 + 600 * std::cos(a0), -40 + 600 * std::sin(a0));
    cairo_line_to(cr, 320 + 600 * std::cos(a1), -40 + 600 * std::sin(a1));
    cairo_close_path(cr);
  }
  // All twelve wedges are in one path and get a single translucent fill, so the tint stays even
  // where they meet at the apex above the picture.
  SetRgb(cr, Hex(0xFFE6B4), 0.14);
  cairo_fill(cr);
  // Cheering blobs either side of the SCORE word, in the gap between the portrait window and the
  // score panel (under the panel they would show only as a cut-off row).
  const double cheer_x[4] = {252, 276, 364, 388};
  for (int k = 0; k < 4; ++k) {
    // The term (k > 1) skips colour 3, giving colours 1, 2, 4 and 5. The two outer blobs, k = 0
    // and 3, look surprised and the two inner ones happy.
    DrawBlob(cr, cheer_x[k], 296 - (k % 2) * 2, 9, 1 + k + (k > 1), k % 3 ? BlobMood::Happy : BlobMood::Surprised);
  }
}

// Takes the inner rectangle and paints outwards from it: a dark edge 5 pixels out, a gradient rim
// 4 pixels out, then the flat ground on top. Callers must leave those 5 pixels free, so a well at
// x 238 with width 66 occupies 233 to 309.
void Well(cairo_t* cr, double x, double y, double w, double h, Rgb ground, Rgb rim, Rgb rim2) {
  RoundRect(cr, x - 5, y - 5, w + 10, h + 10, 8);
  SetRgb(cr, Darker(rim, 0.7));
  cairo_fill(cr);
  RoundRect(cr, x - 4, y - 4, w + 8, h + 8, 7);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 4, 0, y + h + 4);
  AddStop(p, 0, rim);
  AddStop(p, 1, rim2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, x, y, w, h);
  SetRgb(cr, ground);
  cairo_fill(cr);
}

// Works in two stages. Everything smooth is drawn with cairo from back to front, then Finish turns
// the canvas into palette indices, and the exact fills and font glyphs are applied to that result.
// Index operations cannot move before Finish, and cairo drawing after it would not reach the
// returned picture.
Indexed Match(const MatchTheme& t) {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  t.backdrop(cr);
  // Ground, grid and gutter are read from the master palette instead of being mixed freely, so
  // these large flat areas start out as colours the palette really holds.
  const Rgb ground = pal::Master()[pal::RampIndex(t.field_ramp, t.field_shade)];
  const Rgb grid = pal::Master()[pal::RampIndex(t.field_ramp, t.field_shade + 1)];
  const Rgb gutter = pal::Master()[pal::RampIndex("coal", 0)];
  // Frames between the wells and the centre column.
  for (int side = 0; side < 2; ++side) {
    double fx = side == 0 ? layout::kFieldLeftX : layout::kFieldRightX;
    // The frame starts above the picture and ends below it, so its rounded corners are cut off and
    // only straight sides remain. The well painted later covers all but 6 pixels on each side.
    RoundRect(cr, fx - 6, -10, layout::kFieldW + 12, 420, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(fx - 6, 0, fx + layout::kFieldW + 6, 0);
    AddStop(p, 0, t.rim);
    AddStop(p, 0.5, t.rim2);
    AddStop(p, 1, t.rim);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Garbage columns, the two wells and the bands under them (fields fill y 0-383, the band
  // 384-399 shows the same ground, so a falling field's mask matches it).
  cairo_rectangle(cr, 0, 0, 31, 400);
  cairo_rectangle(cr, 607, 0, 33, 400);
  SetRgb(cr, gutter);
  cairo_fill(cr);
  // Twenty-five cells of 16 pixels fill the 400 rows. The separator is the last row of each cell:
  // y 15 for the first and y 399 for the last.
  for (int k = 0; k < 25; ++k) {
    cairo_rectangle(cr, 0, k * 16 + 15, 31, 1);
    cairo_rectangle(cr, 608, k * 16 + 15, 32, 1);
  }
  SetRgb(cr, pal::Master()[pal::RampIndex("coal", 2)]);
  cairo_fill(cr);
  for (int side = 0; side < 2; ++side) {
    double fx = side == 0 ? layout::kFieldLeftX : layout::kFieldRightX;
    cairo_rectangle(cr, fx, 0, layout::kFieldW, 400);
    SetRgb(cr, ground);
    cairo_fill(cr);
    // A faint grid on the cells: its period of 32 keeps the band under the field equal to the
    // field's second row.
    for (int i = 1; i < 6; ++i) cairo_rectangle(cr, fx + 32 * i, 0, 1, 400);
    // The last line, j = 12, falls on y 384, the top row of the band, just as y 32 is the top row
    // of the field's second row. That is what makes the two match pixel for pixel.
    for (int j = 1; j < 13; ++j) cairo_rectangle(cr, fx, 32 * j, layout::kFieldW, 1);
    SetRgb(cr, grid);
    cairo_fill(cr);
  }
  const Rgb ink = Darker(t.rim2, 0.75);
  // Label plates for the fighters' four-letter names (y 32-48).
  for (int k = 0; k < 2; ++k) {
    // The plate adds 5 pixels left and right and 4 above and below the 64x16 name, so the left one
    // spans 235 to 309. The names' positions are fixed, so moving a plate means moving the drawn
    // text too.
    double x = k == 0 ? 240 : 337;
    RoundRect(cr, x - 5, 28, 74, 24, 6);
    SetRgb(cr, ink);
    // The path is kept after the fill so that the same outline can be stroked. The line is 2 wide
    // and centred on the edge, so it reaches 1 pixel outside the plate.
    cairo_fill_preserve(cr);
    SetRgb(cr, t.rim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Next-pair wells.
  Well(cr, 238, 55, 66, 66, ground, t.rim, t.rim2);
  Well(cr, 335, 55, 66, 66, ground, t.rim, t.rim2);
  // The stage caption plate (250-394, 136-152).
  RoundRect(cr, 242, 130, 160, 28, 8);
  SetRgb(cr, ink);
  cairo_fill_preserve(cr);
  SetRgb(cr, t.rim);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The point (322, 144) is the centre of the caption plate, which runs from 242 to 402 and from
  // 130 to 158.
  if (t.plate) {
    Lettering l;
    l.face = Face::SansBold;
    l.size = 18;
    l.fill = Hex(0xFFFFFF);
    l.fill2 = Hex(0xFFD250);
    l.edge = Hex(0x280A00);
    l.edge_width = 2;
    DrawLettering(cr, l, 322, 144, t.plate);
  }
  {
    Lettering l;
    l.face = Face::SansBold;
    l.size = 13;
    l.fill = Hex(0xFFFFFF);
    l.fill2 = Hex(0xE6F0FF);
    l.edge = Darker(t.rim2, 0.8);
    l.edge_width = 2;
    DrawLettering(cr, l, 320, 297, "SCORE");
  }
  // The portrait window (240-400, 160-272), with a light inside for the mascot when no portrait
  // is shown.
  RoundRect(cr, 232, 152, 176, 128, 10);
  // Three nested layers make the window: this dark edge, a gradient rim 2 pixels inside it, and
  // the 160x112 opening 6 pixels inside the rim.
  SetRgb(cr, Darker(t.rim, 0.7));
  cairo_fill(cr);
  RoundRect(cr, 234, 154, 172, 124, 9);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 154, 0, 278);
  AddStop(p, 0, t.rim);
  AddStop(p, 1, t.rim2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 240, 160, 160, 112);
  p = cairo_pattern_create_linear(0, 160, 0, 272);
  AddStop(p, 0, pal::Shade("sky", 0.75));
  AddStop(p, 1, pal::Shade("sky", 0.95));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Grass covers the lowest 14 rows of the opening, y 258 to 271, and goes over the light already
  // painted there.
  cairo_rectangle(cr, 240, 258, 160, 14);
  SetRgb(cr, pal::Shade("grass", 0.6));
  cairo_fill(cr);
  // The score panel around both score rows (240-384, 319-351 and 255-399, 352-384).
  RoundRect(cr, 232, 311, 176, 81, 10);
  SetRgb(cr, Darker(t.rim, 0.7));
  cairo_fill(cr);
  RoundRect(cr, 234, 313, 172, 77, 9);
  p = cairo_pattern_create_linear(0, 313, 0, 390);
  AddStop(p, 0, t.rim);
  AddStop(p, 1, t.rim2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 238, 317, 164, 69);
  SetRgb(cr, pal::Master()[ScoreBoxIndex()]);
  cairo_fill(cr);
  // The score box was already painted in its palette colour, but its index is written again once
  // the picture is converted. That way the box is one single number throughout and does not depend
  // on how the conversion treats that area.
  Indexed out = Finish(c);
  // Exact flat colours where the game draws opaque cells or repaints from the ground.
  out.Fill(238, 317, 164, 69, static_cast<uint8_t>(ScoreBoxIndex()));
  // Pasted after the conversion so that the glyphs keep the font picture's own indices. The five
  // letters take x 250 to 329, which leaves 64 pixels of the caption area, four more cells, for
  // what follows.
  if (t.stage_word) {
    // "STAGE" in the font the banner's number is drawn with, so the caption reads as one line.
    const Indexed& font = Get(2007);
    const char* word = "STAGE";
    for (int i = 0; word[i]; ++i) {
      // The font has its letters in 16-pixel cells starting at cell 10, so A is cut from x 160 and
      // S, cell 28, from x 448. The formula holds for capitals only; a space or small letter would
      // address the wrong cell.
      int g = word[i] - 'A' + 10;
      out.Paste(font.Crop(16 * g, 0, 16, 16), 250 + 16 * i, 136, pal::kBlue);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Puzzle play and hint.

Indexed PuzzlePlay() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("purple", 0.25), pal::Shade("indigo", 0.45)});
  // The dots start at x 230 because the playfield's frame ends at 229.
  PolkaDots(cr, 230, 0, 410, 400, 34, 4, pal::Shade("purple", 0.55), 0.5);
  const Rgb ground = pal::Master()[pal::RampIndex("night", 2)];
  const Rgb grid = pal::Master()[pal::RampIndex("night", 3)];
  const Rgb rim = Hex(0xC8A0F0), rim2 = Hex(0x6E3CA0);
  // The frame spans x 25 to 229, but the garbage column painted next covers it up to 31 and the
  // well covers 31 to 223. What stays visible is the 6-pixel strip on the right, so the order of
  // these three shapes matters.
  RoundRect(cr, 25, -10, 204, 420, 8);
  SetRgb(cr, rim);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 0, 31, 400);
  SetRgb(cr, pal::Master()[pal::RampIndex("coal", 0)]);
  cairo_fill(cr);
  cairo_rectangle(cr, 31, 0, 192, 400);
  SetRgb(cr, ground);
  cairo_fill(cr);
  // The playfield is six columns of 32 pixels. Lines are drawn only between cells, so the well's
  // left and right edges stay plain ground.
  for (int i = 1; i < 6; ++i) cairo_rectangle(cr, 31 + 32 * i, 0, 1, 400);
  for (int j = 1; j < 13; ++j) cairo_rectangle(cr, 31, 32 * j, 192, 1);
  SetRgb(cr, grid);
  cairo_fill(cr);
  Ribbon(cr, 470, 34, 200, 34, "解謎模式", Hex(0x9646C8), 24);
  // The next pair (305, 75-139).
  Well(cr, 301, 71, 40, 72, ground, rim, rim2);
  // One lettering style serves all three captions of this picture, so a change here affects the
  // next-pair, number and goal labels together.
  Lettering l;
  l.face = Face::Kai;
  l.size = 17;
  l.fill = Hex(0xFFFFFF);
  l.fill2 = Hex(0xFFE6A0);
  l.edge = Hex(0x3C0A5A);
  l.edge_width = 1.8;
  DrawLettering(cr, l, 321, 60, "下一個");
  // The mascot's perch (right edge 522, top 100).
  Cloud(cr, 448, 126, 90, 22);
  // Cloud only lays down a path, as RoundRect and Ellipse do, so the colour and the fill have to
  // follow it.
  SetRgb(cr, Hex(0xFFFFFF), 0.9);
  cairo_fill(cr);
  // The puzzle number: white plate behind digits at (540-588, 173-205).
  DrawLettering(cr, l, 564, 156, "第　題");
  RoundRect(cr, 533, 168, 62, 42, 8);
  // The dark plate shows as a 3-pixel border around the white one. The white area leaves 4 pixels
  // beside the digits and 2 above and below them.
  SetRgb(cr, Hex(0x3C0A5A));
  cairo_fill(cr);
  cairo_rectangle(cr, 536, 171, 56, 36);
  SetRgb(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
  // The goal panel: black behind the glyph cells at (370 + 37i, 245 + 37j).
  DrawLettering(cr, l, 441, 228, "目標");
  RoundRect(cr, 360, 237, 164, 160, 10);
  SetRgb(cr, rim);
  cairo_fill(cr);
  // A pitch of 37 gives room for four columns and four rows: 370 + 148 = 518 stays inside the
  // right edge at 520, and 245 + 148 = 393 meets the lower edge exactly.
  cairo_rectangle(cr, 364, 241, 156, 152);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  Figure(cr, 16, 236, 180, 110, 140);
  // The goal panel and the number plate are rewritten with fixed indices after the conversion,
  // using the same rectangles as the cairo drawing. If one of them is moved, both calls have to
  // change together.
  Indexed out = Finish(c);
  out.Fill(364, 241, 156, 152, pal::kBlack);
  out.Fill(536, 171, 56, 36, pal::kWhite);
  return out;
}

Indexed PuzzleHint() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("teal", 0.45), pal::Shade("teal", 0.75)});
  PolkaDots(cr, 0, 0, 640, 400, 36, 4, Hex(0xFFFFFF), 0.16);
  Ribbon(cr, 320, 44, 230, 36, "本題目標", Hex(0xE6783C), 25);
  PanelStyle s;
  s.rim = Hex(0x0A2828);
  s.border = Hex(0xFFE178);
  s.border2 = Hex(0xC88214);
  // Both face shades are dark so that the white hint band and the icons stand out against the
  // panel.
  s.face = pal::Shade("night", 0.45);
  s.face2 = pal::Shade("night", 0.3);
  Panel(cr, 60, 100, 520, 210, s);
  // The white band for the hint line, drawn by the game at (104, 224).
  RoundRect(cr, 84, 216, 472, 32, 6);
  SetRgb(cr, Hex(0xFFFFFF));
  cairo_fill(cr);
  // A mat under the colour icons (y 256-288).
  RoundRect(cr, 200, 252, 256, 40, 12);
  // The mat runs from y 252 to 292, which leaves 4 pixels above and below the icons and 4 pixels
  // of panel between it and the white band.
  SetRgb(cr, pal::Shade("night", 0.2));
  cairo_fill(cr);
  Expression e = Normal();
  // The walkers that head left use a look of -1, so a positive value turns the eyes right, from
  // this figure at the left edge towards the panel.
  e.look = 0.6;
  Figure(cr, 16, 6, 270, 90, 126, e);
  Figure(cr, 0, 548, 300, 86, 96, Normal());
  Lettering l;
  l.face = Face::Kai;
  l.size = 17;
  l.fill = Hex(0xFFFFFF);
  l.fill2 = Hex(0xFFF0C8);
  l.edge = Hex(0x0A2828);
  l.edge_width = 1.8;
  DrawLettering(cr, l, 320, 346, "按下按鍵開始");
  return Finish(c);
}

// ---------------------------------------------------------------------------------------------
// Talk backgrounds: the two speakers stand on the ground at y 352; balloons float above.

Indexed TalkMeadow() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 360, {pal::Shade("sky", 0.45), pal::Shade("sky", 0.8), pal::Shade("sky", 1.0)});
  Rng rng(2025);
  SoftClouds(cr, rng, 0, 10, 640, 140, 6, Hex(0xFFFFFF));
  // A little town far away.
  for (int k = 0; k < 6; ++k) {
    // Houses stand 34 apart and every second one is 8 higher. Walls alternate by k % 2 and roofs
    // by k % 3, so the blue roofs fall on k = 0 and 3 and the row looks less regular.
    double x = 380 + k * 34, y = 262 - (k % 2) * 8;
    cairo_rectangle(cr, x, y, 24, 26);
    SetRgb(cr, k % 2 ? pal::Shade("cream", 0.6) : pal::Shade("peach", 0.7));
    cairo_fill(cr);
    cairo_move_to(cr, x - 3, y);
    cairo_line_to(cr, x + 12, y - 12);
    cairo_line_to(cr, x + 27, y);
    cairo_close_path(cr);
    SetRgb(cr, k % 3 ? pal::Shade("red", 0.45) : pal::Shade("blue", 0.45));
    cairo_fill(cr);
  }
  // Drawn after the town so that the slope overlaps the bottoms of the walls, which end at y 288
  // or 280.
  Hills(cr, 284, 14, 640, 400, pal::Shade("grass", 0.8), pal::Shade("grass", 0.6), 25, 1.7);
  for (int k = 0; k < 4; ++k)
    Tree(cr, 30 + k * 170 + (k % 2) * 40, 300, 52, pal::Shade("green", 0.45), pal::Shade("brown", 0.4));
  Hills(cr, 334, 6, 640, 400, pal::Shade("green", 0.6), pal::Shade("green", 0.45), 26, 2.4);
  // The path the speakers stand on.
  cairo_move_to(cr, 0, 348);
  // The upper edge runs left to right and the lower one back again, with the same curve shifted by
  // 24 pixels. At x 320 the path covers about y 342 to 366 and at the sides 348 to 372, so the
  // speakers' ground line at 352 is on it everywhere.
  cairo_curve_to(cr, 200, 340, 440, 340, 640, 348);
  cairo_line_to(cr, 640, 372);
  cairo_curve_to(cr, 440, 364, 200, 364, 0, 372);
  cairo_close_path(cr);
  SetRgb(cr, pal::Shade("sand", 0.75));
  cairo_fill(cr);
  // Flowers start at y 376, just below the lowest point of the path, so none grows on it.
  for (int k = 0; k < 18; ++k)
    Flower(cr, rng.Uniform(0, 640), rng.Uniform(376, 398), 3.5, k % 3 ? Hex(0xFFFFFF) : Hex(0xFFC83C));
  return Finish(c);
}

Indexed TalkPalace() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 360, {pal::Shade("night", 0.3), pal::Shade("indigo", 0.45), pal::Shade("dusk", 0.7)});
  Rng rng(2026);
  Stars(cr, rng, 0, 0, 640, 200, 80, Hex(0xFFF5C8), 2.3);
  Moon(cr, 540, 70, 24, Hex(0xFFF5C8), pal::Shade("night", 0.32));
  // The palace: towers with lit windows.
  const double towers[5][3] = {{60, 120, 50}, {170, 170, 40}, {320, 90, 70}, {470, 160, 40}, {590, 130, 46}};
  // Each row holds a tower's centre x, the y of its wall top and its width.
  for (const auto& t : towers) {
    double x = t[0], top = t[1], w = t[2];
    // Walls run down to y 360, past the start of the terrace at 330. The floor painted later hides
    // the excess, so no gap can open between them.
    cairo_rectangle(cr, x - w / 2, top, w, 360 - top);
    SetRgb(cr, pal::Shade("indigo", 0.2));
    cairo_fill(cr);
    cairo_move_to(cr, x - w / 2 - 6, top);
    // The roof is 0.9 of the width high and overhangs by 6 on each side. The tallest, at x 320,
    // peaks at 90 - 63 = 27 and so stays inside the picture.
    cairo_line_to(cr, x, top - w * 0.9);
    cairo_line_to(cr, x + w / 2 + 6, top);
    cairo_close_path(cr);
    SetRgb(cr, pal::Shade("purple", 0.3));
    cairo_fill(cr);
    // The lowest window of the shortest towers ends at 170 + 24 + 80 + 16 = 290, still above the
    // terrace.
    for (int k = 0; k < 3; ++k) {
      RoundRect(cr, x - 5, top + 24 + k * 40, 10, 16, 5);
      SetRgb(cr, Hex(0xFFD264));
      cairo_fill(cr);
    }
  }
  // A terrace floor.
  VerticalGradient(cr, 0, 330, 640, 70, {pal::Shade("stone", 0.55), pal::Shade("stone", 0.35)});
  for (int k = 0; k < 11; ++k) {
    cairo_rectangle(cr, k * 64, 330, 2, 70);
  }
  SetRgb(cr, pal::Shade("stone", 0.25));
  cairo_fill(cr);
  // A lamp's globe covers y 291 to 309 and is drawn over the top of its post, which starts at 306.
  // The post ends at 332, 2 pixels into the floor, so it looks planted.
  for (int k = 0; k < 6; ++k) {
    double x = 20 + k * 120;
    cairo_rectangle(cr, x, 306, 12, 26);
    SetRgb(cr, pal::Shade("stone", 0.7));
    cairo_fill(cr);
    Ellipse(cr, x + 6, 300, 9, 9);
    SetRgb(cr, Hex(0xFFE68C), 0.9);
    cairo_fill(cr);
  }
  return Finish(c);
}

Indexed TalkCoast() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 260, {pal::Shade("dusk", 0.4), pal::Shade("sunset", 0.6), pal::Shade("sunset", 0.9)});
  // The sun's centre is on the horizon at y 250. The sea is painted afterwards from that same line
  // and hides the lower half, which makes it look like a sunset.
  Sun(cr, 320, 250, 40, Hex(0xFFE696), Hex(0xFFB464));
  Rng rng(2027);
  SoftClouds(cr, rng, 0, 20, 640, 120, 5, pal::Shade("peach", 0.8));
  // The sea, a ship far out, an ice peak and a cliff.
  VerticalGradient(cr, 0, 250, 640, 110,
                   {pal::Shade("sunset", 0.55), pal::Shade("azure", 0.5), pal::Shade("blue", 0.25)});
  // The glints get shorter as they come nearer, from 60 pixels wide at y 262 to 32 at y 304. They
  // share one translucent fill.
  for (int k = 0; k < 8; ++k) {
    cairo_rectangle(cr, 220 + k * 26 - (k % 2) * 8, 262 + k * 6, 60 - k * 4, 2);
  }
  SetRgb(cr, Hex(0xFFE6B4), 0.6);
  cairo_fill(cr);
  cairo_move_to(cr, 470, 250);
  cairo_line_to(cr, 520, 180);
  cairo_line_to(cr, 560, 250);
  cairo_close_path(cr);
  SetRgb(cr, pal::Shade("ice", 0.75));
  cairo_fill(cr);
  // Hull and sail are two closed outlines in a single path, so the one brown fill below colours
  // both.
  cairo_move_to(cr, 150, 252);
  cairo_line_to(cr, 200, 252);
  cairo_line_to(cr, 190, 262);
  cairo_line_to(cr, 160, 262);
  cairo_close_path(cr);
  cairo_move_to(cr, 175, 250);
  cairo_line_to(cr, 175, 220);
  cairo_line_to(cr, 195, 244);
  cairo_close_path(cr);
  SetRgb(cr, pal::Shade("brown", 0.25));
  cairo_fill(cr);
  // The beach the speakers stand on.
  cairo_move_to(cr, 0, 320);
  // The beach's edge stays between y 316 and 330 while the sea reaches down to 360, so the sand
  // always overlaps water and no sky shows between them.
  cairo_curve_to(cr, 200, 330, 420, 324, 640, 316);
  cairo_line_to(cr, 640, 400);
  cairo_line_to(cr, 0, 400);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 320, 0, 400);
  AddStop(p, 0, pal::Shade("sand", 0.9));
  AddStop(p, 1, pal::Shade("sand", 0.55));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int k = 0; k < 6; ++k) {
    Star(cr, rng.Uniform(10, 630), rng.Uniform(370, 395), 4, 1.6, 5);
    SetRgb(cr, Hex(0xFF8C78));
    cairo_fill(cr);
  }
  return Finish(c);
}

// ---------------------------------------------------------------------------------------------
// Endings.

Indexed EndingParty() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("night", 0.2), pal::Shade("indigo", 0.5), pal::Shade("dusk", 0.6)});
  Rng rng(2070);
  Stars(cr, rng, 0, 0, 640, 220, 50, Hex(0xFFF5C8), 2);
  // Fireworks.
  const Rgb fw[4] = {Hex(0xFF6478), Hex(0xFFE650), Hex(0x78DCFF), Hex(0xB4FF78)};
  for (int k = 0; k < 5; ++k) {
    // Bursts are 125 apart, alternate between y 50 and 90, and cycle through radii of 36, 44 and
    // 52. The fifth one uses the first colour again.
    double cx = 70 + k * 125, cy = 50 + (k % 2) * 40, r = 36 + (k % 3) * 8;
    for (int a = 0; a < 18; ++a) {
      double ang = a * 2 * M_PI / 18;
      // Each of the 18 spokes starts at 0.3 of the radius, leaving the centre open. Moving to a
      // new point first keeps neighbouring spokes unconnected, so one stroke can draw the whole
      // burst.
      cairo_move_to(cr, cx + std::cos(ang) * r * 0.3, cy + std::sin(ang) * r * 0.3);
      cairo_line_to(cr, cx + std::cos(ang) * r, cy + std::sin(ang) * r);
    }
    SetRgb(cr, fw[k % 4]);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // A stage with everyone on it.
  RoundRect(cr, -20, 300, 680, 140, 20);
  // The stage starts 20 pixels left of the picture and ends 20 right of it and 40 below, which
  // keeps its rounded corners out of sight.
  SetRgb(cr, pal::Shade("wine", 0.45));
  cairo_fill(cr);
  RoundRect(cr, -20, 300, 680, 12, 6);
  SetRgb(cr, pal::Shade("gold", 0.7));
  cairo_fill(cr);
  // The two rows together hold the indices 0 to 15 once each, and the hero, 16, is drawn
  // separately. Anyone moved between the rows must leave one list and enter the other, or they
  // appear twice or not at all.
  const int back[8] = {2, 11, 13, 10, 7, 12, 15, 8};
  // With a top of 190 and a height of 110, the back row's feet meet the stage edge at y 300. It is
  // drawn first so that the front row can overlap it.
  for (int i = 0; i < 8; ++i) Figure(cr, back[i], 10 + i * 78, 190, 78, 110, Normal());
  const int front[8] = {0, 1, 3, 5, 6, 9, 14, 4};
  Expression cheer = Normal();
  cheer.eyes = FEyes::Happy;
  cheer.mouth = FMouth::Grin;
  Pose up;
  up.arms = Arms::Cheer;
  for (int i = 0; i < 8; ++i) {
    // The fifth place is left out to open the middle, from x 256 to 444, for the hero. Its figure
    // is drawn after the loop at x 488, over its neighbours.
    if (i == 4) continue;
    double x = i < 4 ? 6 + i * 62 : 382 + (i - 4) * 62;
    Figure(cr, front[i], x, 296, 64, 86, cheer, up);
  }
  // Shorter than the others but on the same ground line: 308 + 74 and 296 + 86 both give 382.
  Figure(cr, front[4], 488, 308, 66, 74, cheer, up);
  // The hero in the middle with a trophy.
  Figure(cr, 16, 262, 226, 116, 160, cheer, up);
  // The trophy's outline is symmetrical about x 320: down the right side of the cup, along stem
  // and foot, and back up the left. It follows the hero in the drawing order so that it appears in
  // front of the body.
  cairo_move_to(cr, 303, 222);
  cairo_line_to(cr, 337, 222);
  cairo_curve_to(cr, 337, 244, 330, 250, 323, 252);
  cairo_line_to(cr, 323, 262);
  cairo_line_to(cr, 332, 266);
  cairo_line_to(cr, 308, 266);
  cairo_line_to(cr, 317, 262);
  cairo_line_to(cr, 317, 252);
  cairo_curve_to(cr, 310, 250, 303, 244, 303, 222);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0xFAC832));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x6E4000));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Mascot(cr, 360, 196, 1.5);
  Ribbon(cr, 320, 158, 260, 38, "恭喜過關！", Hex(0xE6323C), 26);
  return Finish(c);
}

Indexed EndingSunset() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400,
                   {pal::Shade("dusk", 0.45), pal::Shade("sunset", 0.65), pal::Shade("sunset", 0.95)});
  Sun(cr, 460, 250, 46, Hex(0xFFF0B4), Hex(0xFFB45A));
  Rng rng(2071);
  SoftClouds(cr, rng, 0, 30, 640, 140, 5, pal::Shade("peach", 0.85));
  // Far away, the palace on its hill.
  Hills(cr, 270, 20, 640, 400, pal::Shade("dusk", 0.35), pal::Shade("dusk", 0.3), 71, 1.3);
  // The three towers are collected in one path and filled together as a silhouette. They come
  // after the far hill but before the near one, which keeps them at the right depth.
  for (int k = 0; k < 3; ++k) {
    double x = 470 + k * 26, top = 196 + (k % 2) * 14;
    cairo_rectangle(cr, x, top, 14, 70);
    cairo_move_to(cr, x - 3, top);
    cairo_line_to(cr, x + 7, top - 16);
    cairo_line_to(cr, x + 17, top);
    cairo_close_path(cr);
  }
  SetRgb(cr, pal::Shade("dusk", 0.2));
  cairo_fill(cr);
  Hills(cr, 330, 14, 640, 400, pal::Shade("grass", 0.45), pal::Shade("grass", 0.25), 72, 1.2);
  // The hero and the mascot on the near hill, waving goodbye.
  Pose wave;
  wave.arms = Arms::Wave;
  Expression e = Normal();
  e.eyes = FEyes::Happy;
  e.mouth = FMouth::Grin;
  Figure(cr, 16, 150, 196, 120, 150, e, wave);
  MascotPose mp;
  mp.eyes = MEyes::Happy;
  // This arm is raised for the wave, while the other keeps its default position.
  mp.arm_right = -70;
  mp.mouth = MMouth::Grin;
  Mascot(cr, 262, 286, 1.8, mp);
  DrawBlob(cr, 330, 340, 14, kRed, BlobMood::Happy);
  DrawBlob(cr, 362, 346, 12, kBlueBlob, BlobMood::Blink);
  DrawBlob(cr, 390, 350, 11, kYellow, BlobMood::Happy);
  Lettering l;
  l.face = Face::SansBold;
  l.size = 44;
  l.fill = Hex(0xFFFBD2);
  l.fill2 = Hex(0xF5A00A);
  l.edge = Hex(0x4A1E00);
  l.edge_width = 4;
  l.shadow = 4;
  l.shadow_colour = Hex(0x3C1446);
  DrawLettering(cr, l, 320, 66, "THE END");
  Ribbon(cr, 320, 118, 230, 34, "謝謝遊玩！", Hex(0x9646C8), 24);
  return Finish(c);
}

// The puzzle ending: a window onto the scrolling strip (112-528, 32-224) and a black window for
// the staff text (152-488, 264-384).
Indexed PuzzleEnding() {
  Canvas c(640, 400);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 400, {pal::Shade("wine", 0.25), pal::Shade("purple", 0.3)});
  // Theatre curtains at the sides.
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 4; ++k) {
      // Each curtain is four folds of 24 pixels. The right one is counted inwards from the edge,
      // so its first fold is at 616 and its last at 544, clear of the panels, which end at 540.
      double x = side == 0 ? k * 24 : 640 - (k + 1) * 24;
      cairo_rectangle(cr, x, 0, 24, 400);
      // A gradient uses canvas coordinates, so every fold needs its own, spanning just its 24
      // pixels; one shared by all would shade only a single fold.
      cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 24, 0);
      AddStop(p, 0, pal::Shade("red", 0.25));
      AddStop(p, 0.5, pal::Shade("red", 0.5));
      AddStop(p, 1, pal::Shade("red", 0.2));
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  PanelStyle s;
  s.rim = Hex(0x3C1E00);
  s.border = Hex(0xFFE178);
  s.border2 = Hex(0xC8780A);
  s.face = s.face2 = Rgb{0, 0, 0};
  s.radius = 14;
  s.border_width = 8;
  // Each panel is 12 pixels larger than its window on every side: 100 + 12 = 112 on the left and
  // 540 - 12 = 528 on the right.
  Panel(cr, 100, 20, 440, 216, s);
  Panel(cr, 140, 252, 360, 144, s);
  DrawBlob(cr, 118, 262, 14, kRed);
  DrawBlob(cr, 522, 262, 14, kGreen, BlobMood::Blink);
  Indexed out = Finish(c);
  // Both windows are set to the exact black index after the conversion. The blobs at the lower
  // panel's corners end at x 132 and begin at 508, so these fills do not cut into them.
  out.Fill(112, 32, 416, 192, pal::kBlack);
  out.Fill(152, 264, 336, 120, pal::kBlack);
  return out;
}

// The strip behind the puzzle ending's window: it wraps around, so everything on it repeats
// with the strip's width.
Indexed Strip() {
  // The strip is as high as the window, 192 rows, but wider than its 416 columns, so the window
  // shows only part of it at a time.
  Canvas c(640, 192);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 640, 192, {pal::Shade("sky", 0.5), pal::Shade("sky", 0.95)});
  auto wrap = [&](double x, auto draw) {
    // Drawing one strip width to the left and right as well lets a shape cut off at one edge
    // continue at the other: a tree at x 630 is also drawn at -10. One copy per side is enough
    // because the shapes are far narrower than 640.
    for (int k = -1; k <= 1; ++k) draw(x + 640 * k);
  };
  Rng rng(2075);
  for (int k = 0; k < 5; ++k) {
    // The random values are drawn once, outside the callback. Drawing them inside would give each
    // copy a different size or height and break the seam.
    double x = rng.Uniform(0, 640), y = rng.Uniform(8, 60), w = rng.Uniform(70, 120);
    wrap(x, [&](double xx) {
      Cloud(cr, xx, y, w, w * 0.32);
      SetRgb(cr, Hex(0xFFFFFF), 0.95);
      cairo_fill(cr);
    });
  }
  // Mountains and hills as sums of whole waves over the strip's width.
  auto ridge = [&](double base, double amp, int w1, int w2, double ph, Rgb col) {
    cairo_move_to(cr, 0, 192);
    for (int x = 0; x <= 640; x += 4) {
      // Over the strip t makes one full turn, so whole numbers w1 and w2 bring both waves back to
      // their starting height at x 640. A fractional count would leave a step at the seam. The
      // weights add up to 1, so a crest never rises more than amp above base.
      double t = x / 640.0 * 2 * M_PI;
      cairo_line_to(cr, x, base - amp * (0.6 * std::sin(w1 * t + ph) + 0.4 * std::sin(w2 * t + ph * 2)));
    }
    cairo_line_to(cr, 640, 192);
    cairo_close_path(cr);
    SetRgb(cr, col);
    cairo_fill(cr);
  };
  // The ridges go from far to near, and the trees are drawn between the second and third so that
  // the nearest ridge can overlap them.
  ridge(110, 26, 3, 7, 0.7, pal::Shade("ice", 0.55));
  ridge(140, 14, 4, 9, 1.9, pal::Shade("grass", 0.7));
  for (int k = 0; k < 9; ++k) {
    // Nine trees at a spacing of 71 span 639 pixels, so the gap across the seam, from 588 to the
    // next copy at 660, is 72 and cannot be told from the others.
    double x = k * 71 + 20;
    wrap(x,
         [&](double xx) { Tree(cr, xx, 168, 40 + (k % 3) * 8, pal::Shade("green", 0.45), pal::Shade("brown", 0.4)); });
  }
  ridge(170, 4, 5, 11, 0.3, pal::Shade("green", 0.55));
  // The road the walkers use.
  cairo_rectangle(cr, 0, 176, 640, 16);
  SetRgb(cr, pal::Shade("sand", 0.7));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 176, 640, 2);
  SetRgb(cr, pal::Shade("sand", 0.45));
  cairo_fill(cr);
  // Sixteen pebbles 40 apart repeat exactly every 640 pixels. They range from x 5 to 611, so none
  // crosses the edge and no wrapped copies are needed.
  for (int k = 0; k < 16; ++k) {
    double x = k * 40 + 8;
    Ellipse(cr, x, 185, 3, 1.5);
  }
  SetRgb(cr, pal::Shade("sand", 0.5));
  cairo_fill(cr);
  return Quantise(c, Dithered());
}

// The puzzle ending's walkers, walking right to left: the hero (A, 64x120, three frames), the
// mascot hopping (B, 32x40) and a red blob marching (C, 32x48).
Indexed Walkers() {
  // The cell positions come from the layout functions rather than from numbers here, so the sheet
  // follows any change there as long as the cells still fit 192x192.
  Canvas c(192, 192);
  cairo_t* cr = c.cr();
  // The middle frame has the legs together and the outer two are opposite strides.
  const int stepOf[3] = {1, 0, -1};
  for (int f = 0; f < 3; ++f) {
    layout::Rect r = layout::WalkerA(f);
    Pose p;
    p.tilt = -4;
    p.arms = stepOf[f] == 0 ? Arms::Down : Arms::Hips;
    p.step = stepOf[f];
    Expression e = Normal();
    e.look = -1;
    e.mouth = FMouth::Grin;
    // The figure is always 2 pixels shorter than its cell, which leaves room to bob: it is drawn 2
    // lower in the stride frames and rises to the top as the legs pass.
    DrawFigureInBox(cr, kMembers[16], r.x, r.y + (stepOf[f] == 0 ? 0 : 2), r.w, r.h - 2, e, p);
  }
  for (int f = 0; f < 2; ++f) {
    layout::Rect r = layout::WalkerB(f);
    MascotPose mp;
    mp.look = -1;
    mp.eyes = MEyes::Happy;
    mp.mouth = MMouth::Grin;
    // The first frame is the landing, squashed and slightly widened; the second is the jump,
    // lifted by 6 with both arms up. The arm angles mirror each other: 180 - (-55) = 235.
    if (f == 0) {
      mp.sy = 0.88;
      mp.sx = 1.08;
    } else {
      mp.by = -6;
      mp.arm_left = 235;
      mp.arm_right = -55;
    }
    cairo_save(cr);
    // The clip keeps arms and outline from spilling into the neighbouring cell. It is set before
    // the translation, in sheet coordinates, and a clip can only shrink, so the save and restore
    // around it are needed for the next cell.
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    cairo_translate(cr, r.x, r.y + 8);
    DrawMascot(cr, mp);
    cairo_restore(cr);
  }
  for (int f = 0; f < 2; ++f) {
    layout::Rect r = layout::WalkerC(f);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    for (int k = -1; k <= 1; k += 2) {
      // The feet take turns: the left one (k = -1) is raised by 4 in frame 0 and the right one in
      // frame 1.
      double lift = (f == 0) == (k < 0) ? 4 : 0;
      Ellipse(cr, r.x + 16 + k * 6, r.y + 44 - lift, 5.5, 3.2);
      SetRgb(cr, pal::Shade("red", 0.25));
      cairo_fill_preserve(cr);
      SetRgb(cr, pal::Shade("red", 0.0));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    // The body comes after the feet, so the top of a raised foot disappears behind it. It bounces
    // up by 2 in the second frame.
    DrawBlob(cr, r.x + 16, r.y + 25 - (f == 1 ? 2 : 0), 14, kRed, BlobMood::Happy);
    cairo_restore(cr);
  }
  // The key colour given here has to be the one registered with the picture below, or the empty
  // area around the walkers would not match it.
  return Quantise(c, Sprites(pal::kBlue));
}

// With shade 2 the ground is step 2 of the night ramp and the grid step 3. Neither the stage word
// nor a plate word is set, so the caption plate stays blank.
const MatchTheme kMorning = {"night", 2, Hex(0xB4DCFF), Hex(0x5A8CDC), BackdropMorning, false, nullptr};
const MatchTheme kMeadow = {"coal", 1, Hex(0xC8F0A0), Hex(0x5AAA3C), BackdropMeadow, true, nullptr};
const MatchTheme kNight = {"night", 1, Hex(0xDCC8FF), Hex(0x7850C8), BackdropNight, true, nullptr};
// The only theme with a plate word, which is why its stage word is off.
const MatchTheme kArena = {"coal", 2, Hex(0xFFE696), Hex(0xD2781E), BackdropArena, false, "VS"};

}  // namespace

void RegisterMenuScenes();

// Registers the menu scenes first and then those of play. The size in each entry must equal that
// of the canvas its function creates, and -1 stands where a picture has no key colour.
void RegisterScenePictures() {
  RegisterMenuScenes();
  // Match needs a theme but the registry takes a function without arguments, so a small lambda
  // supplies it. The themes are constants at namespace scope, so nothing is captured and no
  // lifetime has to be watched.
  AddPicture({BMP_MATCH_STAGES, 640, 400, -1, "match, stages 3-10", [] { return Match(kMeadow); }});
  AddPicture({BMP_MATCH_LATE, 640, 400, -1, "match, stages 11-15", [] { return Match(kNight); }});
  AddPicture({BMP_MATCH_VERSUS, 640, 400, -1, "versus", [] { return Match(kArena); }});
  AddPicture({BMP_MATCH_LESSONS, 640, 400, -1, "match, lessons, two players", [] { return Match(kMorning); }});
  AddPicture({BMP_PUZZLE_PLAY, 640, 400, -1, "puzzle play", PuzzlePlay});
  AddPicture({BMP_PUZZLE_HINT, 640, 400, -1, "puzzle hint", PuzzleHint});
  AddPicture({BMP_TALK_MEADOW, 640, 400, -1, "talk, meadow", TalkMeadow});
  AddPicture({BMP_TALK_PALACE, 640, 400, -1, "talk, palace", TalkPalace});
  AddPicture({BMP_TALK_COAST, 640, 400, -1, "talk, coast", TalkCoast});
  AddPicture({BMP_ENDING_PARTY, 640, 400, -1, "ending 1", EndingParty});
  AddPicture({BMP_ENDING_SUNSET, 640, 400, -1, "ending 2", EndingSunset});
  AddPicture({BMP_PUZZLE_ENDING, 640, 400, -1, "puzzle ending", PuzzleEnding});
  AddPicture({BMP_ENDING_STRIP, 640, 192, -1, "ending strip", Strip});
  // The one picture here with a key colour.
  AddPicture({BMP_WALKERS, 192, 192, pal::kBlue, "walkers", Walkers});
}

}  // namespace pm
