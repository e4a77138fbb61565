// The player state machine's take-over and gating, the queue wrap, the turn wait's garbage
// rule, game over, the menu states and the order of one match step.
#include <gtest/gtest.h>

#include "match_harness.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace {

using test::MatchHarness;

TEST(StateMachine, PendingStateIsTakenOverBeforeItsInterval) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  p->state = PSTATE_TURN_WAIT;
  p->step_tick = plat::TickCount();  // just ran
  p->state_frames = 5;
  p->next_state = PSTATE_POP;
  p->erase_grid[3][3] = 1;
  PlayerStep(p);
  EXPECT_EQ(p->state, PSTATE_POP);
  EXPECT_EQ(p->state_frames, 0);
  EXPECT_EQ(p->next_state, kNoState);
  EXPECT_EQ(p->erase_grid[3][3], 1) << "the pop has not run: 600 ms have not passed";
  // A zeroed step_tick lies far enough back for any interval.
  p->step_tick = 0;
  PlayerStep(p);
  EXPECT_EQ(p->next_state, PSTATE_GRAVITY);
}

TEST(StateMachine, IntervalsAreMoreThanTheirMilliseconds) {
  struct Case {
    int32_t state;
    uint32_t interval;
  };
  const Case cases[] = {{PSTATE_SPAWN, 100},      {PSTATE_LANDED, 20},      {PSTATE_POP, 600},  {PSTATE_SETTLE, 10},
                        {PSTATE_LOSE_FALL, 2},    {PSTATE_WIN_WAIT, 1},     {PSTATE_RESULT, 5}, {PSTATE_GAME_OVER, 100},
                        {PSTATE_DIGGER_DIG, 200}, {PSTATE_PRESS_START, 100}};
  for (const Case& c : cases) {
    MatchHarness h(MODE_VERSUS);
    PlayerRecord* p = h.player(0);
    p->state = c.state;
    p->step_tick = plat::TickCount() - c.interval;
    PlayerStep(p);
    EXPECT_EQ(p->step_tick, plat::TickCount() - c.interval) << "exactly the interval does not run, state " << c.state;
    plat::headless::AdvanceClock(1);
    PlayerStep(p);
    EXPECT_EQ(p->step_tick, plat::TickCount()) << "state " << c.state;
  }
  // The round start and the leave have no interval and leave the stamp alone.
  MatchHarness h(MODE_TWO_PLAYER);
  PlayerRecord* p = h.player(0);
  p->state = PSTATE_ROUND_START;
  p->step_tick = plat::TickCount();
  PlayerStep(p);
  EXPECT_EQ(p->next_state, PSTATE_TURN_WAIT);
  EXPECT_EQ(p->step_tick, 0u);  // the round reset zeroes it
}

TEST(StateMachine, FallTimingOfTheSoftDropAndTheSplit) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  p->state = PSTATE_FALLING;
  p->fall_interval = 480;
  // Soft drop: due after more than 10 ms, and back to the normal interval whether due or not.
  p->fall_speed_step = 9;
  p->step_tick = plat::TickCount() - 10;
  PlayerStep(p);
  EXPECT_EQ(p->fall_speed_step, 0);
  EXPECT_NE(p->step_tick, plat::TickCount());
  // Split fall: the index climbs only when due.
  p->split_fall = 1;
  p->fall_speed_step = 3;
  p->step_tick = plat::TickCount() - 40;
  PlayerStep(p);
  EXPECT_EQ(p->fall_speed_step, 3);
  plat::headless::AdvanceClock(1);
  PlayerStep(p);
  EXPECT_EQ(p->fall_speed_step, 4);
  p->fall_speed_step = 9;
  plat::headless::AdvanceClock(11);
  PlayerStep(p);
  EXPECT_EQ(p->fall_speed_step, 9);
}

TEST(StateMachine, PairQueueWraps) {
  struct Case {
    int32_t mode, pos_before, current, pos_after;
  };
  const Case cases[] = {{MODE_STORY, 0, 0, 1},
                        {MODE_STORY, 255, 255, 0},
                        {MODE_TWO_PLAYER, 255, 255, 0},
                        {MODE_PUZZLE, 254, 254, 255},
                        {MODE_PUZZLE, 255, 255, 255}};
  for (const Case& c : cases) {
    MatchHarness h(c.mode);
    PlayerRecord* p = h.player(0);
    p->pair_queue[c.current] = {COLOUR_GREEN, COLOUR_YELLOW};
    p->pair_pos = c.pos_before;
    p->state = PSTATE_SPAWN;
    PlayerStep(p);
    EXPECT_EQ(p->pair_current, c.current);
    EXPECT_EQ(p->pair_pos, c.pos_after) << c.mode << "/" << c.pos_before;
    EXPECT_EQ(p->blobs[p->pivot_slot].colour, COLOUR_GREEN);
    EXPECT_EQ(p->blobs[p->child_slot].colour, COLOUR_YELLOW);
    EXPECT_EQ(p->blobs[p->child_slot].row, 0);
  }
}

TEST(StateMachine, GarbageDropsAtMostOnceBetweenPieces) {
  MatchHarness h(MODE_VERSUS);
  h.SetPlayers(1);
  h.StartPlay();
  PlayerRecord* p = h.player(0);
  p->garbage_pending = 3;
  h.StepUntil([&] { return p->state == PSTATE_GARBAGE_DROP; });
  h.StepUntil([&] { return p->state == PSTATE_TURN_WAIT; });
  EXPECT_EQ(p->garbage_dropped, 3);
  p->garbage_pending = 4;  // sent meanwhile
  h.StepUntil([&] { return p->state != PSTATE_TURN_WAIT; });
  EXPECT_EQ(p->state, PSTATE_PRE_SPAWN);
  EXPECT_EQ(p->garbage_dropped, 0);
  EXPECT_EQ(p->garbage_pending, 4);
  // After that piece the waiting garbage drops.
  h.StepUntil([&] { return p->state == PSTATE_GARBAGE_DROP || p->state == PSTATE_LOSE_FALL; }, 20000);
  EXPECT_EQ(p->state, PSTATE_GARBAGE_DROP);
}

TEST(StateMachine, VersusGameOverLastsTwelveRunsThenLeavesForTheTitle) {
  MatchHarness h(MODE_VERSUS);
  h.player(0)->next_state = PSTATE_GAME_OVER;
  h.player(1)->state = PSTATE_VERSUS_RESULT;
  int32_t steps = 0;
  while (h.Step() != 0 && steps < 500) ++steps;
  const auto segs = h.Segments(0);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].state, PSTATE_GAME_OVER);
  EXPECT_EQ(segs[0].runs, 12);
  EXPECT_EQ(h.ctx()->next_scene, SCENE_TITLE);
}

int32_t LeaveNow(PlayerRecord* p) {
  p->context->next_scene = SCENE_MAIN_MENU;
  return 0;
}

TEST(StateMachine, MatchStepOrder) {
  // Player 1's step ending the scene: player 2 is not stepped and no post-step runs.
  MatchHarness h(MODE_STORY);
  PlayerRecord* p1 = h.player(0);
  PlayerRecord* p2 = h.player(1);
  p1->next_state = PSTATE_LEAVE;
  p2->next_state = PSTATE_POP;
  p2->attack_points = 0;
  p1->attack_points = 700;  // would reach player 2 in its post-step
  p1->chain_active = 0;
  MatchStepPlan plan{};
  plan.players = 2;
  EXPECT_EQ(MatchStep(h.ctx(), plan), 0);
  EXPECT_EQ(p2->next_state, PSTATE_POP);
  EXPECT_EQ(p2->garbage_pending, 0);

  // Versus menu states: a 0 from player 1's handler ends the step before anything else.
  MatchHarness v(MODE_VERSUS);
  g_engine_hooks.LevelSelectInput = LeaveNow;
  v.player(0)->state = PSTATE_LEVEL_SELECT;
  v.player(0)->controls_on = 1;
  v.player(1)->next_state = PSTATE_POP;
  plan.menu_states = 2;
  EXPECT_EQ(MatchStep(v.ctx(), plan), 0);
  EXPECT_EQ(v.player(1)->next_state, PSTATE_POP);
  EXPECT_EQ(v.ctx()->next_scene, SCENE_MAIN_MENU);
  // With the controls off the handler is not called and the words are cleared.
  v.player(0)->controls_on = 0;
  v.player(0)->command = CMD_DECIDE;
  EXPECT_EQ(PlayerRunMenuState(v.player(0)), 1);
  EXPECT_EQ(v.player(0)->command, CMD_NONE);
  EXPECT_EQ(v.player(0)->rotate_command, CMD_NO_ROTATE);
}

TEST(StateMachine, OpponentMood) {
  struct Case {
    int32_t p1_state, p1_count, p2_count, p2_won, mood;
  };
  const Case cases[] = {
      {PSTATE_FALLING, 10, 36, 0, PORTRAIT_NORMAL}, {PSTATE_FALLING, 10, 37, 0, PORTRAIT_DANGER},
      {PSTATE_FALLING, 36, 10, 0, PORTRAIT_NORMAL}, {PSTATE_FALLING, 37, 10, 0, PORTRAIT_AHEAD},
      {PSTATE_FALLING, 40, 40, 0, PORTRAIT_DANGER}, {PSTATE_LOSE_FALL, 40, 40, 1, PORTRAIT_AHEAD},
      {PSTATE_RESULT, 0, 0, 0, PORTRAIT_LOST},      {PSTATE_LEAVE, 0, 0, 1, PORTRAIT_AHEAD},
  };
  for (const Case& c : cases) {
    MatchHarness h(MODE_STORY);
    h.player(0)->state = c.p1_state;
    h.player(0)->blob_count = c.p1_count;
    h.player(1)->blob_count = c.p2_count;
    h.player(1)->round_won = c.p2_won;
    OpponentMoodUpdate(h.ctx());
    EXPECT_EQ(h.player(1)->portrait_set, c.mood) << c.p1_state << " " << c.p1_count << " " << c.p2_count;
  }
}

}  // namespace
