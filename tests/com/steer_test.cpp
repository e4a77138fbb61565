// Steering: the command words written for a pair in play, against the target the plan left.
// A pair is put into play by hand and the engine's own move and rotate routines carry out
// the words, so the sequences here are the ones a match would see.
#include <gtest/gtest.h>

#include "com_support.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/headless.h"

namespace {

using test::PlanFixture;

struct SteerFixture {
  PlanFixture f;
  PlayerRecord* p = f.p;

  SteerFixture(int32_t profile, int32_t column, int32_t target_column, int32_t target_orientation,
               const std::vector<std::string>& field = {})
      : f(profile, field) {
    ComResetForPiece(p);
    p->pivot_slot = BlobSpawn(p, column, kSpawnHalfRow, COLOUR_RED, BLOB_FALLING);
    p->child_slot = BlobSpawn(p, column, 0, COLOUR_BLUE, BLOB_FALLING);
    p->orientation = ORIENT_UP;
    p->piece_kind = PIECE_PAIR;
    p->controls_on = 1;
    p->state = PSTATE_FALLING;
    p->com_target_column = target_column;
    p->com_target_orientation = target_orientation;
  }
  const BlobSprite& pivot() const { return p->blobs[p->pivot_slot]; }

  // One step without the fall: the computer, then the engine's move and rotation.
  struct Words {
    int32_t command, rotate;
  };
  Words Step() {
    p->command = CMD_NONE;
    p->rotate_command = CMD_NO_ROTATE;
    ComThink(p);
    const Words w{p->command, p->rotate_command};
    PairMoveOrDrop(p);
    PairRotate(p);
    return w;
  }
};

TEST(ComSteer, MovesSidewaysFirstWithoutRotating) {
  struct Case {
    int32_t target;
    int32_t word;
    int32_t steps;
    int32_t turn;  // the first turn there (at the right wall the way round to the right is closed)
  } cases[] = {{0, CMD_LEFT, 2, CMD_ROTATE_CW}, {5, CMD_RIGHT, 3, CMD_ROTATE_CCW}, {2, CMD_NONE, 0, CMD_ROTATE_CW}};
  for (const Case& c : cases) {
    SteerFixture s(2, kSpawnColumn, c.target, ORIENT_RIGHT);
    for (int32_t i = 0; i < c.steps; ++i) {
      const auto w = s.Step();
      EXPECT_EQ(w.command, c.word) << "target " << c.target << " step " << i;
      EXPECT_EQ(w.rotate, CMD_NO_ROTATE) << "target " << c.target << " step " << i;
    }
    EXPECT_EQ(s.pivot().column, c.target);
    // Above its column the pair turns; the wait keeps it from dropping.
    const auto w = s.Step();
    EXPECT_EQ(w.command, CMD_NONE);
    EXPECT_EQ(w.rotate, c.turn);
    EXPECT_NE(s.p->orientation, ORIENT_UP);
  }
}

TEST(ComSteer, RotationDirectionAndCount) {
  // clang-format off
  struct Case {
    const char* name;
    int32_t profile;  // 2: both directions, 3: clockwise only, 0: no rotation
    int32_t column, target;
    std::vector<std::string> field;
    int32_t direction;  // the word chosen once for the pair
    int32_t turns;      // rotations until the target is reached
  } cases[] = {
      {"one step clockwise", 2, 2, ORIENT_RIGHT, {}, CMD_ROTATE_CW, 1},
      {"one step counter-clockwise", 2, 2, ORIENT_LEFT, {}, CMD_ROTATE_CCW, 1},
      {"two steps go clockwise", 2, 2, ORIENT_DOWN, {}, CMD_ROTATE_CW, 2},
      // Clockwise would swing past the right wall: up, left, down.
      {"down at the right wall", 2, 5, ORIENT_DOWN, {}, CMD_ROTATE_CCW, 2},
      // The left cell is taken: the long way round.
      {"left blocked", 2, 2, ORIENT_LEFT, {".X....", ".X....", ".X....", ".X....", ".X....", ".X....", ".X....",
                                           ".X....", ".X....", ".X....", ".X....", ".X...."}, CMD_ROTATE_CW, 3},
      {"right blocked", 2, 2, ORIENT_RIGHT, {"...X..", "...X..", "...X..", "...X..", "...X..", "...X..", "...X..",
                                             "...X..", "...X..", "...X..", "...X..", "...X.."}, CMD_ROTATE_CCW, 3},
      {"left of column 0", 2, 0, ORIENT_LEFT, {}, CMD_ROTATE_CW, 3},
      {"clockwise only, left", 3, 2, ORIENT_LEFT, {}, CMD_ROTATE_CW, 3},
      {"clockwise only, right untested", 3, 2, ORIENT_RIGHT, {"...X..", "...X..", "...X..", "...X..", "...X..",
                                                              "...X..", "...X..", "...X..", "...X..", "...X..",
                                                              "...X..", "...X.."}, CMD_ROTATE_CW, 1},
      {"no rotation", 0, 2, ORIENT_RIGHT, {}, CMD_NO_ROTATE, -1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteerFixture s(c.profile, c.column, c.column, c.target, c.field);
    int32_t turns = 0;
    for (int32_t i = 0; i < 8 && s.p->orientation != c.target; ++i) {
      const int32_t before = s.p->orientation;
      const auto w = s.Step();
      EXPECT_EQ(w.rotate, c.direction) << "step " << i;
      EXPECT_EQ(s.p->com_rotate_cmd, c.direction) << "step " << i;
      if (s.p->orientation != before) ++turns;
    }
    if (c.turns < 0) {
      EXPECT_EQ(s.p->orientation, ORIENT_UP);
    } else {
      EXPECT_EQ(s.p->orientation, c.target);
      EXPECT_EQ(turns, c.turns);
    }
    // Once there, no further rotation is asked for.
    if (s.p->orientation == c.target) {
      EXPECT_EQ(s.Step().rotate, CMD_NO_ROTATE);
    }
  }
}

TEST(ComSteer, ClockwiseOnlyAtTheRightWallKicksAndStaysOffItsColumn) {
  // The clockwise turn from column 5 kicks the pivot to column 4; lying to the right it can
  // never move back.
  SteerFixture s(3, 5, 5, ORIENT_DOWN);
  EXPECT_EQ(s.Step().rotate, CMD_ROTATE_CW);
  EXPECT_EQ(s.pivot().column, 4);
  EXPECT_EQ(s.p->orientation, ORIENT_RIGHT);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(s.Step().command, CMD_RIGHT);
  EXPECT_EQ(s.pivot().column, 4);
}

TEST(ComSteer, DropBurstsFollowTheWaitAndBurstLengths) {
  // Profile 0: wait 4 half-row changes, then 2 steps of the drop, then reload. The pivot's
  // half-rows are scripted; the countdown sees each change once.
  SteerFixture s(0, kSpawnColumn, kSpawnColumn, ORIENT_UP);
  const int32_t rows[] = {2, 2, 3, 4, 4, 5, 5, 6, 7, 7, 8, 9, 10, 10, 11};
  const int32_t want[] = {0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 5, 5};
  for (size_t i = 0; i < std::size(rows); ++i) {
    s.p->blobs[s.p->pivot_slot].row = rows[i];
    s.p->command = CMD_NONE;
    ComThink(s.p);
    EXPECT_EQ(s.p->command, want[i]) << "step " << i;
  }
}

TEST(ComSteer, FirstDropByPlanAndWait) {
  struct Case {
    int32_t profile, plan;
    std::vector<int32_t> words;
  } cases[] = {
      {13, PLAN_WEIGHTS, {CMD_DOWN, CMD_DOWN}},           // wait_rows 0: at once
      {4, PLAN_FIXED, {CMD_DOWN, CMD_DOWN}},              // fixed plans drop every step
      {8, PLAN_CHAIN_SEARCH, {CMD_NONE, CMD_DOWN}},       // the search's own wait of 1
      {8, PLAN_WEIGHTS, {CMD_NONE, CMD_NONE, CMD_NONE}},  // the weights wait 3
  };
  for (const Case& c : cases) {
    SteerFixture s(c.profile, kSpawnColumn, kSpawnColumn, ORIENT_UP);
    s.p->com.plan = c.plan;
    for (size_t i = 0; i < c.words.size(); ++i) {
      // One half-row further each step.
      s.p->blobs[s.p->pivot_slot].row = kSpawnHalfRow + static_cast<int32_t>(i);
      s.p->command = CMD_NONE;
      ComThink(s.p);
      EXPECT_EQ(s.p->command, c.words[i]) << "profile " << c.profile << " step " << i;
    }
  }
}

// Sets the headless clock so that TimeSeconds() answers `seconds`.
void SetSeconds(uint32_t seconds) {
  plat::headless::SetTimeSeconds(0);
  const uint32_t offset = plat::TimeSeconds();
  plat::headless::SetTimeSeconds(seconds - offset);
  ASSERT_EQ(plat::TimeSeconds(), seconds);
}

TEST(ComSteer, WobbleMovesEverySixteenthStepForTheFirst128) {
  for (uint32_t second : {0u, 1u}) {
    SetSeconds(second);
    SteerFixture s(0, kSpawnColumn, 0, ORIENT_UP);
    // Seeded with the second, the first draw is 38 (even: left) or 41 (odd: right).
    const int32_t direction = second == 0 ? CMD_LEFT : CMD_RIGHT;
    for (int32_t tick = 1; tick <= 130; ++tick) {
      s.p->command = -1;
      ComThink(s.p);  // the pair is not moved: it stays off its column
      int32_t want = CMD_NONE;
      if (tick >= 128) {
        want = CMD_LEFT;  // the wobble is over: straight for the target
      } else if (tick % 16 == 0) {
        want = direction;
      }
      ASSERT_EQ(s.p->command, want) << "second " << second << " tick " << tick;
      if (tick == 16) {
        EXPECT_EQ(plat::CrtRandState(), second * 214013u + 2531011u);  // reseeded, one draw
      }
    }
  }
}

TEST(ComSteer, WobbleNeedsPlanWeightsAWaitAndADistance) {
  SetSeconds(1);  // a wobble would go right
  struct Case {
    int32_t plan, wait_left, target;
    int32_t word;  // at the sixteenth step
  } cases[] = {
      {PLAN_WEIGHTS, 4, 0, CMD_RIGHT},
      {PLAN_CHAIN_SEARCH, 4, 0, CMD_LEFT},
      {PLAN_WEIGHTS, 0, 0, CMD_LEFT},
      {PLAN_WEIGHTS, 4, kSpawnColumn, CMD_NONE},
  };
  for (const Case& c : cases) {
    SteerFixture s(0, kSpawnColumn, c.target, ORIENT_UP);
    s.p->com.plan = c.plan;
    s.p->com.ticks = 15;
    s.p->com.wait_left = c.wait_left;
    s.p->com.wait_left_search = c.wait_left;
    s.p->com_last_row = kSpawnHalfRow;
    s.p->command = CMD_NONE;
    ComThink(s.p);
    EXPECT_EQ(s.p->command, c.word) << "plan " << c.plan << " wait " << c.wait_left << " target " << c.target;
  }
}

}  // namespace
