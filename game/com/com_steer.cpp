// Steering: the plan's target becomes the command words a person's keys would produce. The
// pair moves sideways first, turns once it stands above its column, and drops in bursts timed
// by the profile.
#include <algorithm>

#include "com.h"
#include "com_internal.h"
#include "platform/clock.h"
#include "platform/crt.h"

namespace {

constexpr int32_t kWobbleTicks = 128;
constexpr int32_t kWobbleEvery = 16;

// A side column outside the field counts as blocked, whichever way the test looks.
bool SideBlocked(const PlayerRecord* p, int32_t column, int32_t row) {
  if (column < 0 || column >= kFieldColumns) return true;
  return p->colour_grid[std::clamp(row, 0, kFieldRows - 1)][column] != 0;
}

int32_t ChooseRotation(const PlayerRecord* p, const BlobSprite& pivot) {
  const uint8_t flags = p->com.flags;
  const int32_t o = OrientationOf(p->orientation);
  const int32_t target = OrientationOf(p->com_target_orientation);
  const int32_t r = (pivot.row + 1) / 2;  // the pivot's cell row, rounded up
  if (target == OrientationOf(o + 3) && (flags & kComFlagCcw) != 0) {
    return SideBlocked(p, pivot.column + g_child_dx[target], r) ? CMD_ROTATE_CW : CMD_ROTATE_CCW;
  }
  if ((flags & kComFlagCcw) != 0 && SideBlocked(p, pivot.column + g_child_dx[OrientationOf(o + 1)], r))
    return CMD_ROTATE_CCW;
  return CMD_ROTATE_CW;
}

}  // namespace

int32_t ComSteer(PlayerRecord* p) {
  ComProfile& c = p->com;
  ++c.ticks;
  const int32_t slot = p->pivot_slot;
  if (slot < 0 || slot >= kBlobSlots || p->blobs[slot].kind == BLOB_FREE) return 1;
  const BlobSprite& pivot = p->blobs[slot];
  const int32_t d = pivot.column - p->com_target_column;
  const int32_t w = c.plan == PLAN_CHAIN_SEARCH ? c.wait_left_search : c.wait_left;

  // Wobble: early on, a weak opponent wanders instead of heading for its column.
  if (c.ticks < kWobbleTicks && (c.flags & kComFlagWobble) != 0 && d != 0 && w > 0 && c.plan == PLAN_WEIGHTS) {
    if (c.ticks % kWobbleEvery == 0) {
      plat::CrtSrand(plat::TimeSeconds());
      p->command = plat::CrtRand() % 2 + CMD_LEFT;
    } else {
      p->command = CMD_NONE;
    }
    return 1;
  }
  if (d > 0) {
    p->command = CMD_LEFT;
    return 1;
  }
  if (d < 0) {
    p->command = CMD_RIGHT;
    return 1;
  }

  if (OrientationOf(p->orientation) == OrientationOf(p->com_target_orientation)) {
    p->rotate_command = CMD_NO_ROTATE;
  } else if ((c.flags & kComFlagRotation) == 0 || p->com_rotate_cmd != CMD_NO_ROTATE) {
    p->rotate_command = p->com_rotate_cmd;
  } else {
    p->com_rotate_cmd = ChooseRotation(p, pivot);
    p->rotate_command = p->com_rotate_cmd;
  }

  if (c.plan == PLAN_FIXED) {
    p->command = CMD_DOWN;
  } else if (w > 0) {
    // The pair falls at the normal rate until the wait has run out.
  } else if (c.drop_left > 0) {
    --c.drop_left;
    p->command = CMD_DOWN;
  } else {
    c.wait_left = c.wait_rows;
    c.wait_left_search = c.wait_rows_search;
    c.drop_left = c.drop_ticks;
    p->command = CMD_NONE;
  }
  return 1;
}
