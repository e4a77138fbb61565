// The ending stills, the cast roll and the staff roll: their clocks at sixty steps a second,
// the bounce of the last member, and where the plate, the sprites and the page are drawn.
#include <cstring>
#include <string>
#include <vector>

#include "cast.h"
#include "display.h"
#include "ending.h"
#include "modes_support.h"
#include "scene_bitmaps.h"

namespace modestest {
namespace {

using shelltest::FillSurface;
using shelltest::PixelAt;

class EndingTest : public ModesTest {
 protected:
  // Steps until the scene ends; the steps taken (the last included).
  int32_t RunToEnd(int32_t limit) {
    for (int32_t i = 1; i <= limit; ++i)
      if (Run() == 0) return i;
    return -1;
  }
};

TEST_F(EndingTest, StillsLastFiveWholeSecondsAtAnyStepRate) {
  for (uint32_t ms : {1u, 17u, 333u, 1200u}) {
    SCOPED_TRACE(ms);
    Enter(SCENE_ENDING_PIC1);
    const uint32_t start = plat::TickCount();
    int32_t steps = 0;
    while (Run(ms) == 1) ++steps;
    const uint32_t elapsed = plat::TickCount() - start;
    EXPECT_GE(elapsed, 5000u);
    EXPECT_LT(elapsed, 5000u + ms);
  }
}

TEST_F(EndingTest, CastRollShowsARowEveryHundredTicksThenTheLastMemberBouncesToRest) {
  Enter(SCENE_CAST_ROLL);
  std::vector<int32_t> first_tick_of_row(kCastRows, -1);
  std::vector<int32_t> kicks;  // the upward speed given at each bounce
  uint32_t last_moving = 0;    // the last step that began away from the resting line
  for (int32_t steps = 0; steps < 20000; ++steps) {
    const int32_t kick_before = g_bounce_kick;
    const bool moving = g_bounce_y != 292;
    if (Run() == 0) break;
    if (moving) last_moving = plat::TickCount();
    if (first_tick_of_row[g_cast_index] < 0) first_tick_of_row[g_cast_index] = ctx->scene_ticks;
    if (g_bounce_kick != kick_before) kicks.push_back(g_bounce_speed);
  }
  const uint32_t end = plat::TickCount();
  for (int32_t row = 1; row < kCastRows; ++row) EXPECT_EQ(first_tick_of_row[row], 100 * row) << row;
  ASSERT_GE(kicks.size(), 7u);
  EXPECT_EQ(std::vector<int32_t>(kicks.begin(), kicks.begin() + 7), (std::vector<int32_t>{-10, -8, -6, -4, -2, 0, 2}));
  // Resting from the first step its y stays at 292; the roll ends 8 whole seconds later.
  EXPECT_GE(end - last_moving, 8000u);
  EXPECT_LE(end - last_moving, 8000u + 17u);
}

TEST_F(EndingTest, CastPlatesAreCentredAndSpritesStandOnTheLine) {
  ctx->scene = SCENE_CAST_ROLL;
  SceneLoadBitmaps(ctx);
  struct Case {
    int32_t row;
    int32_t left, right;  // the plate's columns [left, right)
  };
  const int32_t n19 = static_cast<int32_t>(std::strlen("THE ZAVO BLOBS"));
  for (const Case& c : {Case{0, 272, 368}, Case{18, 304 - 8 * n19, 304 - 8 * n19 + 16 * (n19 + 2)}}) {
    SCOPED_TRACE(c.row);
    FillSurface(spSurfBack, 0);
    CastRollDrawPlate(ctx, c.row);
    EXPECT_NE(PixelAt(spSurfBack, c.left, 110), 0);
    EXPECT_NE(PixelAt(spSurfBack, c.right - 1, 110), 0);
    EXPECT_EQ(PixelAt(spSurfBack, c.left - 1, 110), 0);
    EXPECT_EQ(PixelAt(spSurfBack, c.right, 110), 0);
  }
  // Index 2 is opponent 0's sprite, centred on x 320 with its bottom on y 356.
  SceneCastRollInit(ctx);
  g_cast_index = 2;
  const CastSprite& s = g_cast_sprites[0];
  FillSurface(spSurfBackground, 0);
  SceneCastRollDraw(ctx);
  EXPECT_NE(PixelAt(spSurfBack, 320 - s.width / 2, 355), 0);
  EXPECT_EQ(PixelAt(spSurfBack, 320 - s.width / 2 - 1, 355), 0);
  EXPECT_EQ(PixelAt(spSurfBack, 320, 356), 0);
  // Index 18 shows its plate alone.
  g_cast_index = 18;
  SceneCastRollDraw(ctx);
  EXPECT_EQ(PixelAt(spSurfBack, 320, 300), 0);
}

TEST_F(EndingTest, StaffRollScrollsAPixelEveryFourTicksHoldsAtLine39AndEndsAfter1001Steps) {
  Enter(SCENE_STAFF_ROLL);
  int32_t steps = 0, hold_step = -1;
  int32_t scrolled = 0, prev_scroll = 0, prev_line = 0;
  for (; steps < 40000; ++steps) {
    if (Run() == 0) break;
    if (g_roll_scroll != prev_scroll || g_roll_line != prev_line) ++scrolled;
    if (g_roll_line == 39 && hold_step < 0) hold_step = steps;
    EXPECT_LE(g_roll_line, 39);
    prev_scroll = g_roll_scroll;
    prev_line = g_roll_line;
  }
  EXPECT_EQ(scrolled, 39 * 32);
  ASSERT_GT(hold_step, 0);
  EXPECT_EQ(steps - hold_step, 1001);
  EXPECT_EQ(g_roll_scroll, 0);
}

TEST_F(EndingTest, StaffTextUsesTheRollFontAndStartsBlank) {
  for (int32_t r = 0; r < kStaffRows; ++r) {
    const std::string line = g_staff_table_a[r];
    EXPECT_LE(line.size(), 20u) << r;
    if (r < 5) {
      EXPECT_TRUE(line.empty()) << r;
    }
    for (char c : line) EXPECT_TRUE(c == ' ' || RollGlyphOf(c) >= 0) << r << " '" << c << "'";
  }
  // The held last page carries the closing line.
  bool closing = false;
  for (int32_t r = 39; r < 44; ++r) closing |= std::string(g_staff_table_a[r]).find("THE END") != std::string::npos;
  EXPECT_TRUE(closing);
  EXPECT_EQ(RollGlyphOf('0'), 0);
  EXPECT_EQ(RollGlyphOf('Z'), 35);
  EXPECT_EQ(RollGlyphOf('('), 36);
  EXPECT_EQ(RollGlyphOf('^'), 40);
  EXPECT_EQ(RollGlyphOf('a'), -1);
}

TEST_F(EndingTest, WholeEndingRunsThroughTheMachineToTheTitle) {
  ctx->scene = SCENE_ENDING_PIC1;
  ctx->next_scene = 0;
  ctx->scene_phase = PHASE_ENTER;
  std::vector<int32_t> order{SCENE_ENDING_PIC1};
  for (int32_t i = 0; i < 60000 && ctx->scene != SCENE_TITLE; ++i) {
    plat::headless::AdvanceClock(17);
    SceneManagerStep(ctx);
    if (ctx->scene != order.back()) order.push_back(ctx->scene);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{SCENE_ENDING_PIC1, SCENE_ENDING_PIC2, SCENE_CAST_ROLL, SCENE_STAFF_ROLL,
                                         SCENE_TITLE}));
}

TEST_F(EndingTest, CastNamesFitThePlateAndItsFont) {
  EXPECT_EQ(zavo::cast::CastRollName(0), "CAST");
  for (int32_t row = 0; row < kCastRows; ++row) {
    const std::string_view name = zavo::cast::CastRollName(row);
    EXPECT_FALSE(name.empty()) << row;
    EXPECT_LE(name.size(), 16u) << row;
    for (char c : name) EXPECT_TRUE(c == ' ' || RollGlyphOf(c) >= 0) << row << " '" << c << "'";
  }
}

}  // namespace
}  // namespace modestest
