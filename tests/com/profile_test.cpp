// The sixteen profiles as set up, the per-pair reset, the plan choice by blob count, the
// colours the upcoming pair lacks, and the two fixed-column plans.
#include <gtest/gtest.h>

#include "com_support.h"

namespace {

using test::PlanFixture;

// The values in force, as the profile table lists them.
struct ProfileCase {
  int32_t wait_rows, wait_rows_search, drop_ticks, count_high, count_low;
  uint8_t erase_columns;
  int32_t template_count;
  uint8_t flags;
  int32_t plan, plan_delay, fixed_plan;
};

constexpr ProfileCase kProfiles[16] = {
    {4, 4, 2, 42, 36, 0x7E, -1, 0x80, 2, 0, -1},    {4, 4, 255, 42, 36, 0x7E, -1, 0x83, 2, 0, -1},
    {2, 2, 255, 24, 15, 0x4E, -1, 0x03, 2, 0, -1},  {8, 5, 255, 24, 24, 0x7E, -1, 0x02, 2, 0, -1},
    {0, 7, 255, 42, 36, 0x7E, -1, 0x03, 2, 0, 4},   {4, 0, 6, 42, 36, 0x7E, -1, 0x03, 2, 0, -1},
    {3, 3, 9, 42, 36, 0x7E, -1, 0x03, 2, 0, 6},     {3, 6, 255, 42, 36, 0x7E, 7, 0x03, 3, 10, -1},
    {3, 1, 255, 48, 12, 0x7E, -1, 0x03, 2, 0, -1},  {18, 6, 255, 48, 42, 0x7E, -1, 0x83, 2, 0, -1},
    {19, 0, 255, 42, 42, 0x7E, -1, 0x03, 2, 0, -1}, {18, 18, 255, 18, 12, 0x7E, -1, 0x03, 2, 0, -1},
    {3, 6, 255, 30, 24, 0x2A, -1, 0x03, 2, 0, -1},  {0, 23, 255, 48, 42, 0x7E, 8, 0x03, 2, 0, -1},
    {0, 12, 255, 42, 36, 0x7E, 7, 0x03, 3, 10, -1}, {0, 0, 255, 36, 36, 0x7E, 8, 0x03, 3, 10, -1},
};

TEST(ComProfiles, SetUpWritesTheValuesInForce) {
  for (int32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE("profile " + std::to_string(i));
    PlanFixture f(15);
    f.p->com_reserved[7][3] = 1;
    f.p->com_rotate_cmd = CMD_ROTATE_CW;
    f.p->com_last_row = 9;
    f.p->com.ticks = 40;
    ASSERT_EQ(ComOpponentSetup(f.p, i, 1), 1);
    const ComProfile& c = f.p->com;
    const ProfileCase& e = kProfiles[i];
    EXPECT_EQ(c.wait_rows, e.wait_rows);
    EXPECT_EQ(c.wait_rows_search, e.wait_rows_search);
    EXPECT_EQ(c.drop_ticks, e.drop_ticks);
    EXPECT_EQ(c.count_high, e.count_high);
    EXPECT_EQ(c.count_low, e.count_low);
    EXPECT_EQ(c.erase_columns, e.erase_columns);
    EXPECT_EQ(c.template_count, e.template_count);
    EXPECT_EQ(c.flags, e.flags);
    EXPECT_EQ(c.plan, e.plan);
    EXPECT_EQ(c.plan_delay, e.plan_delay);
    EXPECT_EQ(c.fixed_plan, e.fixed_plan);
    EXPECT_EQ(c.profile, i);
    EXPECT_EQ(c.side, 1);
    // The per-pair counters start afresh and no reserved cell survives.
    EXPECT_EQ(c.wait_left, e.wait_rows);
    EXPECT_EQ(c.wait_left_search, e.wait_rows_search);
    EXPECT_EQ(c.drop_left, e.drop_ticks);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(f.p->com_rotate_cmd, CMD_NO_ROTATE);
    EXPECT_EQ(f.p->com_last_row, 0);
    EXPECT_EQ(f.p->com_reserved[7][3], 0);
  }
}

TEST(ComProfiles, NumberOutsideTheTableWritesNoProfileValues) {
  for (int32_t number : {16, 99, -1}) {
    PlanFixture f(9);
    ASSERT_EQ(ComOpponentSetup(f.p, number, 0), 1);
    EXPECT_EQ(f.p->com.profile, number);
    EXPECT_EQ(f.p->com.side, 0);
    EXPECT_EQ(f.p->com.wait_rows, 18);  // profile 9's values stay
    EXPECT_EQ(f.p->com.flags, 0x83);
    EXPECT_EQ(f.p->com.wait_left, 18);
  }
}

struct PlanChoiceCase {
  int32_t profile;
  int32_t plan_before, delay_before, blobs;
  int32_t plan_after, delay_after;
};

TEST(ComProfiles, PlanChoiceByBlobCount) {
  const PlanChoiceCase cases[] = {
      // Thresholds 42 / 36: above 42 search, 36 or fewer weights, in between the plan stays.
      {0, PLAN_WEIGHTS, 0, 43, PLAN_CHAIN_SEARCH, 0},
      {0, PLAN_CHAIN_SEARCH, 0, 42, PLAN_CHAIN_SEARCH, 0},
      {0, PLAN_WEIGHTS, 0, 37, PLAN_WEIGHTS, 0},
      {0, PLAN_CHAIN_SEARCH, 0, 36, PLAN_WEIGHTS, 0},
      // Equal thresholds never keep the previous plan.
      {3, PLAN_CHAIN_SEARCH, 0, 24, PLAN_WEIGHTS, 0},
      {3, PLAN_WEIGHTS, 0, 25, PLAN_CHAIN_SEARCH, 0},
      {10, PLAN_CHAIN_SEARCH, 0, 42, PLAN_WEIGHTS, 0},
      {15, PLAN_TEMPLATE, 0, 37, PLAN_CHAIN_SEARCH, 0},
      // Profile 2 keeps its own low threshold of 15.
      {2, PLAN_CHAIN_SEARCH, 0, 16, PLAN_CHAIN_SEARCH, 0},
      {2, PLAN_CHAIN_SEARCH, 0, 15, PLAN_WEIGHTS, 0},
      // A delay holds the plan whatever the count.
      {7, PLAN_CHAIN_SEARCH, 10, 0, PLAN_CHAIN_SEARCH, 9},
      {7, PLAN_CHAIN_SEARCH, 1, 0, PLAN_CHAIN_SEARCH, 0},
      // Profiles with templates turn to them at a low count (an empty field offers a spot).
      {7, PLAN_CHAIN_SEARCH, 0, 36, PLAN_TEMPLATE, 0},
      {7, PLAN_CHAIN_SEARCH, 0, 37, PLAN_CHAIN_SEARCH, 0},
      {13, PLAN_WEIGHTS, 0, 42, PLAN_TEMPLATE, 0},
      // Fixed plans return at every pair.
      {4, PLAN_CHAIN_SEARCH, 0, 10, PLAN_FIXED, 0},
      {6, PLAN_WEIGHTS, 0, 40, PLAN_FIXED, 0},
  };
  for (const PlanChoiceCase& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile) + " blobs " + std::to_string(c.blobs));
    PlanFixture f(c.profile);
    f.p->com.plan = c.plan_before;
    f.p->com.plan_delay = c.delay_before;
    f.p->blob_count = c.blobs;
    f.Think();
    EXPECT_EQ(f.p->com.plan, c.plan_after);
    EXPECT_EQ(f.p->com.plan_delay, c.delay_after);
  }
}

TEST(ComProfiles, Profile7SearchesForTenPairsThenTurnsToTemplates) {
  PlanFixture f(7);
  for (int32_t pair = 0; pair < 10; ++pair) {
    f.Think();
    EXPECT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH) << "pair " << pair;
  }
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_TEMPLATE);
  EXPECT_EQ(f.p->com_template_active, 1);
}

TEST(ComProfiles, PlanningResetsThePerPairCounters) {
  PlanFixture f(5);
  f.p->com.wait_left = 0;
  f.p->com.wait_left_search = 3;
  f.p->com.drop_left = 1;
  f.p->com.ticks = 77;
  f.p->com_rotate_cmd = CMD_ROTATE_CCW;
  f.p->com_last_row = 14;
  f.Think();
  EXPECT_EQ(f.p->com.wait_left, 4);
  EXPECT_EQ(f.p->com.wait_left_search, 0);
  EXPECT_EQ(f.p->com.drop_left, 6);
  EXPECT_EQ(f.p->com.ticks, 0);
  EXPECT_EQ(f.p->com_rotate_cmd, CMD_NO_ROTATE);
  EXPECT_EQ(f.p->com_last_row, 0);
}

TEST(ComProfiles, OtherColoursOfTheUpcomingPair) {
  PlanFixture f(2, {}, "YY");
  f.Think();
  EXPECT_EQ(std::vector<int32_t>(f.p->com_other_colours, f.p->com_other_colours + 4),
            (std::vector<int32_t>{COLOUR_RED, COLOUR_BLUE, COLOUR_GREEN, COLOUR_PURPLE}));
  // A pair of two colours leaves three; the fourth entry keeps what the last pair left.
  f.Load({}, "PB");
  f.Think();
  EXPECT_EQ(std::vector<int32_t>(f.p->com_other_colours, f.p->com_other_colours + 4),
            (std::vector<int32_t>{COLOUR_RED, COLOUR_YELLOW, COLOUR_GREEN, COLOUR_PURPLE}));
  // An item holds none of the five colours: the list stops at four entries.
  f.p->pair_queue[f.p->pair_pos] = {COLOUR_DIGGER, COLOUR_DIGGER};
  f.Think();
  EXPECT_EQ(std::vector<int32_t>(f.p->com_other_colours, f.p->com_other_colours + 4),
            (std::vector<int32_t>{COLOUR_RED, COLOUR_BLUE, COLOUR_YELLOW, COLOUR_GREEN}));
}

TEST(ComProfiles, OnlyPreSpawnPlansAndOnlyFallingOrLandedSteers) {
  PlanFixture f(2, {}, "RB");
  for (int32_t state : std::initializer_list<int32_t>{PSTATE_SPAWN, PSTATE_POP, PSTATE_GRAVITY, PSTATE_TURN_WAIT,
                                                      PSTATE_SETTLE, PSTATE_CHAIN_CHECK, PSTATE_RESULT,
                                                      PSTATE_DRILL_FALLING, PSTATE_DIGGER_FALLING, -1}) {
    f.p->state = state;
    f.p->com.ticks = 5;
    f.p->com_target_column = 4;
    f.p->command = CMD_NONE;
    ComThink(f.p);
    EXPECT_EQ(f.p->com.ticks, 5) << "state " << state;
    EXPECT_EQ(f.p->com_target_column, 4) << "state " << state;
  }
}

// A field of garbage columns of the given heights (no groups form).
std::vector<std::string> Heights(const std::vector<int32_t>& h) {
  std::vector<std::string> rows(kFieldRows, std::string(kFieldColumns, '.'));
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t k = 0; k < h[x]; ++k) rows[kFieldRows - 1 - k][x] = 'X';
  return rows;
}

struct FixedCase {
  std::vector<int32_t> heights;
  int32_t plan_after;  // PLAN_FIXED: the target below was set
  int32_t column;
};

TEST(ComProfiles, SideColumnsPlan) {
  const FixedCase cases[] = {
      {{0, 0, 0, 0, 0, 0}, PLAN_FIXED, 0},           // equal room: column 0
      {{5, 0, 0, 0, 0, 3}, PLAN_FIXED, 5},           // more room on the right
      {{12, 0, 0, 0, 0, 5}, PLAN_FIXED, 5},          // one side full is not enough to give up
      {{12, 0, 0, 0, 0, 12}, PLAN_CHAIN_SEARCH, 0},  // both sides full into row 1
      {{5, 0, 0, 12, 0, 3}, PLAN_CHAIN_SEARCH, 0},   // the way right is closed at column 3
      {{5, 0, 0, 0, 13, 3}, PLAN_CHAIN_SEARCH, 0},   // or at column 4
      {{3, 12, 0, 0, 0, 5}, PLAN_CHAIN_SEARCH, 0},   // the way left is closed at column 1
  };
  for (const FixedCase& c : cases) {
    PlanFixture f(6, Heights(c.heights), "RB");
    f.Think();
    EXPECT_EQ(f.p->com.plan, c.plan_after) << ::testing::PrintToString(c.heights);
    if (c.plan_after == PLAN_FIXED) {
      EXPECT_EQ(f.p->com_target_column, c.column) << ::testing::PrintToString(c.heights);
      EXPECT_EQ(f.p->com_target_orientation, ORIENT_UP);
    }
  }
}

TEST(ComProfiles, StackEmptiestPlan) {
  PlanFixture f(4, Heights({3, 2, 5, 2, 4, 6}), "RB");
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_FIXED);
  EXPECT_EQ(f.p->com_target_column, 1);  // the first of the two lowest columns
  EXPECT_EQ(f.p->com_target_orientation, ORIENT_UP);

  // From 24 blobs on the search places the pair in the same step; the next pair is fixed again.
  f.Load(Heights({4, 4, 4, 4, 4, 4}), "RB");
  ASSERT_EQ(f.p->blob_count, 24);
  f.p->com_target_column = -7;
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH);
  EXPECT_GE(f.p->com_target_column, 0);
  f.Load(Heights({3, 2, 5, 2, 4, 6}), "RB");
  f.Think();
  EXPECT_EQ(f.p->com.plan, PLAN_FIXED);
}

}  // namespace
