// The blob table's operations and the per-round reset.
#include <gtest/gtest.h>

#include "match_harness.h"

namespace {

using test::MatchHarness;

TEST(BlobTable, SpawnTakesLowestFreeSlotAndFreeGivesItBack) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  EXPECT_EQ(BlobSpawn(p, 0, 24, COLOUR_RED, BLOB_SETTLED), 0);
  EXPECT_EQ(BlobSpawn(p, 1, 24, COLOUR_RED, BLOB_SETTLED), 1);
  // Slot 0 becomes a hole below the live slot 1. The next spawn must fill that hole and return 0,
  // not append at 2.
  BlobFree(p, 0);
  EXPECT_EQ(p->blob_count, 1);
  EXPECT_EQ(p->handle_grid[24][0], kNoSlot);
  EXPECT_EQ(BlobSpawn(p, 2, 24, COLOUR_BLUE, BLOB_SETTLED), 0);
  // Freeing a free record twice does not miscount.
  BlobFree(p, 1);
  BlobFree(p, 1);
  // The blue blob in slot 0 is the one left. A count lowered by both calls would read 0 here.
  EXPECT_EQ(p->blob_count, 1);
  EXPECT_EQ(test::CheckGrids(*p, false, -1, -1), "");
}

TEST(BlobTable, SpawnFailsWhenAllRecordsAreInUse) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  // Fills the table one whole cell at a time, two half-rows per row: i = 7 goes to column 1,
  // half-row 2. Slots are handed out in ascending order, so each spawn returns i.
  for (int32_t i = 0; i < kBlobSlots; ++i) ASSERT_EQ(BlobSpawn(p, i % 6, 2 * (i / 6), COLOUR_RED, BLOB_SETTLED), i);
  EXPECT_EQ(BlobSpawn(p, 0, 0, COLOUR_RED, BLOB_FALLING), kNoSlot);
  EXPECT_EQ(p->blob_count, kBlobSlots);
}

TEST(BlobTable, KindChangesOnlyFromTheirOwnKind) {
  struct Case {
    int32_t (*op)(PlayerRecord*, int32_t);
    int32_t from, to, countdown;
  };
  const Case cases[] = {
      {BlobFallingToLanded, BLOB_FALLING, BLOB_LANDED, 1},  {BlobFallingToLanded, BLOB_LANDED, BLOB_LANDED, 7},
      {BlobFallingToLanded, BLOB_LOCKED, BLOB_LOCKED, 7},   {BlobLockLanded, BLOB_LANDED, BLOB_LOCKED, 7},
      {BlobLockLanded, BLOB_FALLING, BLOB_FALLING, 7},      {BlobLandedToFalling, BLOB_LANDED, BLOB_FALLING, 0},
      {BlobLandedToFalling, BLOB_SETTLED, BLOB_SETTLED, 7},
  };
  for (const Case& c : cases) {
    MatchHarness h(MODE_STORY);
    PlayerRecord* p = h.player(0);
    const int32_t s = BlobSpawn(p, 3, 10, COLOUR_GREEN, c.from);
    // 7 is a marker that no conversion writes: a countdown still at 7 afterwards was left alone.
    // Landing sets 1 and falling again sets 0, while locking keeps the old value, as does a call
    // on a blob of the wrong kind.
    p->blobs[s].countdown = 7;
    c.op(p, s);
    EXPECT_EQ(p->blobs[s].kind, c.to) << "from kind " << c.from;
    EXPECT_EQ(p->blobs[s].countdown, c.countdown) << "from kind " << c.from;
  }
}

TEST(BlobTable, VanishClearsTheColourButKeepsTheEntry) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, {"R.....", "RB...."});
  // The erase and colour grids count whole rows and the handle grid half-rows, so row 12 here is
  // half-row 24 there: the bottom left red blob.
  p->erase_grid[12][0] = 1;
  BlobVanishMarked(p);
  const int32_t s = p->handle_grid[24][0];
  ASSERT_NE(s, kNoSlot);
  EXPECT_EQ(p->blobs[s].kind, BLOB_VANISHING);
  EXPECT_EQ(p->colour_grid[12][0], 0);
  // It still blocks a fall until the pop state frees it.
  EXPECT_EQ(BlobIsBlockedBelow(p, p->handle_grid[22][0]), 1);
  // A rebuild enters every live blob, vanishing and falling ones included.
  const int32_t f = BlobSpawn(p, 4, 5, COLOUR_YELLOW, BLOB_FALLING);
  FieldRebuildColours(p);
  // The vanishing record kept its colour, so the rebuild brings back the entry that the vanish had
  // cleared.
  EXPECT_EQ(p->colour_grid[12][0], COLOUR_RED);
  // Half-row 5 lies in whole row 2, since 5 / 2 rounds down.
  EXPECT_EQ(p->colour_grid[2][4], COLOUR_YELLOW);
  BlobFreeVanished(p);
  EXPECT_EQ(p->handle_grid[24][0], kNoSlot);
  EXPECT_EQ(p->blobs[f].kind, BLOB_FALLING);
}

TEST(BlobTable, TableClearEmptiesEverything) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, {"RBYGPX", "RBYGPX"});
  BlobTableClear(p);
  EXPECT_EQ(p->blob_count, 0);
  // The two grids mark an empty cell differently: kNoSlot for handles, because 0 is a valid slot,
  // and 0 for colours.
  for (auto& row : p->handle_grid)
    for (int32_t e : row) EXPECT_EQ(e, kNoSlot);
  for (auto& row : p->colour_grid)
    for (int32_t c : row) EXPECT_EQ(c, 0);
}

TEST(BlobTable, RoundResetByMode) {
  struct Case {
    int32_t mode, level, level_choice, pending, score;
  };
  const Case cases[] = {
      {MODE_VERSUS, 2, 0, 0, 0},     {MODE_VERSUS, 3, 0, 18, 0},        {MODE_VERSUS, 4, 0, 30, 0},
      {MODE_TWO_PLAYER, 0, 0, 0, 0}, {MODE_TWO_PLAYER, 2, 2, 0, 40000}, {MODE_TWO_PLAYER, 4, 4, 0, 90000},
  };
  for (const Case& c : cases) {
    MatchHarness h(c.mode);
    PlayerRecord* p = h.player(0);
    test::LoadField(p, {"RRR..."});
    p->level = c.level;
    p->level_choice = c.level_choice;
    // Stale values, so that a field the reset skips shows up. In the cases above, a versus level
    // gives starting garbage (18 at level 3) and a two-player level gives a starting score (40000
    // at level 2).
    p->score = 123;
    p->garbage_pending = 5;
    p->step_tick = 99;
    PlayerResetForRound(p);
    EXPECT_EQ(p->garbage_pending, c.pending) << c.mode << "/" << c.level;
    EXPECT_EQ(p->score, c.score) << c.mode << "/" << c.level;
    EXPECT_EQ(p->blob_count, 0);
    EXPECT_EQ(p->step_tick, 0u);
    EXPECT_EQ(p->command, -1);
  }
  // Puzzle play keeps the loaded field and owes its first settling pass.
  MatchHarness h(MODE_PUZZLE);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, {"RR....", "RB...."});
  h.ctx()->puzzle.solved = 1;
  PlayerResetForRound(p);
  // All four loaded blobs survive, where the other modes end with an empty table.
  EXPECT_EQ(p->blob_count, 4);
  EXPECT_EQ(h.ctx()->puzzle.solved, 0);
  EXPECT_EQ(h.ctx()->puzzle.start_settle, 1);
}

TEST(BlobTable, LinksJoinRestingNeighboursOfOneColour) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  test::LoadField(p, {"R.....", "RR....", "BX...."});
  const int32_t corner = p->handle_grid[22][0];
  // Red lies above and to the right of the corner, blue below it, so there is no down link.
  EXPECT_EQ(p->blobs[corner].links, kLinkUp | kLinkRight);  // 0x1100
  EXPECT_EQ(p->blobs[p->handle_grid[20][0]].links, kLinkDown);
  EXPECT_EQ(p->blobs[p->handle_grid[24][1]].links, 0);  // garbage never links
  // Falling and locked blobs keep the bits they had.
  p->blobs[corner].kind = BLOB_LOCKED;
  // 0x7 shares no bit with the 0x1100 computed before, so any recalculation would be visible.
  p->blobs[corner].links = 0x7;
  FieldUpdateLinks(p);
  EXPECT_EQ(p->blobs[corner].links, 0x7);
  // Links need both blobs at rest: with the corner locked, the red blob above loses its down link
  // although the colours still match.
  EXPECT_EQ(p->blobs[p->handle_grid[20][0]].links, 0);
}

}  // namespace
