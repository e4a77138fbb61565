// Helpers shared by the engine's modules; not part of the engine's interface.
#pragma once
#include <climits>
#include <cstdint>

#include "engine.h"
#include "engine_hooks.h"

namespace engine {

inline bool SlotInTable(int32_t slot) { return slot >= 0 && slot < kBlobSlots; }

/// The record of a live slot, or null for a free record or a slot outside the table.
inline BlobSprite* LiveBlob(PlayerRecord* p, int32_t slot) {
  if (!SlotInTable(slot)) return nullptr;
  BlobSprite* b = &p->blobs[slot];
  return b->kind == BLOB_FREE ? nullptr : b;
}

inline int32_t KindOf(PlayerRecord* p, int32_t slot) {
  const BlobSprite* b = LiveBlob(p, slot);
  return b ? b->kind : BLOB_FREE;
}

inline bool InHandleGrid(int32_t column, int32_t half_row) {
  return column >= 0 && column < kFieldColumns && half_row >= 0 && half_row < kFieldHalfRows;
}

/// The slot entered at (half_row, column), -1 outside the grid or when empty.
inline int32_t HandleAt(const PlayerRecord* p, int32_t column, int32_t half_row) {
  return InHandleGrid(column, half_row) ? p->handle_grid[half_row][column] : kNoSlot;
}

/// Takes the slot out of the handle grid at its position (only if the entry is its own, so
/// a blob that shares a cell for a moment never erases the other's entry).
inline void HandleRemove(PlayerRecord* p, int32_t slot) {
  const BlobSprite& b = p->blobs[slot];
  if (InHandleGrid(b.column, b.row) && p->handle_grid[b.row][b.column] == slot)
    p->handle_grid[b.row][b.column] = kNoSlot;
}

inline void HandleEnter(PlayerRecord* p, int32_t slot) {
  const BlobSprite& b = p->blobs[slot];
  if (InHandleGrid(b.column, b.row)) p->handle_grid[b.row][b.column] = slot;
}

inline bool CellInField(int32_t column, int32_t row) {
  return column >= 0 && column < kFieldColumns && row >= 0 && row < kFieldRows;
}

/// Adds points, holding at the largest value instead of wrapping into a negative score.
inline void AddPoints(int32_t* total, int64_t points) {
  const int64_t sum = static_cast<int64_t>(*total) + points;
  *total = sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}

/// The chain link that follows a found group (landing, chain check, digger finish).
void ChainLink(PlayerRecord* p);

// The hooks with their stand-ins for null entries.
int32_t CallLevelSelectInput(PlayerRecord* p);
int32_t CallVersusContinueInput(PlayerRecord* p);
int32_t CallPressStartInput(PlayerRecord* p);
int32_t CallGiveUpInput(PlayerRecord* p);
int32_t CallNameEntryStep(GameContext* ctx, int32_t player_index);
int32_t CallPuzzleGoalReached(PlayerRecord* p, int32_t number);
int32_t CallRankingFindSlot(PlayerRecord* p);
int32_t CallNameEntryBegin(GameContext* ctx, int32_t player_index);
int32_t CallMusicUpdateDanger(GameContext* ctx, int32_t player_index);
int32_t CallComThink(PlayerRecord* p);
int32_t CallMusicSelect(void* handle, const char* file_name, int32_t loop);
int32_t CallMusicStop(void* handle, int32_t flags);
int32_t CallSoundMusicStart(GameContext* ctx);

}  // namespace engine
