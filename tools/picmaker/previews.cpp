// Composite previews: scenes put together from the finished sheets the way the game draws them
// (pictures at screen y 20, keyed copies skip their key), as PNG files for review.
#include "previews.h"

#include <cstdio>
#include <string>

#include "cast.h"
#include "image.h"
#include "layout.h"
#include "registry.h"

namespace pm {
namespace {

constexpr int kPicY = 20;

// A preview in the making: palette indices, black at first and painted in call order, so
// backgrounds must come before sprites. A 400-row picture fills rows 20 to 419.
struct Screen {
  Indexed px{640, 480, pal::kBlack};

  void ShowPicture(int id) { px.Paste(Get(id), 0, kPicY); }
  // The key comes from the sheet's registration; keyed false passes -1 instead, so that the cell's
  // own background is copied too. dx and dy are screen coordinates, unlike those of Text and Tall.
  void Blit(int id, int sx, int sy, int w, int h, int dx, int dy, bool keyed = true) {
    const Picture* p = FindPicture(id);
    px.Paste(Get(id).Crop(sx, sy, w, h), dx, dy, keyed ? p->key : -1);
  }
  // Text in the 16x16 font (row of 2007) at play-area coordinates.
  void Text(int row, int x, int y, const std::string& s) {
    // A character missing from kFontChars draws nothing but still takes up its 16 pixels.
    for (size_t i = 0; i < s.size(); ++i) {
      const char* cells = layout::kFontChars;
      for (int g = 0; g < layout::kFontCells; ++g) {
        if (cells[g] == s[i]) Blit(2007, 16 * g, 16 * row, 16, 16, x + 16 * static_cast<int>(i), y + kPicY);
      }
    }
  }
  void Tall(int x, int y, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
      for (int g = 0; g < layout::kFontCells; ++g) {
        if (layout::kFontChars[g] == s[i]) Blit(2008, 16 * g, 0, 16, 32, x + 16 * static_cast<int>(i), y + kPicY);
      }
    }
  }
  // Buttons count from 1 and 0 leaves the slot empty, so button 3 is cut from x 128.
  void Toolbar(const int (&buttons)[4]) {
    for (int s = 0; s < 4; ++s) {
      if (buttons[s] > 0)
        Blit(4000, (buttons[s] - 1) * 64, 0, 64, 30, layout::ToolbarSlotX(s), layout::kToolbarY, false);
    }
  }
  void Pointer(int x, int y) { Blit(2005, 0, 0, 12, 20, x, y); }
  // A failed write is only reported on stderr, so the remaining previews are still made.
  void Write(const std::string& path) const {
    Canvas c(640, 480);
    Unpack(px, c, 0, 0);
    if (cairo_surface_write_to_png(c.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS)
      std::fprintf(stderr, "picmaker: cannot write %s\n", path.c_str());
  }
};

// A field as the game shows it: settled blobs joined to same-coloured neighbours.
void Field(Screen& s, int fieldX, const char* const rows[12]) {
  // Anything outside the field counts as 0, so edge cells need no special case when neighbours are
  // compared.
  auto at = [&](int c, int r) -> int {
    if (c < 0 || c > 5 || r < 0 || r > 11) return 0;
    char ch = rows[r][c];
    return ch >= '1' && ch <= '6' ? ch - '0' : 0;
  };
  for (int r = 0; r < 12; ++r) {
    for (int c = 0; c < 6; ++c) {
      int col = at(c, r);
      if (!col) continue;
      int frame = 19;
      // The frame is a sum of neighbour bits: 1 above, 2 left, 4 below, 8 right. In MatchPreview's
      // left field the 1 at column 0, row 10 matches above and to the right, giving frame 9.
      // Colour 6 does not join and uses the garbage cell.
      if (col != 6) {
        frame =
            (at(c, r - 1) == col) + 2 * (at(c - 1, r) == col) + 4 * (at(c, r + 1) == col) + 8 * (at(c + 1, r) == col);
      }
      layout::Rect cell = col == 6 ? layout::kGarbageCell : layout::BlobCell(col, frame);
      s.Blit(2030, cell.x, cell.y, 32, 32, fieldX + 32 * c, kPicY + 32 * r);
    }
  }
}

// Each side has its own 32-pixel row in sheet 2001. The cell is computed from the character, so
// digits may hold only 0 to 9.
void Score(Screen& s, int side, const std::string& digits) {
  int x = side == 0 ? 240 : 255, y = side == 0 ? 339 : 372;
  for (size_t i = 0; i < digits.size(); ++i)
    s.Blit(2001, 16 * (digits[i] - '0'), 32 * side, 16, 32, x + 16 * static_cast<int>(i), y, false);
}

// The cell is computed, not searched for as in Text: A is cell 10, cut from x 160. The text must
// therefore be capitals only, without spaces or digits.
void Label(Screen& s, int x, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    int g = text[i] - 'A' + 10;
    s.Blit(2007, 16 * g, 0, 16, 16, x + 16 * static_cast<int>(i), 52);
  }
}

// The picture number picks the layout: 3000, 3001 and 3003 show an opponent with a lesson or stage
// number, any other the versus layout, which does not read stage. Field rows are written from top
// to bottom.
void MatchPreview(const std::string& dir, int picture, int stage) {
  Screen s;
  s.ShowPicture(picture);
  static const char* const left[12] = {"......", "......", "......", "......", "......", "......",
                                       "......", ".3....", ".32...", "1125.4", "112554", "334466"};
  static const char* const right[12] = {"......", "......", "......", "......", "......", "......",
                                        "......", "....1.", "6...16", "662216", "554233", "544233"};
  Field(s, layout::kFieldLeftX, left);
  Field(s, layout::kFieldRightX, right);
  // A falling pair and the previews.
  s.Blit(2030, layout::BlobCell(2, 0).x, layout::BlobCell(2, 0).y, 32, 32, layout::kFieldLeftX + 64, kPicY + 64);
  // This second blob of the pair stands in column 2, row 3, right below the first.
  s.Blit(2030, layout::BlobCell(4, 19).x, layout::BlobCell(4, 19).y, 32, 32, layout::kFieldLeftX + 64, kPicY + 96);
  s.Blit(2030, layout::BlobCell(1, 0).x, layout::BlobCell(1, 0).y, 32, 32, 255, 75);
  s.Blit(2030, layout::BlobCell(3, 17).x, layout::BlobCell(3, 17).y, 32, 32, 255, 107);
  s.Blit(2030, layout::BlobCell(5, 0).x, layout::BlobCell(5, 0).y, 32, 32, 352, 75);
  s.Blit(2030, layout::BlobCell(5, 0).x, layout::BlobCell(5, 0).y, 32, 32, 352, 107);
  // Waiting garbage on the right side.
  s.Blit(2030, layout::kGarbageSix.x, layout::kGarbageSix.y, 32, 32, 608, kPicY);
  s.Blit(2030, layout::kGarbageOne.x, layout::kGarbageOne.y, 16, 16, 608, kPicY + 32);
  Score(s, 0, "000012840");
  Score(s, 1, "000007560");
  if (picture == 3000 || picture == 3001 || picture == 3003) {
    Label(s, 240, std::string(zavo::cast::kMembers[16].label));
    Label(s, 337, std::string(zavo::cast::kMembers[stage].label));
    s.px.Paste(Get(1000 + stage).Crop(0, 0, 160, 112), 240, 180);
    // Indices 0 to 2 are lessons 1 to 3, and the stage numbers start again after them: index 15 is
    // shown as 13, its digits at x 362 and 378.
    if (stage <= 2) {
      s.Text(0, 250, 136, "LESSON " + std::to_string(stage + 1));
    } else {
      // The banner's number stands in cells 7 and 8 of the caption.
      std::string d = std::to_string(stage - 2);
      for (size_t i = 0; i < d.size(); ++i)
        s.Blit(2007, 16 * (d[i] - '0'), 0, 16, 16, 362 + 16 * static_cast<int>(i), 156);
    }
  } else {
    // Versus: the mascot between the fields and some wins.
    s.Blit(2062, 0, 0, 32, 32, 305, 245);
    s.Blit(2030, layout::kWinFifty.x, layout::kWinFifty.y, 32, 32, 240, 180);
    // Marks stack upwards in columns of five: the fifth is at (240, 212), the sixth starts a new
    // column at (256, 276).
    for (int j = 0; j < 7; ++j)
      s.Blit(2030, layout::kWinOne.x, layout::kWinOne.y, 16, 16, 240 + 16 * (j / 5), 276 - 16 * (j % 5));
    s.Blit(2030, layout::kWinTen.x, layout::kWinTen.y, 16, 16, 384, 180);
    s.Tall(32, 16, "SELECT LEVEL");
  }
  s.Toolbar({1, 3, 4, 5});
  s.Pointer(500, 300);
  s.Write(dir + "/match" + std::to_string(picture) + ".png");
}

// Makes both frames of the title, each on a fresh Screen. The second figure lies 176 rows further
// down sheet 2004. Eyes and mouth are copied opaque over the figure, so they have to come after
// it.
void TitlePreview(const std::string& dir) {
  Screen s;
  s.ShowPicture(2000);
  s.Blit(2004, 0, 0, 256, 176, layout::kTitleFigureX, layout::kTitleFigureY);
  s.Blit(2004, 256, 0, 80, 32, layout::kTitleEyesX[0], layout::kTitleEyesY[0], false);
  s.Blit(2004, 336, 32, 32, 32, layout::kTitleMouthX[0], layout::kTitleMouthY[0], false);
  s.Text(0, 184, 192, "PRESS START BUTTON");
  s.Toolbar({0, 0, 4, 5});
  s.Write(dir + "/title.png");
  Screen t;
  t.ShowPicture(2000);
  t.Blit(2004, 0, 176, 256, 176, layout::kTitleFigureX, layout::kTitleFigureY);
  t.Blit(2004, 256, 64, 80, 32, layout::kTitleEyesX[1], layout::kTitleEyesY[1], false);
  t.Blit(2004, 336, 64, 32, 32, layout::kTitleMouthX[1], layout::kTitleMouthY[1], false);
  t.Toolbar({0, 0, 4, 5});
  t.Write(dir + "/title_frame1.png");
}

void MenuPreview(const std::string& dir) {
  Screen s;
  s.ShowPicture(2010);
  // The highlighted item: marker and caption share its screen row, and the caption is cut from y
  // 64.
  const int k = 2;
  s.Blit(2011, 0, 320, 32, 32, layout::kMenuMarkerX, layout::MenuCaptionScreenY(k), false);
  s.Blit(2011, 0, 32 * k, 256, 32, layout::kMenuCaptionX, layout::MenuCaptionScreenY(k), false);
  s.Toolbar({0, 3, 4, 5});
  s.Pointer(300, 220);
  s.Write(dir + "/menu.png");
  Screen c;
  c.ShowPicture(2015);
  c.Blit(2011, 256, 0, 160, 112, layout::CoursePanelScreenX(0), layout::kCoursePanelScreenY, false);
  c.Blit(2011, 416, 0, 224, 96, 90, 275);
  c.Toolbar({0, 3, 4, 5});
  c.Write(dir + "/course.png");
  Screen p;
  p.ShowPicture(2060);
  p.Blit(2011, 64, 320, 64, 32, layout::kPuzzleCursorScreenX, layout::PuzzleCursorScreenY(1), false);
  p.Blit(2066, 0, 0, 224, 64, 208, 212);
  p.Blit(2064, 16 * 1, 0, 16, 32, 368, 228);
  p.Blit(2064, 16 * 2, 0, 16, 32, 384, 228);
  p.Toolbar({0, 3, 4, 5});
  p.Write(dir + "/puzzle_select.png");
}

// A talk scene with a balloon built from the tile sheet, as the talk scene builds it.
void TalkPreview(const std::string& dir) {
  Screen s;
  s.ShowPicture(2025);
  s.Blit(1036, 0, 112, 96, 112, 80, 260);
  s.Blit(1020, 240, 0, 96, 96, 440, 276);
  // w and h count 32-pixel units of text area; the borders add 8 pixels at each side and 16 above
  // and below, so this balloon is 208x64. tail counts 16-pixel cells from the left border.
  const int w = 6, h = 1, bx = 416, by = 148, tail = 4;
  Indexed b(32 * w + 16, 32 * h + 32, pal::kBlack);
  const Indexed& t = Get(2003);
  for (int j = 0; j < 2 * w; ++j) {
    b.Paste(t.Crop(8, 0, 16, 16), 8 + 16 * j, 0);
    b.Paste(t.Crop(8, 32, 16, 16), 8 + 16 * j, 32 * h + 16);
  }
  for (int j = 0; j < 2 * h; ++j) {
    b.Paste(t.Crop(0, 16, 8, 16), 0, 16 + 16 * j);
    b.Paste(t.Crop(56, 16, 8, 16), 32 * w + 8, 16 + 16 * j);
  }
  b.Paste(t.Crop(0, 0, 8, 16), 0, 0);
  b.Paste(t.Crop(0, 32, 8, 16), 0, 32 * h + 16);
  b.Paste(t.Crop(56, 0, 8, 16), 32 * w + 8, 0);
  b.Paste(t.Crop(56, 32, 8, 16), 32 * w + 8, 32 * h + 16);
  // The tail replaces one tile of the bottom edge, here at x 72, so it is pasted after that edge.
  b.Paste(t.Crop(32, 32, 16, 16), 8 + 16 * tail, 32 * h + 16);
  // Glyphs stand in for the dialogue here: the goal glyph sheet's words.
  const int words[6] = {25, 26, 23, 24, 12, 0};
  // Glyph cells are numbered across rows of 20, so 25 is column 5 of row 1, cut from (160, 32).
  for (int n = 0; n < 5; ++n)
    b.Paste(Get(2063).Crop(32 * (words[n] % 20), 32 * (words[n] / 20), 32, 32), 8 + 32 * n, 16);
  // Blue pixels of the tiles are skipped, so the scene shows through there, while the black the
  // balloon started with is copied.
  s.px.Paste(b, bx, by, pal::kBlue);
  s.Toolbar({0, 0, 4, 5});
  s.Write(dir + "/talk.png");
}

void PuzzlePreview(const std::string& dir) {
  Screen s;
  s.ShowPicture(2061);
  static const char* const rows[12] = {"......", "......", "......", "......", "......", "......",
                                       "......", "......", "2.....", "21..3.", "113.33", "224455"};
  Field(s, layout::kFieldLeftX, rows);
  const int goal[] = {4, 25, 26, 23, 24, 12};
  // The goal wraps after four glyphs, 37 pixels apart both ways: the sixth lands at (407, 302).
  for (int n = 0; n < 6; ++n)
    s.Blit(2063, 32 * (goal[n] % 20), 32 * (goal[n] / 20), 32, 32, 370 + 37 * (n % 4), 265 + 37 * (n / 4), false);
  s.Blit(2064, 16 * 1, 0, 16, 32, 540, 193, false);
  s.Blit(2064, 16 * 2, 0, 16, 32, 556, 193, false);
  s.Blit(2062, 0, 0, 32, 32, 490, 120);
  s.Blit(2030, layout::BlobCell(1, 0).x, 0, 32, 32, 305, 95);
  s.Blit(2030, layout::BlobCell(2, 0).x, 32, 32, 32, 305, 127);
  s.Toolbar({2, 3, 4, 5});
  s.Write(dir + "/puzzle.png");
}

void IntroPreview(const std::string& dir) {
  Screen s;
  const Indexed& tile = Get(2020);
  // The last column and row of tiles are clipped, so that 240 + 240 + 160 gives the width of 640
  // and 160 + 160 + 80 the height of 400.
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i)
      s.px.Paste(tile.Crop(0, 0, i == 2 ? 160 : 240, j == 2 ? 80 : 160), 240 * i, 20 + 160 * j);
  }
  const int stage = 4;
  // Previous (defeated, darkened), current, next (darkened).
  for (int i = 0; i < 3; ++i) {
    int k = stage - 1 + i;
    Indexed cell = i == 0 ? Get(1000 + k).Crop(352, 0, 160, 112) : Get(1000 + k).Crop(0, 0, 160, 112);
    if (i != 1) {
      // A palette index cannot be dimmed by arithmetic, so every second pixel is blacked out in a
      // checkerboard: (0, 0) goes black, (1, 0) stays.
      for (int y = 0; y < cell.h; ++y)
        for (int x = 0; x < cell.w; ++x)
          if ((x + y) % 2 == 0) cell.at(x, y) = pal::kBlack;
    }
    s.px.Paste(cell, 40 + 200 * i, 170);
  }
  s.Text(5, 256, 120, "STAGE " + std::to_string(stage - 2));
  s.Toolbar({0, 0, 4, 5});
  s.Write(dir + "/stage_intro.png");
}

}  // namespace

// The pictures must be registered beforehand, as Get aborts on an unknown number. A match file is
// named by its picture alone, so a second call with the same picture would overwrite the first.
void WritePreviews(const std::string& dir) {
  MatchPreview(dir, 3000, 5);
  MatchPreview(dir, 3001, 15);
  MatchPreview(dir, 3002, 0);
  MatchPreview(dir, 3003, 1);
  TitlePreview(dir);
  MenuPreview(dir);
  TalkPreview(dir);
  PuzzlePreview(dir);
  IntroPreview(dir);
}

}  // namespace pm
