/// @file com_profile.h
/// The computer player's profile, at the head of its player record.
#pragma once
#include <cstdint>

struct ComProfile {
  int32_t wait_rows;         // pivot half-row changes to wait before dropping, plans 0..2
  int32_t wait_rows_search;  // the same for plan 3
  int32_t drop_ticks;        // drop steps in one burst (255: to the bottom)
  int32_t wait_left;
  int32_t wait_left_search;
  int32_t drop_left;
  int32_t count_high;      // blob count above which plan 3 is chosen
  int32_t count_low;       // blob count at or below which plan 2 (or 1) is chosen
  uint8_t erase_columns;   // bit 6 - column: weight group table B for that column
  int32_t template_count;  // -1: no templates
  uint8_t flags;           // bit 0 ccw and side tests; bits 0, 1 clear: upright only; bit 7 wobble
  int32_t ticks;
  int32_t plan;  // ComPlan
  int32_t plan_delay;
  int32_t fixed_plan;  // kComFixedPlan...
  int32_t profile;
  int32_t side;
};

// Bits of ComProfile::flags.
constexpr uint8_t kComFlagCcw = 0x01;       // may turn the other way, with its side tests
constexpr uint8_t kComFlagRotation = 0x03;  // both clear: the pair stays upright
constexpr uint8_t kComFlagWobble = 0x80;

// ComProfile::fixed_plan.
constexpr int32_t kComFixedPlanNone = -1;
constexpr int32_t kComFixedPlanEmptiest = 4;     // stack on the emptiest column
constexpr int32_t kComFixedPlanSideColumns = 6;  // build on the two side columns

enum ComPlan : int32_t {
  PLAN_DEFAULT = 0,
  PLAN_TEMPLATE = 1,
  PLAN_WEIGHTS = 2,
  PLAN_CHAIN_SEARCH = 3,
  PLAN_FIXED = 4,
};
