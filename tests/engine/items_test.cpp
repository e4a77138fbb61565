// The drill and the digger in play, from the spawn to the settle.
#include <gtest/gtest.h>

#include "match_harness.h"

namespace {

using test::Commands;
using test::MatchHarness;

constexpr Commands kLeft{CMD_LEFT, CMD_NO_ROTATE};
constexpr Commands kDown{CMD_DOWN, CMD_NO_ROTATE};

// Two-player level choice 1 (no item schedule) on one field, items placed in the queue.
struct ItemField {
  MatchHarness h{MODE_TWO_PLAYER};
  PlayerRecord* p = h.player(0);

  ItemField(const std::vector<std::string>& field, const std::string& pairs) {
    h.SetPlayers(1);
    p->level = 1;
    p->level_choice = 1;
    h.StartPlay();
    test::LoadField(p, field);
    h.SetQueue(0, pairs);
  }
  // Steps until the state is reached, steering with `c` while the piece is under control.
  void Until(int32_t state, Commands c = {}) {
    for (int32_t i = 0; i < 5000 && p->state != state; ++i) {
      h.Step(p->controls_on ? c : Commands{});
      ASSERT_EQ(h.Check(0), "") << "step " << h.steps() << " state " << p->state;
    }
    ASSERT_EQ(p->state, state);
  }
};

TEST(Items, DrillIntoEmptyColumnsReachesTheFloorWithItsBonus) {
  ItemField f({}, "LL RB");
  f.Until(PSTATE_DRILL_FALLING);
  EXPECT_EQ(f.p->piece_kind, PIECE_DRILL);
  EXPECT_EQ(f.p->blobs[f.p->child_slot].kind, BLOB_DRILL_PARTNER);
  f.Until(PSTATE_DRILL_FINISH, kDown);
  EXPECT_TRUE(f.p->sfx_bits & (1 << (8 + SFX_DRILL_FLOOR)));
  const int32_t before = f.p->score;
  f.Until(PSTATE_SETTLE);
  EXPECT_EQ(f.p->score - before, 14000);
  EXPECT_EQ(f.p->blob_count, 0);
  // The drill's finish waits 19 runs of 20 ms.
  const auto segs = f.h.Segments(0);
  EXPECT_EQ(segs[segs.size() - 2].state, PSTATE_DRILL_FINISH);
  EXPECT_EQ(segs[segs.size() - 2].runs, 19);
}

TEST(Items, DrillCrushesEverythingBelowBothHalves) {
  // Two blobs under the left half, one under the right; the drill lands on the left stack.
  ItemField f({"..Y...", "..GB.."}, "LL");
  f.Until(PSTATE_DRILL_LANDED, kDown);
  EXPECT_EQ(f.p->blobs[f.p->pivot_slot].row, 20);
  const int32_t drops = f.p->score;
  f.Until(PSTATE_SETTLE);
  EXPECT_EQ(f.p->special_hits, 3);
  EXPECT_TRUE(f.p->sfx_bits & (1 << (8 + SFX_DRILL_CRUSH)));
  EXPECT_EQ(f.p->score, drops);  // no bonus
  EXPECT_EQ(f.p->blob_count, 0);
}

TEST(Items, DrillPartnerCrushesWhatRestsInItsSpawnCell) {
  // Column 3 is full to the hidden row: the partner's cell is taken when the drill enters.
  std::vector<std::string> field(13, "...G..");
  ItemField f(field, "LL");
  f.Until(PSTATE_DRILL_FALLING);
  EXPECT_EQ(f.p->special_hits, 1);
  EXPECT_EQ(f.p->blob_count, 12 + 2);
  EXPECT_EQ(test::CheckGrids(*f.p, false, -1, -1), "");
  f.Until(PSTATE_SETTLE);
  EXPECT_EQ(f.p->blob_count, 0);  // the drill went down column 3 to the floor
}

TEST(Items, DiggerWithNothingToEatEarnsItsBonus) {
  ItemField f({}, "DD");
  f.Until(PSTATE_DIGGER_FALLING);
  EXPECT_EQ(f.p->piece_kind, PIECE_DIGGER);
  EXPECT_EQ(f.p->child_slot, kNoSlot);
  f.Until(PSTATE_SETTLE, kDown);
  EXPECT_EQ(f.p->score, 22 + 12000);  // drop points and the bonus
  EXPECT_EQ(f.p->blob_count, 0);
}

TEST(Items, DiggerEatsRecoloursAndSetsOffAChain) {
  // Column 0 holds, top down, three blues and a red; column 1 only a blue at the bottom, so
  // the digger can only eat its way straight down. The first blob eaten is blue: the red
  // turns blue, and at the floor the last eaten cell joins five blues.
  ItemField f({"B.....", "B.....", "B.....", "RB...."}, "DD");
  f.Until(PSTATE_DIGGER_FALLING);
  f.Until(PSTATE_DIGGER_LANDED, kLeft);
  f.Until(PSTATE_DIGGER_DIG);
  f.Until(PSTATE_DIGGER_FINISH);
  EXPECT_EQ(f.p->digger_colour, COLOUR_BLUE);
  EXPECT_EQ(f.p->special_hits, 4);
  EXPECT_TRUE(f.p->sfx_bits & (1 << (8 + SFX_DIGGER_EAT)));
  // The digger stands in the red's cell now (its entry comes back at the finish).
  const BlobSprite& digger = f.p->blobs[f.p->pivot_slot];
  EXPECT_EQ(digger.column * 100 + digger.row, 24);
  int32_t red = kNoSlot;
  for (int32_t s = 0; s < kBlobSlots; ++s)
    if (s != f.p->pivot_slot && f.p->blobs[s].kind != BLOB_FREE && f.p->blobs[s].row == 24 && f.p->blobs[s].column == 0)
      red = s;
  ASSERT_NE(red, kNoSlot);
  EXPECT_EQ(f.p->blobs[red].colour, COLOUR_BLUE);
  EXPECT_EQ(f.p->blobs[red].recolour_mark, 1);
  f.Until(PSTATE_POP);
  EXPECT_EQ(f.p->chain, 1);
  EXPECT_EQ(f.p->chain_points, 50);
  EXPECT_EQ(f.p->chain_rate, 2);
  f.Until(PSTATE_SETTLE);
  EXPECT_EQ(f.p->blob_count, 0);
  EXPECT_EQ(f.p->score, 100);
}

TEST(Items, DiggerNeverBitesSidewaysFirst) {
  // Blobs beside the digger but nothing below: with nothing eaten yet only "down" may bite,
  // so it sinks to the floor untouched.
  ItemField f({".R....", ".R....", ".R...."}, "DD");
  f.Until(PSTATE_DIGGER_FALLING);
  f.Until(PSTATE_SETTLE, kLeft);
  EXPECT_EQ(f.p->special_hits, 0);
  EXPECT_EQ(f.p->blob_count, 3);
  EXPECT_GE(f.p->score, 12000);
}

}  // namespace
