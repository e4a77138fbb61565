// The ranking insert, the name entry, the ranking scene's clock and wipe, and where the tables
// and the in-match overlay are drawn.
#include <cstring>
#include <vector>

#include "platform/crt.h"

#include "display.h"
#include "fonts.h"
#include "frame.h"
#include "modes_support.h"
#include "ranking.h"
#include "scene_bitmaps.h"
#include "settings.h"

namespace modestest {
namespace {

using shelltest::BitmapPixel;
using shelltest::FillSurface;
using shelltest::PixelAt;

// Drives the ranking code through the shared context and player record: a score finds its row, the
// name entry fills that row, and the ranking and overlay drawing reads it back. SetUp puts the
// default tables in place, so the expected rows can be worked out from fixed scores. Insert and
// name-entry cases run in that order, since RankingFindSlot leaves in rank_slot the row that
// NameEntryBegin and NameEntryStep write to. Scene cases set or advance scene_ticks and watch
// redraw_static, next_scene and the sound bits. Drawing cases fill surfaces with known values and
// probe single pixels.
class RankingTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    RecordsSetDefault(ctx);
  }
};

// A score must be strictly greater than a row to take it. In the story table 12382 ties with row 2
// and lands in row 3, where it beats 9260, while 6650 ties with the last row and gets no rank.
TEST_F(RankingTest, ScoresTakeTheFirstRowTheyBeatAndPushTheRestDown) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t score;
    int32_t slot;  // -1: no rank
  };
  // Story rows: 18594 16976 12382 9260 6650; two-player rows: 188382 105375 103476 99873 97200.
  const Case cases[] = {
      {"best of all", MODE_STORY, 20000, 0},
      {"equal to row 2 stays below it", MODE_STORY, 12382, 3},
      {"one above row 4", MODE_STORY, 6651, 4},
      {"equal to row 4 does not rank", MODE_STORY, 6650, -1},
      {"zero never ranks against the defaults", MODE_STORY, 0, -1},
      {"two-player uses its own table", MODE_TWO_PLAYER, 20000, -1},
      {"two-player row 1", MODE_TWO_PLAYER, 150000, 1},
      {"versus and demo use table 0", MODE_VERSUS, 99874, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordsSetDefault(ctx);
    ctx->game_mode = c.mode;
    // Any mode but story shares the two-player table, so the versus case with 99874 beats 99873
    // and takes row 3 there.
    const int32_t t = c.mode == MODE_STORY ? RANKING_STORY : RANKING_TWO_PLAYER;
    // This is a copy, taken before the insert moves rows in place; the later reference to the same
    // table sees the result.
    const RankingTable before = ctx->records[t];
    PlayerRecord& p = P(0);
    p.score = c.score;
    EXPECT_EQ(RankingFindSlot(&p), c.slot >= 0 ? 1 : 0);
    EXPECT_EQ(p.rank_slot, c.slot);
    const RankingTable& after = ctx->records[t];
    if (c.slot < 0) {
      // Without a rank the table must stay byte for byte as it was, names and cleared counts
      // included.
      EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
      continue;
    }
    for (int32_t r = 0; r < c.slot; ++r) EXPECT_EQ(after.score[r], before.score[r]);
    // Score, cleared count and name must move down together, or a name would end up beside another
    // player's score. With slot 3, row 4 now holds the old 9260 and the old 6650 drops off the
    // end. The new row itself is not compared here; the name entry test checks its values.
    for (int32_t r = c.slot + 1; r < kRankingRows; ++r) {
      EXPECT_EQ(after.score[r], before.score[r - 1]);
      EXPECT_EQ(after.cleared[r], before.cleared[r - 1]);
      EXPECT_EQ(std::memcmp(after.name[r], before.name[r - 1], sizeof after.name[r]), 0);
    }
  }
}

// Letter codes form a ring of 27: 0 to 25 are A to Z and 26 is the blank. Up steps back and down
// steps forward, so up from 0 gives 26 and down from 26 gives 0. Going left keeps the letter being
// left: in the two-player case the second letter stays 26 while the first goes from 2 to 3.
TEST_F(RankingTest, NameEntryLettersRingBackAndFinish) {
  struct Case {
    const char* name;
    int32_t mode;
    std::vector<int32_t> commands;
    std::vector<int32_t> letters;  // the row's three codes after the commands
    int32_t cursor;
    bool complete;
  };
  // clang-format off
  const Case cases[] = {
      {"up on A gives the blank", MODE_STORY, {CMD_UP}, {26, 0, 0}, 0, false},
      {"down on the blank gives A", MODE_STORY, {CMD_UP, CMD_DOWN}, {0, 0, 0}, 0, false},
      {"decide moves on and starts at A", MODE_STORY, {CMD_DOWN, CMD_DOWN, CMD_DECIDE}, {2, 0, 0}, 1, false},
      {"left at the first letter stays", MODE_STORY, {CMD_LEFT, CMD_DOWN}, {1, 0, 0}, 0, false},
      {"left picks up the letter entered before", MODE_TWO_PLAYER,
       {CMD_DOWN, CMD_DOWN, CMD_DECIDE, CMD_UP, CMD_LEFT, CMD_DOWN}, {3, 26, 0}, 0, false},
      {"right and unknown commands do nothing", MODE_STORY, {CMD_RIGHT, CMD_ROTATE_CW, CMD_CANCEL}, {0, 0, 0}, 0,
       false},
      {"three decides finish", MODE_TWO_PLAYER, {CMD_UP, CMD_DECIDE, CMD_DOWN, CMD_DECIDE, CMD_UP, CMD_UP, CMD_DECIDE},
       {26, 1, 25}, 2, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordsSetDefault(ctx);
    ctx->game_mode = c.mode;
    // A play scene is set, so the commands written into the record below are the ones the entry
    // acts on.
    ctx->scene = c.mode == MODE_STORY ? SCENE_STORY : SCENE_TWO_PLAYER;
    ctx->next_scene = 0;
    PlayerRecord& p = P(0);
    // Beats the top default row of both tables (18594 and 188382), so each case gets slot 0 and
    // the checks can read row 0.
    p.score = 999999;
    p.erased_total = 77;
    p.state = PSTATE_NAME_ENTRY;
    // Starts with no state requested, so a state found afterwards must come from the finished
    // entry.
    p.next_state = kNoState;
    p.gaming = 1;
    ASSERT_EQ(RankingFindSlot(&p), 1);
    NameEntryBegin(ctx, 0);
    EXPECT_EQ(p.gaming, 0);
    // A reference, so the checks after the commands see what NameEntryStep wrote.
    const RankingTable& t = ctx->records[c.mode == MODE_STORY ? RANKING_STORY : RANKING_TWO_PLAYER];
    EXPECT_EQ(t.score[0], 999999);
    EXPECT_EQ(t.cleared[0], 77);
    p.score = 1000001;  // the finished entry writes the score again
    int32_t result = 1;
    for (int32_t cmd : c.commands) {
      p.command = cmd;
      result = NameEntryStep(ctx, 0);
    }
    EXPECT_EQ(std::vector<int32_t>(t.name[0], t.name[0] + 3), c.letters);
    EXPECT_EQ(p.menu_cursor, c.cursor);
    // NameEntryStep returns 1 while the entry goes on and 0 once the third letter is decided; the
    // cursor then stays at 2.
    EXPECT_EQ(result, c.complete ? 0 : 1);
    if (c.complete) {
      EXPECT_EQ(t.score[0], 1000001);
      // A finished story entry leaves for the continue scene. In two-player mode just this player
      // goes back to press start, and next_scene keeps the 0 set above.
      EXPECT_EQ(p.next_state, c.mode == MODE_STORY ? PSTATE_LEAVE : PSTATE_PRESS_START);
      EXPECT_EQ(ctx->next_scene, c.mode == MODE_STORY ? SCENE_CONTINUE : 0);
    }
  }
}

TEST_F(RankingTest, NameEntryWithoutARowEndsWithoutWriting) {
  ctx->game_mode = MODE_TWO_PLAYER;
  const RankingTable before = ctx->records[RANKING_TWO_PLAYER];
  // Row 7 lies past the end of the five-row table, so the entry has to end on its first step,
  // ignore the down command and write nothing.
  P(0).rank_slot = 7;
  NameEntryBegin(ctx, 0);
  P(0).command = CMD_DOWN;
  EXPECT_EQ(NameEntryStep(ctx, 0), 0);
  EXPECT_EQ(P(0).next_state, PSTATE_PRESS_START);
  EXPECT_EQ(std::memcmp(&before, &ctx->records[RANKING_TWO_PLAYER], sizeof before), 0);
}

TEST_F(RankingTest, SceneCountsTicksWipesFromTick152SoundsAt200AndGoesToTheDemoAt351) {
  ctx->scene = SCENE_RANKING;
  SceneRankingInit(ctx);
  ctx->scene_tick_time = plat::TickCount();
  std::vector<int32_t> wipe_ticks;
  int32_t wipe_sounds = 0;
  int32_t steps = 0;
  // The stage check below repeats this seed and takes the first number modulo 13. One more CrtRand
  // call in the scene before it picks the stage would shift the result.
  plat::CrtSrand(4242);
  // The bound ends the loop if the scene never does; the step count checked at the end would then
  // be 2000.
  for (; steps < 2000; ++steps) {
    // Cleared before each Run, so a bit seen afterwards was set by that very step and the wipe
    // sound can be counted.
    ctx->sfx_global_bits = 0;
    const int32_t r = Run();
    if (ctx->redraw_static == 1) {
      wipe_ticks.push_back(ctx->scene_ticks);
      // Drawing is what takes redraw_static back to 0. Left at 1, it would make later steps count
      // as wipe ticks too.
      SceneRankingDraw(ctx);
      EXPECT_EQ(ctx->redraw_static, 0);
    }
    if (ctx->sfx_global_bits & (1 << GSFX_WIPE)) {
      ++wipe_sounds;
      // The sound belongs to tick 200, but the counter has already moved on to 201 when Run
      // returns.
      EXPECT_EQ(ctx->scene_ticks, 201);
    }
    if (r == 0) break;
  }
  // One redraw for each tick from 152 to 200, both included: 200 - 152 + 1 = 49.
  ASSERT_EQ(wipe_ticks.size(), 49u);
  EXPECT_EQ(wipe_ticks.front(), 152);
  EXPECT_EQ(wipe_ticks.back(), 200);
  EXPECT_EQ(wipe_sounds, 1);
  EXPECT_EQ(ctx->scene_ticks, 351);
  EXPECT_EQ(ctx->next_scene, SCENE_DEMO);
  plat::CrtSrand(4242);
  EXPECT_EQ(ctx->stage, plat::CrtRand() % 13);
  EXPECT_EQ(steps, 351) << "one tick a step at sixty steps a second";
}

TEST_F(RankingTest, DecideLeavesToTheTitleAtAnyTick) {
  for (int32_t tick : {0, 160, 300}) {
    SCOPED_TRACE(tick);
    ctx->scene = SCENE_RANKING;
    ctx->scene_phase = PHASE_RUN;
    SceneRankingInit(ctx);
    // Set after SceneRankingInit, so that Run starts from this tick: before, during and after the
    // wipe.
    ctx->scene_ticks = tick;
    ctx->next_scene = 0;
    ASSERT_EQ(Run(), 1);
    P(0).command = CMD_NONE;
    plat::headless::MouseButton(plat::kVkLButton, true);
    Pump();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
    // The button is released and one more step run, so the next tick's press counts as a new one.
    plat::headless::MouseButton(plat::kVkLButton, false);
    Pump();
    Run();
  }
}

TEST_F(RankingTest, WipeRaisesTheStoryTableFromTheBottomAndIsNotDrawnBeforeItStarts) {
  ctx->scene = SCENE_RANKING;
  // Value 1 marks the picture on show and 2 the one the wipe brings in, so a single pixel tells
  // which of them is there.
  FillSurface(spSurfBackground, 1);
  FillSurface(spSurfScenery, 2);
  // A restore may ask for a redraw before the wipe: nothing is copied.
  for (int32_t tick : {0, 100, 151}) {
    ctx->scene_ticks = tick;
    ctx->redraw_static = 1;
    SceneRankingDraw(ctx);
    EXPECT_EQ(PixelAt(spSurfBackground, 10, 419), 1);
  }
  struct Case {
    int32_t tick;
    int32_t height;
  };
  // The raised part ends at y 419 and starts at 420 - height. At tick 152 the height is 60, so y
  // 360 is already new and y 359 still old. From tick 199 on, the full 400 lines stay covered.
  for (const Case& c : {Case{152, 60}, Case{160, 190}, Case{175, 330}, Case{199, 400}, Case{260, 400}}) {
    SCOPED_TRACE(c.tick);
    FillSurface(spSurfBackground, 1);
    ctx->scene_ticks = c.tick;
    ctx->redraw_static = 1;
    SceneRankingDraw(ctx);
    EXPECT_EQ(PixelAt(spSurfBackground, 10, 420 - c.height), 2);
    EXPECT_EQ(PixelAt(spSurfBackground, 10, 419), 2);
    if (c.height < 400) {
      EXPECT_EQ(PixelAt(spSurfBackground, 10, 419 - c.height), 1);
    }
  }
}

TEST_F(RankingTest, TablesAreDrawnRowByRowWithDigitsAndCaptions) {
  ctx->scene = SCENE_RANKING;
  RankingTable& t = ctx->records[RANKING_TWO_PLAYER];
  t.name[0][0] = 2;  // C
  t.name[0][1] = 26;
  t.score[0] = 123456789;
  t.cleared[0] = 12345;  // shows its first four digits
  // With the sheet at 0, a mark found on the background can only have come from its own cell,
  // which proves both source and target position.
  FillSurface(spSurfSprites, 0);
  // Marked cells on the sheet: letter C, digits 1 and 5, the two-player caption.
  auto mark = [](int32_t x, int32_t y, uint8_t v) {
    const plat::Rect r{x, y, x + 1, y + 1};
    plat::FillRect(spSurfSprites, &r, v);
  };
  mark(64 + 5, 64 + 5, 40);       // C
  mark(16 * 1 + 3, 129 + 3, 41);  // 1
  mark(16 * 5 + 3, 129 + 3, 45);  // 5
  mark(10, 32 + 10, 50);          // two-player caption
  FillSurface(spSurfBackground, 3);
  RankingDrawTable(ctx, spSurfBackground, RANKING_TWO_PLAYER);
  EXPECT_EQ(PixelAt(spSurfBackground, 96 + 5, 150 + 5), 40);
  EXPECT_EQ(PixelAt(spSurfBackground, 260 + 3, 150 + 3), 41);       // first of "123456789"
  // Digits are 16 pixels apart, so the fifth starts at 260 + 64 = 324.
  EXPECT_EQ(PixelAt(spSurfBackground, 260 + 16 * 4 + 3, 153), 45);  // its fifth digit
  EXPECT_EQ(PixelAt(spSurfBackground, 476 + 3, 153), 41);           // "1234" of "12345"
  EXPECT_EQ(PixelAt(spSurfBackground, 192 + 10, 380 + 10), 50);
}

TEST_F(RankingTest, OverlayStandsOnThePlayersOwnFieldInEachMode) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t reverse;
    int32_t player;
    int32_t x0;
  };
  // The reverse option moves the overlay in story mode alone; in two-player mode the field follows
  // the player number.
  const Case cases[] = {
      {"story", MODE_STORY, 0, 0, 0},
      {"story with the play side reversed", MODE_STORY, 1, 0, 384},
      {"two-player, player 1, reversed option", MODE_TWO_PLAYER, 1, 0, 0},
      {"two-player, player 2", MODE_TWO_PLAYER, 0, 1, 384},
      {"two-player, player 2, reversed option", MODE_TWO_PLAYER, 1, 1, 384},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx->game_mode = c.mode;
    ctx->scene = c.mode == MODE_STORY ? SCENE_STORY : SCENE_TWO_PLAYER;
    SceneLoadBitmaps(ctx);
    ctx->options.reverse = c.reverse;
    PlayerRecord& p = P(c.player);
    p.rank_slot = 2;
    p.menu_cursor = 0;
    FillSurface(spSurfBack, 0);
    NameEntryDrawOverlay(ctx, c.player);
    // "RANK 3" at play-area (x0 + 80, 160); the markers of letters 2 and 3 at screen y 244.
    const int32_t other = 384 - c.x0;
    // Tells whether any pixel in the rectangle differs from the 0 the back surface was filled
    // with.
    auto any = [](int32_t x, int32_t y, int32_t w, int32_t h) {
      for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i)
          if (PixelAt(spSurfBack, i, j) != 0) return true;
      return false;
    };
    EXPECT_TRUE(any(c.x0 + 80, 180, 96, 16));
    EXPECT_FALSE(any(other + 80, 180, 96, 16));
    EXPECT_TRUE(any(c.x0 + 112, 244, 32, 16));
  }
}

TEST_F(RankingTest, LessonEndRankLeadsThroughTheNameEntrySceneToTheTitle) {
  ctx->game_mode = MODE_STORY;
  ctx->scene = SCENE_LESSON_END;
  ctx->scene_phase = PHASE_LEAVE;
  // Lies between the default rows 18594 and 16976, so the rank is row 1.
  P(0).score = 17000;
  P(0).erased_total = 222;
  SceneLeaveAction(ctx);
  ASSERT_EQ(ctx->next_scene, SCENE_NAME_ENTRY);
  EXPECT_EQ(P(0).rank_slot, 1);
  // Enter, fade in, then the player's decide key three times (each press a new command).
  for (int32_t i = 0; i < 14; ++i) SceneManagerStep(ctx);
  ASSERT_EQ(ctx->scene, SCENE_NAME_ENTRY);
  ASSERT_EQ(ctx->scene_phase, PHASE_RUN);
  SceneDrawFrame(ctx);
  for (int32_t k = 0; k < 3; ++k) {
    Press(plat::kVkReturn);
    for (int32_t i = 0; i < 3; ++i) {
      // 17 ms is just over a sixtieth of a second, enough for one tick per step.
      plat::headless::AdvanceClock(17);
      SceneManagerStep(ctx);
    }
    Release(plat::kVkReturn);
    for (int32_t i = 0; i < 3; ++i) {
      plat::headless::AdvanceClock(17);
      SceneManagerStep(ctx);
    }
  }
  EXPECT_NE(ctx->scene_phase, PHASE_RUN) << "the third decide ends the scene";
  for (int32_t i = 0; i < 30 && ctx->scene != SCENE_TITLE; ++i) SceneManagerStep(ctx);
  EXPECT_EQ(ctx->scene, SCENE_TITLE);
  const RankingTable& t = ctx->records[RANKING_STORY];
  EXPECT_EQ(t.score[1], 17000);
  EXPECT_EQ(t.cleared[1], 222);
  // No up or down was pressed, so all three letters stay at code 0, A.
  EXPECT_EQ(std::vector<int32_t>(t.name[1], t.name[1] + 3), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(t.score[2], 16976) << "the old row 1 moved down";
}

}  // namespace
}  // namespace modestest
