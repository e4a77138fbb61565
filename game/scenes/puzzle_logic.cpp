// Loading a puzzle, its pair queue and its goal test.
#include <algorithm>
#include <cstring>

#include "platform/crt.h"

#include "engine.h"
#include "puzzle.h"

namespace {

int32_t ClampPuzzle(int32_t n) { return std::clamp(n, 0, kPuzzleCount - 1); }

constexpr int32_t kGlyphFullStop = 12;
constexpr int32_t kGlyphColourName = 39;  // + colour 1..5

}  // namespace

// Writes glyph indices ended by -1 and returns how many come before the -1. A chain goal of 12
// gives 1, 2, 25, 26, 23, 24, 12, -1 and returns 7; an unknown kind gives just -1 and returns 0.
int32_t PuzzleGoalGlyphs(int32_t kind, int32_t value, int32_t out[kPuzzleGoalGlyphs]) {
  int32_t k = 0;
  auto put = [&](int32_t g) {
    // The last slot stays free for the closing -1, so glyphs beyond the room are dropped.
    if (k < kPuzzleGoalGlyphs - 1) out[k++] = g;
  };
  // The value as one or two digits (goals stay below 100).
  auto number = [&](int32_t v) {
    v = std::clamp(v, 0, 99);
    if (v >= 10) put(v / 10);
    put(v % 10);
  };
  switch (kind) {
    case GOAL_CHAIN:
      number(value);
      for (int32_t g : {25, 26, 23, 24, kGlyphFullStop}) put(g);
      break;
    case GOAL_ERASE_COUNT:
      for (int32_t g : {32, 20, 21, 30}) put(g);
      number(value);
      for (int32_t g : {27, 23, 24, kGlyphFullStop}) put(g);
      break;
    case GOAL_CLEAR_COLOUR:
      put(kGlyphColourName + std::clamp(value, 1, 5));
      for (int32_t g : {31, 28, 29, 23, 24, kGlyphFullStop}) put(g);
      break;
    case GOAL_CLEAR_FIELD:
      for (int32_t g : {28, 29, 23, 24, kGlyphFullStop}) put(g);
      break;
    default: break;
  }
  out[k] = -1;
  return k;
}

int32_t PuzzleLoad(PlayerRecord* p, PuzzleState* puzzle, int32_t n) {
  n = ClampPuzzle(n);
  std::memset(puzzle->hint_text, 0, sizeof puzzle->hint_text);
  // strncpy adds no terminator when the hint fills the room; the cleared buffer and the size less
  // one keep a zero at the end.
  std::strncpy(puzzle->hint_text, g_puzzle_hints[n], sizeof puzzle->hint_text - 1);
  PuzzleGoalGlyphs(g_puzzle_goals[n][0], g_puzzle_goals[n][1], puzzle->goal_glyphs);
  for (int32_t i = 0; i < kFieldCells; ++i) {
    const int32_t row = i / kFieldColumns;
    const int32_t column = i % kFieldColumns;
    const int32_t c = g_puzzle_fields[n][i];
    p->colour_grid[row][column] = c;
    if (c != COLOUR_NONE) BlobSpawn(p, column, 2 * row, c, BLOB_SETTLED);
  }
  return 1;
}

int32_t PuzzleBuildPairList(PlayerRecord* p, PuzzleState* /*puzzle*/, int32_t n) {
  n = ClampPuzzle(n);
  const int32_t* list = g_puzzle_colours[n];
  int32_t c = 0;
  while (c < kPuzzleColourSlots && list[c] != 0) ++c;
  // The whole queue is filled first, and the puzzle's fixed pairs then overwrite its head, so play
  // goes on with drawn pairs once the fixed ones run out.
  for (int32_t i = 0; i < kPairQueueLength; ++i) {
    if (c == 0) {
      // An empty list would divide by zero; such a puzzle gets red pairs.
      p->pair_queue[i] = ColourPair{COLOUR_RED, COLOUR_RED};
      continue;
    }
    // A colour listed twice comes up twice as often: 1, 1, 2 gives 1 in about two draws of three.
    // The pivot is drawn before the child, and swapping the two changes the pairs a given seed
    // yields.
    const int32_t pivot = list[plat::CrtRand() % c];
    const int32_t child = list[plat::CrtRand() % c];
    p->pair_queue[i] = ColourPair{pivot, child};
  }
  const int32_t* pairs = g_puzzle_pairs[n];
  // The words are stored child first, then pivot; a child of 0 or less ends the list early.
  for (int32_t i = 0; i < kPuzzlePairWords / 2 && pairs[2 * i] > 0; ++i) {
    p->pair_queue[i].child = pairs[2 * i];
    p->pair_queue[i].pivot = pairs[2 * i + 1];
  }
  return 1;
}

int32_t PuzzleGoalReached(PlayerRecord* p, int32_t n) {
  if (n < 0 || n >= kPuzzleCount) return 0;
  const int32_t kind = g_puzzle_goals[n][0];
  const int32_t value = g_puzzle_goals[n][1];
  switch (kind) {
    case GOAL_CHAIN: return p->chain >= value ? 1 : 0;
    case GOAL_ERASE_COUNT: {
      int32_t sum = 0;
      for (int32_t c : p->erased_by_colour) sum += c;
      return sum >= value ? 1 : 0;
    }
    case GOAL_CLEAR_COLOUR:
      for (const auto& row : p->colour_grid)
        for (int32_t cell : row)
          if (cell == value) return 0;
      return 1;
    case GOAL_CLEAR_FIELD: return p->blob_count == 0 ? 1 : 0;
    default: return 0;
  }
}

// Keeps the order of first appearance: 3, 1, 3, 0 gives 3, 1 and returns 2. Slots of out from the
// returned count on are left unwritten.
int32_t PuzzleDistinctColours(int32_t n, int32_t out[5]) {
  n = ClampPuzzle(n);
  int32_t m = 0;
  for (int32_t i = 0; i < kPuzzleColourSlots && g_puzzle_colours[n][i] != 0; ++i) {
    const int32_t c = g_puzzle_colours[n][i];
    if (c < 1 || c > 5) continue;
    if (std::find(out, out + m, c) != out + m) continue;
    if (m < 5) out[m++] = c;
  }
  return m;
}
