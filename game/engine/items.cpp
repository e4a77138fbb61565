// The drill (two columns wide, sinks to the floor crushing what lies below) and the digger
// (eats its way down, recolouring what it ate into the first colour eaten).
#include <initializer_list>

#include "engine_internal.h"
#include "platform/crt.h"
#include "sound_queue.h"

using engine::HandleAt;
using engine::KindOf;
using engine::LiveBlob;

namespace {

// Each direction appears twice, so down, left and right are about equally likely per draw.
constexpr int32_t kDigTries[6] = {DIG_DOWN, DIG_LEFT, DIG_DOWN, DIG_RIGHT, DIG_LEFT, DIG_RIGHT};

void DigTarget(const BlobSprite& d, int32_t direction, int32_t* x, int32_t* y) {
  *x = d.column;
  *y = d.row;
  // A blob is two half-rows tall, so the one directly below sits at row + 2, while a sideways
  // target shares the digger's half-row.
  if (direction == DIG_DOWN) *y += 2;
  if (direction == DIG_LEFT) *x -= 1;
  if (direction == DIG_RIGHT) *x += 1;
}

// The blob eaten in this dig step takes the digger's colour now; its mark stays until the end.
void SettleEaten(PlayerRecord* p) {
  if (p->recolour_pending == kNoSlot) return;
  ++p->special_hits;
  BlobRecolour(p, p->recolour_pending, p->digger_colour);
  p->recolour_pending = kNoSlot;
  p->field_dirty = 1;
  FieldUpdateLinks(p);
}

}  // namespace

// The two halves move as one: if either is blocked, neither moves. Only the left half changes to
// landed, because the partner keeps its own kind, which the test for held_right relies on.
int32_t DrillStateFalling(PlayerRecord* p) {
  const int32_t left = p->pivot_slot, right = p->child_slot;
  if (BlobIsAtBottom(p, left)) {
    BlobFallingToLanded(p, left);
    SoundQueuePlayer(p, SFX_DRILL_FLOOR);
    p->wait_frames = 0;
    p->next_state = PSTATE_DRILL_FINISH;
    return 1;
  }
  bool held_left = KindOf(p, left) == BLOB_FALLING && BlobIsBlockedBelow(p, left);
  bool held_right = KindOf(p, right) == BLOB_DRILL_PARTNER && BlobIsBlockedBelow(p, right);
  if (!held_left && !held_right) {
    BlobMoveDown(p, left);
    BlobMoveDown(p, right);
  }
  if (BlobCheckSupported(p, left)) held_left = true;
  if (BlobCheckSupported(p, right)) held_right = true;
  if (held_left || held_right) {
    BlobFallingToLanded(p, left);
    p->next_state = PSTATE_DRILL_LANDED;
  }
  return 1;
}

// If both halves are clear, the drill falls again under control and wait_frames keeps its count.
// Otherwise it starts to sink once the count passes lock_delay, so from 0 with a delay of 30 that
// is the 31st blocked frame.
int32_t DrillStateLanded(PlayerRecord* p) {
  const int32_t left = p->pivot_slot, right = p->child_slot;
  if (!BlobIsBlockedBelow(p, left) && !BlobIsBlockedBelow(p, right)) {
    BlobLandedToFalling(p, left);
    p->next_state = PSTATE_DRILL_FALLING;
    p->controls_on = 1;
    p->split_fall = 0;
    return 1;
  }
  if (++p->wait_frames <= p->lock_delay) return 1;
  p->controls_on = 0;
  // BlobMoveDown refuses a landed blob, so the left half must be falling again before the sink
  // begins.
  BlobLandedToFalling(p, left);
  p->next_state = PSTATE_DRILL_SINK;
  p->split_fall = 1;
  p->fall_speed_step = 1;
  return 1;
}

int32_t DrillStateSink(PlayerRecord* p) {
  const int32_t left = p->pivot_slot, right = p->child_slot;
  if (BlobIsAtBottom(p, left)) {
    BlobFallingToLanded(p, left);
    SoundQueuePlayer(p, SFX_DRILL_FLOOR);
    p->wait_frames = 0;
    p->next_state = PSTATE_DRILL_FINISH;
    return 1;
  }
  // Crushing comes before the step down, so the way is cleared first. A drill at half-row 10 over
  // a blob at 12 removes it and moves to 11. Both halves may crush in one call, each adding to
  // special_hits.
  for (int32_t half : {left, right}) {
    if (!BlobIsBlockedBelow(p, half)) continue;
    ++p->special_hits;
    DrillCrushBelow(p, half);
  }
  BlobMoveDown(p, left);
  BlobMoveDown(p, right);
  return 1;
}

int32_t DrillStateFinish(PlayerRecord* p) {
  // wait_frames was zeroed on reaching the floor, so both halves stay until the 19th call.
  if (++p->wait_frames < 19) return 1;
  // The bonus is paid only when the drill crushed nothing on its way down.
  if (p->special_hits == 0) engine::AddPoints(&p->score, 14000);
  BlobFree(p, p->pivot_slot);
  BlobFree(p, p->child_slot);
  p->next_state = PSTATE_SETTLE;
  return 1;
}

int32_t DrillCrushBelow(PlayerRecord* p, int32_t slot) {
  const BlobSprite* half = LiveBlob(p, slot);
  if (!half) return 1;
  BlobFree(p, HandleAt(p, half->column, half->row + 2));
  SoundQueuePlayer(p, SFX_DRILL_CRUSH);
  p->field_dirty = 1;
  FieldUpdateLinks(p);
  return 1;
}

// Works like the drill's fall with a single blob. The floor counts as blocked, so a digger
// reaching it goes to the landed state too.
int32_t DiggerStateFalling(PlayerRecord* p) {
  const int32_t d = p->pivot_slot;
  bool held = KindOf(p, d) == BLOB_FALLING && BlobIsBlockedBelow(p, d);
  if (!held) BlobMoveDown(p, d);
  if (BlobCheckSupported(p, d)) held = true;
  if (held) {
    BlobFallingToLanded(p, d);
    p->next_state = PSTATE_DIGGER_LANDED;
  }
  return 1;
}

int32_t DiggerStateLanded(PlayerRecord* p) {
  const int32_t d = p->pivot_slot;
  if (BlobIsBlockedBelow(p, d)) {
    if (++p->wait_frames > p->lock_delay) {
      BlobLandedToFalling(p, d);
      p->next_state = PSTATE_DIGGER_DIG;
      p->controls_on = 0;
      p->split_fall = 1;
      p->fall_speed_step = 1;
      // Colour 0 means nothing has been eaten yet. Both fields are cleared here so that a previous
      // digger's colour or pending blob cannot carry over.
      p->digger_colour = 0;
      p->recolour_pending = kNoSlot;
    }
    return 1;
  }
  BlobLandedToFalling(p, d);
  p->next_state = PSTATE_DIGGER_FALLING;
  p->controls_on = 1;
  p->split_fall = 0;
  return 1;
}

// Each call makes one step: an eaten blob in a randomly drawn direction, or else one half-row
// down. The dig ends at the floor or when the digger's blob is gone.
int32_t DiggerStateDig(PlayerRecord* p) {
  const int32_t d = p->pivot_slot;
  if (!LiveBlob(p, d)) {
    p->next_state = PSTATE_DIGGER_FINISH;
    return 1;
  }
  if (BlobIsAtBottom(p, d)) {
    p->wait_frames = 0;
    p->next_state = PSTATE_DIGGER_FINISH;
    return 1;
  }
  // Draws may repeat, so four tries can miss a direction that was open. DiggerTryEat has already
  // eaten when it returns 1, so only the move is left.
  for (int32_t t = 0; t < 4; ++t) {
    const int32_t dir = kDigTries[plat::CrtRand() % 6];
    if (!DiggerTryEat(p, d, dir)) continue;
    BlobMoveDir(p, d, dir);
    p->digger_dir = dir;
    SettleEaten(p);
    return 1;
  }
  // The fallback always goes down, which keeps the digger from staying in one place. It eats first
  // if something is in the way.
  if (BlobIsBlockedBelow(p, d)) DiggerEatBlob(p, d, DIG_DOWN);
  BlobMoveDir(p, d, DIG_DOWN);
  p->digger_dir = DIG_DOWN;
  SettleEaten(p);
  return 1;
}

int32_t DiggerTryEat(PlayerRecord* p, int32_t slot, int32_t direction) {
  const BlobSprite* d = LiveBlob(p, slot);
  if (!d) return 0;
  // Until a colour is taken the digger may only go down, so the first blob it eats is one below
  // it.
  if (direction != DIG_DOWN && p->digger_colour == 0) return 0;
  int32_t x, y;
  DigTarget(*d, direction, &x, &y);
  if (x < 0 || x >= kFieldColumns) return 0;
  const BlobSprite* target = LiveBlob(p, HandleAt(p, x, y));
  // A blob already marked as eaten is refused, so the random tries do not eat it twice.
  if (!target || target->recolour_mark == 1) return 0;
  DiggerEatBlob(p, slot, direction);
  return 1;
}

int32_t DiggerEatBlob(PlayerRecord* p, int32_t slot, int32_t direction) {
  const BlobSprite* d = LiveBlob(p, slot);
  if (!d) return 1;
  int32_t x, y;
  DigTarget(*d, direction, &x, &y);
  const int32_t target = HandleAt(p, x, y);
  if (!LiveBlob(p, target)) return 1;
  // Set by the first blob eaten and kept for the rest of the dig.
  if (p->digger_colour == 0) p->digger_colour = BlobGetColour(p, target);
  BlobMarkRecolour(p, target);
  SoundQueuePlayer(p, SFX_DIGGER_EAT);
  return 1;
}

int32_t DiggerStateFinish(PlayerRecord* p) {
  const int32_t d = p->pivot_slot;
  int32_t x = kSpawnColumn, y = kSpawnHalfRow;
  // The position must be read before BlobFree, because the group check below starts from the
  // digger's last cell.
  if (const BlobSprite* b = LiveBlob(p, d)) {
    x = b->column;
    y = b->row;
  }
  BlobFree(p, d);
  // The recoloured blobs must be in colour_grid before the group check, hence recolour, rebuild,
  // reset and check in this order. Chain 0 makes a group found here the first link.
  BlobApplyRecolour(p, p->digger_colour);
  FieldRebuildColours(p);
  p->chain = 0;
  FieldEraseReset(p, p->erase_grid);
  if (p->digger_colour != 0 && FieldCellErases(p, p->erase_grid, x, y / 2)) {
    engine::ChainLink(p);
    p->next_state = PSTATE_POP;
    return 1;
  }
  if (p->special_hits == 0) engine::AddPoints(&p->score, 12000);
  p->next_state = PSTATE_SETTLE;
  return 1;
}
