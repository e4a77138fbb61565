// Bitmap fonts and captions: glyph cells and pen movement, the three text routines, the tile
// box, the start prompt's blink, the stage title and banner, and the level menu's mouse choice.
#include <string>

#include "platform/headless.h"

#include "display.h"
#include "fonts.h"
#include "scene_bitmaps.h"
#include "shell_support.h"

namespace shelltest {
namespace {

// Checks that text routines put the right glyph cells at the right pixels. Each test loads a
// scene's bitmaps, draws onto the back buffer or background, and compares single pixels with the
// source bitmap. CellAt turns one centre pixel into a cell number, CellsAlong repeats that along a
// line, and ExpectedCells gives the numbers that FontCellOf assigns to the same text. SetUp leaves
// the back buffer cleared to 0, which CellAt reads as no glyph, so tests that draw several cases
// on one surface must clear it again where old glyphs could remain.
class FontTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ctx->scene = SCENE_VERSUS;  // loads all three fonts and the eight-colour sheet
    SceneLoadBitmaps(ctx);
    SurfaceClear(ctx, spSurfBack);
  }
  // Which glyph cell (from the sheet bitmap `id`, cells w x h at (w g, row_y)) is drawn with its
  // top-left corner at (x, y) of the surface: -1 none, -2 something else.
  static int32_t CellAt(plat::Surface* s, int32_t id, int32_t w, int32_t h, int32_t row_y, int32_t x, int32_t y) {
    // One pixel in the middle stands for the whole cell, so the sheet's cells need non-zero centre
    // pixels that differ from one another. The loop returns the first cell that matches.
    const uint8_t got = PixelAt(s, x + w / 2, y + h / 2);
    if (got == 0) return -1;
    for (int32_t g = 0; g < 40; ++g) {
      if (got == BitmapPixel(id, w * g + w / 2, row_y + h / 2)) return g;
    }
    return -2;
  }
  // The cells the text should leave along a line from (x, y), 16 pixels apart.
  static std::vector<int32_t> ExpectedCells(const std::string& text) {
    std::vector<int32_t> cells;
    for (char c : text) cells.push_back(FontCellOf(static_cast<uint8_t>(c)));
    return cells;
  }
  static std::vector<int32_t> CellsAlong(plat::Surface* s, int32_t id, int32_t h, int32_t row_y, int32_t x, int32_t y,
                                         size_t n) {
    std::vector<int32_t> cells;
    // Spaces and unknown characters take a place in the result too, so the vector has one entry
    // for each byte of text and can be compared whole.
    for (size_t i = 0; i < n; ++i) cells.push_back(CellAt(s, id, 16, h, row_y, x + 16 * static_cast<int32_t>(i), y));
    return cells;
  }
};

// Digits take cells 0 to 9 and capitals 10 to 35, so 'Z' is 10 + 25. Lower case and other bytes
// outside the set give -1. The cast to uint8_t keeps 0xB0 at 176 where char is signed.
TEST_F(FontTest, GlyphCellsOfTheSixteenPixelFonts) {
  struct Case {
    char c;
    int32_t cell;
  };
  for (const Case k :
       {Case{'0', 0}, Case{'9', 9}, Case{'A', 10}, Case{'Z', 35}, Case{'[', 36}, Case{':', 37}, Case{'.', 38},
        Case{'?', 39}, Case{' ', -1}, Case{'a', -1}, Case{'-', -1}, Case{static_cast<char>(0xB0), -1}}) {
    EXPECT_EQ(FontCellOf(static_cast<uint8_t>(k.c)), k.cell) << k.c;
  }
}

TEST_F(FontTest, TextDrawMovesSixteenPixelsForEveryByteAndShiftsTheRightSide) {
  struct Case {
    int32_t font, side;
    const char* text;
  };
  // The double space in the first text and the leading space in the third show that a byte without
  // a glyph still moves the pen: the W of WIN is byte 5 and lands at 40 + 5 * 16 = 120.
  for (const Case c : {Case{0, 0, "YOU  WIN"}, Case{0, 1, "aB?"}, Case{1, 0, " 5"}, Case{1, 1, "GAME OVER"}}) {
    SCOPED_TRACE(c.text);
    SurfaceClear(ctx, spSurfBack);
    TextDraw(ctx, spSurfBack, c.font, c.side, 40, 100, c.text);
    const int32_t id = c.font == 0 ? 2007 : 2008;
    const int32_t h = c.font == 0 ? 16 : 32;
    const std::string text = c.text;
    // Side 1 adds 384 to x, so its text starts at 424. The y passed in is 100 but the glyphs lie
    // at 120, as the routines place everything 20 pixels lower.
    EXPECT_EQ(CellsAlong(spSurfBack, id, h, 0, 384 * c.side + 40, 120, text.size()), ExpectedCells(text));
  }
}

TEST_F(FontTest, FontTwoDrawsLargeDigitsAndTheMarkerFromTheBlobSheet) {
  TextDraw(ctx, spSurfBack, 2, 0, 80, 96, "3P");
  // Digits are 32 pixels apart in the sheet, so '3' begins at 224 + 96 = 320, yet the pen moves
  // only 16 and the P follows at x 96. P has its own place in the sheet, outside the row of
  // digits.
  EXPECT_EQ(PixelAt(spSurfBack, 80 + 5, 116 + 5), BitmapPixel(2030, 224 + 32 * 3 + 5, 197));
  EXPECT_EQ(PixelAt(spSurfBack, 96 + 5, 116 + 5), BitmapPixel(2030, 96 + 5, 165));
}

TEST_F(FontTest, ColouredTextTakesItsRowAndALineFeedStepsDownAndRight) {
  TextDrawColoured(ctx, spSurfBack, spSurfExtra, 3, 100, 50, "AB\nC");
  // Colour row 3 starts at y 3 * 16 = 48 of the sheet.
  EXPECT_EQ(CellAt(spSurfBack, 2007, 16, 16, 48, 100, 70), 10);
  EXPECT_EQ(CellAt(spSurfBack, 2007, 16, 16, 48, 116, 70), 11);
  // After "AB" the pen stands at 132. The line feed takes it to 116, one cell right of the
  // starting x, and 16 pixels down; the next check makes sure that nothing lies at the starting x
  // itself.
  EXPECT_EQ(CellAt(spSurfBack, 2007, 16, 16, 48, 116, 86), 12);
  EXPECT_EQ(CellAt(spSurfBack, 2007, 16, 16, 48, 100, 86), -1);
}

TEST_F(FontTest, BigLettersComeFromTheirBand) {
  ctx->scene = SCENE_NAME_ENTRY;
  SceneLoadBitmaps(ctx);
  SurfaceClear(ctx, spSurfBack);
  // These letters are 32 pixels apart, so the three bytes fall at x 64, 96 and 128. The last one
  // has no glyph in the set and must leave its place blank.
  TextDrawBigLetters(ctx, spSurfBack, spSurfSprites, 1, 64, 100, "N[a");
  // N is cell 13: second row of the band; [ is cell 26: third row.
  EXPECT_EQ(PixelAt(spSurfBack, 64 + 3, 120 + 3), BitmapPixel(2041, 3, 96 + 32 + 64 + 3));
  // With 13 cells to a row, cells 13 and 26 both start at x 0 of the sheet. Only the row term
  // differs: 32 for N, 64 for the bracket.
  EXPECT_EQ(PixelAt(spSurfBack, 96 + 3, 120 + 3), BitmapPixel(2041, 3, 96 + 64 + 64 + 3));
  EXPECT_EQ(PixelAt(spSurfBack, 128 + 3, 120 + 3), 0);
}

TEST_F(FontTest, WindowFrameCoversItsRectangleWithKeyedFrameAndOpaqueFill) {
  ctx->scene = SCENE_OPTIONS;
  SceneLoadBitmaps(ctx);
  // Key the colour of the corner tile's first pixel, then of a fill pixel: the corner leaves
  // it out, the fill draws it all the same.
  const uint8_t corner = BitmapPixel(2003, 0, 0);
  const uint8_t fill = BitmapPixel(2003, 16, 16);
  plat::SetColourKey(spSurfDigits, corner, corner);
  SurfaceClear(ctx, spSurfBack);
  // The size counts inner tiles of 16 pixels, and the frame adds one on each side: 7 + 2 tiles are
  // 144 pixels, x 248 to 391, and 4 + 2 tiles are 96 pixels, y 260 to 355.
  WindowFrameDraw(ctx, spSurfDigits, 7, 4, 248, 240);
  EXPECT_EQ(PixelAt(spSurfBack, 248, 260), 0);  // keyed out
  EXPECT_EQ(PixelAt(spSurfBack, 252, 260), BitmapPixel(2003, 4, 0));
  EXPECT_EQ(PixelAt(spSurfBack, 391, 355), BitmapPixel(2003, 63, 47));
  // These three points lie one pixel beyond the right, bottom and left edges.
  EXPECT_EQ(PixelAt(spSurfBack, 392, 300), 0);
  EXPECT_EQ(PixelAt(spSurfBack, 300, 356), 0);
  EXPECT_EQ(PixelAt(spSurfBack, 247, 300), 0);
  plat::SetColourKey(spSurfDigits, fill, fill);
  SurfaceClear(ctx, spSurfBack);
  WindowFrameDraw(ctx, spSurfDigits, 7, 4, 248, 240);
  EXPECT_EQ(PixelAt(spSurfBack, 264, 276), fill);
  EXPECT_EQ(PixelAt(spSurfBack, 248, 260), corner);
}

TEST_F(FontTest, StartPromptBlinksBySevenHundredMilliseconds) {
  const uint32_t stamp = 0x50000000u;
  ctx->scene_tick_time = stamp;
  struct Case {
    uint32_t after;
    bool drawn;
    uint32_t stamp_after;
  };
  // The cases run in this order on one shared stamp. The prompt shows for elapsed times up to 699
  // and hides from 700. At 1400 the call still draws nothing but moves the stamp forward, so the
  // same clock value in the last case counts as 0 elapsed and shows the prompt again.
  for (const Case c : {Case{0, true, stamp}, Case{699, true, stamp}, Case{700, false, stamp}, Case{1399, false, stamp},
                       Case{1400, false, stamp + 1400}, Case{1400, true, stamp + 1400}}) {
    SCOPED_TRACE(c.after);
    plat::headless::SetTickCount(stamp + c.after);
    SurfaceClear(ctx, spSurfBack);
    PressStartDraw(ctx, 1);
    EXPECT_EQ(CellAt(spSurfBack, 2007, 16, 16, 0, 384 + 64, 180) >= 0, c.drawn);  // the P of PRESS
    EXPECT_EQ(ctx->scene_tick_time, c.stamp_after);
  }
}

TEST_F(FontTest, StageTitleNamesLessonsAndStages) {
  ctx->scene = SCENE_STAGE_INTRO;
  struct Case {
    int32_t stage;
    const char* text;
  };
  // Stages 0 to 2 are lessons, numbered stage + 1. From stage 3 the number is stage - 2, so stage
  // 15 reads 13.
  for (const Case c : {Case{0, "LESSON 1"}, Case{2, "LESSON 3"}, Case{3, "STAGE 1"}, Case{15, "STAGE 13"}}) {
    ctx->stage = c.stage;
    SceneLoadBitmaps(ctx);
    StageTitleDraw(ctx);
    const std::string text = c.text;
    // The title goes onto the background surface, not the back buffer, in the colour row at y 80
    // of the sheet.
    EXPECT_EQ(CellsAlong(spSurfBackground, 2007, 16, 80, 256, 140, text.size()), ExpectedCells(text)) << c.text;
  }
}

TEST_F(FontTest, StageBannerCaptionAndLabels) {
  ctx->scene = SCENE_STORY;
  struct Case {
    int32_t stage;
    const char* caption;  // nine cells from x 250
    int32_t reverse;
    int32_t own_x;
  };
  // The number keeps its place whatever its length: stage 12 gives 10 after seven blank cells, at
  // x 250 + 7 * 16 = 362. A lesson fills the cells from the left instead.
  for (const Case c : {Case{12, "       10", 0, 240}, Case{1, "LESSON 2 ", 0, 240}, Case{5, "       3 ", 1, 337}}) {
    ctx->stage = c.stage;
    ctx->game_mode = MODE_STORY;
    ctx->options.reverse = c.reverse;
    SceneLoadBitmaps(ctx);
    // Blanking the loaded picture lets the caption's empty cells read as -1; picture pixels there
    // would be taken for something drawn.
    FillSurface(spSurfBackground, 0);
    StageBannerDraw(ctx, c.stage);
    EXPECT_EQ(CellsAlong(spSurfBackground, 2007, 16, 0, 250, 156, 9), ExpectedCells(c.caption)) << c.stage;
    EXPECT_EQ(CellsAlong(spSurfBackground, 2007, 16, 0, c.own_x, 52, 4), ExpectedCells(g_fighter_labels[0]));
    // The two label positions add up to 577, so reverse swaps 240 and 337. Label 0 belongs to the
    // player's own side and the opponent's is found at 1 + stage.
    EXPECT_EQ(CellsAlong(spSurfBackground, 2007, 16, 0, 577 - c.own_x, 52, 4),
              ExpectedCells(g_fighter_labels[1 + c.stage]));
  }
}

TEST_F(FontTest, TwoPlayerLevelMenuOffersOneThreeFiveAndThePointerPicksOnTheRight) {
  ctx->game_mode = MODE_TWO_PLAYER;
  ctx->mouse_moved = 1;
  LevelSelectDraw(ctx, 1);
  for (int32_t n = 0; n < 5; ++n) {
    // Rows keep their 32-pixel spacing even where a level is left out, so rows 1 and 3 are gaps
    // and the cursor values in use are 0, 2 and 4.
    const bool shown = n % 2 == 0;
    EXPECT_EQ(PixelAt(spSurfBack, 464 + 16, 116 + 32 * n + 16) != 0, shown) << n;
  }
  struct Case {
    int32_t x, y, paused, cursor;
  };
  // Row n covers y 116 + 32 * n onward, so 180 is the top line of row 2 and 244 of row 4. The
  // points at 150 and 212 fall in the hidden rows 1 and 3. A pause, or x 463 just left of the
  // menu, also blocks the choice.
  for (const Case c : {Case{470, 180, 0, 2}, Case{470, 150, 0, 0}, Case{470, 244, 0, 4}, Case{470, 212, 0, 0},
                       Case{470, 180, 1, 0}, Case{463, 180, 0, 0}}) {
    // Starting from 0 each time makes an expected 0 mean that the pointer left the cursor alone.
    ctx->players[1].menu_cursor = 0;
    ctx->mouse_pos[0] = c.x;
    ctx->mouse_pos[1] = c.y;
    ctx->paused = c.paused;
    LevelSelectDraw(ctx, 1);
    EXPECT_EQ(ctx->players[1].menu_cursor, c.cursor) << c.x << "," << c.y;
  }
  // The left side has no mouse choice.
  ctx->paused = 0;
  ctx->mouse_pos[0] = 86;
  ctx->mouse_pos[1] = 180;
  LevelSelectDraw(ctx, 0);
  EXPECT_EQ(ctx->players[0].menu_cursor, 0);
}

}  // namespace
}  // namespace shelltest
