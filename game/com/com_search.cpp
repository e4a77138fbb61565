// Chain search: each placement of the upcoming pair is played out in a scratch copy of the
// field, with up to three further rounds of gravity and erasure (each round after the first
// triples the score), rewards for clearing garbage, penalties for sealing another colour's
// group, and a final weighting of the room each column keeps.
#include <algorithm>
#include <climits>
#include <cstring>

#include "com.h"
#include "com_internal.h"

namespace {

constexpr int32_t kColumnBonus[kFieldColumns] = {2, 4, 10, 8, 3, 1};
constexpr int32_t kRounds = 4;

using com::InField;

bool IsColour(int32_t v) { return v >= COLOUR_RED && v <= COLOUR_PURPLE; }

// Clears the marked group from the scratch field with the garbage beside it, +10 a garbage blob.
void ClearGroupInScratch(PlayerRecord* p, const int32_t* visit) {
  for (int32_t i = 0; i < kFieldCells; ++i) {
    if (!visit[i]) continue;
    const int32_t x = i % kFieldColumns, y = i / kFieldColumns;
    p->com_scratch[y][x] = 0;
    for (int32_t n = 0; n < 4; ++n) {
      const int32_t nx = x + g_neighbour_dx[n], ny = y + g_neighbour_dy[n];
      if (InField(nx, ny) && p->com_scratch[ny][nx] == COLOUR_GARBAGE) {
        p->com_scratch[ny][nx] = 0;
        p->com_score += 10;
      }
    }
  }
}

// +1 below the blob for a cell of its own group, else +2 for garbage.
int32_t BelowBonus(const PlayerRecord* p, const int32_t* own_visit, int32_t column, int32_t row) {
  if (!InField(column, row)) return 0;
  if (own_visit[row * kFieldColumns + column]) return 1;
  return p->colour_grid[row][column] == COLOUR_GARBAGE ? 2 : 0;
}

}  // namespace

int32_t ComGroupHasRoom(PlayerRecord* p, int32_t colour_index) {
  if (colour_index < 0 || colour_index >= 5) return 0;
  const int32_t n = std::clamp(p->group_size[colour_index], 0, kFieldCells);
  for (int32_t e = 1; e < n; ++e) {
    const int32_t cell = p->group_cells[colour_index][e];
    if (cell < 0 || cell >= kFieldCells) continue;
    const int32_t x = cell % kFieldColumns, y = cell / kFieldColumns;
    if (x > 0 && p->colour_grid[y][x - 1] == 0) return 1;
    if (y + 1 < kFieldRows && p->colour_grid[y + 1][x] == 0) return 1;
    if (x + 1 < kFieldColumns && p->colour_grid[y][x + 1] == 0) return 1;
  }
  return 0;
}

int32_t ComEvalBlob(PlayerRecord* p, int32_t which, int32_t pivot_column, int32_t pivot_row, int32_t child_column,
                    int32_t child_row) {
  if (!InField(pivot_column, pivot_row) || !InField(child_column, child_row)) return 1;
  const ColourPair pair = com::UpcomingPair(p);
  FieldGrid& g = p->colour_grid;
  const int32_t col = which == 0 ? pivot_column : child_column;
  const int32_t row = which == 0 ? pivot_row : child_row;
  const int32_t partner_col = which == 0 ? child_column : pivot_column;
  const int32_t partner_row = which == 0 ? child_row : pivot_row;

  g[pivot_row][pivot_column] = pair.pivot;
  g[child_row][child_column] = pair.child;

  // The own group keeps its map of its own: the other-colour floods below would overwrite a
  // shared one before the bonus below the blob reads it.
  int32_t own_visit[kFieldCells] = {};
  own_visit[row * kFieldColumns + col] = 1;
  int32_t own = 1;
  FieldFloodGroup(p, g, own_visit, col, row, &own);

  if (own >= 4) {
    p->com_erased += 3 * own;
    ++p->com_groups;
    ClearGroupInScratch(p, own_visit);
  } else {
    if (own >= 2) p->com_score += 10 * own;
    g[partner_row][partner_col] = 0;
    const int32_t n_other = com::OtherColourCount(pair);
    int32_t best = 1, touches = 0, best_colour = p->com_other_colours[0];
    for (int32_t i = 0; i < n_other; ++i) {
      const int32_t w = p->com_other_colours[i];
      g[row][col] = w;
      p->com_touches_reserved = 0;
      int32_t visit[kFieldCells] = {};
      visit[row * kFieldColumns + col] = 1;
      int32_t n = 1;
      FieldFloodGroup(p, g, visit, col, row, &n);
      if (n > best) {
        best = n;
        touches = p->com_touches_reserved;
        best_colour = w;
      }
    }
    g[row][col] = 0;
    // Sealing a group of another colour that has no other way to grow costs its size.
    if (best < own && touches == 1 && ComGroupHasRoom(p, best_colour - 1) == 0) p->com_score -= 8 * best;
    if (best > own && ComGroupHasRoom(p, best_colour - 1) == 0) p->com_score -= 8 * best;
    g[pivot_row][pivot_column] = pair.pivot;
    g[child_row][child_column] = pair.child;
    if (row < kFieldRows - 1) p->com_score += BelowBonus(p, own_visit, col, row + 1);
    if (row < kFieldRows - 2) p->com_score += BelowBonus(p, own_visit, col, row + 2);
  }

  g[pivot_row][pivot_column] = 0;
  g[child_row][child_column] = 0;
  return 1;
}

int32_t ComScratchGravity(PlayerRecord* p) {
  for (int32_t x = 0; x < kFieldColumns; ++x) {
    int32_t to = kFieldRows - 1;
    for (int32_t y = kFieldRows - 1; y >= 0; --y) {
      const int32_t v = p->com_scratch[y][x];
      if (v == 0) continue;
      p->com_scratch[y][x] = 0;
      p->com_scratch[to--][x] = v;
    }
  }
  return 1;
}

int32_t ComScratchErase(PlayerRecord* p) {
  for (int32_t x = 0; x < kFieldColumns; ++x) {
    const int32_t landing = FieldLandingRow(p->com_scratch, x, 0);
    for (int32_t y = kFieldRows - 1; y > landing; --y) {
      if (!IsColour(p->com_scratch[y][x])) continue;
      int32_t visit[kFieldCells] = {};
      visit[y * kFieldColumns + x] = 1;
      int32_t n = 1;
      FieldFloodGroup(p, p->com_scratch, visit, x, y, &n);
      // Pairs and threes are found again from each of their cells; they only count in a
      // round in which a group of four vanishes as well.
      if (n >= 2) p->com_erased += n;
      if (n >= 4) {
        p->com_erased += 2 * n;
        ++p->com_groups;
        ClearGroupInScratch(p, visit);
      }
    }
  }
  return 1;
}

int32_t ComScoreChainSearch(PlayerRecord* p, int32_t column, int32_t orientation) {
  const ComPlacementRows pr = ComPlacementRowsFor(p, column, orientation);
  if (!pr.valid) return INT32_MIN;
  const ColourPair pair = com::UpcomingPair(p);
  const int32_t x = column, x2 = pr.child_column, r1 = pr.pivot_row, r2 = pr.child_row;
  p->com_score = g_position_weight[r1][x] + g_position_weight[r2][x2];
  p->com_groups = 0;
  p->com_erased = 0;
  std::memcpy(p->com_scratch, p->colour_grid, sizeof p->com_scratch);
  p->com_scratch[r1][x] = pair.pivot;
  p->com_scratch[r2][x2] = pair.child;
  ComEvalBlob(p, 0, x, r1, x2, r2);
  ComEvalBlob(p, 1, x, r1, x2, r2);
  for (int32_t k = 0; k < kRounds; ++k) {
    if (p->com_groups == 0) break;
    int32_t add = 10 * p->com_erased;
    if (p->com_groups > 1) add += p->com_groups + 1;
    p->com_score += add;
    if (k >= 1) p->com_score *= 3;
    p->com_groups = 0;
    p->com_erased = 0;
    ComScratchGravity(p);
    ComScratchErase(p);
  }
  for (int32_t k = 0; k < kFieldColumns; ++k) p->com_score += kColumnBonus[k] * FieldLandingRow(p->com_scratch, k, 0);
  return p->com_score;
}

int32_t ComPlanChainSearch(PlayerRecord* p, ComProfile* profile) {
  const bool upright_only = (profile->flags & kComFlagRotation) == 0;
  bool found = false;
  int32_t best = INT32_MIN;
  ComPlacement target{kSpawnColumn, ORIENT_UP};
  for (int32_t i = ComPlacementStart(p); i < kComPlacements; ++i) {
    const ComPlacement& pl = g_com_placements[i];
    if (upright_only && pl.orientation != ORIENT_UP) continue;
    if (!ComPlacementRowsFor(p, pl.column, pl.orientation).valid) {
      // Right of the spawn column a blocked placement closes the way further right.
      if (pl.column >= 3) break;
      continue;
    }
    const int32_t s = ComScoreChainSearch(p, pl.column, pl.orientation);
    // Every reachable score counts, however far penalties tripled in later rounds push it down.
    if (!found || s > best) {
      found = true;
      best = s;
      target = pl;
    }
  }
  p->com_target_column = target.column;
  p->com_target_orientation = target.orientation;
  return 1;
}
