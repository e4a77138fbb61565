// Placement by weight tables: the placement list and its validity rules, the scores on small
// fields, the choice of table per column, ties and the colour break below a blob.
#include <gtest/gtest.h>

#include <climits>

#include "com_support.h"

namespace {

using test::PlanFixture;

TEST(ComWeights, TablesAsListed) {
  const int32_t columns[kComPlacements] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};
  const int32_t orients[kComPlacements] = {0, 1, 2, 0, 1, 2, 3, 0, 1, 2, 3, 0, 2, 3, 1, 0, 2, 3, 1, 0, 2, 3};
  for (int32_t i = 0; i < kComPlacements; ++i) {
    EXPECT_EQ(g_com_placements[i].column, columns[i]) << i;
    EXPECT_EQ(g_com_placements[i].orientation, orients[i]) << i;
  }
  const int32_t top[4][6] = {{3, 1, 0, 1, 1, 3}, {4, 2, 1, 2, 2, 4}, {5, 5, 2, 5, 5, 5}, {6, 6, 3, 6, 6, 6}};
  for (int32_t y = 0; y < kFieldRows; ++y)
    for (int32_t x = 0; x < kFieldColumns; ++x)
      EXPECT_EQ(g_position_weight[y][x], y < 4 ? top[y][x] : y + 3) << x << "," << y;
  // [other][own] for sizes 1..4; index 0 never reached and 0.
  const int32_t a[4][4] = {{3, 5, 7, 0}, {2, 4, 6, 0}, {1, 3, 5, 0}, {4, 6, 8, 0}};
  const int32_t b[4][4] = {{3, 5, 7, 255}, {2, 4, 6, 255}, {1, 3, 5, 255}, {0, 0, 4, 255}};
  for (int32_t other = 0; other <= 4; ++other)
    for (int32_t own = 0; own <= 4; ++own) {
      const int32_t i = other * 5 + own;
      const bool edge = other == 0 || own == 0;
      EXPECT_EQ(g_group_weight_a[i], edge ? 0 : a[other - 1][own - 1]) << i;
      EXPECT_EQ(g_group_weight_b[i], edge ? 0 : b[other - 1][own - 1]) << i;
    }
}

TEST(ComWeights, LookupFollowsTheEraseMask) {
  const int32_t own4 = 1 * 5 + 4;  // erases in table B only
  struct Case {
    uint8_t mask;
    const char* b_columns;
  } cases[] = {{0x7E, "BBBBBB"}, {0x4E, "BAABBB"}, {0x2A, "ABABAB"}, {0x00, "AAAAAA"}};
  for (const Case& c : cases)
    for (int32_t x = 0; x < kFieldColumns; ++x)
      EXPECT_EQ(ComWeightLookup(c.mask, x, own4), c.b_columns[x] == 'B' ? 255 : 0) << int(c.mask) << " col " << x;
}

TEST(ComWeights, StartIndexSkipsClosedColumns) {
  struct Case {
    std::vector<std::string> field;
    int32_t start;
  } cases[] = {
      {{}, 0},
      {{"B.....", "X....."}, 0},
      // Column 0 filled into row 1 (landing row 0), or full.
      {std::vector<std::string>(12, "X....."), 3},
      {std::vector<std::string>(13, "X....."), 3},
      // Column 1 so filled and column 0 not: columns 0 and 1 are both out of reach.
      {std::vector<std::string>(12, ".X...."), 7},
  };
  for (const Case& c : cases) {
    PlanFixture f(1, c.field);
    EXPECT_EQ(ComPlacementStart(f.p), c.start) << ::testing::PrintToString(c.field);
  }
}

TEST(ComWeights, PlacementRowsAndValidity) {
  // Column heights 0, 11 (landing row 1), 12 (landing row 0), 13 (full), 3, 3.
  std::vector<std::string> field(kFieldRows, std::string(kFieldColumns, '.'));
  const int32_t heights[6] = {0, 11, 12, 13, 3, 3};
  for (int32_t x = 0; x < 6; ++x)
    for (int32_t k = 0; k < heights[x]; ++k) field[kFieldRows - 1 - k][x] = 'X';
  PlanFixture f(1, field);
  struct Case {
    int32_t column, orientation, pivot_row, child_row;
    bool valid;
  } cases[] = {
      {0, 0, 12, 11, true}, {0, 2, 11, 12, true}, {0, 1, 12, 1, true},  // empty column beside landing row 1
      {1, 0, 1, 0, true},                                               // the lower blob fills row 1
      {1, 2, 0, 1, true},   {1, 3, 1, 12, true},  {1, 1, 1, 0, false},  // a blob in row 0 above a filled row 1
      {2, 0, 0, -1, false}, {2, 3, 0, 1, false},  {3, 0, -1, -2, false},
      {4, 1, 9, 9, true},   {4, 0, 9, 8, true},   {5, 3, 9, 9, true},
  };
  for (const Case& c : cases) {
    const ComPlacementRows r = ComPlacementRowsFor(f.p, c.column, c.orientation);
    SCOPED_TRACE("placement (" + std::to_string(c.column) + "," + std::to_string(c.orientation) + ")");
    EXPECT_EQ(r.child_column, c.column + g_child_dx[c.orientation]);
    EXPECT_EQ(r.pivot_row, c.pivot_row);
    EXPECT_EQ(r.child_row, c.child_row);
    EXPECT_EQ(r.valid, c.valid);
  }
}

TEST(ComWeights, EmptyFieldScoresAndTies) {
  PlanFixture f(1, {}, "RB");
  f.Think();
  for (int32_t i = 0; i < kComPlacements; ++i) {
    const ComPlacement& pl = g_com_placements[i];
    // Upright pairs rest in rows 12 and 11 (15 + 14), lying ones both in row 12; each blob
    // adds 3 (own 1, other 1).
    const bool upright = pl.orientation == ORIENT_UP || pl.orientation == ORIENT_DOWN;
    EXPECT_EQ(ComScoreByWeights(f.p, &f.p->com, pl.column, pl.orientation), upright ? 35 : 36) << i;
  }
  // The first of the equal best scores wins: column 0 with the child to the right.
  EXPECT_EQ(f.p->com_target_column, 0);
  EXPECT_EQ(f.p->com_target_orientation, ORIENT_RIGHT);

  // Without rotation only the upright placements are tried: column 0 upright.
  PlanFixture g(0, {}, "RB");
  g.Think();
  EXPECT_EQ(g.p->com_target_column, 0);
  EXPECT_EQ(g.p->com_target_orientation, ORIENT_UP);
}

TEST(ComWeights, ProfileWithoutRotationStaysUpright) {
  // A mixed field: the weights never choose a turned pair for profile 0.
  test::PlanFixture f(0);
  const char* colours = "RBYGX";
  uint32_t s = 7;
  for (int32_t round = 0; round < 40; ++round) {
    std::vector<std::string> field;
    for (int32_t y = 0; y < 5; ++y) {
      std::string row;
      for (int32_t x = 0; x < kFieldColumns; ++x) {
        s = s * 1103515245u + 12345u;
        row += colours[(s >> 16) % 5];
      }
      field.push_back(row);
    }
    f.Load(field, round % 2 ? "RY" : "GG");
    f.Think();
    EXPECT_EQ(f.p->com_target_orientation, ORIENT_UP) << round;
  }
}

TEST(ComWeights, EraseTableDecidesWhetherToCompleteAGroup) {
  // Three reds in column 0; a red pivot on top makes four.
  const std::vector<std::string> field = {"R.....", "R.....", "R....."};
  PlanFixture erase(1, field, "RB");   // table B everywhere
  PlanFixture build(12, field, "RB");  // table A in columns 0, 2 and 4
  // Only the pivot term differs: 255 (own 4) in table B, 0 in table A.
  EXPECT_EQ(
      ComScoreByWeights(erase.p, &erase.p->com, 0, ORIENT_UP) - ComScoreByWeights(build.p, &build.p->com, 0, ORIENT_UP),
      255);

  // The red group's size once the chosen placement is made.
  const auto reds_after_choice = [](PlanFixture& f) {
    f.Think();
    const ComPlacementRows r = ComPlacementRowsFor(f.p, f.p->com_target_column, f.p->com_target_orientation);
    f.p->colour_grid[r.child_row][r.child_column] = COLOUR_BLUE;
    const int32_t n = ComGroupSizeIfPlaced(f.p, f.p->colour_grid, COLOUR_RED, f.p->com_target_column, r.pivot_row);
    f.p->colour_grid[r.child_row][r.child_column] = 0;
    return n;
  };
  EXPECT_EQ(reds_after_choice(erase), 4);
  // With table A in every column the weights keep building instead.
  PlanFixture keep(1, field, "RB");
  keep.p->com.erase_columns = 0;
  EXPECT_LT(reds_after_choice(keep), 4);
}

TEST(ComWeights, ColourBreakBelowABlob) {
  struct Case {
    std::vector<std::string> column;  // top to bottom, the last one row 12
    int32_t from, result;
  } cases[] = {
      {{"R", "R", "R", "R"}, 9, 0},   // the top blob and the three below share a colour
      {{"R", "R", "R", "B"}, 9, 12},  // the fourth differs
      {{"R", "R", "B", "B"}, 9, 11},
      {{"R", "R", "R"}, 10, 0},  // the same down to the floor
      {{"R"}, 12, 0},            // a lone blob in row 12
      {{"R", "B"}, 11, 12},
      {{"R", "B"}, 10, 11},  // from the empty cell above: the top blob
      {{"X", "X", "X", "X", "X"}, 7, 8},
  };
  for (const Case& c : cases) {
    std::vector<std::string> field;
    for (const std::string& s : c.column) field.push_back(s + ".....");
    PlanFixture f(1, field);
    EXPECT_EQ(ComFindColourBreak(f.p->colour_grid, 0, c.from), c.result) << ::testing::PrintToString(c.column);
  }
  PlanFixture f(1);
  EXPECT_EQ(ComFindColourBreak(f.p->colour_grid, 0, 13), 0);
  EXPECT_EQ(ComFindColourBreak(f.p->colour_grid, 6, 5), 0);
}

TEST(ComWeights, GroupSizeIfPlacedPutsTheCellBack) {
  PlanFixture f(1, {"GG....", "RRB..."});
  EXPECT_EQ(ComGroupSizeIfPlaced(f.p, f.p->colour_grid, COLOUR_GREEN, 2, 11), 3);
  EXPECT_EQ(ComGroupSizeIfPlaced(f.p, f.p->colour_grid, COLOUR_RED, 2, 12), 3);  // over the blue
  EXPECT_EQ(f.p->colour_grid[12][2], COLOUR_BLUE);
  EXPECT_EQ(f.p->colour_grid[11][2], 0);
  // The flood records the group for the colour.
  EXPECT_EQ(f.p->group_size[COLOUR_RED - 1], 3);
  EXPECT_EQ(f.p->group_cells[COLOUR_RED - 1][0], 12 * kFieldColumns + 2);
}

TEST(ComWeights, ClosedWayRightEndsTheWeightsLaterThanTheSearch) {
  // Column 2 full into row 1 closes index 13 (child in column 2). The weights pass over it and
  // go on from index 14; the chain search ends at the first blocked placement in column 3.
  std::vector<std::string> field(12, "..X...");
  field[9] = "..X..R";
  field[10] = "..X..R";
  field[11] = "..X..R";
  PlanFixture weights(1, field, "RB");
  weights.Think();
  EXPECT_GE(weights.p->com_target_column, 4);  // beside or on the reds (table B)
  PlanFixture search(15, field, "RB");
  search.Think();
  EXPECT_LE(search.p->com_target_column, 3);
}

TEST(ComWeights, NoValidPlacementLeavesThePairAtTheSpawnColumn) {
  for (int32_t profile : {1, 15}) {
    PlanFixture f(profile, std::vector<std::string>(13, "XXXXXX"), "RB");
    f.p->com_target_column = 5;
    f.p->com_target_orientation = ORIENT_LEFT;
    f.Think();
    EXPECT_EQ(f.p->com_target_column, 2) << profile;
    EXPECT_EQ(f.p->com_target_orientation, ORIENT_UP) << profile;
  }
}

}  // namespace
