// Garbage between two fields: the hand-over of attack points, the drop steps, top-out on
// either side in every mode, and the round result of each mode.
#include <gtest/gtest.h>

#include "match_harness.h"
#include "platform/clock.h"
#include "platform/crt.h"

namespace {

using test::Commands;
using test::MatchHarness;

constexpr Commands kLeft{CMD_LEFT, CMD_NO_ROTATE};
constexpr Commands kDown{CMD_DOWN, CMD_NO_ROTATE};

int32_t NextCrt(uint32_t state) { return static_cast<int32_t>(((state * 214013u + 2531011u) >> 16) & 0x7FFF); }

TEST(Garbage, VersusChainSendsItsGarbageAfterTheChain) {
  MatchHarness h(MODE_VERSUS, 7);
  h.StartPlay();
  PlayerRecord* p1 = h.player(0);
  PlayerRecord* p2 = h.player(1);
  // The 2-chain of the single-field tests: 40 + 320 = 360 points, 5 blobs and 10 left over.
  test::LoadField(p1, {".B....", ".R....", ".RBBB."});
  h.SetQueue(0, "RR");
  int32_t drop_columns = -1;
  bool sent_during_chain = false;
  int32_t drops = -1;
  for (int32_t i = 0; i < 2000 && p2->garbage_dropped == 0; ++i) {
    Commands c1{};  // steer the first pair only
    if (drops < 0 && p1->state == PSTATE_FALLING && p1->blobs[p1->pivot_slot].column > 0) {
      c1 = kLeft;
    } else if (drops < 0 && p1->state == PSTATE_FALLING) {
      c1 = kDown;
    }
    const uint32_t rand_state = plat::CrtRandState();
    h.Step(c1);
    if (drops < 0 && p1->state == PSTATE_LANDED) drops = p1->score;
    if (p1->chain_active == 1 && p2->garbage_pending > 0) sent_during_chain = true;
    if (p2->garbage_dropped > 0) drop_columns = NextCrt(rand_state);
    ASSERT_EQ(h.Check(0), "");
    ASSERT_EQ(h.Check(1), "");
  }
  EXPECT_FALSE(sent_during_chain);
  EXPECT_EQ(p1->score - drops, 360);
  EXPECT_EQ(p1->attack_points, 10);
  EXPECT_EQ(p2->garbage_dropped, 5);
  EXPECT_EQ(p2->garbage_pending, 0);
  // Pass p starts at column (r + p) mod 6 and takes the first column with room: on p2's
  // field (room everywhere) the five blobs enter r, r+1, ..., r+4 and column r+5 gets none.
  ASSERT_GE(drop_columns, 0);
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t x = (drop_columns + k) % 6;
    const int32_t slot = p2->handle_grid[3][x];  // spawned at half-row 2, fallen one
    EXPECT_EQ(slot != kNoSlot && p2->blobs[slot].colour == COLOUR_GARBAGE, k < 5) << "column " << x;
  }
  // The drop ends in the settle state; the next turn wait spawns a piece, not more garbage.
  h.StepUntil([&] { return p2->state == PSTATE_SETTLE; });
  h.StepUntil([&] { return p2->next_state == PSTATE_PRE_SPAWN || p2->next_state == PSTATE_GARBAGE_DROP; });
  EXPECT_EQ(p2->next_state, PSTATE_PRE_SPAWN);
  EXPECT_EQ(p2->garbage_dropped, 0);
}

TEST(Garbage, HandOverKeepsTheRemainder) {
  struct Case {
    int32_t attack, chain_active, sent, kept;
  };
  const Case cases[] = {{69, 0, 0, 69}, {70, 0, 1, 0}, {139, 0, 1, 69}, {140, 0, 2, 0}, {700, 1, 0, 700}};
  for (const Case& c : cases) {
    MatchHarness h(MODE_VERSUS);
    h.player(1)->attack_points = c.attack;
    h.player(1)->chain_active = c.chain_active;
    h.player(0)->attack_points = 500;  // waiting garbage never cancels the own attack
    PlayerPostStep(h.player(0));
    EXPECT_EQ(h.player(0)->garbage_pending, c.sent) << c.attack;
    EXPECT_EQ(h.player(1)->attack_points, c.kept) << c.attack;
    EXPECT_EQ(h.player(0)->attack_points, 500);
  }
}

// Runs drop steps on one field until the drop ends; returns the blobs dropped.
int32_t DropUntilSettle(MatchHarness& h, PlayerRecord* p) {
  p->state = PSTATE_GARBAGE_DROP;
  p->garbage_phase = 1;
  for (int32_t i = 0; i < 500 && p->next_state != PSTATE_SETTLE; ++i) {
    PlayerStateGarbageDrop(p);
    EXPECT_EQ(test::CheckGrids(*p, false, -1, -1), "");
  }
  return p->garbage_dropped;
}

TEST(Garbage, DropStepsPerTurn) {
  struct Case {
    const char* what;
    std::vector<std::string> field;
    int32_t pending, dropped_before, dropped, left;
  };
  // clang-format off
  const Case cases[] = {
      {"six on an empty field enter in one step", {}, 6, 0, 6, 0},
      {"forty: steps of six until thirty", {}, 40, 0, 30, 10},
      // Column 0 holds eight blobs: it takes four and is full to row 1 after the fourth step,
      // so the steps bring 6, 6, 6, 6, 5 (29) and, not yet at thirty, 5 more.
      {"a step begun below thirty passes it",
       {"G.....", "G.....", "G.....", "G.....", "G.....", "G.....", "G.....", "G....."}, 40, 0, 34, 6},
      {"the most a turn can bring", {}, 20, 29, 35, 14},
  };
  // clang-format on
  for (const Case& c : cases) {
    MatchHarness h(MODE_VERSUS);
    PlayerRecord* p = h.player(0);
    test::LoadField(p, c.field);
    p->garbage_pending = c.pending;
    p->garbage_dropped = c.dropped_before;
    EXPECT_EQ(DropUntilSettle(h, p), c.dropped) << c.what;
    EXPECT_EQ(p->garbage_pending, c.left) << c.what;
  }
}

TEST(Garbage, DropColumnsFollowTheRule) {
  // Seed 1 draws 41 first: pass p starts at column (41 + p) mod 6 = 5, 0, 1, ...
  // Columns 0 and 3 are full to row 1. Pass 0 takes 5; pass 1 starts at 0 (full), takes 1;
  // pass 2 starts at 1 (just filled), takes 2; pass 3 starts at 2, passes 3, takes 4;
  // passes 4 and 5 find no room.
  MatchHarness h(MODE_VERSUS);
  PlayerRecord* p = h.player(0);
  std::vector<std::string> rows(12, "G..G..");
  test::LoadField(p, rows);
  p->garbage_pending = 6;
  p->garbage_phase = 1;
  p->state = PSTATE_GARBAGE_DROP;
  plat::CrtSrand(1);
  PlayerStateGarbageDrop(p);
  std::string entered;
  for (int32_t x = 0; x < kFieldColumns; ++x) {
    const int32_t s = p->handle_grid[3][x];
    entered += s != kNoSlot && p->blobs[s].colour == COLOUR_GARBAGE ? 'X' : '.';
  }
  EXPECT_EQ(entered, ".XX.XX");
  EXPECT_EQ(p->garbage_pending, 2);
}

TEST(Garbage, GarbageThatFillsTheFieldTopsOut) {
  // Every column full to row 2: the first step's six blobs stop at once in row 1, the rest
  // stays pending, and the settle that follows finds the spawn cell taken.
  MatchHarness h(MODE_VERSUS);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, std::vector<std::string>(11, "GYGYGY"));
  p->garbage_pending = 10;
  EXPECT_EQ(DropUntilSettle(h, p), 6);
  EXPECT_EQ(p->garbage_pending, 4);
  GameCheckTopOut(h.ctx());
  EXPECT_EQ(p->next_state, PSTATE_LOSE_FALL);
  EXPECT_EQ(h.player(1)->next_state, PSTATE_WIN_WAIT);
}

int32_t g_music_stops = 0;
int32_t CountStop(void*, int32_t) { return ++g_music_stops; }

TEST(Garbage, TopOutByMode) {
  struct Case {
    int32_t mode;
    bool p1_out, p2_out;
    int32_t p1_next, p2_next, p1_won, p2_won, p2_wins, music_stops;
  };
  const Case cases[] = {
      {MODE_STORY, true, false, PSTATE_LOSE_FALL, PSTATE_WIN_WAIT, 0, 1, 0, 1},
      {MODE_STORY, false, true, PSTATE_WIN_WAIT, PSTATE_LOSE_FALL, 1, 0, 0, 1},
      {MODE_STORY, true, true, PSTATE_LOSE_FALL, PSTATE_WIN_WAIT, 0, 1, 0, 1},
      {MODE_DEMO, true, true, PSTATE_LOSE_FALL, PSTATE_WIN_WAIT, 0, 1, 0, 1},
      {MODE_VERSUS, true, false, PSTATE_LOSE_FALL, PSTATE_WIN_WAIT, 0, 1, 1, 0},
      {MODE_VERSUS, false, true, PSTATE_WIN_WAIT, PSTATE_LOSE_FALL, 1, 0, 0, 0},
      {MODE_VERSUS, true, true, PSTATE_LOSE_FALL, PSTATE_WIN_WAIT, 0, 1, 1, 0},
      {MODE_TWO_PLAYER, true, false, PSTATE_LOSE_FALL, PSTATE_SETTLE, 0, -1, 0, 0},
      {MODE_TWO_PLAYER, true, true, PSTATE_LOSE_FALL, PSTATE_LOSE_FALL, 0, 0, 0, 0},
      {MODE_PUZZLE, true, false, PSTATE_LOSE_FALL, PSTATE_SETTLE, 0, -1, 0, 0},
  };
  const std::vector<std::string> full(12, "..R...");
  for (const Case& c : cases) {
    MatchHarness h(c.mode);
    g_music_stops = 0;
    g_engine_hooks.AppKTSDMusicStop = CountStop;
    for (int32_t k = 0; k < 2; ++k) {
      PlayerRecord* p = h.player(k);
      test::LoadField(p, (k == 0 ? c.p1_out : c.p2_out) ? full : std::vector<std::string>{"..R..."});
      p->next_state = PSTATE_SETTLE;
      p->round_won = -1;
    }
    GameCheckTopOut(h.ctx());
    const PlayerRecord* p1 = h.player(0);
    const PlayerRecord* p2 = h.player(1);
    const std::string what = "mode " + std::to_string(c.mode) + (c.p1_out ? " p1" : "") + (c.p2_out ? " p2" : "");
    EXPECT_EQ(p1->next_state, c.p1_next) << what;
    EXPECT_EQ(p2->next_state, c.p2_next) << what;
    EXPECT_EQ(p1->round_won, c.p1_won) << what;
    EXPECT_EQ(p2->round_won, c.p2_won) << what;
    EXPECT_EQ(p2->wins, c.p2_wins) << what;
    EXPECT_EQ(g_music_stops, c.music_stops) << what;
    // The winner's field empties at once; the loser hears the top-out.
    for (const PlayerRecord* p : {p1, p2}) {
      if (p->round_won == 1) {
        EXPECT_EQ(p->blob_count, 0) << what;
      }
      if (p->round_won == 0) {
        EXPECT_TRUE(p->sfx_bits & (1 << (8 + SFX_TOP_OUT))) << what;
      }
    }
  }
}

TEST(Garbage, LoserFallLeadsToEachModesResult) {
  struct Case {
    int32_t mode;
    int32_t loser_next, winner_next, loser_controls;
  };
  const Case cases[] = {
      {MODE_STORY, PSTATE_RESULT, PSTATE_RESULT, 0},
      {MODE_DEMO, PSTATE_RESULT, PSTATE_RESULT, 0},
      {MODE_VERSUS, PSTATE_VERSUS_RESULT, PSTATE_VERSUS_RESULT, 1},
  };
  for (const Case& c : cases) {
    MatchHarness h(c.mode);
    h.StartPlay();
    PlayerRecord* p1 = h.player(0);
    test::LoadField(p1, std::vector<std::string>(12, "RRB..."));
    p1->next_state = PSTATE_SETTLE;
    p1->state = PSTATE_LANDED;
    h.Step();
    ASSERT_EQ(p1->state, PSTATE_LOSE_FALL);
    // Blobs fall one half-row a run (every step, the first in the top-out step itself) and
    // are freed at the floor: the top ones have 22 half-rows to go, the run after that ends it.
    const int32_t steps = h.StepUntil([&] { return p1->next_state != kNoState; });
    EXPECT_EQ(steps, 22) << c.mode;
    for (const BlobSprite& b : p1->blobs) EXPECT_EQ(b.kind, BLOB_FREE);
    EXPECT_EQ(p1->next_state, c.loser_next) << c.mode;
    // The winner is stepped after the loser and takes its new state in the same step.
    EXPECT_EQ(h.player(1)->state, c.winner_next) << c.mode;
    EXPECT_EQ(p1->controls_on, c.loser_controls) << c.mode;
    if (c.mode == MODE_VERSUS) {
      EXPECT_EQ(h.player(1)->controls_on, 0);
    }
  }
}

int32_t RankAt0(PlayerRecord* p) {
  p->rank_slot = 0;
  return 1;
}
int32_t g_name_begins = 0;
int32_t CountNameBegin(GameContext*, int32_t) { return ++g_name_begins; }

TEST(Garbage, StoryResultRuns) {
  struct Case {
    const char* what;
    int32_t won, seconds, ranks;
    int32_t bonus, end_run, first_tick_run, ticks, next_scene, next_state;
  };
  const Case cases[] = {
      // 102 s on a 120 s stage: k = 18, 3 x 18^2 = 972 in one piece on run 72; 100 + 1 runs.
      {"won 18 s under", 1, 102, 0, 972, 102, 72, 1, SCENE_STAGE_INTRO, PSTATE_LEAVE},
      // 100 s: 3 x 20^2 = 1200 in two pieces (1000, 200); 100 + 2 runs.
      {"won 20 s under", 1, 100, 0, 1200, 103, 72, 2, SCENE_STAGE_INTRO, PSTATE_LEAVE},
      // 0 s at stage 0: 3 x 120^2 = 43200 in 44 pieces; 100 + 44 runs.
      {"won at once", 1, 0, 0, 43200, 145, 72, 44, SCENE_STAGE_INTRO, PSTATE_LEAVE},
      {"won without bonus", 1, 130, 0, 0, 181, 0, 0, SCENE_STAGE_INTRO, PSTATE_LEAVE},
      {"lost, ranks", 0, 50, 1, 0, 51, 0, 0, SCENE_NONE, PSTATE_NAME_ENTRY},
      {"lost, no rank", 0, 50, 0, 0, 101, 0, 0, SCENE_CONTINUE, PSTATE_LEAVE},
  };
  for (const Case& c : cases) {
    MatchHarness h(MODE_STORY);
    h.SetPlayers(1);
    g_name_begins = 0;
    if (c.ranks) g_engine_hooks.RankingFindSlot = RankAt0;
    g_engine_hooks.NameEntryBegin = CountNameBegin;
    PlayerRecord* p = h.player(0);
    p->round_won = c.won;
    p->score = 5000;
    p->erased_total = 77;
    p->round_start_tick = plat::TickCount() - 1000u * static_cast<uint32_t>(c.seconds) + 1;
    p->next_state = PSTATE_RESULT;
    int32_t run = 0, ticks = 0, first_tick = 0, no_bonus_run = 0;
    while (p->state != PSTATE_LEAVE && p->state != PSTATE_NAME_ENTRY && run < 400) {
      const size_t before = h.runs(0).size();
      h.Step();
      if (h.runs(0).size() == before || h.runs(0).back().state != PSTATE_RESULT) continue;
      ++run;
      if (h.ctx()->sfx_global_bits & (1 << GSFX_BONUS_TICK)) {
        ++ticks;
        if (!first_tick) first_tick = run;
      }
      if (h.ctx()->sfx_global_bits & (1 << GSFX_NO_BONUS)) no_bonus_run = run;
      h.ctx()->sfx_global_bits = 0;
      if (p->next_state != kNoState) break;
    }
    EXPECT_EQ(p->time_bonus, c.bonus) << c.what;
    EXPECT_EQ(run, c.end_run) << c.what;
    EXPECT_EQ(first_tick, c.first_tick_run) << c.what;
    EXPECT_EQ(ticks, c.ticks) << c.what;
    EXPECT_EQ(no_bonus_run, c.won && c.bonus == 0 ? 141 : 0) << c.what;
    EXPECT_EQ(h.ctx()->next_scene, c.next_scene) << c.what;
    EXPECT_EQ(p->next_state, c.next_state) << c.what;
    EXPECT_EQ(g_name_begins, c.ranks) << c.what;
    EXPECT_EQ(h.ctx()->carried_score, c.won ? 5000 + c.bonus : 0) << c.what;
    EXPECT_EQ(h.ctx()->carried_cleared, c.won ? 77 : 0) << c.what;
  }
}

TEST(Garbage, TwoPlayerResultsTakeTheirRankingRowsInTurn) {
  MatchHarness h(MODE_TWO_PLAYER);
  g_engine_hooks.RankingFindSlot = RankAt0;
  PlayerRecord* p1 = h.player(0);
  PlayerRecord* p2 = h.player(1);
  // Both sides reach the result in the same step: player 1 takes its row first, player 2
  // waits in the result state while player 1's name entry is pending or running.
  p1->next_state = PSTATE_RESULT;
  p2->next_state = PSTATE_RESULT;
  h.Step();
  EXPECT_EQ(p1->next_state, PSTATE_NAME_ENTRY);
  EXPECT_EQ(p2->next_state, kNoState);
  for (int32_t i = 0; i < 20; ++i) h.Step();
  EXPECT_EQ(p2->state, PSTATE_RESULT);
  p1->next_state = PSTATE_PRESS_START;  // the name is complete
  h.Step();
  h.Step();
  EXPECT_EQ(p2->next_state == PSTATE_NAME_ENTRY || p2->state == PSTATE_NAME_ENTRY, true);
}

TEST(Garbage, DemoResultEndsOnItsFiftyFirstRun) {
  MatchHarness h(MODE_DEMO);
  PlayerRecord* p = h.player(0);
  p->next_state = PSTATE_RESULT;
  h.player(1)->next_state = PSTATE_RESULT;
  int32_t steps = 0;
  while (h.Step() != 0 && steps < 200) ++steps;
  // Run 1 on the first step; run 51 sets the leave, taken (and ending the demo) one step later.
  EXPECT_EQ(steps, 51);
  EXPECT_EQ(h.player(1)->state_frames, 0);
}

}  // namespace
