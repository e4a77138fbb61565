// Moves and rotations of the piece in play, with the kicks against walls and blobs.
#include <gtest/gtest.h>

#include "match_harness.h"

namespace {

using test::MatchHarness;

struct Pos {
  int32_t x, y;
  bool operator==(const Pos&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pos& p) { return os << "(" << p.x << "," << p.y << ")"; }

Pos ChildOffset(int32_t orientation) {
  switch (orientation) {
    case ORIENT_UP: return {0, -2};
    case ORIENT_RIGHT: return {1, 0};
    case ORIENT_DOWN: return {0, 2};
    default: return {-1, 0};
  }
}

// A falling pair with its pivot at (x, y), the controls on, over the given field.
void PlacePair(PlayerRecord* p, const std::vector<std::string>& field, Pos pivot, int32_t orientation,
               int32_t state = PSTATE_FALLING) {
  test::LoadField(p, field);
  const Pos c = ChildOffset(orientation);
  const int32_t kind = state == PSTATE_LANDED ? BLOB_LANDED : BLOB_FALLING;
  p->pivot_slot = BlobSpawn(p, pivot.x, pivot.y, COLOUR_RED, kind);
  p->child_slot = BlobSpawn(p, pivot.x + c.x, pivot.y + c.y, COLOUR_BLUE, kind);
  p->piece_kind = PIECE_PAIR;
  p->orientation = orientation;
  p->state = state;
  p->controls_on = 1;
  p->split_fall = 0;
  p->sfx_bits = 0;
}

Pos At(const PlayerRecord* p, int32_t slot) { return {p->blobs[slot].column, p->blobs[slot].row}; }

bool Queued(const PlayerRecord* p, int32_t effect) { return (p->sfx_bits >> (8 + effect)) & 1; }

// Column 2 filled from row 4 down; a wall of blue at column 1 and 3 rows 5..12.
const std::vector<std::string> kEmpty = {};
const std::vector<std::string> kColumn2From4 = {"..Y...", "..Y...", "..Y...", "..Y...", "..Y...",
                                                "..Y...", "..Y...", "..Y...", "..Y..."};
const std::vector<std::string> kSides1And3From5 = {".G.G..", ".G.G..", ".G.G..", ".G.G..",
                                                   ".G.G..", ".G.G..", ".G.G..", ".G.G.."};
const std::vector<std::string> kColumn2From11 = {"..Y...", "..Y..."};

TEST(PairControl, Rotations) {
  struct Case {
    const char* what;
    const std::vector<std::string>* field;
    Pos pivot;
    int32_t orientation, command;
    Pos child_after, pivot_after;
    int32_t orientation_after;
    bool turned;
  };
  // clang-format off
  const Case cases[] = {
      {"up, clockwise, free", &kEmpty, {2, 10}, ORIENT_UP, CMD_ROTATE_CW, {3, 10}, {2, 10}, ORIENT_RIGHT, true},
      {"up, counter-clockwise, free", &kEmpty, {2, 10}, ORIENT_UP, CMD_ROTATE_CCW, {1, 10}, {2, 10}, ORIENT_LEFT,
       true},
      {"right, clockwise, free", &kEmpty, {2, 10}, ORIENT_RIGHT, CMD_ROTATE_CW, {2, 12}, {2, 10}, ORIENT_DOWN, true},
      {"down, clockwise, free", &kEmpty, {2, 10}, ORIENT_DOWN, CMD_ROTATE_CW, {1, 10}, {2, 10}, ORIENT_LEFT, true},
      {"left, clockwise, free", &kEmpty, {2, 10}, ORIENT_LEFT, CMD_ROTATE_CW, {2, 8}, {2, 10}, ORIENT_UP, true},
      {"left, counter-clockwise, free", &kEmpty, {2, 10}, ORIENT_LEFT, CMD_ROTATE_CCW, {2, 12}, {2, 10},
       ORIENT_DOWN, true},
      // Walls: the child takes the pivot's cell and the pivot steps away from the wall.
      {"up, clockwise, right wall", &kEmpty, {5, 10}, ORIENT_UP, CMD_ROTATE_CW, {5, 10}, {4, 10}, ORIENT_RIGHT,
       true},
      {"up, counter-clockwise, left wall", &kEmpty, {0, 10}, ORIENT_UP, CMD_ROTATE_CCW, {0, 10}, {1, 10},
       ORIENT_LEFT, true},
      {"down, counter-clockwise, right wall", &kEmpty, {5, 10}, ORIENT_DOWN, CMD_ROTATE_CCW, {5, 10}, {4, 10},
       ORIENT_RIGHT, true},
      // Hidden row: no room above, so the pair kicks downwards.
      {"right to up in the hidden row", &kEmpty, {2, 0}, ORIENT_RIGHT, CMD_ROTATE_CCW, {2, 0}, {2, 2}, ORIENT_UP,
       true},
      // A plain turn to up from half-row 1 would put the child at half-row -1: kicked down.
      {"right to up from half-row 1", &kEmpty, {2, 1}, ORIENT_RIGHT, CMD_ROTATE_CCW, {2, 2}, {2, 4}, ORIENT_UP,
       true},
      {"left to up from half-row 1", &kEmpty, {2, 1}, ORIENT_LEFT, CMD_ROTATE_CW, {2, 2}, {2, 4}, ORIENT_UP, true},
      // Odd half-row kicked up: r = 3, row 4 blocked, the pair aligns to rows 3 and 2.
      {"left to down at half-row 5, floor blocked", &kColumn2From4, {2, 5}, ORIENT_LEFT, CMD_ROTATE_CCW, {2, 6},
       {2, 4}, ORIENT_DOWN, true},
      {"right to down, stack below", &kColumn2From11, {2, 20}, ORIENT_RIGHT, CMD_ROTATE_CW, {2, 20}, {2, 18},
       ORIENT_DOWN, true},
      // Blocked both ways: nothing turns.
      {"up, clockwise, both sides blocked", &kSides1And3From5, {2, 10}, ORIENT_UP, CMD_ROTATE_CW, {2, 8}, {2, 10},
       ORIENT_UP, false},
      {"up, counter-clockwise, both sides blocked", &kSides1And3From5, {2, 10}, ORIENT_UP, CMD_ROTATE_CCW, {2, 8},
       {2, 10}, ORIENT_UP, false},
      // The half-row case of the side test: r = ceil(9/2) = 5 is blocked although row 4 is free.
      {"up at half-row 9 between walls", &kSides1And3From5, {2, 9}, ORIENT_UP, CMD_ROTATE_CW, {2, 7}, {2, 9},
       ORIENT_UP, false},
      {"up at half-row 8 above walls", &kSides1And3From5, {2, 8}, ORIENT_UP, CMD_ROTATE_CW, {3, 8}, {2, 8},
       ORIENT_RIGHT, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    MatchHarness h(MODE_STORY);
    PlayerRecord* p = h.player(0);
    PlacePair(p, *c.field, c.pivot, c.orientation);
    p->rotate_command = c.command;
    EXPECT_EQ(PairRotate(p), 1) << c.what;
    EXPECT_EQ(At(p, p->child_slot), c.child_after) << c.what;
    EXPECT_EQ(At(p, p->pivot_slot), c.pivot_after) << c.what;
    EXPECT_EQ(p->orientation, c.orientation_after) << c.what;
    EXPECT_EQ(Queued(p, SFX_ROTATE), c.turned) << c.what;
    EXPECT_EQ(p->rotate_command, CMD_NO_ROTATE) << c.what;
    EXPECT_EQ(test::CheckGrids(*p, true, p->pivot_slot, p->child_slot), "") << c.what;
  }
}

TEST(PairControl, Moves) {
  struct Case {
    const char* what;
    std::vector<std::string> field;
    Pos pivot;
    int32_t orientation, command;
    int32_t dx;
  };
  const Case cases[] = {
      {"vertical, left wall", {}, {0, 10}, ORIENT_UP, CMD_LEFT, 0},
      {"vertical, right", {}, {0, 10}, ORIENT_UP, CMD_RIGHT, 1},
      {"horizontal, child at the left wall", {}, {1, 10}, ORIENT_LEFT, CMD_LEFT, 0},
      {"horizontal, child left, right", {}, {1, 10}, ORIENT_LEFT, CMD_RIGHT, 1},
      {"horizontal, child at the right wall", {}, {4, 10}, ORIENT_RIGHT, CMD_RIGHT, 0},
      {"vertical, blob beside the pivot", {".G....", ".G....", ".G...."}, {2, 20}, ORIENT_UP, CMD_LEFT, 0},
      // The pivot at half-row 19 reaches into row 10: a blob there blocks, one at row 11 does not.
      {"odd half-row, blob in its lower row", {".G....", ".G....", ".G...."}, {2, 19}, ORIENT_UP, CMD_LEFT, 0},
      {"odd half-row, blob below its lower row", {".G....", ".G...."}, {2, 19}, ORIENT_UP, CMD_LEFT, -1},
      {"child down, blob beside the child", {"...G..", "...G.."}, {2, 20}, ORIENT_DOWN, CMD_RIGHT, 0},
  };
  for (const Case& c : cases) {
    MatchHarness h(MODE_STORY);
    PlayerRecord* p = h.player(0);
    PlacePair(p, c.field, c.pivot, c.orientation);
    const Pos child = At(p, p->child_slot);
    p->command = c.command;
    EXPECT_EQ(PairMoveOrDrop(p), 1) << c.what;
    EXPECT_EQ(At(p, p->pivot_slot), (Pos{c.pivot.x + c.dx, c.pivot.y})) << c.what;
    EXPECT_EQ(At(p, p->child_slot), (Pos{child.x + c.dx, child.y})) << c.what;
    EXPECT_EQ(Queued(p, SFX_MOVE), c.dx != 0) << c.what;
    EXPECT_EQ(p->command, CMD_NONE) << c.what;
    EXPECT_EQ(test::CheckGrids(*p, true, p->pivot_slot, p->child_slot), "") << c.what;
  }
}

TEST(PairControl, SoftDrop) {
  MatchHarness h(MODE_STORY);
  PlayerRecord* p = h.player(0);
  PlacePair(p, {}, {2, 6}, ORIENT_UP);
  for (int32_t i = 0; i < 3; ++i) {
    p->command = CMD_DOWN;
    PairMoveOrDrop(p);
  }
  EXPECT_EQ(p->score, 3);  // one point for each applied drop
  EXPECT_EQ(p->fall_speed_step, 9);
  EXPECT_EQ(At(p, p->pivot_slot), (Pos{2, 6}));  // the fall itself is the state machine's

  // Landed: the drop shortens the lock delay and takes the controls away, without a move.
  MatchHarness h2(MODE_STORY);
  PlayerRecord* q = h2.player(0);
  PlacePair(q, {}, {2, 24}, ORIENT_UP, PSTATE_LANDED);
  q->wait_frames = 3;
  q->command = CMD_DOWN;
  PairMoveOrDrop(q);
  EXPECT_EQ(q->wait_frames, 18);
  EXPECT_EQ(q->controls_on, 0);
  EXPECT_EQ(q->score, 0);
  q->command = CMD_LEFT;
  q->rotate_command = CMD_ROTATE_CW;
  EXPECT_EQ(PairMoveOrDrop(q), 0);
  EXPECT_EQ(PairRotate(q), 0);
  EXPECT_EQ(q->command, CMD_NONE);
  EXPECT_EQ(q->rotate_command, CMD_NO_ROTATE);
  EXPECT_EQ(At(q, q->pivot_slot), (Pos{2, 24}));
}

TEST(PairControl, ItemsMoveButNeverTurn) {
  MatchHarness h(MODE_TWO_PLAYER);
  PlayerRecord* p = h.player(0);
  // The drill: two records side by side, moved like a horizontal pair.
  p->pivot_slot = BlobSpawn(p, 4, 0, COLOUR_DRILL, BLOB_FALLING);
  p->child_slot = BlobSpawn(p, 5, 0, COLOUR_DRILL, BLOB_DRILL_PARTNER);
  p->piece_kind = PIECE_DRILL;
  p->orientation = ORIENT_RIGHT;
  p->controls_on = 1;
  p->state = PSTATE_DRILL_FALLING;
  p->command = CMD_RIGHT;
  PairMoveOrDrop(p);
  EXPECT_EQ(At(p, p->pivot_slot), (Pos{4, 0}));
  p->command = CMD_LEFT;
  PairMoveOrDrop(p);
  EXPECT_EQ(At(p, p->pivot_slot), (Pos{3, 0}));
  EXPECT_EQ(At(p, p->child_slot), (Pos{4, 0}));
  p->rotate_command = CMD_ROTATE_CW;
  EXPECT_EQ(PairRotate(p), 0);
  EXPECT_EQ(p->orientation, ORIENT_RIGHT);
  EXPECT_EQ(test::CheckGrids(*p, false, -1, -1), "");

  // A digger whose child slot names its own record (left over from an earlier pair) stays put.
  MatchHarness h2(MODE_TWO_PLAYER);
  PlayerRecord* q = h2.player(0);
  q->pivot_slot = BlobSpawn(q, 2, 2, COLOUR_DIGGER, BLOB_FALLING);
  q->child_slot = q->pivot_slot;
  q->piece_kind = PIECE_DIGGER;
  q->orientation = ORIENT_UP;
  q->controls_on = 1;
  q->state = PSTATE_DIGGER_FALLING;
  for (int32_t cmd : {CMD_ROTATE_CW, CMD_ROTATE_CCW}) {
    q->rotate_command = cmd;
    EXPECT_EQ(PairRotate(q), 0);
    EXPECT_EQ(At(q, q->pivot_slot), (Pos{2, 2}));
    EXPECT_EQ(q->orientation, ORIENT_UP);
  }
  q->command = CMD_LEFT;
  PairMoveOrDrop(q);
  EXPECT_EQ(At(q, q->pivot_slot), (Pos{1, 2}));
  EXPECT_EQ(test::CheckGrids(*q, false, -1, -1), "");
}

}  // namespace
