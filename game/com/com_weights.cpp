// Placement by fixed weights: how low each blob of the pair comes to rest, how large a group
// of its own colour it joins and how large a group of another colour it would block. The
// placement list and its validity rules serve the chain search too.
#include <algorithm>
#include <climits>

#include "com.h"
#include "com_internal.h"

const ComPlacement g_com_placements[kComPlacements] = {
    {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3},
    {3, 0}, {3, 2}, {3, 3}, {3, 1}, {4, 0}, {4, 2}, {4, 3}, {4, 1}, {5, 0}, {5, 2}, {5, 3},
};

const int32_t g_child_dx[4] = {0, 1, 0, -1};

const int32_t g_position_weight[kFieldRows][kFieldColumns] = {
    {3, 1, 0, 1, 1, 3},       {4, 2, 1, 2, 2, 4},       {5, 5, 2, 5, 5, 5},       {6, 6, 3, 6, 6, 6},
    {7, 7, 7, 7, 7, 7},       {8, 8, 8, 8, 8, 8},       {9, 9, 9, 9, 9, 9},       {10, 10, 10, 10, 10, 10},
    {11, 11, 11, 11, 11, 11}, {12, 12, 12, 12, 12, 12}, {13, 13, 13, 13, 13, 13}, {14, 14, 14, 14, 14, 14},
    {15, 15, 15, 15, 15, 15},
};

// Build up, never erase: a group of four of the own colour is worth nothing.
const int32_t g_group_weight_a[25] = {
    0, 0, 0, 0, 0,  //
    0, 3, 5, 7, 0,  // other 1
    0, 2, 4, 6, 0,  // other 2
    0, 1, 3, 5, 0,  // other 3
    0, 4, 6, 8, 0,  // other 4 or more
};

// Erase whenever a group of four forms.
const int32_t g_group_weight_b[25] = {
    0, 0, 0, 0, 0,    //
    0, 3, 5, 7, 255,  // other 1
    0, 2, 4, 6, 255,  // other 2
    0, 1, 3, 5, 255,  // other 3
    0, 0, 0, 4, 255,  // other 4 or more
};

namespace com {

const ColourPair& UpcomingPair(const PlayerRecord* p) {
  int32_t slot = p->pair_pos % kPairQueueLength;
  if (slot < 0) slot += kPairQueueLength;
  return p->pair_queue[slot];
}

int32_t OtherColourCount(const ColourPair& pair) { return pair.pivot == pair.child ? 4 : 3; }

int32_t GroupIndex(int32_t other, int32_t own) { return std::min(other, 4) * 5 + std::min(own, 4); }

int32_t LargestOtherGroup(PlayerRecord* p, FieldGrid& grid, int32_t column, int32_t row) {
  const int32_t n = OtherColourCount(UpcomingPair(p));
  int32_t best = 0;
  for (int32_t i = 0; i < n; ++i)
    best = std::max(best, ComGroupSizeIfPlaced(p, grid, p->com_other_colours[i], column, row));
  return best;
}

}  // namespace com

int32_t ComGroupSizeIfPlaced(PlayerRecord* p, FieldGrid& grid, int32_t colour, int32_t column, int32_t row) {
  if (column < 0 || column >= kFieldColumns || row < 0 || row >= kFieldRows) return 0;
  const int32_t saved = grid[row][column];
  grid[row][column] = colour;
  int32_t visit[kFieldCells] = {};
  visit[row * kFieldColumns + column] = 1;
  int32_t count = 1;
  FieldFloodGroup(p, grid, visit, column, row, &count);
  grid[row][column] = saved;
  return count;
}

int32_t ComFindColourBreak(const FieldGrid& grid, int32_t column, int32_t row) {
  if (column < 0 || column >= kFieldColumns || row < 0 || row >= kFieldRows - 1) return 0;
  const int32_t v = grid[row][column];
  for (int32_t r = row + 1; r <= row + 3 && r < kFieldRows; ++r)
    if (grid[r][column] != v) return r;
  return 0;
}

int32_t ComWeightLookup(uint8_t mask, int32_t column, int32_t index) {
  if (index < 0 || index >= 25) return 0;
  const int32_t bit = 6 - column;
  const bool erase = bit >= 0 && bit < 8 && (mask >> bit & 1) != 0;
  return erase ? g_group_weight_b[index] : g_group_weight_a[index];
}

ComPlacementRows ComPlacementRowsFor(const PlayerRecord* p, int32_t column, int32_t orientation) {
  ComPlacementRows r{};
  const int32_t o = OrientationOf(orientation);
  r.child_column = column + g_child_dx[o];
  const int32_t lp = FieldLandingRow(p->colour_grid, column, 0);
  const int32_t lc = FieldLandingRow(p->colour_grid, r.child_column, 0);
  r.pivot_row = o == ORIENT_DOWN ? lp - 1 : lp;
  r.child_row = o == ORIENT_UP ? lc - 1 : lc;
  // Row 0 is taken only by the upper blob of an upright pair whose lower blob fills row 1.
  const auto row0_ok = [&](int32_t x, int32_t row) { return row != 0 || p->colour_grid[1][x] == 0; };
  r.valid = r.pivot_row >= 0 && r.child_row >= 0 && !(r.pivot_row == 0 && r.child_row == 0) && column >= 0 &&
            column < kFieldColumns && r.child_column >= 0 && r.child_column < kFieldColumns &&
            row0_ok(column, r.pivot_row) && row0_ok(r.child_column, r.child_row);
  return r;
}

int32_t ComPlacementStart(const PlayerRecord* p) {
  if (FieldLandingRow(p->colour_grid, 0, 0) < 1) return 3;
  if (FieldLandingRow(p->colour_grid, 1, 0) < 1) return 7;
  return 0;
}

int32_t ComScoreByWeights(PlayerRecord* p, const ComProfile* profile, int32_t column, int32_t orientation) {
  const ComPlacementRows pr = ComPlacementRowsFor(p, column, orientation);
  if (!pr.valid) return INT32_MIN;
  const ColourPair pair = com::UpcomingPair(p);
  const int32_t a = pair.pivot, b = pair.child;
  const int32_t x = column, x2 = pr.child_column, r1 = pr.pivot_row, r2 = pr.child_row;
  FieldGrid& g = p->colour_grid;
  const uint8_t mask = profile->erase_columns;
  int32_t s = g_position_weight[r1][x] + g_position_weight[r2][x2];

  // Each blob: its own group with the partner in place, the best other colour without it.
  g[r2][x2] = b;
  int32_t own = ComGroupSizeIfPlaced(p, g, a, x, r1);
  g[r2][x2] = 0;
  int32_t other = com::LargestOtherGroup(p, g, x, r1);
  s += ComWeightLookup(mask, x, com::GroupIndex(other, own));

  g[r1][x] = a;
  own = ComGroupSizeIfPlaced(p, g, b, x2, r2);
  g[r1][x] = 0;
  other = com::LargestOtherGroup(p, g, x2, r2);
  s += ComWeightLookup(mask, x2, com::GroupIndex(other, own));

  // Where the colours change below each blob, on the field without the pair.
  const int32_t b1 = ComFindColourBreak(g, x, r1 + 1);
  if (b1 > 0) {
    own = ComGroupSizeIfPlaced(p, g, a, x, b1);
    other = com::LargestOtherGroup(p, g, x, b1);
    s += ComWeightLookup(mask, x, com::GroupIndex(other, own));
  }
  const int32_t b2 = ComFindColourBreak(g, x2, r2 + 1);
  if (b2 > 0) {
    own = ComGroupSizeIfPlaced(p, g, b, x2, b2);
    other = com::LargestOtherGroup(p, g, x2, b2);
    s += ComWeightLookup(mask, x2, com::GroupIndex(other, own));
  }
  return s;
}

int32_t ComPlanByWeights(PlayerRecord* p, ComProfile* profile) {
  const bool upright_only = (profile->flags & kComFlagRotation) == 0;
  bool found = false;
  int32_t best = INT32_MIN;
  ComPlacement target{kSpawnColumn, ORIENT_UP};
  for (int32_t i = ComPlacementStart(p); i < kComPlacements; ++i) {
    const ComPlacement& pl = g_com_placements[i];
    if (upright_only && pl.orientation != ORIENT_UP) continue;
    if (!ComPlacementRowsFor(p, pl.column, pl.orientation).valid) {
      // From column 3 with the child to the right on, the way out is taken to be closed.
      if (i >= kComFirstPlacementRightOfSpawn) break;
      continue;
    }
    const int32_t s = ComScoreByWeights(p, profile, pl.column, pl.orientation);
    if (!found || s > best) {
      found = true;
      best = s;
      target = pl;
    }
  }
  // No valid placement: leave the pair where it spawns.
  p->com_target_column = target.column;
  p->com_target_orientation = target.orientation;
  return 1;
}
