// Chain search on small fields: the scores worked out by hand for the empty field, a group
// completed, a two-link chain, a pair of one colour, garbage beside a vanishing group, the
// penalty for sealing a group, and the scratch field's gravity and erasure.
#include <gtest/gtest.h>

#include <cstring>

#include "com_support.h"

namespace {

using test::PlanFixture;

// The column bonus of a field whose columns land in the given rows.
int32_t ColumnBonus(std::vector<int32_t> l) { return 2 * l[0] + 4 * l[1] + 10 * l[2] + 8 * l[3] + 3 * l[4] + l[5]; }

TEST(ComSearch, EmptyField) {
  PlanFixture f(15, {}, "RB");
  f.Think();
  ASSERT_EQ(f.p->com.plan, PLAN_CHAIN_SEARCH);
  // Position weights 15 + 14 (upright) or 15 + 15, nothing else but the column bonus.
  EXPECT_EQ(ComScoreChainSearch(f.p, 0, ORIENT_UP), 29 + ColumnBonus({10, 12, 12, 12, 12, 12}));     // 361
  EXPECT_EQ(ComScoreChainSearch(f.p, 4, ORIENT_RIGHT), 30 + ColumnBonus({12, 12, 12, 12, 11, 11}));  // 362
  EXPECT_EQ(ComScoreChainSearch(f.p, 5, ORIENT_UP), 363);
  EXPECT_EQ(f.p->com_target_column, 5);
  EXPECT_EQ(f.p->com_target_orientation, ORIENT_UP);
  // Planning leaves the live field as it was.
  for (const auto& row : f.p->colour_grid)
    for (int32_t v : row) ASSERT_EQ(v, 0);
}

TEST(ComSearch, CompletedGroupAddsThirtyABlob) {
  PlanFixture f(15, {"R.....", "R.....", "R....."}, "RB");
  f.Think();
  // 12 + 11 by position; the pivot completes four reds (3 x 4 erased, x 10); the blue falls
  // to the floor.
  EXPECT_EQ(ComScoreChainSearch(f.p, 0, ORIENT_UP), 23 + 120 + ColumnBonus({11, 12, 12, 12, 12, 12}));
  EXPECT_EQ(f.p->com_erased, 0);  // counters of the round after the last
}

TEST(ComSearch, TwoLinkChainTriplesTheScore) {
  // A red on top of column 1 clears four reds; the green in column 0 then falls into the greens.
  const std::vector<std::string> field = {"G.....", "RR....", "RGGG.."};
  PlanFixture f(15, field, "RY");
  f.Think();
  // Upright in column 1: (13 + 12 + 120 for the reds + 120 for the greens) x 3, then the
  // bonus with the yellow alone in column 1.
  EXPECT_EQ(ComScoreChainSearch(f.p, 1, ORIENT_UP), (25 + 240) * 3 + ColumnBonus({12, 11, 12, 12, 12, 12}));
  // Child to the left: the yellow lies on the green in column 0 and drops with it.
  EXPECT_EQ(ComScoreChainSearch(f.p, 1, ORIENT_LEFT), (25 + 240) * 3 + ColumnBonus({11, 12, 12, 12, 12, 12}));
  // Best: the red beside the reds in column 2, the yellow on top of column 1, one row lower.
  EXPECT_EQ(ComScoreChainSearch(f.p, 2, ORIENT_LEFT), (27 + 240) * 3 + ColumnBonus({12, 11, 12, 12, 12, 12}));
  EXPECT_EQ(f.p->com_target_column, 2);
  EXPECT_EQ(f.p->com_target_orientation, ORIENT_LEFT);
}

TEST(ComSearch, PairOfOneColourCountsItsGroupTwice) {
  PlanFixture f(15, {"R.....", "R....."}, "RR");
  f.Think();
  // Both blobs lie in one group of four: two groups, 24 erased, 240 + 2 + 1.
  EXPECT_EQ(ComScoreChainSearch(f.p, 0, ORIENT_UP), 13 + 12 + 243 + ColumnBonus({12, 12, 12, 12, 12, 12}));
}

TEST(ComSearch, GarbageBesideAVanishingGroup) {
  PlanFixture f(15, {"R.....", "RX....", "RX....", "XX...."}, "RB");
  f.Think();
  // Three garbage blobs touch the reds (+10 each) and go with them; the one in the corner
  // stays, and the blue falls to the floor.
  EXPECT_EQ(ComScoreChainSearch(f.p, 0, ORIENT_UP), 11 + 10 + 30 + 120 + ColumnBonus({11, 11, 12, 12, 12, 12}));

  // In a later round the scratch erase clears the garbage beside a group the same way.
  PlanFixture g(15);
  std::memset(g.p->com_scratch, 0, sizeof g.p->com_scratch);
  for (int32_t y = 9; y <= 12; ++y) g.p->com_scratch[y][0] = COLOUR_BLUE;
  g.p->com_scratch[12][1] = COLOUR_GARBAGE;
  g.p->com_scratch[8][0] = COLOUR_GARBAGE;
  g.p->com_scratch[11][2] = COLOUR_GARBAGE;  // not beside the group
  g.p->com_score = 0;
  g.p->com_erased = 0;
  g.p->com_groups = 0;
  ComScratchErase(g.p);
  EXPECT_EQ(g.p->com_score, 20);
  EXPECT_EQ(g.p->com_groups, 1);
  EXPECT_EQ(g.p->com_erased, 12);
  EXPECT_EQ(g.p->com_scratch[12][1], 0);
  EXPECT_EQ(g.p->com_scratch[8][0], 0);
  EXPECT_EQ(g.p->com_scratch[11][2], COLOUR_GARBAGE);
}

TEST(ComSearch, SealingAGroupWithoutRoomCosts) {
  struct Case {
    const char* name;
    std::vector<std::string> field;
    bool reserve;
    int32_t score;
  } cases[] = {
      // A red pivot on three greens walled in by garbage: green there would have made four.
      {"walled greens", {"XGX...", "XGX...", "XGX..."}, false, -32},
      {"greens with room", {"XG....", "XGX...", "XGX..."}, false, 0},
      // The pivot joins two reds (own 3, +30); a reserved green under it has no room left
      // (-16); garbage two rows down (+2).
      {"reserved green", {"R.....", "RGX...", "XXX..."}, true, 30 - 16 + 2},
      {"unreserved green", {"R.....", "RGX...", "XXX..."}, false, 30 + 2},
  };
  for (const Case& c : cases) {
    PlanFixture f(15, c.field, "RB");
    f.Think();
    if (c.reserve) f.p->com_reserved[11][1] = 1;
    // The blob under test goes on top of column 1, the blue above it.
    const ComPlacementRows r = ComPlacementRowsFor(f.p, 1, ORIENT_UP);
    std::memcpy(f.p->com_scratch, f.p->colour_grid, sizeof f.p->com_scratch);
    f.p->com_score = 0;
    f.p->com_erased = 0;
    f.p->com_groups = 0;
    ComEvalBlob(f.p, 0, 1, r.pivot_row, 1, r.child_row);
    EXPECT_EQ(f.p->com_score, c.score) << c.name;
    EXPECT_EQ(f.p->colour_grid[r.pivot_row][1], 0) << c.name;
    EXPECT_EQ(f.p->colour_grid[r.child_row][1], 0) << c.name;
  }
}

TEST(ComSearch, GroupHasRoomLooksBesideAndBelowTheRecordedCells) {
  PlanFixture f(15, {"XGX...", "XGX...", "XGX..."});
  // Record the green group as a flood from the empty cell above it would.
  EXPECT_EQ(ComGroupSizeIfPlaced(f.p, f.p->colour_grid, COLOUR_GREEN, 1, 9), 4);
  EXPECT_EQ(ComGroupHasRoom(f.p, COLOUR_GREEN - 1), 0);
  f.p->colour_grid[11][2] = 0;
  EXPECT_EQ(ComGroupHasRoom(f.p, COLOUR_GREEN - 1), 1);
  // A colour index outside 0..4 has no recorded group.
  EXPECT_EQ(ComGroupHasRoom(f.p, 5), 0);
  EXPECT_EQ(ComGroupHasRoom(f.p, -1), 0);
}

TEST(ComSearch, ScratchGravityPacksEveryColumn) {
  PlanFixture f(15);
  std::memset(f.p->com_scratch, 0, sizeof f.p->com_scratch);
  const int32_t col0[kFieldRows] = {1, 0, 2, 0, 0, 3, 0, 6, 0, 0, 4, 0, 0};
  for (int32_t y = 0; y < kFieldRows; ++y) f.p->com_scratch[y][0] = col0[y];
  f.p->com_scratch[0][5] = 5;
  ComScratchGravity(f.p);
  const int32_t packed[5] = {1, 2, 3, 6, 4};
  for (int32_t y = 0; y < kFieldRows; ++y) {
    EXPECT_EQ(f.p->com_scratch[y][0], y >= 8 ? packed[y - 8] : 0) << y;
    EXPECT_EQ(f.p->com_scratch[y][5], y == 12 ? 5 : 0) << y;
  }
}

TEST(ComSearch, ScratchEraseCountsSmallGroupsFromEachCell) {
  PlanFixture f(15);
  std::memset(f.p->com_scratch, 0, sizeof f.p->com_scratch);
  // Three yellows, two greens, four reds.
  f.p->com_scratch[12][0] = f.p->com_scratch[12][1] = f.p->com_scratch[11][0] = COLOUR_YELLOW;
  f.p->com_scratch[12][2] = f.p->com_scratch[11][2] = COLOUR_GREEN;
  for (int32_t y = 9; y <= 12; ++y) f.p->com_scratch[y][4] = COLOUR_RED;
  f.p->com_score = f.p->com_erased = f.p->com_groups = 0;
  ComScratchErase(f.p);
  EXPECT_EQ(f.p->com_erased, 3 * 3 + 2 * 2 + 3 * 4);
  EXPECT_EQ(f.p->com_groups, 1);
  EXPECT_EQ(f.p->com_scratch[12][0], COLOUR_YELLOW);
  EXPECT_EQ(f.p->com_scratch[12][4], 0);
}

TEST(ComSearch, ChainsWinOverSafePlacements) {
  // The same field as the chain above, with a pair that cannot start it: the search keeps to
  // the low columns, and the live field and the erase grid's users are left untouched.
  const std::vector<std::string> field = {"G.....", "RR....", "RGGG.."};
  PlanFixture f(15, field, "BY");
  f.Think();
  const auto rows = test::FieldRows(*f.p);
  EXPECT_EQ(rows[10] + rows[11] + rows[12], "G.....RR....RGGG..");
  EXPECT_EQ(f.p->blob_count, 7);
}

}  // namespace
