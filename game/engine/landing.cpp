// Movement on the half-row grid, the pair's fall and landing, gravity, the chain check and
// the link bits for drawing.
#include <cstring>

#include "engine_internal.h"
#include "sound_queue.h"

using engine::HandleAt;
using engine::KindOf;
using engine::LiveBlob;

// The puzzles whose start field is not at rest: their first landing that erases nothing lets
// the field settle. The puzzle tables are checked against this one list (declared with them).
extern const int32_t g_puzzle_start_settle[] = {5, 6, 11, 13, 21, 23, 25, 29, 36, 38, 39, 42};
// Taken from the array's size, so adding a puzzle number needs no second edit.
extern const int32_t g_puzzle_start_settle_count = sizeof g_puzzle_start_settle / sizeof g_puzzle_start_settle[0];

namespace {

// Floor, or a settled or landed blob exactly two half-rows below (a locked or falling one
// is no support yet).
bool IsSupported(PlayerRecord* p, const BlobSprite& b) {
  if (b.row >= kFloorHalfRow) return true;
  const int32_t below = KindOf(p, HandleAt(p, b.column, b.row + 2));
  return below == BLOB_SETTLED || below == BLOB_LANDED;
}

// The entry is taken out while the blob still holds its old position, and put back under the new
// one. Changing column or row without this pair of calls would leave the handle grid out of step
// with the blob.
void MoveEntry(PlayerRecord* p, int32_t slot, int32_t column, int32_t half_row) {
  engine::HandleRemove(p, slot);
  p->blobs[slot].column = column;
  p->blobs[slot].row = half_row;
  engine::HandleEnter(p, slot);
}

bool IsFalling(PlayerRecord* p, int32_t slot) { return KindOf(p, slot) == BLOB_FALLING; }

}  // namespace

namespace engine {

// Expects the step's groups to be marked already, after a FieldEraseReset. The chain count must
// rise before FieldScoreStep, which picks its bonus by it, and the points must be taken before the
// product. The same product goes to both the attack points and the score.
void ChainLink(PlayerRecord* p) {
  GameContext* ctx = p->context;
  p->chain_active = 1;
  ++p->chain;
  SoundQueueChain(p);
  if (p->chain >= 2) SoundQueueChainVoice(p);
  FieldScoreStep(p);
  const int64_t points = static_cast<int64_t>(p->chain_points) * p->chain_rate;
  AddPoints(&p->attack_points, points);
  AddPoints(&p->score, points);
  BlobVanishMarked(p);
  p->field_dirty = 1;
  FieldUpdateLinks(p);
  // The goal is tested after the marked blobs have been told to vanish and the score has been
  // added.
  if (ctx->game_mode == MODE_PUZZLE && CallPuzzleGoalReached(p, ctx->puzzle.number) == 1) ctx->puzzle.solved = 1;
}

}  // namespace engine

// Any entry two half-rows below blocks, whatever its kind. Support is stricter and needs a settled
// or landed blob, so a blob can be blocked without being supported.
int32_t BlobIsBlockedBelow(PlayerRecord* p, int32_t slot) {
  const BlobSprite* b = LiveBlob(p, slot);
  if (!b) return 0;
  if (b->row >= kFloorHalfRow) return 1;
  return HandleAt(p, b->column, b->row + 2) != kNoSlot ? 1 : 0;
}

int32_t BlobIsAtBottom(PlayerRecord* p, int32_t slot) {
  const BlobSprite* b = LiveBlob(p, slot);
  return b && b->row >= kFloorHalfRow ? 1 : 0;
}

// Goes one half-row, half a cell, per call. A landed or locked blob is refused, so callers change
// it to falling first.
int32_t BlobMoveDown(PlayerRecord* p, int32_t slot) {
  const BlobSprite* b = LiveBlob(p, slot);
  if (!b || (b->kind != BLOB_FALLING && b->kind != BLOB_DRILL_PARTNER)) return 0;
  if (b->row >= kFloorHalfRow) return 0;  // never below the floor
  MoveEntry(p, slot, b->column, b->row + 1);
  return 1;
}

int32_t BlobMoveDir(PlayerRecord* p, int32_t slot, int32_t direction) {
  const BlobSprite* b = LiveBlob(p, slot);
  if (!b) return 1;
  int32_t column = b->column, row = b->row;
  if (direction == DIG_DOWN) ++row;
  if (direction == DIG_LEFT) --column;
  if (direction == DIG_RIGHT) ++column;
  // Callers test the way first; a step out of the grid is refused rather than written.
  if (column < 0 || column >= kFieldColumns || row > kFloorHalfRow) return 1;
  MoveEntry(p, slot, column, row);
  return 1;
}

// More than a test: a supported blob may queue a landing sound, and an unsupported one that had
// landed goes back to falling. The drill's partner keeps its kind, since DrillStateFalling looks
// for it.
int32_t BlobCheckSupported(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  if (!b || (b->kind != BLOB_FALLING && b->kind != BLOB_LANDED && b->kind != BLOB_DRILL_PARTNER)) return 0;
  if (IsSupported(p, *b)) {
    if (p->state == PSTATE_GARBAGE_DROP) {
      SoundQueuePlayer(p, SFX_GARBAGE_LAND);
    } else if (p->state == PSTATE_FALLING && p->piece_kind == PIECE_PAIR) {
      SoundQueuePlayer(p, SFX_LAND);
    }
    return 1;
  }
  if (b->kind != BLOB_DRILL_PARTNER) {
    b->kind = BLOB_FALLING;
    b->countdown = 0;
    b->phase = 0;
  }
  return 0;
}

// Returns 0 while the blob is still falling and 1 once it rests or is not one that falls.
int32_t BlobFallStep(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  if (!b || (b->kind != BLOB_FALLING && b->kind != BLOB_LANDED)) return 1;
  if (b->row < kFloorHalfRow && HandleAt(p, b->column, b->row + 2) == kNoSlot) {
    MoveEntry(p, slot, b->column, b->row + 1);
    // Tested again after the move, so a blob arriving on its support lands in this same call
    // instead of one frame later.
    if (!IsSupported(p, *b)) {
      b->kind = BLOB_FALLING;
      b->countdown = 0;
      b->phase = 0;
      return 0;
    }
    if (p->state == PSTATE_GARBAGE_DROP) SoundQueuePlayer(p, SFX_GARBAGE_LAND);
    BlobFallingToLanded(p, slot);
    return 1;
  }
  BlobFallingToLanded(p, slot);
  // Two half-rows make one cell, so half-rows 10 and 11 both map to row 5.
  p->colour_grid[b->row / 2][b->column] = b->colour;
  engine::HandleEnter(p, slot);
  return 1;
}

int32_t BlobFallOut(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  if (!b || b->kind != BLOB_FALLING) return 1;
  if (b->row < kFloorHalfRow) {
    ++b->row;  // drawn sinking out of the field; its entry stays where it was
    return 0;
  }
  b->kind = BLOB_FREE;
  b->countdown = 0;
  b->phase = 0;
  return 1;
}

int32_t PlayerStateFalling(PlayerRecord* p) {
  const int32_t pv = p->pivot_slot, ch = p->child_slot;
  bool blocked_p = false, blocked_c = false;
  switch (p->orientation) {
    // In an upright pair the upper blob is blocked by its own partner, so only the lower one is
    // asked: the pivot when the child points up, the child when it points down.
    case ORIENT_UP: blocked_p = blocked_c = IsFalling(p, pv) && BlobIsBlockedBelow(p, pv); break;
    case ORIENT_DOWN: blocked_p = blocked_c = IsFalling(p, ch) && BlobIsBlockedBelow(p, ch); break;
    default:
      blocked_p = IsFalling(p, pv) && BlobIsBlockedBelow(p, pv);
      blocked_c = IsFalling(p, ch) && BlobIsBlockedBelow(p, ch);
      break;
  }
  // One blocked blob holds both, so a flat pair stays level over a ledge.
  if (!blocked_p && !blocked_c) {
    BlobMoveDown(p, pv);
    BlobMoveDown(p, ch);
  }
  bool landed = false;
  // The pivot goes first. With the child above, it lands on the pivot in the same call, because a
  // landed blob counts as support. One landed blob is enough to change the state.
  if (BlobCheckSupported(p, pv)) {
    BlobFallingToLanded(p, pv);
    landed = true;
  }
  if (BlobCheckSupported(p, ch)) {
    BlobFallingToLanded(p, ch);
    landed = true;
  }
  if (landed) p->next_state = PSTATE_LANDED;
  return 1;
}

// Handles a pair at rest: it may fall again, wait out the lock delay, split so that one half falls
// on alone, or lock fully and be checked for groups.
int32_t PlayerStateLanded(PlayerRecord* p) {
  GameContext* ctx = p->context;
  const int32_t pv = p->pivot_slot, ch = p->child_slot;
  bool free_p = false, free_c = false;
  auto release = [&](int32_t slot) {
    if (BlobIsBlockedBelow(p, slot)) return false;
    BlobLandedToFalling(p, slot);
    return true;
  };
  switch (p->orientation) {
    case ORIENT_UP:
      // The lower blob decides for both, as the upper one always has its partner beneath it.
      if (release(pv)) {
        BlobLandedToFalling(p, ch);
        free_p = free_c = true;
      }
      break;
    case ORIENT_DOWN:
      if (release(ch)) {
        BlobLandedToFalling(p, pv);
        free_p = free_c = true;
      }
      break;
    default:
      free_c = release(ch);
      free_p = release(pv);
      break;
  }
  if (free_p && free_c) {
    // Slid over a gap: falls again, and the lock delay keeps its count.
    p->next_state = PSTATE_FALLING;
    p->controls_on = 1;
    p->split_fall = 0;
    return 1;
  }
  ++p->wait_frames;
  // A half that fell on alone after a split waits only 10 frames, so it is fixed on the 11th.
  // Before a split the limit is lock_delay.
  if (p->wait_frames <= (p->split_fall == 1 ? 10 : p->lock_delay)) return 1;
  if (!free_c) BlobLockLanded(p, ch);
  if (!free_p) BlobLockLanded(p, pv);
  // One half has locked and the other hangs over a gap. It falls on without control, and
  // wait_frames restarts for its own landing.
  if (free_p || free_c) {
    p->wait_frames = 0;
    p->split_fall = 1;
    p->fall_speed_step = 1;
    p->next_state = PSTATE_FALLING;
    p->controls_on = 0;
    return 1;
  }
  p->controls_on = 0;
  // The grid must show the locked pair before any group is searched. Chain 0 makes this landing
  // the start of a new chain.
  FieldRebuildColours(p);
  p->chain = 0;
  FieldEraseReset(p, p->erase_grid);
  bool found = false;
  // A puzzle checks every coloured blob, so groups away from the pair are found too; other modes
  // ask only about the two blobs just placed. Skipping marked cells keeps a group from being
  // counted once per member.
  if (ctx->game_mode == MODE_PUZZLE) {
    for (int32_t slot = 0; slot < kBlobSlots; ++slot) {
      const BlobSprite& b = p->blobs[slot];
      if (b.kind == BLOB_FREE || b.colour == COLOUR_GARBAGE || p->erase_grid[b.row / 2][b.column]) continue;
      if (FieldCellErases(p, p->erase_grid, b.column, b.row / 2)) found = true;
    }
  } else {
    if (const BlobSprite* b = LiveBlob(p, pv))
      if (FieldCellErases(p, p->erase_grid, b->column, b->row / 2)) found = true;
    // If both halves join the same group of five, the pivot's call has counted it; without this
    // test erased_total would grow by 10.
    if (const BlobSprite* b = LiveBlob(p, ch))
      if (!p->erase_grid[b->row / 2][b->column] && FieldCellErases(p, p->erase_grid, b->column, b->row / 2))
        found = true;
  }
  if (found) {
    engine::ChainLink(p);
    p->next_state = PSTATE_POP;
    return 1;
  }
  if (ctx->game_mode == MODE_PUZZLE && ctx->puzzle.start_settle == 1) {
    for (int32_t k = 0; k < g_puzzle_start_settle_count; ++k) {
      if (g_puzzle_start_settle[k] != ctx->puzzle.number) continue;
      // Goes to the pop state without a chain link, so nothing is scored. The flag is cleared, so
      // this happens once.
      p->next_state = PSTATE_POP;
      ctx->puzzle.start_settle = 0;
      return 1;
    }
  }
  p->next_state = PSTATE_SETTLE;
  return 1;
}

int32_t PlayerStateGravity(PlayerRecord* p) {
  bool falling = false;
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t h = kFloorHalfRow; h >= 0; --h) {
      const int32_t slot = p->handle_grid[h][x];
      if (slot != kNoSlot && BlobFallStep(p, slot) == 0) falling = true;
    }
  if (!falling) {
    p->wait_frames = 0;
    p->next_state = PSTATE_CHAIN_CHECK;
  }
  return 1;
}

int32_t PlayerStateChainCheck(PlayerRecord* p) {
  // Gravity zeroed the count, so the check runs on the 16th call.
  if (++p->wait_frames <= 15) return 1;
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t h = kFloorHalfRow; h >= 0; --h) BlobLockLanded(p, p->handle_grid[h][x]);
  FieldRebuildColours(p);
  // The chain count is not reset here, unlike after a pair's landing, so a group found now becomes
  // the next link with a higher bonus.
  FieldEraseReset(p, p->erase_grid);
  bool found = false;
  for (int32_t slot = 0; slot < kBlobSlots; ++slot) {
    const BlobSprite& b = p->blobs[slot];
    if (b.kind == BLOB_FREE || b.colour == COLOUR_GARBAGE || p->erase_grid[b.row / 2][b.column]) continue;
    if (FieldCellErases(p, p->erase_grid, b.column, b.row / 2)) found = true;
  }
  if (found) {
    engine::ChainLink(p);
    p->next_state = PSTATE_POP;
  } else {
    p->chain_active = 0;
    p->next_state = PSTATE_SETTLE;
  }
  return 1;
}

// Rebuilds the links from a grid of colours at half-row positions. Falling, locked, garbage and
// eaten blobs are left out, so no neighbour links to them.
int32_t FieldUpdateLinks(PlayerRecord* p) {
  int32_t work[kFieldHalfRows][kFieldColumns];
  std::memset(work, 0, sizeof work);
  for (const BlobSprite& b : p->blobs) {
    if (b.kind == BLOB_FREE || b.kind == BLOB_FALLING || b.kind == BLOB_LOCKED) continue;
    if (b.colour == COLOUR_GARBAGE || b.recolour_mark != 0) continue;
    if (engine::InHandleGrid(b.column, b.row)) work[b.row][b.column] = b.colour;
  }
  for (int32_t h = 0; h <= kFloorHalfRow; ++h)
    for (int32_t x = 0; x < kFieldColumns; ++x) {
      const int32_t c = work[h][x];
      if (c == 0) continue;
      int32_t bits = 0;
      // Vertical neighbours must be exactly two half-rows apart: equal colours at 10 and 12 link,
      // at 10 and 13 they do not.
      if (h >= 2 && work[h - 2][x] == c) bits |= kLinkUp;
      if (x <= 4 && work[h][x + 1] == c) bits |= kLinkRight;
      // The limits keep the lookups inside the grid: h + 2 reaches 24 at most and x + 1 reaches 5.
      if (h <= 22 && work[h + 2][x] == c) bits |= kLinkDown;
      if (x >= 1 && work[h][x - 1] == c) bits |= kLinkLeft;
      if (BlobSprite* b = LiveBlob(p, p->handle_grid[h][x])) b->links = bits;
    }
  return 1;
}
