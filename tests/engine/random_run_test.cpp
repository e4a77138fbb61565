// Random command words for a long run of whole rounds, with the grid checker after every
// step: whatever the players do, the colour grid, the handle grid and the blob table agree.
#include <gtest/gtest.h>

#include <random>

#include "match_harness.h"

namespace {

using test::Commands;
using test::MatchHarness;

std::mt19937* g_rng = nullptr;
int32_t g_name_steps = 0;

int32_t Next(int32_t n) { return static_cast<int32_t>((*g_rng)() % static_cast<uint32_t>(n)); }

Commands RandomCommands() {
  static constexpr int32_t kMoves[] = {CMD_NONE, CMD_NONE, CMD_LEFT, CMD_RIGHT, CMD_DOWN, CMD_DOWN};
  static constexpr int32_t kRotates[] = {CMD_NO_ROTATE, CMD_NO_ROTATE, CMD_ROTATE_CCW, CMD_ROTATE_CW};
  return {kMoves[Next(6)], kRotates[Next(4)]};
}

// Stand-ins for the menus of the scenes: the loser asks for another round, a player that
// waits presses start, and every third result ranks with a short name entry.
int32_t ContinueYes(PlayerRecord* p) {
  for (PlayerRecord* q : {p, p->opponent}) {
    q->level = Next(5);
    q->start_pending = 1;
  }
  return 1;
}
int32_t PressStart(PlayerRecord* p) {
  static constexpr int32_t kChoices[] = {0, 2, 4};
  p->level_choice = kChoices[Next(3)];
  p->level = p->level_choice;
  p->start_pending = 1;
  return 1;
}
int32_t RankSometimes(PlayerRecord* p) {
  if (Next(3) != 0) {
    p->rank_slot = -1;
    return 0;
  }
  p->rank_slot = Next(5);
  return 1;
}
int32_t NameEntry(GameContext* ctx, int32_t k) {
  // The story course leaves the match after the name; two-player mode waits for a new start.
  if (++g_name_steps % 5 == 0)
    ctx->players[k].next_state = ctx->game_mode == MODE_STORY ? PSTATE_LEAVE : PSTATE_PRESS_START;
  return 1;
}

struct RunCase {
  int32_t mode;
  uint32_t seed;
};

class RandomRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(RandomRun, GridsStayConsistent) {
  const RunCase rc = GetParam();
  std::mt19937 rng(rc.seed);
  g_rng = &rng;
  MatchHarness h(rc.mode, rc.seed);
  g_engine_hooks.VersusContinueInput = ContinueYes;
  g_engine_hooks.PressStartInput = PressStart;
  g_engine_hooks.RankingFindSlot = RankSometimes;
  g_engine_hooks.NameEntryStep = NameEntry;

  auto start = [&] {
    h.SetUpMatch();
    if (rc.mode == MODE_STORY || rc.mode == MODE_DEMO) {
      h.player(0)->character = Next(16);
      h.StartPlay();
    } else if (rc.mode == MODE_VERSUS) {
      ContinueYes(h.player(0));
    } else {
      PressStart(h.player(0));
      PressStart(h.player(1));
    }
  };
  start();
  int32_t rounds = 0, items = 0, chains = 0, garbage = 0;
  int32_t last_state[2] = {-1, -1};
  for (int32_t i = 0; i < 100000; ++i) {
    const int32_t result = h.Step(RandomCommands(), RandomCommands());
    for (int32_t k = 0; k < 2; ++k) {
      ASSERT_EQ(h.Check(k), "") << "player " << k << " step " << h.steps() << " state " << h.player(k)->state;
      const PlayerRecord* p = h.player(k);
      if (p->state != last_state[k]) {
        if (p->state == PSTATE_DRILL_FALLING || p->state == PSTATE_DIGGER_FALLING) ++items;
        if (p->state == PSTATE_POP && p->chain >= 2) ++chains;
        if (p->state == PSTATE_GARBAGE_DROP) ++garbage;
        if (p->state == PSTATE_ROUND_START || p->state == PSTATE_LOSE_FALL) ++rounds;
        last_state[k] = p->state;
      }
      // Two-player items: the countdown schedules bring items far more often in a long run.
      if (rc.mode == MODE_TWO_PLAYER && p->state == PSTATE_ROUND_START && p->item_countdown > 5)
        h.player(k)->item_countdown = 1 + Next(5);
    }
    if (result == 0) {
      start();
      ++rounds;
    }
  }
  // The run must have reached what it is meant to exercise.
  EXPECT_GT(rounds, 10);
  if (rc.mode == MODE_TWO_PLAYER) {
    EXPECT_GT(items, 20);
  }
  if (rc.mode == MODE_VERSUS) {
    EXPECT_GT(garbage, 5);
  }
  RecordProperty("rounds", rounds);
  RecordProperty("items", items);
  RecordProperty("chains", chains);
  RecordProperty("garbage_drops", garbage);
  g_rng = nullptr;
}

const RunCase kRunCases[] = {{MODE_STORY, 1},      {MODE_VERSUS, 2},     {MODE_VERSUS, 3},     {MODE_VERSUS, 4},
                             {MODE_TWO_PLAYER, 5}, {MODE_TWO_PLAYER, 6}, {MODE_TWO_PLAYER, 7}, {MODE_DEMO, 8}};

std::string RunCaseName(const ::testing::TestParamInfo<RunCase>& info) {
  static const char* kNames[] = {"Story", "Versus", "TwoPlayer", "Puzzle", "Demo"};
  return std::string(kNames[info.param.mode]) + "Seed" + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Modes, RandomRun, ::testing::ValuesIn(kRunCases), RunCaseName);

}  // namespace
