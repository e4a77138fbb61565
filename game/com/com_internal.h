// Helpers shared by the computer player's modules; not part of its interface.
#pragma once
#include <cstdint>

#include "com.h"

namespace com {

/// The queue slot `pair_pos`: the pair that spawns next.
const ColourPair& UpcomingPair(const PlayerRecord* p);
/// Entries of `com_other_colours` in use: four for a pair of one colour, else three.
int32_t OtherColourCount(const ColourPair& pair);
/// Index into the group weight tables.
int32_t GroupIndex(int32_t other, int32_t own);
/// The largest group one of the other colours would form at the cell.
int32_t LargestOtherGroup(PlayerRecord* p, FieldGrid& grid, int32_t column, int32_t row);

inline bool InField(int32_t column, int32_t row) {
  return column >= 0 && column < kFieldColumns && row >= 0 && row < kFieldRows;
}

}  // namespace com
