// The course select, the stage intro, the continue countdown, the danger tune and whole story
// matches through the scene machine.
#include <gtest/gtest.h>

#include "display.h"
#include "engine.h"
#include "story_support.h"

namespace storytest {
namespace {

using shelltest::FillSurface;
using shelltest::PixelAt;

TEST_F(StoryTest, CourseSelectCursorStagesSoundsAndLeaving) {
  Enter(SCENE_COURSE_SELECT);
  EXPECT_EQ(ctx->menu_cursor, 1);
  struct Move {
    int vk;
    int32_t cursor, stage;
    bool sound;
  };
  const Move moves[] = {{plat::kVkRight, 2, 6, true},
                        {plat::kVkRight, 2, 6, false},
                        {plat::kVkLeft, 1, 3, true},
                        {plat::kVkLeft, 0, 0, true},
                        {plat::kVkLeft, 0, 0, false}};
  for (const Move& m : moves) {
    ctx->sfx_global_bits = 0;
    Press(m.vk);
    EXPECT_EQ(Run(), 1);
    Release(m.vk);
    Run();
    EXPECT_EQ(ctx->menu_cursor, m.cursor);
    EXPECT_EQ(ctx->stage, m.stage);
    EXPECT_EQ(Queued(GSFX_CURSOR), m.sound) << m.cursor;
  }
  // Decide on each course starts its first stage with the decide sound.
  for (int32_t course = 0; course < 3; ++course) {
    Enter(SCENE_COURSE_SELECT);
    ctx->menu_cursor = ctx->menu_cursor_prev = course;
    ctx->sfx_global_bits = 0;
    Press(plat::kVkReturn);
    EXPECT_EQ(Run(), 0);
    Release(plat::kVkReturn);
    EXPECT_EQ(ctx->next_scene, SCENE_STAGE_INTRO);
    EXPECT_EQ(ctx->stage, g_course_first_stage[course]);
    EXPECT_TRUE(Queued(GSFX_DECIDE));
  }
  // Escape leaves for the main menu in silence.
  Enter(SCENE_COURSE_SELECT);
  ctx->sfx_global_bits = 0;
  Press(plat::kVkEscape);
  EXPECT_EQ(Run(), 0);
  Release(plat::kVkEscape);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
  EXPECT_FALSE(Queued(GSFX_DECIDE));
  // The menu's cancel is taken before a decide the move word still holds.
  Enter(SCENE_COURSE_SELECT);
  Run();  // the escape above released
  ctx->sfx_global_bits = 0;
  ctx->players[0].command = CMD_DECIDE;
  Press(plat::kVkEscape);
  EXPECT_EQ(Run(), 0);
  Release(plat::kVkEscape);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
  EXPECT_FALSE(Queued(GSFX_DECIDE));
  // Left alone it returns to the title after 2001 ticks.
  Enter(SCENE_COURSE_SELECT);
  int32_t steps = 0;
  while (Run() != 0 && steps < 3000) ++steps;
  EXPECT_EQ(steps, 2001);
  EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
}

TEST_F(StoryTest, CourseSelectPointerPicksThePanelUnderIt) {
  Enter(SCENE_COURSE_SELECT);
  struct Hit {
    int x, y;
    int32_t cursor;
  };
  const Hit hits[] = {{64, 148, 0},  {223, 259, 0}, {224, 200, 0}, {240, 148, 1}, {575, 259, 2},
                      {576, 200, 2}, {300, 260, 2}, {300, 147, 2}, {100, 200, 0}};
  for (const Hit& h : hits) {
    plat::headless::MouseMove(h.x, h.y);
    Pump();
    EXPECT_EQ(ctx->menu_cursor, h.cursor) << h.x << "," << h.y;
  }
}

TEST_F(StoryTest, StageIntroShowsOnlyTheOpponentsThatBelongAndTimesItsSounds) {
  struct Case {
    int32_t stage;
    bool shown[3];
  };
  const Case cases[] = {{0, {false, true, true}},
                        {2, {true, true, false}},
                        {3, {false, true, true}},
                        {7, {true, true, true}},
                        {15, {true, true, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ctx->stage = c.stage;
    Enter(SCENE_STAGE_INTRO);
    plat::FillRect(spSurfPicture, nullptr, 0);
    const plat::Rect cell[3] = {{0, 0, 160, 112}, {160, 0, 320, 112}, {320, 0, 480, 112}};
    for (int i = 0; i < 3; ++i) plat::FillRect(spSurfPicture, &cell[i], static_cast<uint8_t>(241 + i));
    ctx->redraw_static = 1;
    Draw();
    for (int i = 0; i < 3; ++i) {
      const uint8_t px = PixelAt(spSurfBackground, 40 + 200 * i + 80, 170 + 56);
      EXPECT_EQ(px == 241 + i, c.shown[i]) << "cell " << i;
    }
  }
  // The intro sound at tick 11, the stage voice at 25, the end after tick 40.
  ctx->stage = 4;
  Enter(SCENE_STAGE_INTRO);
  int32_t sound_tick = -1, voice_tick = -1, steps = 0;
  while (steps < 200) {
    ctx->sfx_global_bits = 0;
    ctx->sfx_stage_voice_bits = 0;
    const int32_t before = ctx->scene_ticks;
    if (Run() == 0) break;
    ++steps;
    if (Queued(GSFX_STAGE_INTRO)) sound_tick = before;
    if (ctx->sfx_stage_voice_bits == (1 << 4)) voice_tick = before;
  }
  EXPECT_EQ(sound_tick, 11);
  EXPECT_EQ(voice_tick, 25);
  EXPECT_EQ(ctx->scene_ticks, 41);
  // A decide ends it at once, with no sound; before tick 25 the voice never comes.
  Enter(SCENE_STAGE_INTRO);
  for (int32_t i = 0; i < 15; ++i) Run();
  ctx->sfx_global_bits = 0;
  ctx->sfx_stage_voice_bits = 0;
  Press(plat::kVkReturn);
  EXPECT_EQ(Run(), 0);
  Release(plat::kVkReturn);
  EXPECT_EQ(ctx->sfx_global_bits, 0);
  EXPECT_EQ(ctx->sfx_stage_voice_bits, 0);
}

TEST_F(StoryTest, ContinueCountsDownOneDigitASecondFasterAfterCancelsThenTheTitle) {
  ctx->stage = 5;
  Enter(SCENE_CONTINUE);
  // Steps of 17 ms: count the time between digits.
  std::vector<int32_t> ms_per_tick;
  int32_t last_tick = ctx->scene_ticks, ms = 0;
  int32_t steps = 0;
  while (steps < 2000) {
    if (Run(17) == 0) {
      break;
    }
    ++steps;
    ms += 17;
    if (ctx->scene_ticks != last_tick) {
      ms_per_tick.push_back(ms);
      ms = 0;
      last_tick = ctx->scene_ticks;
    }
  }
  EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
  ASSERT_EQ(ms_per_tick.size(), 12u);
  for (size_t i = 1; i < ms_per_tick.size(); ++i) EXPECT_EQ(ms_per_tick[i], 1003) << i;  // over a second

  // The digit drawn is 10 - tick: 9 first, none at tick 11.
  Enter(SCENE_CONTINUE);
  Run(1017);  // the stamp of the last countdown is older than a second
  ASSERT_EQ(ctx->scene_ticks, 1);
  FillSurface(spSurfBack, 1);
  Draw();
  EXPECT_EQ(PixelAt(spSurfScenery, 96 * 4 + 5, 192 + 5), PixelAt(spSurfBack, 15, 35));  // digit 9's cell

  // A cancel brings the next digit 250 ms after the last.
  Enter(SCENE_CONTINUE);
  Run(1017);
  Press(plat::kVkEscape);
  int32_t t = 0;
  const int32_t tick = ctx->scene_ticks;
  while (ctx->scene_ticks == tick && t < 2000) {
    Run(17);
    t += 17;
  }
  Release(plat::kVkEscape);
  EXPECT_EQ(t, 255);
  // A decide replays the stage from its intro.
  Press(plat::kVkReturn);
  EXPECT_EQ(Run(17), 0);
  Release(plat::kVkReturn);
  EXPECT_EQ(ctx->next_scene, SCENE_STAGE_INTRO);
  EXPECT_EQ(ctx->stage, 5);
}

TEST_F(StoryTest, DangerTuneStartsAtSixtyAndEndsAtFiftyFourOnlyForPlayerOne) {
  struct Case {
    int32_t stage;
    int32_t counts[6];
    std::vector<std::string> tunes;
  };
  const Case cases[] = {
      {0, {59, 60, 61, 55, 54, 60}, {"warning.mid", "morning.mid", "warning.mid"}},
      {3, {60, 59, 55, 54, 53, 0}, {"warning.mid", "theme.mid"}},
      {11, {60, 54, 0, 0, 0, 0}, {"warning.mid", "sticker.mid"}},
      {15, {60, 54, 0, 0, 0, 0}, {"warning.mid", "final.mid"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Tunes().clear();
    ctx->stage = c.stage;
    ctx->players[0].danger_music = 0;
    for (int32_t n : c.counts) {
      ctx->players[0].blob_count = n;
      EXPECT_EQ(MusicUpdateDanger(ctx, 0), 1);
    }
    EXPECT_EQ(Tunes(), c.tunes);
  }
  Tunes().clear();
  ctx->players[0].danger_music = 0;
  ctx->players[0].blob_count = 0;
  ctx->players[1].blob_count = 70;
  EXPECT_EQ(MusicUpdateDanger(ctx, 1), 0);
  EXPECT_EQ(MusicUpdateDanger(ctx, 0), 1);
  EXPECT_TRUE(Tunes().empty());
}

// Player 1 played by the computer (the demo's left-hand profile); the opponent only lets its
// pairs fall, so player 1 wins.
int32_t AutopilotThink(PlayerRecord* p) {
  if (p->player_index == 1) ComThink(p->opponent);
  p->command = CMD_NONE;
  p->rotate_command = CMD_NO_ROTATE;
  return 1;
}

// Steps and frames until the scene changes; the steps taken.
int32_t RunUntilLeft(StoryTest* t, GameContext* ctx, int32_t scene, int32_t limit) {
  int32_t steps = 0;
  while (ctx->scene == scene && steps < limit) {
    t->Step(steps % 3 == 2 ? 16 : 17);
    ++steps;
  }
  return steps;
}

TEST_F(StoryTest, AStoryMatchWonByPlayerOneCarriesTheScoreToTheNextStage) {
  g_engine_hooks.ComThink = AutopilotThink;
  ctx->stage = 4;
  ctx->carried_score = 1234;
  ctx->carried_cleared = 56;
  Enter(SCENE_STORY);
  EXPECT_EQ(ctx->game_mode, MODE_STORY);
  EXPECT_EQ(ctx->players[0].character, 4);
  EXPECT_EQ(ctx->players[1].character, 16);
  EXPECT_EQ(ctx->players[0].score, 1234);
  EXPECT_EQ(ctx->players[1].portrait_rect[0], 352);
  ComOpponentSetup(&ctx->players[0], 12, 0);
  const int32_t steps = RunUntilLeft(this, ctx, SCENE_STORY, 60 * 60 * 20);
  ASSERT_NE(ctx->scene, SCENE_STORY) << "no result after " << steps << " steps";
  EXPECT_EQ(ctx->players[0].round_won, 1);
  EXPECT_EQ(ctx->scene, SCENE_STAGE_INTRO);
  EXPECT_EQ(ctx->stage, 5);
  EXPECT_GT(ctx->carried_score, 1234);
  EXPECT_GT(ctx->carried_cleared, 56);
  EXPECT_EQ(ctx->players[0].gaming, 0);
  EXPECT_EQ(ctx->players[1].gaming, 0);
}

TEST_F(StoryTest, TheLastLessonWonLeadsToTheLessonEndTalkThenTheTitle) {
  g_engine_hooks.ComThink = AutopilotThink;
  g_engine_hooks.RankingFindSlot = [](PlayerRecord*) { return 0; };
  ctx->stage = 2;
  Enter(SCENE_STORY);
  ComOpponentSetup(&ctx->players[0], 12, 0);
  RunUntilLeft(this, ctx, SCENE_STORY, 60 * 60 * 20);
  ASSERT_EQ(ctx->scene, SCENE_LESSON_END);
  EXPECT_EQ(ctx->stage, 3);
  TalkEvent events[kTalkEventCount] = {};
  EXPECT_EQ(ctx->scene_limit, TalkLoadScript(events, kTalkLessonEndScript));
  g_engine_hooks.RankingFindSlot = nullptr;
  RunUntilLeft(this, ctx, SCENE_LESSON_END, 60 * 60);
  EXPECT_NE(ctx->scene, SCENE_LESSON_END);
}

TEST_F(StoryTest, TheLastStageWonLeadsToTheEndings) {
  g_engine_hooks.ComThink = AutopilotThink;
  ctx->stage = 15;
  Enter(SCENE_STORY);
  ComOpponentSetup(&ctx->players[0], 12, 0);
  RunUntilLeft(this, ctx, SCENE_STORY, 60 * 60 * 20);
  EXPECT_EQ(ctx->scene, SCENE_ENDING_PIC1);
  EXPECT_EQ(ctx->stage, 16);
}

TEST_F(StoryTest, AStoryMatchLostLeadsToTheContinueWithNothingCarried) {
  // Player 1 only ever drops its pairs straight down; the score does not rank.
  g_engine_hooks.RankingFindSlot = [](PlayerRecord*) { return 0; };
  ctx->stage = 6;
  ctx->carried_score = 500;
  Enter(SCENE_STORY);
  EXPECT_EQ(ctx->players[0].score, 500);
  int32_t steps = 0;
  Press(plat::kVkDown);
  while (ctx->scene == SCENE_STORY && steps < 60 * 60 * 20) {
    Step(17);
    ++steps;
  }
  Release(plat::kVkDown);
  EXPECT_EQ(ctx->scene, SCENE_CONTINUE);
  EXPECT_EQ(ctx->stage, 6);
  EXPECT_EQ(ctx->carried_score, 0);
  EXPECT_EQ(ctx->carried_cleared, 0);
}

}  // namespace
}  // namespace storytest
