/// @file options.h
/// The option words and the two ranking tables kept in the settings store.
#pragma once
#include <cstdint>

/// Ten option words, in this order (seven of them are stored).
struct OptionBlock {
  int32_t stage_select_shown;  // 0, 1; not stored
  int32_t com_level;           // 0 EASY .. 3 HARDEST; "COMLEVEL", default 1
  int32_t reverse;             // play side 0 LEFT, 1 RIGHT; "REVERSE", default 0
  int32_t use_10key;           // 1 keypad key tables, 0 arrows; "ENABLE10KEY", default 1
  int32_t mouse_control;       // 0 off, 1..3 TYPE1..TYPE3; "ENABLEMOUSE", default 0
  int32_t bgm_on;              // "ENABLEBGM", default 1
  int32_t sound_on;            // "ENABLESOUND", default 1
  int32_t bgm_test;            // 0..19; not stored
  int32_t sound_test;          // 0..67; not stored
  int32_t best_puzzle;         // -1..49, -1 none; "CLEARQUESTION", default -1
};

constexpr int32_t kRankingRows = 5;
constexpr int32_t kRankingNameLetters = 3;
constexpr int32_t kRankingLetterBlank = 26;  // 0..25 are A..Z

/// Five rows, best first. Its memory image (two tables) is the 200-byte "RECORDS" value.
struct RankingTable {
  int32_t name[kRankingRows][kRankingNameLetters];
  int32_t score[kRankingRows];
  int32_t cleared[kRankingRows];
};
static_assert(sizeof(RankingTable) == 100, "two tables make the 200-byte stored image");

/// Index of `GameContext::records`.
enum RankingTableIndex : int32_t {
  RANKING_TWO_PLAYER = 0,
  RANKING_STORY = 1,
};
