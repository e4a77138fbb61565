// Group search, marking with the garbage beside a group, the score of one erase step and
// the story time bonus.
#include <gtest/gtest.h>

#include "match_harness.h"

namespace {

using test::MatchHarness;

// One erase step as the landing runs it, over every blob of the fixture.
void EraseStep(PlayerRecord* p) {
  FieldEraseReset(p, p->erase_grid);
  bool found = false;
  for (int32_t s = 0; s < kBlobSlots; ++s) {
    const BlobSprite& b = p->blobs[s];
    if (b.kind == BLOB_FREE || b.colour == COLOUR_GARBAGE || p->erase_grid[b.row / 2][b.column]) continue;
    if (FieldCellErases(p, p->erase_grid, b.column, b.row / 2)) found = true;
  }
  if (found) ++p->chain;
  FieldScoreStep(p);
}

TEST(GroupSearch, ScoreOfOneStep) {
  struct Case {
    const char* what;
    int32_t chain;
    std::vector<std::string> field;
    int32_t points, rate;
  };
  const Case cases[] = {
      // One group of 4 on the first link: 40 x max(0 + 0 + 0, 1) = 40.
      {"first link, one 4", 1, {"RRRR.."}, 40, 1},
      // Two groups of 4 in two colours: 80 x (0 + 5 + 3) = 640.
      {"first link, 4 + 4 two colours", 1, {"RRRR..", "BBBB.."}, 80, 8},
      // A third link of one group of 5: 50 x (16 + 2 + 0) = 900.
      {"third link, one 5", 3, {"R.....", "RRRR.."}, 50, 18},
      // Twelve of one colour: 120 x (0 + 10 + 0) = 1200.
      {"first link, one 12", 1, {"RRRRRR", "RRRRRR"}, 120, 10},
      // Second link, one 4: 40 x 8 = 320.
      {"second link, one 4", 2, {"GGGG.."}, 40, 8},
      // Fifth link, one 4: 40 x 64 = 2560.
      {"fifth link, one 4", 5, {"GGGG.."}, 40, 64},
      // Five colours, 4 each: 200 x (0 + 10 + 24) = 6800; 20 blobs keep the bonus of 12.
      {"five colours", 1, {"RRRRBB", "YYYYBB", "GGGGPP", "....PP"}, 200, 34},
      // Three groups of 5 (15 blobs) on link 2: 150 x (8 + 10 + 6) = 3600.
      {"three 5s", 2, {"R.B.Y.", "RRBBYY", "RRBBYY"}, 150, 24},
      // A group of 3 scores nothing: the step finds no group.
      {"group of 3", 1, {"RRR..."}, 0, 0},
  };
  for (const Case& c : cases) {
    MatchHarness h(MODE_STORY);
    PlayerRecord* p = h.player(0);
    test::LoadField(p, c.field);
    p->chain = c.chain - 1;
    EraseStep(p);
    EXPECT_EQ(p->chain_points, c.points) << c.what;
    EXPECT_EQ(p->chain_rate, c.rate) << c.what;
  }
}

TEST(GroupSearch, GarbageBesideAGroupIsFlaggedNotCounted) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  // A group of 4 touching two garbage blobs; the garbage at (5, 12) touches only garbage.
  test::LoadField(p, {"X.....", "RRRRXX"});
  p->chain = 0;
  EraseStep(p);
  int32_t flagged = 0;
  for (auto& row : p->erase_grid)
    for (int32_t f : row) flagged += f;
  EXPECT_EQ(flagged, 6);
  EXPECT_EQ(p->erase_grid[12][5], 0);
  EXPECT_EQ(p->erased_total, 4);
  EXPECT_EQ(p->chain_points, 40);

  // One garbage blob between two groups of one step is flagged once and counted nowhere.
  MatchHarness h2(MODE_STORY);
  PlayerRecord* q = h2.player(0);
  test::LoadField(q, {"RRXBB.", "RRXBB."});
  EraseStep(q);
  EXPECT_EQ(q->erase_grid[11][2] + q->erase_grid[12][2], 2);
  EXPECT_EQ(q->erased_total, 8);
  EXPECT_EQ(q->erased_by_colour[COLOUR_RED - 1], 4);
  EXPECT_EQ(q->erased_by_colour[COLOUR_BLUE - 1], 4);
}

TEST(GroupSearch, SmallGroupStillReplacesTheColourList) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, {"R....R", "RR...R"});
  FieldEraseReset(p, p->erase_grid);
  EXPECT_EQ(FieldMarkGroupAt(p, p->erase_grid, 0, 12), 0);
  EXPECT_EQ(p->group_size[0], 3);
  // Flood order: left, below, above, right from (0, 12) = cell 72.
  EXPECT_EQ(p->group_cells[0][0], 72);
  EXPECT_EQ(p->group_cells[0][1], 66);
  EXPECT_EQ(p->group_cells[0][2], 73);
  EXPECT_EQ(p->erased_total, 0);
  // The group in column 5 never reaches round the side.
  EXPECT_EQ(FieldMarkGroupAt(p, p->erase_grid, 5, 12), 0);
  EXPECT_EQ(p->group_size[0], 2);
  // An empty or garbage cell starts no search.
  EXPECT_EQ(FieldMarkGroupAt(p, p->erase_grid, 3, 12), 0);
}

TEST(GroupSearch, HiddenRowTakesPart) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  FieldGrid& g = p->colour_grid;
  g[0][0] = g[0][1] = g[0][2] = g[1][2] = COLOUR_BLUE;
  FieldEraseReset(p, p->erase_grid);
  EXPECT_EQ(FieldMarkGroupAt(p, p->erase_grid, 0, 0), 4);
}

TEST(GroupSearch, ScoreStepWithoutChainChangesNothing) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  p->chain = 0;
  p->chain_points = 7;
  p->chain_rate = 9;
  EXPECT_EQ(FieldScoreStep(p), 0);
  EXPECT_EQ(p->chain_points, 7);
  EXPECT_EQ(p->chain_rate, 9);
}

TEST(GroupSearch, LandingRow) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, {"B.....", "B.....", "B.....", "B.....", "B.....", "B.....", "B.R...", "B.R..."});
  p->colour_grid[0][1] = COLOUR_RED;  // a blob over a hole in column 1
  EXPECT_EQ(FieldLandingRow(p->colour_grid, 3, 0), 12);
  EXPECT_EQ(FieldLandingRow(p->colour_grid, 2, 0), 10);
  EXPECT_EQ(FieldLandingRow(p->colour_grid, 1, 0), 12);
  EXPECT_EQ(FieldLandingRow(p->colour_grid, 0, 5), -1);  // rows 5..12 full
  EXPECT_EQ(FieldLandingRow(p->colour_grid, 0, 0), 4);
  for (int32_t y = 0; y < kFieldRows; ++y) p->colour_grid[y][4] = COLOUR_GREEN;
  EXPECT_EQ(FieldLandingRow(p->colour_grid, 4, 0), -1);
}

TEST(GroupSearch, StageTimeBonus) {
  struct Case {
    int32_t character, seconds, bonus;
  };
  const Case cases[] = {{0, 120, 0},    {0, 150, 0},    {0, 119, 3},   {0, 102, 972},
                        {0, 20, 30000}, {3, 100, 2700}, {15, 0, 58800}};
  for (const Case& c : cases) {
    PlayerRecord p{};
    p.character = c.character;
    p.clear_seconds = c.seconds;
    EXPECT_EQ(StageTimeBonus(&p), c.bonus) << c.character << "/" << c.seconds;
  }
}

}  // namespace
