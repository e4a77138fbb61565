// Group search by four-neighbour flood, marking for erasure, the step's score and the
// story time bonus.
#include <algorithm>
#include <cstring>

#include "engine_internal.h"

// Rows grow downward, so the four steps are left, down, up and right. The flood visits neighbours
// in this order, which also sets the order in which cells enter group_cells.
const int32_t g_neighbour_dx[4] = {-1, 0, 0, 1};
const int32_t g_neighbour_dy[4] = {0, 1, -1, 0};

namespace {

// Indexed by chain 1..24, blobs erased 1..12 and colours erased 1..5 (entry 0 unused).
constexpr int32_t kChainBonus[25] = {0,   0,   8,   16,  32,  64,  96,  128, 160, 192, 224, 256, 288,
                                     320, 352, 384, 416, 448, 480, 512, 544, 576, 608, 640, 672};
constexpr int32_t kGroupBonus[13] = {0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 10, 10};
constexpr int32_t kColourBonus[6] = {0, 0, 3, 6, 12, 24};
constexpr int32_t kClearTimeLimit[16] = {120, 120, 120, 130, 130, 130, 140, 140,
                                         140, 140, 140, 140, 140, 140, 140, 140};

bool IsGroupColour(int32_t v) { return v >= COLOUR_RED && v <= COLOUR_PURPLE; }

bool Neighbour(int32_t column, int32_t row, int32_t n, int32_t* nx, int32_t* ny) {
  *nx = column + g_neighbour_dx[n];
  *ny = row + g_neighbour_dy[n];
  return engine::CellInField(*nx, *ny);
}

}  // namespace

// The caller must mark the start cell in visit and set *count to 1. Each entry stores its own cell
// at index *count - 1, so the list fills in visiting order, while the size reaches the caller
// through *count. The return value is 0 on every path.
int32_t FieldFloodGroup(PlayerRecord* p, const FieldGrid& grid, int32_t* visit, int32_t column, int32_t row,
                        int32_t* count) {
  if (!engine::CellInField(column, row)) return 0;
  const int32_t v = grid[row][column];
  // Empty cells, garbage and items form no group (and would index outside the colour lists).
  if (!IsGroupColour(v) || *count < 1 || *count > kFieldCells) return 0;
  p->group_cells[v - 1][*count - 1] = row * kFieldColumns + column;
  p->group_size[v - 1] = *count;
  for (int32_t n = 0; n < 4; ++n) {
    int32_t nx, ny;
    if (!Neighbour(column, row, n, &nx, &ny)) continue;
    const int32_t ni = ny * kFieldColumns + nx;
    if (grid[ny][nx] != v || visit[ni] != 0) continue;
    // Marked before the recursion, so a cell reachable from two sides is counted once.
    visit[ni] = 1;
    ++*count;
    if (p->com_reserved[ny][nx] == 1) p->com_touches_reserved = 1;
    FieldFloodGroup(p, grid, visit, nx, ny, count);
  }
  return 0;
}

// Returns the group's size, or 0 when fewer than four connect. Garbage beside the group is marked
// for erasure but not counted. The erased totals grow on each call, so marking the same group
// twice would count it twice.
int32_t FieldMarkGroupAt(PlayerRecord* p, FieldGrid& erase, int32_t column, int32_t row) {
  if (!engine::CellInField(column, row)) return 0;
  const int32_t colour = p->colour_grid[row][column];
  if (!IsGroupColour(colour)) return 0;
  int32_t visit[kFieldCells] = {};
  visit[row * kFieldColumns + column] = 1;
  int32_t count = 1;
  FieldFloodGroup(p, p->colour_grid, visit, column, row, &count);
  if (count < 4) return 0;
  p->erased_by_colour[colour - 1] += count;
  p->erased_total += count;
  p->erased_quota += count;
  for (int32_t i = 0; i < kFieldCells; ++i) {
    if (!visit[i]) continue;
    const int32_t x = i % kFieldColumns, y = i / kFieldColumns;
    erase[y][x] = 1;
    for (int32_t n = 0; n < 4; ++n) {
      int32_t nx, ny;
      if (Neighbour(x, y, n, &nx, &ny) && p->colour_grid[ny][nx] == COLOUR_GARBAGE) erase[ny][nx] = 1;
    }
  }
  return count;
}

// Also answers 1 for a cell that an earlier group has already marked, such as garbage next to it.
int32_t FieldCellErases(PlayerRecord* p, FieldGrid& erase, int32_t column, int32_t row) {
  if (FieldMarkGroupAt(p, erase, column, row) > 0) return 1;
  return engine::CellInField(column, row) && erase[row][column] ? 1 : 0;
}

// Must run before a new round of marking: FieldScoreStep adds up erased_by_colour, so old counts
// would be scored again. The chain count is left alone.
int32_t FieldEraseReset(PlayerRecord* p, FieldGrid& erase) {
  std::memset(erase, 0, sizeof(FieldGrid));
  std::memset(p->erased_by_colour, 0, sizeof p->erased_by_colour);
  p->chain_rate = 0;
  p->chain_points = 0;
  return 1;
}

// A full column gives r = -1 and the inner loop does not run.
int32_t FieldMarkAboveHoles(PlayerRecord* p, FieldGrid& flags) {
  for (int32_t x = 0; x < kFieldColumns; ++x) {
    const int32_t r = FieldLandingRow(p->colour_grid, x, 0);
    for (int32_t y = r - 1; y >= 0; --y)
      if (p->colour_grid[y][x] != 0) flags[y][x] = 1;
  }
  return 1;
}

// Finds the lowest empty cell, even one under an overhang; -1 means a full column or one outside
// the field.
int32_t FieldLandingRow(const FieldGrid& grid, int32_t column, int32_t min_row) {
  if (column < 0 || column >= kFieldColumns) return -1;
  for (int32_t row = kFieldRows - 1; row >= std::max(min_row, 0); --row)
    if (grid[row][column] == 0) return row;
  return -1;
}

// With chain 2, five blobs of one colour and four of another, n is 9 and k is 2: points 90, rate 8
// + 6 + 3 = 17.
int32_t FieldScoreStep(PlayerRecord* p) {
  if (p->chain <= 0) return 0;
  int32_t rate = kChainBonus[std::min(p->chain, 24)];
  int32_t n = 0, k = 0;
  for (int32_t c : p->erased_by_colour) {
    n += c;
    if (c != 0) ++k;
  }
  p->chain_points = 10 * n;
  // The bonus table ends at 12 blobs; larger steps (three groups of five, say) keep its last value.
  rate += kGroupBonus[std::clamp(n, 0, 12)] + kColourBonus[std::clamp(k, 0, 5)];
  // A first link of four blobs in one colour has rate 0; raising it to 1 lets it score 40.
  p->chain_rate = rate == 0 ? 1 : rate;
  return 1;
}

// Clearing in 100 seconds against a limit of 120 gives 3 * 20 * 20 = 1200.
int32_t StageTimeBonus(PlayerRecord* p) {
  const int32_t limit = kClearTimeLimit[std::clamp(p->character, 0, 15)];
  const int32_t k = limit - std::max(p->clear_seconds, 0);
  return k <= 0 ? 0 : 3 * k * k;
}
