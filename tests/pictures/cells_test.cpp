// Cell layouts: every drawing stays inside its cell, keyed sprites have no holes, joined blobs
// meet their neighbours, opaque cells match the scenes they are drawn over, and the places the
// game fills or repaints have the colours it expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "mascot_frames.h"
#include "pictures_test.h"

namespace {

using bmptest::Bmp8;
using bmptest::Cell;
using bmptest::Load;

constexpr int kBlue = 252;

std::vector<Cell> BlobSheetCells() {
  std::vector<Cell> c;
  for (int colour = 1; colour <= 5; ++colour) {
    for (int f = 0; f < 20; ++f) c.push_back({32 * f, 32 * (colour - 1), 32, 32});
  }
  c.push_back({608, 160, 32, 32});                                 // garbage
  for (int f = 0; f < 3; ++f) c.push_back({32 * f, 160, 32, 32});  // digger wobble
  c.push_back({96, 160, 32, 32});                                  // "P"
  c.push_back({64, 192, 16, 16});                                  // one win
  c.push_back({96, 192, 16, 16});                                  // ten wins
  c.push_back({128, 192, 32, 32});                                 // fifty
  c.push_back({160, 192, 32, 32});                                 // a hundred
  c.push_back({192, 192, 16, 16});                                 // name-entry markers
  c.push_back({224, 192, 16, 16});
  for (int d = 1; d <= 5; ++d) c.push_back({224 + 32 * d, 192, 32, 32});  // level digits
  for (int f = 0; f < 3; ++f) c.push_back({416 + 64 * f, 192, 64, 64});   // drill
  for (int dir = 0; dir < 3; ++dir) {
    for (int f = 0; f < 3; ++f) c.push_back({96 * dir + 32 * f, 224, 32, 32});  // digging
  }
  c.push_back({288, 224, 16, 16});  // waiting garbage: one, six, thirty
  c.push_back({320, 224, 32, 32});
  c.push_back({352, 224, 32, 32});
  return c;
}

// The mascot's sixty frames and the cast roll's three tumbling frames, from the table the game
// and the picture maker share.
std::vector<Cell> MascotCells(bool castFall) {
  std::vector<Cell> c;
  for (const zavo::mascot::Cell& f : zavo::mascot::kFrames) c.push_back({f.x, f.y, f.width, f.height});
  if (castFall) {
    for (const zavo::mascot::Cell& f : zavo::mascot::kCastFall) c.push_back({f.x, f.y, f.width, f.height});
  }
  return c;
}

TEST(Cells, SheetsKeepEveryDrawingInsideACell) {
  struct Sheet {
    int id, key;
    std::vector<Cell> cells;
  };
  std::vector<Cell> ranking = {{0, 0, 256, 32}, {0, 32, 256, 32}};
  for (int band = 0; band < 2; ++band) {
    for (int g = 0; g < 26; ++g) ranking.push_back({32 * (g % 13), 96 * band + 32 * (g / 13) + 64, 32, 32});
  }
  for (int d = 0; d < 10; ++d) ranking.push_back({16 * d, 129, 16, 31});
  for (int k = 0; k < 3; ++k) ranking.push_back({32 * k, 224, 32, 32});
  std::vector<Cell> menu;
  for (int k = 0; k < 5; ++k) menu.push_back({0, 32 * k, 256, 32});
  for (int k = 0; k < 3; ++k) menu.push_back({256, 112 * k, 160, 112});
  menu.push_back({0, 320, 32, 32});
  menu.push_back({32, 320, 32, 32});
  menu.push_back({416, 0, 224, 96});
  menu.push_back({64, 320, 64, 32});
  menu.push_back({128, 320, 64, 32});
  std::vector<Cell> title = {{0, 0, 256, 176}, {0, 176, 256, 176}};
  for (int k = 0; k < 3; ++k) {
    title.push_back({256, 32 * k, 80, 32});
    title.push_back({336, 32 * k, 32, 32});
  }
  // clang-format off
  const std::vector<Sheet> sheets = {
      {2030, bmptest::Cyan(), BlobSheetCells()},
      {2062, kBlue, MascotCells(true)},
      {2041, kBlue, ranking},
      {2011, kBlue, menu},
      {2004, kBlue, title},
      {2074, kBlue, {{0, 0, 64, 120}, {64, 0, 64, 120}, {128, 0, 64, 120}, {0, 134, 32, 40}, {32, 134, 32, 40},
                     {64, 134, 32, 48}, {96, 134, 32, 48}}},
  };
  // clang-format on
  for (const Sheet& s : sheets) {
    SCOPED_TRACE("sheet " + std::to_string(s.id));
    const Bmp8& b = Load(s.id);
    ASSERT_EQ(b.error, "");
    EXPECT_EQ(bmptest::Strays(b, s.cells, s.key), 0);
    for (const Cell& c : s.cells)
      EXPECT_LT(bmptest::CountIndex(b, c, s.key), c.w * c.h) << "empty cell at " << c.x << "," << c.y;
  }
}

TEST(Cells, SpritesHaveNoHoles) {
  struct Sprites {
    int id, key;
    std::vector<Cell> cells;
  };
  const std::vector<Sprites> all = {
      {2030, bmptest::Cyan(), BlobSheetCells()},
      {2062, kBlue, MascotCells(false)},
      {2005, kBlue, {{0, 0, 12, 20}}},
  };
  for (const Sprites& s : all) {
    const Bmp8& b = Load(s.id);
    ASSERT_EQ(b.error, "");
    for (const Cell& c : s.cells) {
      EXPECT_EQ(bmptest::Holes(b, c, s.key), 0) << "sheet " << s.id << " cell " << c.x << "," << c.y;
    }
  }
}

// Which rows (or columns) of a cell's edge are drawn.
std::vector<bool> EdgeProfile(const Bmp8& b, int cx, int cy, int side, int key) {
  std::vector<bool> p(32);
  for (int i = 0; i < 32; ++i) {
    int x = side == 1 ? 0 : (side == 3 ? 31 : i);
    int y = side == 0 ? 0 : (side == 2 ? 31 : i);
    p[i] = b.at(cx + x, cy + y) != key;
  }
  return p;
}

TEST(Cells, JoinedBlobsMeetTheirNeighboursAndLoneSidesStayClear) {
  const Bmp8& b = Load(2030);
  ASSERT_EQ(b.error, "");
  const int key = bmptest::Cyan();
  // Link bits: 1 up, 2 left, 4 down, 8 right; sides: 0 top, 1 left, 2 bottom, 3 right.
  const int bit[4] = {1, 2, 4, 8}, opposite[4] = {2, 3, 0, 1};
  for (int colour = 1; colour <= 5; ++colour) {
    for (int f = 0; f < 16; ++f) {
      for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE("colour " + std::to_string(colour) + " frame " + std::to_string(f) + " side " +
                     std::to_string(side));
        auto edge = EdgeProfile(b, 32 * f, 32 * (colour - 1), side, key);
        int drawn = 0;
        for (bool e : edge) drawn += e;
        if (!(f & bit[side])) {
          EXPECT_EQ(drawn, 0);
          continue;
        }
        // The bridge is a solid run that the neighbour's bridge continues exactly.
        EXPECT_GE(drawn, 12);
        for (int g = 0; g < 16; ++g) {
          if (!(g & bit[opposite[side]])) continue;
          EXPECT_EQ(edge, EdgeProfile(b, 32 * g, 32 * (colour - 1), opposite[side], key)) << "against frame " << g;
        }
      }
    }
  }
}

TEST(Cells, OpaqueCellsMatchTheScenesTheyAreDrawnOver) {
  const Bmp8& menu = Load(2010);
  const Bmp8& sheet = Load(2011);
  ASSERT_EQ(sheet.error, "");
  ASSERT_EQ(menu.error, "");
  auto corners = [](const Bmp8& a, const Cell& c, const Bmp8& b, int bx, int by) {
    return a.at(c.x, c.y) == b.at(bx, by) && a.at(c.x + c.w - 1, c.y) == b.at(bx + c.w - 1, by) &&
           a.at(c.x, c.y + c.h - 1) == b.at(bx, by + c.h - 1) &&
           a.at(c.x + c.w - 1, c.y + c.h - 1) == b.at(bx + c.w - 1, by + c.h - 1);
  };
  // Highlighted captions over the plain ones at (200, 130 + 40k) on screen, picture y - 20.
  for (int k = 0; k < 5; ++k) {
    Cell c{0, 32 * k, 256, 32};
    EXPECT_EQ(bmptest::CountIndex(sheet, c, kBlue), 0) << "caption " << k;
    EXPECT_TRUE(corners(sheet, c, menu, 200, 110 + 40 * k)) << "caption " << k;
  }
  // The marker is drawn at x 165 beside any of the five rows: that column is flat.
  int flat = -1;
  ASSERT_TRUE(bmptest::Flat(menu, {165, 110, 32, 224}, &flat));
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(sheet.at(32 * f, 320), flat);
    EXPECT_EQ(bmptest::CountIndex(sheet, {32 * f, 320, 32, 32}, kBlue), 0);
  }
  // Course panels over the course select's plain ones.
  const Bmp8& course = Load(2015);
  for (int k = 0; k < 3; ++k) {
    Cell c{256, 112 * k, 160, 112};
    EXPECT_EQ(bmptest::CountIndex(sheet, c, kBlue), 0) << "panel " << k;
    EXPECT_TRUE(corners(sheet, c, course, 64 + 176 * k, 128)) << "panel " << k;
  }
  // Puzzle-select cursors at x 140 beside either box.
  const Bmp8& puzzle = Load(2060);
  ASSERT_TRUE(bmptest::Flat(puzzle, {140, 174, 64, 96}, &flat));
  for (int f = 0; f < 2; ++f) EXPECT_EQ(sheet.at(64 + 64 * f, 320), flat);
  // The continue banner and digits on the continue picture's flat sky.
  const Bmp8& cont = Load(2050);
  const Bmp8& digits = Load(2051);
  int sky = -1;
  ASSERT_TRUE(bmptest::Flat(cont, {10, 10, 96, 128}, &sky));
  EXPECT_TRUE(bmptest::Flat(cont, {210, 10, 384, 79}));
  EXPECT_EQ(cont.at(210, 10), sky);
  EXPECT_EQ(digits.at(0, 0), sky);
  EXPECT_EQ(digits.at(0, 64), sky);
  EXPECT_EQ(digits.at(511, 339), sky);
}

TEST(Cells, TitleFaceCellsJoinTheFigureInBothFrames) {
  const Bmp8& b = Load(2004);
  ASSERT_EQ(b.error, "");
  // Eyes and mouth are drawn opaque at these screen places; the figure stands at (190, 240).
  const int eyes[2][2] = {{270, 305}, {310, 304}}, mouth[2][2] = {{285, 336}, {325, 336}};
  for (int f = 0; f < 2; ++f) {
    for (int v = 0; v < 3; ++v) {
      struct Part {
        Cell cell;
        int dx, dy;
      };
      const Part parts[2] = {{{256, 32 * v, 80, 32}, eyes[f][0] - 190, eyes[f][1] - 240},
                             {{336, 32 * v, 32, 32}, mouth[f][0] - 190, mouth[f][1] - 240}};
      for (const Part& p : parts) {
        SCOPED_TRACE("frame " + std::to_string(f) + " cell " + std::to_string(p.cell.x) + "," +
                     std::to_string(p.cell.y));
        EXPECT_EQ(bmptest::CountIndex(b, p.cell, kBlue), 0);
        // The cell's outer ring equals the figure under it, so no seam shows.
        for (int i = 0; i < p.cell.w; ++i) {
          EXPECT_EQ(b.at(p.cell.x + i, p.cell.y), b.at(p.dx + i, 176 * f + p.dy));
          EXPECT_EQ(b.at(p.cell.x + i, p.cell.y + p.cell.h - 1), b.at(p.dx + i, 176 * f + p.dy + p.cell.h - 1));
        }
        for (int j = 0; j < p.cell.h; ++j) {
          EXPECT_EQ(b.at(p.cell.x, p.cell.y + j), b.at(p.dx, 176 * f + p.dy + j));
          EXPECT_EQ(b.at(p.cell.x + p.cell.w - 1, p.cell.y + j), b.at(p.dx + p.cell.w - 1, 176 * f + p.dy + j));
        }
      }
    }
  }
}

TEST(Cells, TileSheetServesBalloonsFramesAndPlates) {
  const Bmp8& b = Load(2003);
  ASSERT_EQ(b.error, "");
  // The inside is index 0, as the balloon's filled inside.
  EXPECT_EQ(bmptest::CountIndex(b, {8, 16, 48, 16}, 0), 48 * 16);
  // Edge columns x 8-31 and 48-55 are alike, so every cut of the edge matches every other.
  for (int x = 9; x < 56; ++x) {
    if (x >= 32 && x < 48) continue;
    for (int y = 0; y < 48; ++y) ASSERT_EQ(b.at(x, y), b.at(8, y)) << x << "," << y;
  }
  // Corners outside the rounded outline are transparent.
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {0, 8}, {63, 39}}) EXPECT_EQ(b.at(x, y), kBlue);
  // Tails reach out of the edge rows.
  EXPECT_LT(bmptest::CountIndex(b, {32, 0, 16, 8}, kBlue), 16 * 8);
  EXPECT_LT(bmptest::CountIndex(b, {32, 40, 16, 8}, kBlue), 16 * 8);
}

TEST(Cells, PlacesTheGameFillsOrRepaintsHaveTheirColours) {
  // Dark text windows: the staff roll's frame and the puzzle ending's page window.
  EXPECT_EQ(bmptest::CountIndex(Load(2072), {64, 28, 384, 160}, 0), 384 * 160);
  EXPECT_EQ(bmptest::CountIndex(Load(2076), {152, 264, 336, 120}, 0), 336 * 120);
  // Puzzle play: a black goal panel under the opaque glyph cells, a white number plate.
  EXPECT_EQ(bmptest::CountIndex(Load(2061), {370, 245, 144, 144}, 0), 144 * 144);
  EXPECT_EQ(bmptest::CountIndex(Load(2061), {540, 173, 48, 32}, 255), 48 * 32);
  // Score digits are drawn opaque on the score boxes of every match picture.
  const int scoreBox = Load(2001).at(0, 0);
  for (int id : {3000, 3001, 3002, 3003}) {
    SCOPED_TRACE("picture " + std::to_string(id));
    const Bmp8& m = Load(id);
    ASSERT_EQ(m.error, "");
    EXPECT_EQ(bmptest::CountIndex(m, {240, 319, 144, 32}, scoreBox), 144 * 32);
    EXPECT_EQ(bmptest::CountIndex(m, {255, 352, 144, 32}, scoreBox), 144 * 32);
    // A falling field's band (y 384-399) is repainted from the field's rows 32-47.
    for (int fx : {31, 415}) EXPECT_TRUE(bmptest::SameRegion(m, {fx, 384, 192, 16}, m, fx, 32)) << "field at " << fx;
  }
}

TEST(Cells, PuzzleSelectSubCaptionsAreCrispAndFullSize) {
  // The small Chinese line under START and CONTINUE: white glyphs at least 14 pixels high, and
  // beside every white pixel only white or the dark edge, never the blended shades that make
  // small strokes blotchy on 256 colours.
  const Bmp8& m = Load(2060);
  ASSERT_EQ(m.error, "");
  const int white = bmptest::IndexOf({255, 255, 255});
  ASSERT_GE(white, 0);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("button " + std::to_string(k));
    const int top = 174 + 64 * k + 32, bottom = 174 + 64 * k + 50;
    int ink_top = bottom, ink_bottom = top, count = 0;
    std::set<int> beside;
    for (int y = top; y < bottom; ++y) {
      for (int x = 212; x < 433; ++x) {
        if (m.at(x, y) != white) continue;
        ++count;
        ink_top = std::min(ink_top, y);
        ink_bottom = std::max(ink_bottom, y);
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const uint8_t v = m.at(x + dx, y + dy);
          if (v != white) beside.insert(v);
        }
      }
    }
    EXPECT_GT(count, 100);
    EXPECT_GE(ink_bottom - ink_top + 1, 14);
    for (int v : beside) {
      const pal::Rgb c = m.table[static_cast<size_t>(v)];
      EXPECT_LE(static_cast<int>(std::max({c.r, c.g, c.b})), 0x80) << "index " << v << " beside the strokes";
    }
  }
}

}  // namespace
