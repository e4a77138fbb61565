// Puzzle mode: the tables, loading a puzzle, its pair queue, the goal test, every puzzle
// played to its goal through the engine with its intended moves, and the flows of the
// select, hint and play scenes with the GIVE UP? box.
#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "app.h"
#include "engine.h"
#include "puzzle.h"
#include "scene_machine.h"
#include "scene_support.h"

namespace {

#include "puzzle_solutions.inc"

class PuzzleTest : public scenetest::SceneTest {};

// ---- Tables ---------------------------------------------------------------------------------

bool FieldAtRest(int32_t n) {
  const int32_t* f = g_puzzle_fields[n];
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t y = 0; y + 1 < kFieldRows; ++y)
      if (f[y * kFieldColumns + x] != 0 && f[(y + 1) * kFieldColumns + x] == 0) return false;
  // A group of four or more would erase at once.
  for (int32_t i = 0; i < kFieldCells; ++i) {
    const int32_t c = f[i];
    if (c < 1 || c > 5) continue;
    std::vector<int32_t> seen(kFieldCells, 0), stack{i};
    seen[i] = 1;
    int32_t size = 0;
    while (!stack.empty()) {
      const int32_t k = stack.back();
      stack.pop_back();
      ++size;
      const int32_t x = k % kFieldColumns, y = k / kFieldColumns;
      const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& nb : next) {
        if (nb[0] < 0 || nb[0] >= kFieldColumns || nb[1] < 0 || nb[1] >= kFieldRows) continue;
        const int32_t j = nb[1] * kFieldColumns + nb[0];
        if (!seen[j] && f[j] == c) {
          seen[j] = 1;
          stack.push_back(j);
        }
      }
    }
    if (size >= 4) return false;
  }
  return true;
}

TEST(PuzzleTables, FormatsAndTheStartSettleList) {
  const std::vector<int32_t> no_pairs = {5, 6, 9, 16, 20, 23, 24, 26, 27, 33, 39, 41, 49};
  std::vector<int32_t> settle(g_puzzle_start_settle, g_puzzle_start_settle + g_puzzle_start_settle_count);
  for (int32_t n = 0; n < kPuzzleCount; ++n) {
    SCOPED_TRACE("puzzle " + std::to_string(n + 1));
    for (int32_t x = 0; x < kFieldColumns; ++x) EXPECT_EQ(g_puzzle_fields[n][x], 0) << "the hidden row is empty";
    for (int32_t c : g_puzzle_fields[n]) EXPECT_TRUE(c >= 0 && c <= 6);
    EXPECT_EQ(g_puzzle_fields[n][1 * kFieldColumns + kSpawnColumn], 0) << "the spawn cell is free";
    EXPECT_GE(g_puzzle_colours[n][0], 1) << "at least one colour";
    for (int32_t c : g_puzzle_colours[n]) EXPECT_TRUE(c >= 0 && c <= 5);
    int32_t pairs = 0;
    while (pairs < 10 && g_puzzle_pairs[n][2 * pairs] > 0) ++pairs;
    EXPECT_LE(pairs, 8);
    const bool listed = std::find(no_pairs.begin(), no_pairs.end(), n) != no_pairs.end();
    EXPECT_EQ(pairs == 0, listed);
    // Without opening pairs every pair is drawn from the list: one colour keeps them known.
    if (listed) {
      EXPECT_EQ(g_puzzle_colours[n][1], 0);
    }
    const bool in_settle = std::find(settle.begin(), settle.end(), n) != settle.end();
    EXPECT_EQ(!FieldAtRest(n), in_settle);
    if (g_puzzle_goals[n][0] == GOAL_CLEAR_COLOUR) {
      bool present = false;
      for (int32_t c : g_puzzle_fields[n]) present |= c == g_puzzle_goals[n][1];
      EXPECT_TRUE(present) << "the colour to clear is on the field";
    }
  }
}

TEST(PuzzleTables, HintsFitAndConvertToBig5) {
  // clang-format off
  const std::pair<int32_t, const char*> given[] = {
      {0, "簡單的「４＋４＝８」。"}, {1, "要記得２連鎖和同時消滅是不一樣的。"}, {10, "沒有。"},
      {27, "把兩端的討厭鬼Ｚａｖｏ消滅。"}, {49, "由左起０３５６１０。最後在左端點火。"}};
  // clang-format on
  for (const auto& [n, text] : given) EXPECT_STREQ(g_puzzle_hints[n], text);
  // The last hint reads the column heights from the left; the left end is the one to light.
  int32_t heights[kFieldColumns] = {};
  for (int32_t i = 0; i < kFieldCells; ++i) heights[i % kFieldColumns] += g_puzzle_fields[49][i] != 0;
  EXPECT_EQ(std::vector<int32_t>(heights, heights + kFieldColumns), (std::vector<int32_t>{0, 3, 5, 6, 1, 0}));
  EXPECT_EQ(kSolutions[49].front().column, 0);
  iconv_t cd = iconv_open("BIG5", "UTF-8");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int32_t n = 0; n < kPuzzleCount; ++n) {
    const size_t len = std::strlen(g_puzzle_hints[n]);
    EXPECT_GT(len, 0u);
    EXPECT_LT(len, static_cast<size_t>(kPuzzleHintSlot));
    // Columns are 行 as Taiwan reads them (直行橫列); 列 would send the player along a row.
    EXPECT_EQ(std::strstr(g_puzzle_hints[n], "列"), nullptr) << "puzzle " << n + 1;
    char in[kPuzzleHintSlot];
    std::memcpy(in, g_puzzle_hints[n], len);
    char out[256];
    char* ip = in;
    char* op = out;
    size_t il = len, ol = sizeof out;
    EXPECT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << "puzzle " << n + 1;
    EXPECT_LE(sizeof out - ol, 59u) << "puzzle " << n + 1 << " fits the two-byte slot";
  }
  iconv_close(cd);
}

// The goals as the puzzle course was written: kind and value of every puzzle, ten a row.
TEST(PuzzleTables, GoalsAreTheCourseTable) {
  const int32_t course[kPuzzleCount][2] = {
      {1, 8},  {0, 2}, {0, 3}, {2, 1}, {2, 1},  {0, 2}, {0, 4}, {1, 23}, {3, 0},  {2, 1},   // 1-10
      {2, 2},  {0, 3}, {0, 5}, {2, 1}, {1, 30}, {2, 1}, {2, 5}, {0, 18}, {2, 3},  {2, 1},   // 11-20
      {2, 2},  {2, 1}, {3, 0}, {0, 2}, {0, 6},  {2, 2}, {0, 4}, {0, 3},  {1, 20}, {1, 24},  // 21-30
      {1, 32}, {2, 2}, {2, 2}, {2, 2}, {0, 7},  {0, 7}, {0, 5}, {2, 3},  {0, 8},  {0, 3},   // 31-40
      {2, 2},  {0, 2}, {3, 0}, {3, 0}, {2, 1},  {3, 0}, {3, 0}, {1, 25}, {1, 50}, {0, 4},   // 41-50
  };
  // Puzzle 18 asks for 14 links, not 18: a field that sets off 18 with its last pair needs
  // 72 blobs where, without the hidden row and with the spawn cell free, 73 cells are reachable.
  const int32_t kChain18 = 17;
  for (int32_t n = 0; n < kPuzzleCount; ++n) {
    EXPECT_EQ(g_puzzle_goals[n][0], course[n][0]) << "kind of puzzle " << n + 1;
    if (n == kChain18) {
      EXPECT_EQ(g_puzzle_goals[n][1], 14);
      continue;
    }
    EXPECT_EQ(g_puzzle_goals[n][1], course[n][1]) << "value of puzzle " << n + 1;
  }
}

TEST(PuzzleLogic, GoalGlyphs) {
  struct Case {
    int32_t kind, value;
    std::vector<int32_t> glyphs;
  };
  const Case cases[] = {
      {GOAL_CHAIN, 3, {3, 25, 26, 23, 24, 12, -1}},
      {GOAL_CHAIN, 18, {1, 8, 25, 26, 23, 24, 12, -1}},
      {GOAL_ERASE_COUNT, 8, {32, 20, 21, 30, 8, 27, 23, 24, 12, -1}},
      {GOAL_ERASE_COUNT, 23, {32, 20, 21, 30, 2, 3, 27, 23, 24, 12, -1}},
      {GOAL_CLEAR_COLOUR, 5, {44, 31, 28, 29, 23, 24, 12, -1}},
      {GOAL_CLEAR_FIELD, 0, {28, 29, 23, 24, 12, -1}},
      {7, 1, {-1}},
  };
  for (const Case& c : cases) {
    int32_t out[kPuzzleGoalGlyphs];
    PuzzleGoalGlyphs(c.kind, c.value, out);
    std::vector<int32_t> got;
    for (int32_t g : out) {
      got.push_back(g);
      if (g == -1) break;
    }
    EXPECT_EQ(got, c.glyphs) << "kind " << c.kind << " value " << c.value;
  }
}

TEST_F(PuzzleTest, LoadAndPairQueue) {
  PlayerRecord* p = &ctx->players[0];
  p->context = ctx;
  BlobTableClear(p);
  const int32_t n = 30;  // the mirrored field with seven opening pairs
  PuzzleLoad(p, &ctx->puzzle, n);
  int32_t cells = 0;
  for (int32_t c : g_puzzle_fields[n]) cells += c != 0;
  EXPECT_EQ(p->blob_count, cells);
  for (const BlobSprite& b : p->blobs) {
    if (b.kind == BLOB_FREE) continue;
    EXPECT_EQ(b.kind, BLOB_SETTLED);
    EXPECT_EQ(b.row % 2, 0);
    EXPECT_EQ(b.colour, g_puzzle_fields[n][(b.row / 2) * kFieldColumns + b.column]);
  }
  EXPECT_STREQ(ctx->puzzle.hint_text, g_puzzle_hints[n]);

  // The random pairs: pivot drawn first, then child, from the weighted list.
  plat::CrtSrand(99);
  PuzzleBuildPairList(p, &ctx->puzzle, n);
  plat::CrtSrand(99);
  const int32_t* list = g_puzzle_colours[n];
  int32_t c = 0;
  while (list[c] != 0) ++c;
  for (int32_t i = 0; i < kPairQueueLength; ++i) {
    const int32_t pivot = list[plat::CrtRand() % c];
    const int32_t child = list[plat::CrtRand() % c];
    if (i < 7) continue;
    ASSERT_EQ(p->pair_queue[i].pivot, pivot) << i;
    ASSERT_EQ(p->pair_queue[i].child, child) << i;
  }
  // The opening pairs are stored child first.
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(p->pair_queue[i].child, g_puzzle_pairs[n][2 * i]);
    EXPECT_EQ(p->pair_queue[i].pivot, g_puzzle_pairs[n][2 * i + 1]);
  }
}

TEST_F(PuzzleTest, GoalTests) {
  PlayerRecord* p = &ctx->players[0];
  p->context = ctx;
  auto find = [](int32_t kind, int32_t value) {
    for (int32_t n = 0; n < kPuzzleCount; ++n)
      if (g_puzzle_goals[n][0] == kind && (value < 0 || g_puzzle_goals[n][1] == value)) return n;
    return -1;
  };
  const int32_t erase8 = find(GOAL_ERASE_COUNT, 8);
  ASSERT_GE(erase8, 0);
  p->erased_by_colour[0] = 4;
  p->erased_by_colour[1] = 3;
  EXPECT_EQ(PuzzleGoalReached(p, erase8), 0);
  p->erased_by_colour[1] = 4;
  EXPECT_EQ(PuzzleGoalReached(p, erase8), 1) << "two groups of one step count together";

  const int32_t clear_red = find(GOAL_CLEAR_COLOUR, COLOUR_RED);
  ASSERT_GE(clear_red, 0);
  BlobTableClear(p);
  std::memset(p->colour_grid, 0, sizeof p->colour_grid);
  p->colour_grid[12][0] = COLOUR_GARBAGE;
  EXPECT_EQ(PuzzleGoalReached(p, clear_red), 1) << "garbage does not matter";
  p->colour_grid[0][3] = COLOUR_RED;
  EXPECT_EQ(PuzzleGoalReached(p, clear_red), 0) << "the hidden row counts";

  const int32_t clear_all = find(GOAL_CLEAR_FIELD, -1);
  ASSERT_GE(clear_all, 0);
  BlobSpawn(p, 0, 24, COLOUR_GARBAGE, BLOB_SETTLED);
  EXPECT_EQ(PuzzleGoalReached(p, clear_all), 0) << "garbage left over does";
  BlobTableClear(p);
  EXPECT_EQ(PuzzleGoalReached(p, clear_all), 1);

  p->chain = 2;
  EXPECT_EQ(PuzzleGoalReached(p, 1), 1);  // chain 2
  EXPECT_EQ(PuzzleGoalReached(p, -1), 0);
  EXPECT_EQ(PuzzleGoalReached(p, kPuzzleCount), 0);
}

// ---- Every puzzle through the engine --------------------------------------------------------

const std::vector<Move>* g_moves = nullptr;
int64_t g_steer_step = 0;

// Steers the falling pair to its intended place: turn first, then slide, then drop; a move
// that goes on under a ledge then slides first and turns after.
int32_t SteerInput(GameContext* ctx) {
  PlayerRecord& p = ctx->players[0];
  p.command = CMD_NONE;
  p.rotate_command = CMD_NO_ROTATE;
  ctx->menu_command = CMD_NONE;
  if (p.state == PSTATE_PRESS_START) {
    p.command = CMD_DECIDE;
    return 1;
  }
  if (p.pivot_slot < 0) return 1;
  const size_t i = static_cast<size_t>(p.pair_current);
  const bool goes_on = i < g_moves->size() && (*g_moves)[i].row >= 0;
  // Under a ledge the pair is steered on while it rests in its lock delay.
  if (p.state != PSTATE_FALLING && !(goes_on && p.state == PSTATE_LANDED)) return 1;
  if (++g_steer_step % 2 != 0) return 1;
  if (i >= g_moves->size()) {
    p.command = CMD_DOWN;
    return 1;
  }
  const Move& m = (*g_moves)[i];
  const int32_t at = p.blobs[p.pivot_slot].column;
  if (goes_on && p.blobs[p.pivot_slot].row / 2 >= m.row) {
    if (at != m.then_column) {
      p.command = at < m.then_column ? CMD_RIGHT : CMD_LEFT;
    } else if (p.orientation != m.then_orientation) {
      p.rotate_command = (m.then_orientation - p.orientation + 4) % 4 == 3 ? CMD_ROTATE_CCW : CMD_ROTATE_CW;
    } else {
      p.command = CMD_DOWN;
    }
    return 1;
  }
  const int32_t column = m.column, orientation = m.orientation;
  if (p.orientation != orientation) {
    p.rotate_command = (orientation - p.orientation + 4) % 4 == 3 ? CMD_ROTATE_CCW : CMD_ROTATE_CW;
  } else if (at != column) {
    p.command = at < column ? CMD_RIGHT : CMD_LEFT;
  } else {
    p.command = CMD_DOWN;
  }
  return 1;
}

// Plays puzzle n with its intended moves; returns the steps taken, or -1 when the scene did
// not end within the limit.
int64_t PlayToEnd(GameContext* ctx, int32_t n, const std::vector<Move>& moves) {
  ctx->puzzle.number = n;
  ctx->scene = SCENE_PUZZLE_PLAY;
  ctx->next_scene = 0;
  ScenePuzzlePlayInit(ctx);
  g_moves = &moves;
  g_steer_step = 0;
  for (int64_t step = 0; step < 20000; ++step) {
    plat::headless::AdvanceClock(step % 3 == 2 ? 16 : 17);
    if (PuzzlePlayStep(ctx, SteerInput) == 0) return step;
  }
  return -1;
}

TEST_F(PuzzleTest, EveryPuzzleIsSolvedByItsIntendedMoves) {
  for (int32_t n = 0; n < kPuzzleCount; ++n) {
    SCOPED_TRACE("puzzle " + std::to_string(n + 1));
    ctx->options.best_puzzle = n - 1;
    const int64_t steps = PlayToEnd(ctx, n, kSolutions[n]);
    ASSERT_GE(steps, 0);
    EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_HINT);
    EXPECT_EQ(ctx->puzzle.number, n + 1) << "solved: on to the next puzzle";
    EXPECT_EQ(ctx->options.best_puzzle, n);
    // The opening pairs are enough: no random pair was needed.
    EXPECT_LE(static_cast<size_t>(ctx->players[0].pair_current), kSolutions[n].size() - 1);
  }
  // After the fiftieth the scene machine goes to the puzzle ending.
  EXPECT_EQ(ctx->puzzle.number, 50);
  ctx->scene = SCENE_PUZZLE_PLAY;
  SceneLeaveAction(ctx);
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_ENDING);
}

// The two chain puzzles that need the most of the field: puzzle 24's staircase settles with
// its first pair, puzzle 18 sets off nearly its whole field with its last pair.
TEST_F(PuzzleTest, LongChainsAreReachedLinkByLink) {
  for (int32_t n : {17, 23}) {
    SCOPED_TRACE("puzzle " + std::to_string(n + 1));
    ASSERT_EQ(g_puzzle_goals[n][0], GOAL_CHAIN);
    ctx->puzzle.number = n;
    ctx->scene = SCENE_PUZZLE_PLAY;
    ctx->next_scene = 0;
    ScenePuzzlePlayInit(ctx);
    g_moves = &kSolutions[n];
    g_steer_step = 0;
    int32_t longest = 0;
    bool ended = false;
    for (int64_t step = 0; step < 20000 && !ended; ++step) {
      plat::headless::AdvanceClock(step % 3 == 2 ? 16 : 17);
      ended = PuzzlePlayStep(ctx, SteerInput) == 0;
      longest = std::max(longest, ctx->players[0].chain);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(ctx->puzzle.number, n + 1);
    EXPECT_EQ(longest, g_puzzle_goals[n][1]);
    EXPECT_EQ(static_cast<size_t>(ctx->players[0].pair_current) + 1, kSolutions[n].size()) << "pairs used";
  }
}

TEST_F(PuzzleTest, SolvingAnEarlierPuzzleKeepsTheProgress) {
  ctx->options.best_puzzle = 20;
  ASSERT_GE(PlayToEnd(ctx, 3, kSolutions[3]), 0);
  EXPECT_EQ(ctx->options.best_puzzle, 20);
  EXPECT_EQ(ctx->puzzle.number, 4);
}

TEST_F(PuzzleTest, ToppingOutShowsTheSameHintAgain) {
  // Straight drops in the spawn column fill it up.
  ASSERT_GE(PlayToEnd(ctx, 8, std::vector<Move>(30, Move{2, 0})), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_HINT);
  EXPECT_EQ(ctx->puzzle.number, 8);
  EXPECT_EQ(ctx->options.best_puzzle, -1);
}

// ---- Scenes ---------------------------------------------------------------------------------

TEST_F(PuzzleTest, SelectOffersOnlyWhatTheProgressAllows) {
  struct Case {
    int32_t best;
    int32_t first;      // number proposed on entry
    int32_t left_of_0;  // CONTINUE: left from 0
    int32_t pointer_right_edge;
  };
  const Case cases[] = {
      {-1, 0, 0, 0},    {0, 1, 1, 1},  {10, 11, 11, 11},  {48, 49, 49, 49},
      {49, 49, 49, 49}, {-7, 0, 0, 0}, {900, 49, 49, 49},  // damaged stored values are taken as the nearest sound ones
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("best " + std::to_string(c.best));
    PuzzleSelectResetMemory();
    ctx->options.best_puzzle = c.best;
    ScenePuzzleSelectInit(ctx);
    EXPECT_EQ(ctx->puzzle.number, c.first);
    Press(plat::kVkDown, ScenePuzzleSelectRun);
    EXPECT_EQ(ctx->menu_cursor, 1);
    ctx->puzzle.number = 0;
    Press(plat::kVkLeft, ScenePuzzleSelectRun);
    EXPECT_EQ(ctx->puzzle.number, c.left_of_0);
    Press(plat::kVkRight, ScenePuzzleSelectRun);
    EXPECT_EQ(ctx->puzzle.number, 0) << "right from the highest wraps to the first";
    ctx->mouse_pos[0] = 639;
    ctx->mouse_moved = 1;
    Idle(ScenePuzzleSelectRun);
    EXPECT_EQ(ctx->puzzle.number, c.pointer_right_edge);
    ctx->mouse_pos[0] = 0;
    ctx->mouse_moved = 1;
    Idle(ScenePuzzleSelectRun);
    EXPECT_EQ(ctx->puzzle.number, 0);
  }
}

TEST_F(PuzzleTest, SelectLeavesByItsItems) {
  ctx->options.best_puzzle = 30;
  ScenePuzzleSelectInit(ctx);
  ctx->puzzle.number = 17;
  ctx->sfx_global_bits = 0;
  EXPECT_EQ(Press(plat::kVkReturn, ScenePuzzleSelectRun), 0) << "START";
  EXPECT_EQ(ctx->puzzle.number, 0) << "START always begins at the first puzzle";
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_HINT);
  EXPECT_NE(ctx->sfx_global_bits & (1 << GSFX_DECIDE), 0);

  ScenePuzzleSelectInit(ctx);
  Press(plat::kVkDown, ScenePuzzleSelectRun);
  Press(plat::kVkLeft, ScenePuzzleSelectRun);
  EXPECT_EQ(ctx->puzzle.number, 30);
  EXPECT_EQ(Click(CMD_DECIDE, ScenePuzzleSelectRun), 0) << "CONTINUE";
  EXPECT_EQ(ctx->puzzle.number, 30);
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_HINT);

  ScenePuzzleSelectInit(ctx);
  EXPECT_EQ(Click(CMD_CANCEL, ScenePuzzleSelectRun), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);

  // The pointer chooses the item under it.
  ctx->mouse_pos[0] = 300;
  ctx->mouse_pos[1] = 260;
  ScenePuzzleSelectMouseHit(ctx);
  EXPECT_EQ(ctx->menu_cursor, 1);
  ctx->mouse_pos[1] = 246;
  ctx->menu_cursor = 0;
  ScenePuzzleSelectMouseHit(ctx);
  EXPECT_EQ(ctx->menu_cursor, 0) << "the bottom edge is outside";

  // About 200 s after entry the select gives up and shows the title, input or not.
  ScenePuzzleSelectInit(ctx);
  int32_t steps = 0;
  while (steps < 100000) {
    plat::headless::AdvanceClock(101);
    ++steps;
    if (ScenePuzzleSelectRun(ctx) == 0) break;
  }
  EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
  EXPECT_EQ(steps, 2002);
}

TEST_F(PuzzleTest, HintLoadsThePuzzleAndWaitsForDecide) {
  ctx->puzzle.number = 27;
  ScenePuzzleHintInit(ctx);
  EXPECT_STREQ(ctx->puzzle.hint_text, g_puzzle_hints[27]);
  EXPECT_EQ(ctx->redraw_static, 1);
  EXPECT_EQ(Click(CMD_CANCEL, ScenePuzzleHintRun), 1) << "cancel does nothing here";
  EXPECT_EQ(Press(plat::kVkReturn, ScenePuzzleHintRun), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_PLAY);
  int32_t colours[5];
  EXPECT_EQ(PuzzleDistinctColours(30, colours), 5) << "a repeated colour shows once";
}

TEST_F(PuzzleTest, GiveUpBox) {
  ctx->puzzle.number = 12;
  ctx->scene = SCENE_PUZZLE_PLAY;
  ScenePuzzlePlayInit(ctx);
  PlayerRecord& p = ctx->players[0];
  const std::vector<Move> moves;
  g_moves = &moves;
  // Start the attempt and wait for the first pair.
  for (int32_t i = 0; i < 400 && p.state != PSTATE_FALLING; ++i) {
    plat::headless::AdvanceClock(17);
    PuzzlePlayStep(ctx, [](GameContext* c) {
      c->players[0].command = c->players[0].state == PSTATE_PRESS_START ? CMD_DECIDE : CMD_NONE;
      return 1;
    });
  }
  ASSERT_EQ(p.state, PSTATE_FALLING);
  auto step = [&](int32_t command) {
    plat::headless::AdvanceClock(17);
    return PuzzlePlayStep(ctx, [](GameContext*) { return 1; }) + (0 * command);
  };
  // NO gives the pair back.
  GiveUpToggle(ctx);
  p.command = CMD_NONE;
  step(0);
  ASSERT_EQ(p.state, PSTATE_GIVE_UP);
  EXPECT_EQ(p.gaming, 0);
  p.command = CMD_DOWN;
  step(0);
  EXPECT_EQ(p.menu_cursor, 1);
  EXPECT_NE(p.sfx_bits & (1 << (8 + SFX_MOVE)), 0);
  p.command = CMD_DECIDE;
  step(0);
  EXPECT_EQ(p.gaming, 1);
  EXPECT_EQ(p.menu_cursor, 0);
  step(0);
  EXPECT_EQ(p.state, PSTATE_FALLING);
  // YES ends the attempt: the same puzzle's hint follows.
  GiveUpToggle(ctx);
  step(0);
  ASSERT_EQ(p.state, PSTATE_GIVE_UP);
  p.command = CMD_DECIDE;
  int32_t r = step(0);
  for (int32_t i = 0; i < 10 && r != 0; ++i) r = step(0);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_HINT);
  EXPECT_EQ(ctx->puzzle.number, 12);
  EXPECT_EQ(ctx->mouse_latch_a, 1) << "the click does not turn into a rotation";
}

}  // namespace
