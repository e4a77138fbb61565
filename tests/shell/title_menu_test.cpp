// The title and the main menu, and the stepping rule of the frame animations.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"

#include "app.h"
#include "display.h"
#include "fonts.h"
#include "headless_keys.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"
#include "scenes.h"
#include "shell_support.h"
#include "sprite_anim_step.h"
#include "title_menu.h"

namespace shelltest {
namespace {

using zavo_test::Press;
using zavo_test::Pump;
using zavo_test::Release;

// ---- The stepping rule -------------------------------------------------------------------

SpriteAnim Anim(std::initializer_list<int32_t> durations) {
  // The record is cleared first, so durations past the list are 0 and the step rule starts from
  // frame 0 with no time spent. An empty list gives a record of count 0, the still case below. The
  // list must fit in `dur`, as nothing checks its length.
  SpriteAnim a;
  std::memset(&a, 0, sizeof a);
  int32_t i = 0;
  for (int32_t d : durations) a.dur[i++] = d;
  a.count = i;
  return a;
}

// Each case starts at frame 0 and lists the frame after every step. With lengths 3 and 2 the third
// step leaves frame 0, the fifth wraps back to it and the eighth leaves it again. In {2, 0, 5} the
// step that enters the 0 frame still returns 1, the later ones return 0, and the frame of length 5
// is not reached.
TEST(SpriteAnimRule, PositiveLengthsHoldAndNegativeFirstFrames) {
  struct Case {
    const char* name;
    SpriteAnim anim;
    std::vector<int32_t> frames;  // after each step
    std::vector<int32_t> results;
  };
  const Case cases[] = {
      {"lengths 3 and 2", Anim({3, 2}), {0, 0, 1, 1, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"0 holds for ever", Anim({2, 0, 5}), {0, 1, 1, 1}, {1, 1, 0, 0}},
      {"a first frame of -1 is left at once", Anim({-1, 4}), {1, 1, 1, 1}, {1, 1, 1, 1}},
      {"a first frame below -1 is left at once", Anim({-7, 2}), {1, 1}, {1, 1}},
      {"count 0 and duration 0 stays still", Anim({}), {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The step changes the record, so it works on a copy of the constant case.
    SpriteAnim a = c.anim;
    std::vector<int32_t> frames, results;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      results.push_back(SpriteAnimStep(&a));
      frames.push_back(a.frame);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(results, c.results);
  }
}

TEST(SpriteAnimRule, MinusOneLengthsFormASequenceSeededByTheOneBeforeThenTheClockReseeds) {
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::headless::SetTimeSeconds(777);
  SpriteAnim a = Anim({1, -1});
  std::vector<int32_t> lengths;
  // Frame 1 is entered for the fourth time after three random lengths, 190 + 110 + 25 = 325 steps,
  // plus single steps on frame 0. The cap of 1000 leaves room for that and ends the loop if the
  // animation stops moving.
  for (int32_t step = 0; step < 1000 && lengths.size() < 4; ++step) {
    const int32_t before = a.frame;
    SpriteAnimStep(&a);
    // This catches just the step that enters frame 1, when the random length has been drawn.
    if (before != 1 && a.frame == 1) {
      lengths.push_back(a.rand_dur);
      EXPECT_EQ(plat::CrtRandState(), 777u);  // reseeded with the clock right after
    }
  }
  // The run-time generator seeded with 0, then with each length in turn.
  EXPECT_EQ(lengths, (std::vector<int32_t>{190, 110, 25, 110}));
}

TEST(SpriteAnimRule, LengthsBelowMinusOneUseTheGeneratorAsItStands) {
  plat::CrtSrand(1);  // its first result is 41
  // Frame 0 lasts one step, so the first call already enters the random frame and makes the draw.
  SpriteAnim a = Anim({1, -20});
  SpriteAnimStep(&a);
  EXPECT_EQ(a.frame, 1);
  // The length below -1 sets the range of the draw: 41 % 20 is 1, and times 5 that makes a length
  // of 5.
  EXPECT_EQ(a.rand_dur, (41 % 20) * 5);
  // One step of the generator from seed 1 leaves 214013 + 2531011 = 2745024. Its upper part,
  // 2745024 >> 16, is the 41 used above. A second draw or a reseed would leave another state.
  EXPECT_EQ(plat::CrtRandState(), 1u * 214013u + 2531011u);  // one draw, no reseed
}

// ---- Title and main menu ---------------------------------------------------------------

class TitleMenuTest : public ShellTest {
 protected:
  // The base class must run first, since `ctx` comes from it. The global context has to point at
  // the same object, and the stamps and the tick count start alike in every test, so no tick
  // depends on the test before.
  void SetUp() override {
    ShellTest::SetUp();
    ScenesInstall();
    TitleMenuResetStamps();
    g_context = ctx;
    ctx->options.use_10key = 0;  // the arrow keys
    plat::headless::SetTickCount(0x50000000u);
  }
  // Brings a scene to its run phase through the scene manager, so that its own enter routine sets
  // it up; thirteen manager steps must be enough for the entry and the fade. The ASSERT leaves
  // just this helper when it fails: the calling test is marked as failed but goes on.
  void Enter(int32_t scene) {
    ctx->scene = scene;
    ctx->next_scene = 0;
    ctx->scene_phase = PHASE_ENTER;
    SceneManagerStep(ctx);
    for (int32_t i = 0; i < 12; ++i) SceneManagerStep(ctx);
    ASSERT_EQ(ctx->scene_phase, PHASE_RUN);
  }
  // One logic step of the running scene, the clock 117 ms on (one 60 Hz frame at most later
  // than a tick of more than 100 ms).
  int32_t Run() {
    // 117 is more than the 100 ms a tick needs, so every call is one tick. The run routine is
    // called directly and not through the manager. A result of 0 therefore ends nothing by itself,
    // and the test can still read `next_scene` and the sound bits.
    plat::headless::AdvanceClock(117);
    return SceneRoutinesOf(ctx->scene).run(ctx);
  }
};

TEST_F(TitleMenuTest, TitleLeftAloneGoesToTheRankingAfter101Ticks) {
  Enter(SCENE_TITLE);
  EXPECT_EQ(ctx->stage, 0);
  EXPECT_EQ(ctx->scene_limit, 100);
  // The loop counts steps that return nonzero. 101 of them pass with a limit of 100, and the step
  // after them returns 0. The bound of 500 keeps a title that does not end from hanging the test.
  int32_t steps = 0;
  while (Run() != 0 && steps < 500) ++steps;
  EXPECT_EQ(steps, 101);
  EXPECT_EQ(ctx->next_scene, SCENE_RANKING);

  // A tick needs more than 100 ms since the last: steps exactly 100 ms apart tick every other
  // step (the first finds an old stamp).
  Enter(SCENE_TITLE);
  // The first step ticks. The second comes exactly 100 ms after that tick, which is not enough,
  // the third comes 200 ms after it and ticks, and the fourth is again at 100.
  std::vector<int32_t> ticks;
  for (int32_t i = 0; i < 4; ++i) {
    plat::headless::AdvanceClock(100);
    ASSERT_EQ(SceneRoutinesOf(ctx->scene).run(ctx), 1);
    ticks.push_back(ctx->scene_ticks);
  }
  EXPECT_EQ(ticks, (std::vector<int32_t>{1, 1, 2, 2}));
}

TEST_F(TitleMenuTest, ReturnOrALeftClickOnTheTitleOpensTheMainMenuWithTheDecideSound) {
  Enter(SCENE_TITLE);
  Press(plat::kVkReturn);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
  // The sounds asked for are a bit set, with one bit for each sound number.
  EXPECT_NE(ctx->sfx_global_bits & (1 << GSFX_DECIDE), 0);
  Release(plat::kVkReturn);

  Enter(SCENE_TITLE);
  ctx->next_scene = 0;
  Run();
  plat::headless::MouseMove(300, 200);
  plat::headless::MouseButton(plat::kVkLButton, true);
  Pump();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
}

TEST_F(TitleMenuTest, PromptShowsInTheSecondHalfOfEachSecondOfSceneTime) {
  Enter(SCENE_TITLE);
  // The values lie on both sides of each change: hidden at 0 to 4, shown at 5 to 9, hidden again
  // from 10. The drawing depends on the tick count alone, so it is set here without running the
  // scene.
  for (int32_t ticks : {0, 4, 5, 9, 10, 14, 15}) {
    ctx->scene_ticks = ticks;
    SceneTitleDraw(ctx);
    // Compares the middle pixel of the prompt's first letter, a 16 x 16 cell at (184, 212), with
    // the same pixel of the P in the font bitmap.
    const bool shown = PixelAt(spSurfBack, 184 + 8, 212 + 8) == BitmapPixel(2007, 16 * FontCellOf('P') + 8, 8);
    EXPECT_EQ(shown, ticks % 10 > 4) << ticks;
  }
}

TEST_F(TitleMenuTest, EyesAndMouthFollowTheFigureAndTheMouthsLengthsRepeatAfterEachStart) {
  Enter(SCENE_TITLE);
  std::vector<int32_t> mouth_lengths;
  bool seen_turned = false;
  for (int32_t step = 0; step < 300; ++step) {
    const int32_t mouth_frame = ctx->anims[2].frame;
    // The order matters: record 0, the figure, is stepped before the eyes and the mouth, so their
    // places already match its new frame in the same step.
    for (int32_t k = 0; k < 10; ++k) TitleAnimStep(ctx, k);
    const bool turned = ctx->anims[0].frame == 1;
    seen_turned = seen_turned || turned;
    const PointI32 eyes = ctx->anims[1].pos[ctx->anims[1].frame];
    const PointI32 mouth = ctx->anims[2].pos[ctx->anims[2].frame];
    // Turning shifts eyes and mouth 40 pixels to the right, 270 to 310 and 285 to 325. The eyes
    // also rise by one row, while the mouth keeps its height.
    EXPECT_EQ(eyes.x, turned ? 310 : 270);
    EXPECT_EQ(eyes.y, turned ? 304 : 305);
    EXPECT_EQ(mouth.x, turned ? 325 : 285);
    EXPECT_EQ(mouth.y, 336);
    // The mouth's random frame is frame 0, so a length is read on the step that comes back to it.
    // The values 190 and 110 below are the start of the same sequence as in the stepping test.
    if (mouth_frame != 0 && ctx->anims[2].frame == 0) mouth_lengths.push_back(ctx->anims[2].rand_dur);
  }
  EXPECT_TRUE(seen_turned);
  ASSERT_GE(mouth_lengths.size(), 2u);
  EXPECT_EQ(mouth_lengths[0], 190);
  EXPECT_EQ(mouth_lengths[1], 110);
  for (int32_t k = 3; k < 10; ++k) EXPECT_EQ(TitleAnimStep(ctx, k), 0);  // empty records hold
}

TEST_F(TitleMenuTest, MainMenuCursorByKeysWithoutWrapAndOneSoundPerChange) {
  Enter(SCENE_MAIN_MENU);
  struct Move {
    int vk;
    int32_t cursor;
    bool sound;
  };
  const Move moves[] = {
      {plat::kVkUp, 0, false},  {plat::kVkDown, 1, true},  {plat::kVkDown, 2, true}, {plat::kVkDown, 3, true},
      {plat::kVkDown, 4, true}, {plat::kVkDown, 4, false}, {plat::kVkUp, 3, true},
  };
  for (const Move& m : moves) {
    // The bits are cleared before each move, so a sound left from the move before cannot pass for
    // a new one.
    ctx->sfx_global_bits = 0;
    Press(m.vk);
    EXPECT_EQ(Run(), 1);
    Release(m.vk);
    EXPECT_EQ(ctx->menu_cursor, m.cursor);
    EXPECT_EQ((ctx->sfx_global_bits >> GSFX_CURSOR) & 1, m.sound ? 1 : 0) << m.cursor;
    Run();  // a step with the key up
  }
}

TEST_F(TitleMenuTest, MainMenuItemsLeadToTheirScenes) {
  const int32_t expected[] = {SCENE_COURSE_SELECT, SCENE_VERSUS, SCENE_TWO_PLAYER, SCENE_PUZZLE_SELECT, SCENE_OPTIONS};
  for (int32_t item = 0; item < 5; ++item) {
    Enter(SCENE_MAIN_MENU);
    // With both cursors equal the step sees no cursor change, and Return acts on the item set
    // here.
    ctx->menu_cursor = ctx->menu_cursor_prev = item;
    Press(plat::kVkReturn);
    EXPECT_EQ(Run(), 0);
    Release(plat::kVkReturn);
    EXPECT_EQ(ctx->next_scene, expected[item]);
    EXPECT_NE(ctx->sfx_global_bits & (1 << GSFX_DECIDE), 0);
  }
}

TEST_F(TitleMenuTest, MainMenuByThePointerMovesOnlyOnVerticalMovesAndALeftClickDecides) {
  Enter(SCENE_MAIN_MENU);
  auto move = [this](int x, int y) {
    plat::headless::MouseMove(x, y);
    Pump();
  };
  // Item i covers the 32 rows from 130 + 40 * i, with a gap of 8 below it. Here y is 215, inside
  // item 2, which covers 210 to 241. The cursor changes as the move is pumped, and the sound
  // follows in the next run step.
  move(300, 130 + 40 * 2 + 5);
  EXPECT_EQ(ctx->menu_cursor, 2);
  ctx->sfx_global_bits = 0;
  Run();
  EXPECT_NE(ctx->sfx_global_bits & (1 << GSFX_CURSOR), 0);  // a change by the pointer sounds too
  move(300, 130 + 40 * 3 + 31);
  EXPECT_EQ(ctx->menu_cursor, 3);
  move(300, 130 + 40 * 3 + 32);  // the gap between items
  EXPECT_EQ(ctx->menu_cursor, 3);
  // The cursor is moved off item 3 by hand, so that a pointer move which wrongly selected item 3
  // would show.
  ctx->menu_cursor = 1;
  move(456, 130 + 40 * 3 + 10);  // sideways onto an item: right edge excluded
  EXPECT_EQ(ctx->menu_cursor, 1);
  move(210, 130 + 40 * 3 + 10);  // same height as before: sideways only
  EXPECT_EQ(ctx->menu_cursor, 1);
  move(210, 130 + 40 * 4 + 10);
  EXPECT_EQ(ctx->menu_cursor, 4);
  Run();
  plat::headless::MouseButton(plat::kVkLButton, true);
  Pump();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_OPTIONS);
}

TEST_F(TitleMenuTest, MainMenuReturnsToTheTitleAfter2001Ticks) {
  Enter(SCENE_MAIN_MENU);
  // Starts just short of the limit to save two thousand steps. The count goes to 2000 and 2001
  // with a result of 1, and the step that finds 2001 ends the scene.
  ctx->scene_ticks = 1999;
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(ctx->scene_ticks, 2001);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
}

TEST_F(TitleMenuTest, MainMenuDrawsTheMarkerAndTheHighlightedCaptionAtTheCursor) {
  Enter(SCENE_MAIN_MENU);
  ctx->menu_cursor = 3;
  SceneMainMenuDraw(ctx);
  const int32_t f = ctx->anims[0].frame;
  // Each check reads a point two pixels inside its picture. Item 3 starts at row 130 + 40 * 3 =
  // 250, and its highlighted caption lies at row 32 * 3 = 96 of bitmap 2011. The marker's frames
  // are 32 pixels wide, side by side from row 320. Bitmap 2010 appears 20 rows lower on the
  // screen, so its row 192 is seen at 212.
  EXPECT_EQ(PixelAt(spSurfBack, 165 + 2, 250 + 2), BitmapPixel(2011, 32 * f + 2, 322));
  EXPECT_EQ(PixelAt(spSurfBack, 200 + 2, 250 + 2), BitmapPixel(2011, 2, 96 + 2));
  EXPECT_EQ(PixelAt(spSurfBack, 200 + 2, 210 + 2), BitmapPixel(2010, 202, 192));  // item 2 plain
}

TEST_F(TitleMenuTest, EveryScenesRoutinesAreInstalled) {
  // The matches are drawn by the frame's own match blocks.
  const int32_t frame_drawn[] = {SCENE_DEMO, SCENE_STORY, SCENE_VERSUS, SCENE_TWO_PLAYER};
  // Scene numbers start at 1, so the table is read up to and including `kSceneCount`.
  for (int32_t s = 1; s <= kSceneCount; ++s) {
    const SceneRoutines& r = g_scene_hooks.scenes[s];
    EXPECT_NE(r.enter, nullptr) << s;
    EXPECT_NE(r.run, nullptr) << s;
    const bool by_frame = std::find(std::begin(frame_drawn), std::end(frame_drawn), s) != std::end(frame_drawn);
    // The check works both ways: a scene drawn by the frame must have no draw routine, and every
    // other scene must have one.
    EXPECT_EQ(r.draw == nullptr, by_frame) << s;
  }
}

}  // namespace
}  // namespace shelltest
