// The blob table of a field and the per-round reset.
#include <cstring>

#include "engine_internal.h"

using engine::HandleEnter;
using engine::HandleRemove;
using engine::LiveBlob;

namespace {

// Two half-rows share one cell row, so half-rows 24 and 25 both give row 12. The result is null
// outside the field, and callers test it before use.
int32_t* CellOf(PlayerRecord* p, const BlobSprite& b, int32_t (&grid)[kFieldRows][kFieldColumns]) {
  const int32_t row = b.row / 2;
  if (!engine::CellInField(b.column, row)) return nullptr;
  return &grid[row][b.column];
}

}  // namespace

// Takes the lowest free record and enters it in handle_grid, replacing whatever slot stood there,
// so a caller first checks that the place is empty. colour_grid is left alone: the blob's colour
// appears there only on BlobSettleMoving or FieldRebuildColours.
int32_t BlobSpawn(PlayerRecord* p, int32_t column, int32_t half_row, int32_t colour, int32_t kind) {
  if (!engine::InHandleGrid(column, half_row) || half_row > kFloorHalfRow) return kNoSlot;
  for (int32_t slot = 0; slot < kBlobSlots; ++slot) {
    BlobSprite& b = p->blobs[slot];
    if (b.kind != BLOB_FREE) continue;
    // Wipes what the record's last user left behind, such as links, countdown and a recolour mark.
    b = BlobSprite{};
    b.kind = kind;
    b.column = column;
    b.row = half_row;
    b.colour = colour;
    p->handle_grid[half_row][column] = slot;
    ++p->blob_count;
    return slot;
  }
  return kNoSlot;
}

// First half of an erase: flagged blobs lose their colour cell at once, but keep their record and
// handle until BlobFreeVanished.
int32_t BlobVanishMarked(PlayerRecord* p) {
  for (BlobSprite& b : p->blobs) {
    if (b.kind == BLOB_FREE) continue;
    int32_t* flag = CellOf(p, b, p->erase_grid);
    // Passing this test proves the blob lies inside the field, so the colour_grid lookup below
    // needs no null check.
    if (!flag || *flag == 0) continue;
    b.kind = BLOB_VANISHING;
    b.countdown = 0;
    b.phase = 0;
    *CellOf(p, b, p->colour_grid) = 0;
  }
  return 1;
}

int32_t BlobSetPairFlag(PlayerRecord* p, int32_t slot, int32_t value) {
  if (BlobSprite* b = LiveBlob(p, slot)) b->pair_flag = value;
  return 1;
}

int32_t BlobLockLanded(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  if (b && b->kind == BLOB_LANDED) b->kind = BLOB_LOCKED;
  return 1;
}

int32_t BlobFallingToLanded(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  if (b && b->kind == BLOB_FALLING) {
    b->kind = BLOB_LANDED;
    b->countdown = 1;
    b->phase = 0;
  }
  return 1;
}

int32_t BlobLandedToFalling(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  if (b && b->kind == BLOB_LANDED) {
    b->kind = BLOB_FALLING;
    b->countdown = 0;
    b->phase = 0;
  }
  return 1;
}

// With all equal to 1 every live blob is released, as the top-out does; otherwise only those whose
// cell is flagged in erase_grid. colour_grid keeps its old entries.
int32_t BlobReleaseToFalling(PlayerRecord* p, int32_t all) {
  for (BlobSprite& b : p->blobs) {
    if (b.kind == BLOB_FREE) continue;
    if (all != 1) {
      const int32_t* flag = CellOf(p, b, p->erase_grid);
      if (!flag || *flag == 0) continue;
    }
    b.kind = BLOB_FALLING;
    b.countdown = 0;
    b.phase = 0;
  }
  return 1;
}

int32_t BlobFreeVanished(PlayerRecord* p) {
  for (int32_t slot = 0; slot < kBlobSlots; ++slot)
    if (p->blobs[slot].kind == BLOB_VANISHING) BlobFree(p, slot);
  return 1;
}

int32_t BlobFree(PlayerRecord* p, int32_t slot) {
  BlobSprite* b = LiveBlob(p, slot);
  // Freeing a free record twice would miscount the table.
  if (!b) return 1;
  // LiveBlob has ruled out free records, so each spawn is counted down once.
  --p->blob_count;
  HandleRemove(p, slot);
  if (int32_t* cell = CellOf(p, *b, p->colour_grid)) *cell = 0;
  // Only the kind changes; the other fields stay until the next spawn or table clear.
  b->kind = BLOB_FREE;
  return 1;
}

// Vanishing blobs are passed over, so the cells BlobVanishMarked emptied stay empty.
int32_t BlobSettleMoving(PlayerRecord* p) {
  for (BlobSprite& b : p->blobs) {
    if (b.kind != BLOB_FALLING && b.kind != BLOB_LANDED && b.kind != BLOB_LOCKED) continue;
    b.kind = BLOB_SETTLED;
    if (int32_t* cell = CellOf(p, b, p->colour_grid)) *cell = b.colour;
  }
  return 1;
}

// Vanishing records count as live here, so a rebuild between BlobVanishMarked and BlobFreeVanished
// puts their colours back.
int32_t FieldRebuildColours(PlayerRecord* p) {
  std::memset(p->colour_grid, 0, sizeof p->colour_grid);
  for (const BlobSprite& b : p->blobs) {
    if (b.kind == BLOB_FREE) continue;
    if (int32_t* cell = CellOf(p, b, p->colour_grid)) *cell = b.colour;
  }
  return 1;
}

int32_t BlobTableClear(PlayerRecord* p) {
  for (BlobSprite& b : p->blobs) {
    const int32_t mark = b.recolour_mark;  // cleared by the record's next spawn
    b = BlobSprite{};
    b.recolour_mark = mark;
  }
  p->blob_count = 0;
  std::memset(p->colour_grid, 0, sizeof p->colour_grid);
  // Slot 0 is a real record, so an empty handle must be kNoSlot and zeroing the grid would not do.
  for (auto& row : p->handle_grid)
    for (int32_t& h : row) h = kNoSlot;
  return 1;
}

int32_t BlobApplyRecolour(PlayerRecord* p, int32_t colour) {
  for (int32_t slot = 0; slot < kBlobSlots; ++slot) {
    BlobSprite& b = p->blobs[slot];
    if (b.kind == BLOB_FREE || b.recolour_mark != 1) continue;
    BlobRecolour(p, slot, colour);
    // Taking the mark down makes each request repaint the blob once.
    b.recolour_mark = 0;
  }
  return 1;
}

// Re-enters the blob's handle but does not touch colour_grid, which shows the new colour only
// after a rebuild or settle.
int32_t BlobRecolour(PlayerRecord* p, int32_t slot, int32_t colour) {
  // A free record must never be entered into the handle grid.
  BlobSprite* b = LiveBlob(p, slot);
  if (!b) return 1;
  b->colour = colour;
  b->links = 0;
  HandleEnter(p, slot);
  return 1;
}

// recolour_pending takes the slot even when no live blob is there; the mark needs a live one.
int32_t BlobMarkRecolour(PlayerRecord* p, int32_t slot) {
  p->recolour_pending = slot;
  if (BlobSprite* b = LiveBlob(p, slot)) b->recolour_mark = 1;
  return 1;
}

int32_t BlobGetColour(PlayerRecord* p, int32_t slot) {
  const BlobSprite* b = LiveBlob(p, slot);
  return b ? b->colour : COLOUR_NONE;
}

// Must run before PlayerResetForRound, which reads the context pointer set here.
int32_t PlayerRecordsSetUp(GameContext* ctx) {
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord* p = &ctx->players[k];
    std::memset(p, 0, sizeof *p);
    p->opponent = &ctx->players[1 - k];
    p->context = ctx;
    p->player_index = k;
    p->next_state = kNoState;
    // From here on come fields whose idle value is not zero, so the memset alone would leave them
    // naming real slots.
    p->rank_slot = -1;
    p->pivot_slot = kNoSlot;
    p->child_slot = kNoSlot;
    p->recolour_pending = kNoSlot;
    p->rotate_command = CMD_NO_ROTATE;
    // Needed after the memset too, since a zeroed handle_grid would name slot 0 in every cell.
    BlobTableClear(p);
  }
  return 1;
}

// Clears only what belongs to one round; wins, level and the links between records survive. Versus
// and two-player also empty the table, while a puzzle keeps its blobs and has their links worked
// out again.
int32_t PlayerResetForRound(PlayerRecord* p) {
  p->garbage_dirty = 1;
  p->field_dirty = 1;
  p->split_fall = 0;
  p->garbage_pending = 0;
  p->garbage_dropped = 0;
  p->chain = 0;
  p->erased_total = 0;
  p->chain_points = 0;
  p->chain_rate = 0;
  p->attack_points = 0;
  p->danger_music = 0;
  p->pair_current = 0;
  p->pair_pos = 0;
  p->fall_speed_step = 0;
  p->chain_active = 0;
  p->step_tick = 0;
  p->sfx_bits = 0;
  p->voice_bits = 0;
  p->score = 0;
  p->command = -1;  // no command until the next poll
  GameContext* ctx = p->context;
  switch (ctx->game_mode) {
    case MODE_VERSUS:
      BlobTableClear(p);
      // Must follow the zeroing above. The handicap shows at once because garbage_dirty is raised:
      // 18 is drawn as three middle icons, 30 as one large icon.
      if (p->level == 3) p->garbage_pending = 18;
      if (p->level == 4) p->garbage_pending = 30;
      p->gaming = 1;
      ctx->result_picture_ready = 0;
      break;
    case MODE_TWO_PLAYER:
      BlobTableClear(p);
      // Choices 2 and 4 start with points in hand; the others keep the zero set above.
      if (p->level_choice == 2) p->score = 40000;
      if (p->level_choice == 4) p->score = 90000;
      break;
    case MODE_PUZZLE:
      ctx->puzzle.solved = 0;
      ctx->puzzle.start_settle = 1;
      FieldUpdateLinks(p);
      p->field_dirty = 1;
      break;
    default: break;
  }
  return 1;
}
