/// @file puzzle_state.h
/// The loaded puzzle (and the mascot's place, which every match scene uses).
#pragma once
#include <cstdint>

/// Hint texts are UTF-8 here; the 60 bytes sized for the two-byte code page are widened so
/// the longest hint (22 two-byte characters, three bytes each in UTF-8) fits with room.
constexpr int32_t kPuzzleHintBytes = 120;
constexpr int32_t kPuzzleGoalGlyphs = 13;
constexpr int32_t kPuzzleCount = 50;

struct PuzzleState {
  char hint_text[kPuzzleHintBytes];        // NUL-terminated
  int32_t goal_glyphs[kPuzzleGoalGlyphs];  // ended by -1
  int32_t number;                          // 0..49; 50 after the last is solved
  int32_t solved;
  int32_t start_settle;
  int32_t mascot_sequence;
  int32_t mascot_step;
  int32_t mascot_rect[4];  // left, top, right, bottom
  int32_t mascot_pos[2];   // x, y
};

enum PuzzleGoal : int32_t {
  GOAL_CHAIN = 0,
  GOAL_ERASE_COUNT = 1,
  GOAL_CLEAR_COLOUR = 2,
  GOAL_CLEAR_FIELD = 3,
};
