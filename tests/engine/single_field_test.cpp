// Scripted games on one field at sixty steps a second (steps of 17, 17 and 16 ms): the
// timings of the fall, the lock delay, the split, the pop, gravity and the chain pause, and
// the scores they lead to.
//
// At this rate a state with a 20 ms interval runs every second step, one with 10 ms or less
// every step, the 100 ms spawn on the seventh step after the pre-spawn, the 600 ms pop on the
// 37th step after the step that found the group (36 steps are exactly 600 ms, not more), and
// a 480 ms fall step every 29 steps.
#include <gtest/gtest.h>

#include "match_harness.h"

namespace {

using test::Commands;
using test::MatchHarness;

constexpr Commands kLeft{CMD_LEFT, CMD_NO_ROTATE};
constexpr Commands kRight{CMD_RIGHT, CMD_NO_ROTATE};
constexpr Commands kDown{CMD_DOWN, CMD_NO_ROTATE};
constexpr Commands kCw{CMD_NONE, CMD_ROTATE_CW};

// Story stage 0 on one field: fall 480 ms, lock delay 22 runs, next-pair delay 4 runs.
struct SingleField {
  MatchHarness h{MODE_STORY};
  PlayerRecord* p = h.player(0);

  SingleField(const std::vector<std::string>& field, const std::string& pairs) {
    h.SetPlayers(1);
    h.StartPlay();
    test::LoadField(p, field);
    h.SetQueue(0, pairs);
  }
  void StepChecked(Commands c = {}) {
    h.Step(c);
    ASSERT_EQ(h.Check(0), "") << "after step " << h.steps();
  }
  void UntilState(int32_t state, Commands c = {}) {
    for (int32_t i = 0; i < 5000 && p->state != state; ++i) StepChecked(c);
    ASSERT_EQ(p->state, state);
  }
  // Holds the drop key until the pair has landed.
  void Drop() {
    for (int32_t i = 0; i < 200 && p->next_state != PSTATE_LANDED && p->state != PSTATE_LANDED; ++i) StepChecked(kDown);
  }
};

TEST(SingleField, FallAndLockDelay) {
  SingleField f({}, "RB RB");
  f.UntilState(PSTATE_FALLING);
  // Unaided, the pair falls one half-row every 29 steps (more than 480 ms).
  const int32_t y0 = f.p->blobs[f.p->pivot_slot].row;
  for (int32_t i = 0; i < 29 * 3; ++i) f.StepChecked();
  EXPECT_EQ(f.p->blobs[f.p->pivot_slot].row, y0 + 3);
  f.Drop();
  f.UntilState(PSTATE_TURN_WAIT);
  f.UntilState(PSTATE_FALLING);
  f.Drop();
  f.UntilState(PSTATE_TURN_WAIT);
  // Turn wait 6 runs, pre-spawn, spawn, 3 + 19 fall runs, 23 landed runs (the lock on run
  // lock_delay + 1), settle, and again.
  EXPECT_EQ(f.h.RunSummary(0), "6:6 11:1 0:1 1:22 2:23 7:1 6:6 11:1 0:1 1:18 2:23 7:1");
  const auto segs = f.h.Segments(0);
  for (size_t i = 0; i < segs.size(); ++i) {
    if (segs[i].state == PSTATE_LANDED || segs[i].state == PSTATE_TURN_WAIT) {
      EXPECT_EQ(segs[i].last_step - segs[i].first_step, 2 * (segs[i].runs - 1)) << "state " << segs[i].state;
    }
    if (segs[i].state == PSTATE_SPAWN) {
      EXPECT_EQ(segs[i].first_step - segs[i - 1].last_step, 7) << "spawn after more than 100 ms";
    }
  }
  // Each applied drop scores one point: 22 - 3 for the first pair, 18 for the second,
  // which lands on the first.
  EXPECT_EQ(f.p->score, 19 + 18);
  const auto rows = test::FieldRows(*f.p);
  EXPECT_EQ(rows[12] + rows[11] + rows[10] + rows[9], "..R.....B.....R.....B...");
}

TEST(SingleField, ChildBelowLandsAloneAndDropShortensTheLock) {
  SingleField f({}, "RB");
  f.UntilState(PSTATE_FALLING);
  f.StepChecked(kCw);
  f.StepChecked(kCw);  // child below the pivot
  ASSERT_EQ(f.p->orientation, ORIENT_DOWN);
  f.Drop();
  f.StepChecked();
  ASSERT_EQ(f.p->state, PSTATE_LANDED);
  EXPECT_EQ(f.p->blobs[f.p->child_slot].kind, BLOB_LANDED);
  EXPECT_EQ(f.p->blobs[f.p->pivot_slot].kind, BLOB_FALLING);
  // A drop while landed adds 15 to the count: 22 - 15 + 1 runs to the lock instead of 23.
  const size_t before = f.h.Segments(0).size();
  f.StepChecked(kDown);
  f.UntilState(PSTATE_SETTLE);
  EXPECT_EQ(f.h.RunSummary(0, before), "2:8 7:1");
  EXPECT_EQ(f.p->blobs[f.p->pivot_slot].kind, BLOB_SETTLED);
}

TEST(SingleField, SplitPairFallsOnTheFastTable) {
  // Column 2 holds three blobs, column 3 none: the pivot rests at half-row 18, the child
  // goes on alone after the lock delay.
  SingleField f({"..Y...", "..G...", "..Y..."}, "RB");
  f.UntilState(PSTATE_FALLING);
  f.StepChecked(kCw);
  ASSERT_EQ(f.p->orientation, ORIENT_RIGHT);
  f.Drop();
  f.UntilState(PSTATE_SETTLE);
  // 23 landed runs, then the child falls six half-rows after more than 2, 2, 40, 35, 30 and
  // 25 ms: 1 + 1 + 3 + 3 + 2 + 2 = 12 steps; then 11 landed runs of the split.
  const auto segs = f.h.Segments(0);
  ASSERT_GE(segs.size(), 6u);
  const auto& fall = segs[segs.size() - 3];
  const auto& lock = segs[segs.size() - 4];
  EXPECT_EQ(f.h.RunSummary(0, segs.size() - 4), "2:23 1:6 2:11 7:1");
  EXPECT_EQ(fall.last_step - lock.last_step, 12);
  EXPECT_EQ(f.p->split_fall, 1);  // cleared at the next spawn
  EXPECT_EQ(test::FieldRows(*f.p)[9], "..R...");
  EXPECT_EQ(test::FieldRows(*f.p)[12], "..YB..");
}

TEST(SingleField, SlidingOffALedgeKeepsTheLockCount) {
  SingleField f({".....G", ".....G"}, "RB");
  f.UntilState(PSTATE_FALLING);
  f.StepChecked(kRight);
  f.StepChecked(kRight);
  f.StepChecked(kRight);  // column 5, above the ledge
  f.Drop();
  for (int32_t i = 0; i < 10; ++i) f.StepChecked();  // five landed runs
  ASSERT_EQ(f.p->wait_frames, 5);
  f.StepChecked(kLeft);
  f.UntilState(PSTATE_FALLING);
  f.Drop();
  f.UntilState(PSTATE_SETTLE);
  // The second landing locks after 23 - 5 more runs.
  const auto segs = f.h.Segments(0);
  EXPECT_EQ(segs[segs.size() - 2].runs, 18);
  EXPECT_EQ(test::FieldRows(*f.p)[12], "....RG");
}

TEST(SingleField, TwoLinkChainTimingAndScore) {
  // The red pair dropped into column 0 completes four reds; the blue above them falls four
  // half-rows and joins three blues for the second link.
  SingleField f({".B....", ".R....", ".RBBB."}, "RR");
  f.UntilState(PSTATE_FALLING);
  f.StepChecked(kLeft);
  f.StepChecked(kLeft);
  f.Drop();
  const int32_t drops = f.p->score;
  f.UntilState(PSTATE_SETTLE);
  // Landed 23 runs; pop; gravity four runs (the blue lands in the fourth); the chain pause
  // of 16 runs finds the blues; pop; one gravity run with nothing to fall; 16 runs; settle.
  const auto segs = f.h.Segments(0);
  EXPECT_EQ(f.h.RunSummary(0, 4), "2:23 3:1 4:4 13:16 3:1 4:1 13:16 7:1");
  auto seg = [&](size_t i) { return segs[4 + i]; };
  EXPECT_EQ(seg(1).first_step - seg(0).last_step, 37);  // pop after more than 600 ms
  EXPECT_EQ(seg(2).first_step - seg(1).first_step, 2);
  EXPECT_EQ(seg(3).last_step - seg(3).first_step, 15);  // one chain-pause run a step
  EXPECT_EQ(seg(4).first_step - seg(3).last_step, 37);
  // Link 1: 4 reds, 40 x 1; link 2: 4 blues, 40 x 8.
  EXPECT_EQ(f.p->score - drops, 40 + 320);
  EXPECT_EQ(f.p->attack_points, 360);
  EXPECT_EQ(f.p->chain, 2);
  EXPECT_EQ(f.p->chain_active, 0);
  EXPECT_EQ(f.p->erased_total, 8);
  // Chain sounds of links 1 and 2; the attack voice of link 2, the hit voice on the opponent.
  EXPECT_EQ(f.p->sfx_bits & 0x3F, 0x3);
  EXPECT_EQ(f.p->voice_bits, 0x1);
  EXPECT_EQ(f.h.player(1)->voice_bits, 0x10);
  for (const std::string& row : test::FieldRows(*f.p)) EXPECT_EQ(row, "......");
}

TEST(SingleField, ThreeLinkStaircase) {
  // Link 1: the red pair in column 0 and column 1's two reds, 40 x 1 = 40. Column 1's blues
  // fall onto the floor beside column 2's blues: link 2, 4 blues, 40 x 8 = 320. Column 2's
  // yellows fall beside the three yellows of columns 3 and 4: link 3, 5 yellows,
  // 50 x (16 + 2) = 900. In all 1260, which is 18 garbage blobs and nothing left over.
  SingleField f({".BY...", ".BY...", ".RBY..", ".RBYY."}, "RR");
  f.UntilState(PSTATE_FALLING);
  f.StepChecked(kLeft);
  f.StepChecked(kLeft);
  f.Drop();
  const int32_t drops = f.p->score;
  f.UntilState(PSTATE_SETTLE);
  EXPECT_EQ(f.h.RunSummary(0, 4), "2:23 3:1 4:4 13:16 3:1 4:4 13:16 3:1 4:1 13:16 7:1");
  EXPECT_EQ(f.p->score - drops, 1260);
  EXPECT_EQ(f.p->chain, 3);
  EXPECT_EQ(f.p->sfx_bits & 0x3F, 0x7);
  EXPECT_EQ(f.p->voice_bits, 0x3);  // attack voices of links 2 and 3
  EXPECT_EQ(f.p->blob_count, 0);
  PlayerPostStep(f.h.player(1));
  EXPECT_EQ(f.h.player(1)->garbage_pending, 18);
  EXPECT_EQ(f.p->attack_points, 0);
}

TEST(SingleField, GravityOntoALockedBlobTakesOneStepMore) {
  // Link 1: the red pair in column 0 completes four reds; column 1's yellow, two blues and
  // purple fall four half-rows together (landing in the fourth run) and the blues join column
  // 2's for link 2. Then the purple falls four half-rows onto the yellow that the chain check
  // locked: a locked blob is no support, so it takes a fifth run.
  SingleField f({".P....", ".B....", ".B....", ".YB...", ".RB...", ".RG..."}, "RR");
  f.UntilState(PSTATE_FALLING);
  f.StepChecked(kLeft);
  f.StepChecked(kLeft);
  f.Drop();
  const int32_t drops = f.p->score;
  f.UntilState(PSTATE_SETTLE);
  EXPECT_EQ(f.h.RunSummary(0, 4), "2:23 3:1 4:4 13:16 3:1 4:5 13:16 7:1");
  EXPECT_EQ(f.p->score - drops, 40 + 320);
  const auto rows = test::FieldRows(*f.p);
  EXPECT_EQ(rows[11] + rows[12], ".P.....YG...");
}

}  // namespace
