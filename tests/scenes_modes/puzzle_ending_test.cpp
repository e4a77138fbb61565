// The puzzle ending: its timeline tick by tick (strip, walkers, roll) against values worked
// out from its rules, the wrapping strip and the clipped walkers on screen, and the hand-over
// to the title through the scene machine.
#include <string>
#include <vector>

#include "display.h"
#include "ending.h"
#include "modes_support.h"
#include "scene_bitmaps.h"

namespace modestest {
namespace {

using shelltest::BitmapPixel;
using shelltest::FillSurface;
using shelltest::PixelAt;

class PuzzleEndingTest : public ModesTest {
 protected:
  // One step 21 ms after the last: exactly one tick a step.
  int32_t Tick() { return Run(21); }
};

struct Snapshot {
  int32_t strip, a, b, c, run_b, run_c, frame_b, frame_c, line, scroll;
  bool operator==(const Snapshot&) const = default;
};

std::string Show(const Snapshot& s) {
  return "strip " + std::to_string(s.strip) + " A " + std::to_string(s.a) + " B " + std::to_string(s.b) + " C " +
         std::to_string(s.c) + " run " + std::to_string(s.run_b) + std::to_string(s.run_c) + " frames " +
         std::to_string(s.frame_b) + std::to_string(s.frame_c) + " roll " + std::to_string(s.line) + "/" +
         std::to_string(s.scroll);
}

Snapshot Now() {
  return {g_strip_x,       g_walker_x[0],     g_walker_x[1],     g_walker_x[2], g_walker_run[0],
          g_walker_run[1], g_walker_frame[0], g_walker_frame[1], g_roll_line,   g_roll_scroll};
}

TEST_F(PuzzleEndingTest, TimelineTickByTick) {
  Enter(SCENE_PUZZLE_ENDING);
  EXPECT_EQ(Show(Now()), Show({0, 528, 570, 600, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Run(20), 1);
  EXPECT_EQ(ctx->scene_ticks, 0) << "no tick before 21 ms";

  // Expected values by hand:
  // t 3: the strip's first step wraps 0 to 639; the roll's first pixel.
  // t 600: the strip stepped 200 times (440); A moved at t = 5, 11, .. 599 (100 times), B at
  //   7, 15, .. 599 (75), C at 8, 17, .. 593 (66); walking frames (600 mod 16) div 8 = 1;
  //   200 roll pixels are line 8 and 8 pixels.
  // t 1487: A has moved 248 times, B 185: B - A = 42 + 63 = 105 > 64 + 40, so B runs, and
  //   moves at once (odd t): 570 - 186 = 384; its frame was chosen before, walking:
  //   (1487 mod 16) div 8 = 1. The strip stepped 495 times (145), the roll 495 pixels (20/15).
  // t 1563: B's run has pulled it 81 (> 32 + 48) ahead of C: C runs.
  // t 1603: B closes to 65 = A's width + 1 behind A and walks again.
  // t 1920: 640 strip steps, a full turn back to 0.
  // t 3168: 44 lines of 24 pixels at one a third tick: the roll holds at line 44.
  struct Mark {
    int32_t tick;
    Snapshot want;
  };
  const Mark marks[] = {
      {3, {639, 528, 570, 600, 0, 0, 0, 0, 0, 1}},      {600, {440, 428, 495, 534, 0, 0, 1, 1, 8, 8}},
      {1487, {145, 280, 384, 435, 1, 0, 1, 1, 20, 15}}, {1563, {119, 268, 346, 426, 1, 1, 0, 1, 21, 17}},
      {1603, {106, 261, 326, 406, 0, 1, 0, 0, 22, 6}},  {1920, {0, 208, 286, 337, 0, 0, 0, 0, 26, 16}},
      {3168, {224, 0, 86, 140, 0, 0, 0, 0, 44, 0}},
  };
  std::vector<std::string> got, want;
  int32_t max_line = 0;
  for (const Mark& m : marks) {
    while (ctx->scene_ticks < m.tick) {
      ASSERT_EQ(Tick(), 1) << ctx->scene_ticks;
      // C stays 16 to 48 beyond B's width behind B once it has caught up, and never passes B.
      EXPECT_GT(g_walker_x[2], g_walker_x[1]);
      max_line = std::max(max_line, g_roll_line);
    }
    got.push_back(std::to_string(m.tick) + ": " + Show(Now()));
    want.push_back(std::to_string(m.tick) + ": " + Show(m.want));
  }
  EXPECT_EQ(got, want);

  // The last walker leaves the window on the left: the step after C passes x 32 ends the
  // scene, with the roll held at 44 all along.
  int32_t end_tick = -1;
  for (int32_t i = 0; i < 5000; ++i) {
    if (Tick() == 0) {
      end_tick = ctx->scene_ticks;
      break;
    }
    EXPECT_LE(g_roll_line, 44);
  }
  EXPECT_EQ(end_tick, 3761);
  EXPECT_EQ(g_walker_x[2], 31);
  EXPECT_EQ(g_roll_line, 44);
  EXPECT_EQ(g_roll_scroll, 0);
}

TEST_F(PuzzleEndingTest, StripWrapsAndWalkersAreClippedToTheWindow) {
  ctx->scene = SCENE_PUZZLE_ENDING;
  SceneLoadBitmaps(ctx);
  ScenePuzzleEndingInit(ctx);
  // Strip: at 300 the window shows columns 300..639 and then 0..75 from x 452 (752 - 300).
  for (int32_t sx : {0, 224, 225, 300, 639}) {
    SCOPED_TRACE("strip " + std::to_string(sx));
    g_strip_x = sx;
    ScenePuzzleEndingDraw(ctx);
    for (int32_t k : {0, 1, 200, 415, 527 - sx, 528 - sx, 639 - sx, 640 - sx}) {
      if (k < 0 || k >= 416) continue;
      for (int32_t y : {0, 191})
        EXPECT_EQ(PixelAt(spSurfBack, 112 + k, 52 + y), BitmapPixel(2075, (sx + k) % 640, y)) << k;
    }
    EXPECT_EQ(PixelAt(spSurfBack, 111, 100), BitmapPixel(2076, 111, 80)) << "left of the window: the picture";
    EXPECT_EQ(PixelAt(spSurfBack, 528, 100), BitmapPixel(2076, 528, 80)) << "right of the window";
  }

  // Walkers: each clipped to x 112..528, drawn from max(x, 112), hidden once wholly outside.
  struct Case {
    int32_t walker, x;
    int32_t src_x, src_y, w, h, bottom;  // its frame at tick 0
    bool shown;
  };
  const Case cases[] = {
      {0, 100, 64, 0, 64, 120, 244, true},   // A, 12 columns cut on the left
      {0, 480, 64, 0, 64, 120, 244, true},   // A, 16 columns cut on the right
      {0, 48, 64, 0, 64, 120, 244, false},   // A wholly left: 112 - 64 is not below x
      {1, 81, 0, 134, 32, 40, 240, true},    // B, one column left
      {1, 528, 0, 134, 32, 40, 240, false},  // B at the right edge
      {2, 500, 64, 134, 32, 48, 244, true},  // C
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("walker " + std::to_string(c.walker) + " at " + std::to_string(c.x));
    g_strip_x = 0;
    g_walker_x[0] = g_walker_x[1] = g_walker_x[2] = 2000;  // out of sight
    g_walker_x[c.walker] = c.x;
    FillSurface(spSurfSprites, 7);  // a plain strip, so a walker pixel stands out
    ScenePuzzleEndingDraw(ctx);
    const int32_t top = c.bottom - c.h;
    int32_t drawn = 0, first = -1, last = -1;
    for (int32_t sx = 0; sx < 640; ++sx) {
      const uint8_t v = PixelAt(spSurfBack, sx, top);
      if (sx >= 112 && sx < 528 && v != 7) {
        ++drawn;
        if (first < 0) first = sx;
        last = sx;
      }
    }
    if (!c.shown) {
      EXPECT_EQ(drawn, 0);
      continue;
    }
    const int32_t want_first = std::max(c.x, 112), want_last = std::min(c.x + c.w, 528) - 1;
    EXPECT_EQ(first, want_first);
    EXPECT_EQ(last, want_last);
    EXPECT_EQ(PixelAt(spSurfBack, want_first, top), BitmapPixel(2074, c.src_x + (want_first - c.x), c.src_y));
    EXPECT_EQ(PixelAt(spSurfBack, want_first, c.bottom - 1),
              BitmapPixel(2074, c.src_x + (want_first - c.x), c.src_y + c.h - 1));
    // Below its bottom: the strip, or under the window the picture.
    const uint8_t under = c.bottom < 244 ? 7 : BitmapPixel(2076, want_first, c.bottom - 20);
    EXPECT_EQ(PixelAt(spSurfBack, want_first, c.bottom), under) << "nothing below its bottom";
  }
  SceneLoadBitmaps(ctx);
}

TEST_F(PuzzleEndingTest, RollShowsTableBThroughItsWindow) {
  ctx->scene = SCENE_PUZZLE_ENDING;
  SceneLoadBitmaps(ctx);
  ScenePuzzleEndingInit(ctx);
  for (int32_t r = 0; r < kStaffRows; ++r) {
    const std::string line = g_staff_table_b[r];
    EXPECT_LE(line.size(), 20u) << r;
    if (r < 5) {
      EXPECT_TRUE(line.empty()) << r;
    }
    for (char ch : line) EXPECT_TRUE(ch == ' ' || RollGlyphOf(ch) >= 0) << r << " '" << ch << "'";
  }
  bool closing = false;
  for (int32_t r = 44; r < 49; ++r) closing |= std::string(g_staff_table_b[r]).find("THE END") != std::string::npos;
  EXPECT_TRUE(closing) << "the held page ends the roll";

  // The page of line 44 is rendered 24 pixels a row and shown from (152, 284), 336 x 120.
  g_roll_line = 44;
  g_roll_scroll = 0;
  ScenePuzzleEndingDraw(ctx);
  int32_t row = -1, col = -1;
  for (int32_t k = 0; k < 5 && row < 0; ++k)
    for (int32_t i = 0; g_staff_table_b[44 + k][i] != '\0'; ++i)
      if (RollGlyphOf(g_staff_table_b[44 + k][i]) >= 0) {
        row = k;
        col = i;
        break;
      }
  ASSERT_GE(row, 0);
  const int32_t g = RollGlyphOf(g_staff_table_b[44 + row][col]);
  EXPECT_EQ(PixelAt(spSurfBack, 152 + 16 * col + 3, 284 + 24 * row + 5),
            BitmapPixel(2073, 16 * (g % 40) + 3, 16 * (g / 40) + 5));
  // Scrolled by 10, the same glyph sits 10 higher (the page is kept from its last render).
  g_roll_scroll = 10;
  ScenePuzzleEndingDraw(ctx);
  EXPECT_EQ(PixelAt(spSurfBack, 152 + 16 * col + 3, 284 + 24 * row + 5 - 10),
            BitmapPixel(2073, 16 * (g % 40) + 3, 16 * (g / 40) + 5));
}

TEST_F(PuzzleEndingTest, TheMachineRunsItFromTheLastPuzzleToTheTitle) {
  ctx->scene = SCENE_PUZZLE_PLAY;
  ctx->puzzle.number = 50;
  SceneLeaveAction(ctx);
  ASSERT_EQ(ctx->next_scene, SCENE_PUZZLE_ENDING);
  ctx->scene = SCENE_PUZZLE_ENDING;
  ctx->next_scene = 0;
  ctx->scene_phase = PHASE_ENTER;
  std::vector<int32_t> order{SCENE_PUZZLE_ENDING};
  int32_t run_steps = 0;
  for (int32_t i = 0; i < 40000 && ctx->scene != SCENE_TITLE; ++i) {
    plat::headless::AdvanceClock(17);
    if (ctx->scene_phase == PHASE_RUN) ++run_steps;
    SceneManagerStep(ctx);
    if (ctx->scene != order.back()) order.push_back(ctx->scene);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{SCENE_PUZZLE_ENDING, SCENE_TITLE}));
  // At 17 ms a step a tick takes two steps (34 ms): 3761 ticks, give or take the phases.
  EXPECT_GT(run_steps, 2 * 3761 - 10);
  EXPECT_LT(run_steps, 2 * 3761 + 10);
}

}  // namespace
}  // namespace modestest
