// The sixteen opponent profiles, the per-step entry with its plan choice, and the two
// fixed-column plans.
#include <cstring>

#include "com.h"
#include "com_internal.h"
#include "engine_hooks.h"

namespace {

// Rotation values: 0 upright only, 2 clockwise only, 3 both directions (bits 0 and 1 of flags).
struct ProfileRow {
  int32_t wait_rows, wait_rows_search, drop_ticks, count_high, count_low;
  // One bit for each column, read by ComWeightLookup as bit 6 - column; a set bit selects the
  // table that rewards groups of four. 0x7E covers columns 0 to 5, 0x4E leaves out 1 and 2, and
  // 0x2A keeps only 1, 3 and 5.
  uint8_t erase_columns;
  int32_t template_count, rotation;
  bool wobble;
  int32_t plan, plan_delay, fixed_plan;
};

// Thresholds stored as 0 stand for 42 (high) and 36 (low); ComOpponentSetup puts them in.
constexpr ProfileRow kProfiles[16] = {
    {4, 4, 2, 0, 0, 0x7E, -1, 0, true, PLAN_WEIGHTS, 0, -1},
    {4, 4, 255, 0, 0, 0x7E, -1, 3, true, PLAN_WEIGHTS, 0, -1},
    {2, 2, 255, 24, 15, 0x4E, -1, 3, false, PLAN_WEIGHTS, 0, -1},
    {8, 5, 255, 24, 24, 0x7E, -1, 2, false, PLAN_WEIGHTS, 0, -1},
    {0, 7, 255, 0, 0, 0x7E, -1, 3, false, PLAN_WEIGHTS, 0, 4},
    {4, 0, 6, 0, 0, 0x7E, -1, 3, false, PLAN_WEIGHTS, 0, -1},
    {3, 3, 9, 0, 0, 0x7E, -1, 3, false, PLAN_WEIGHTS, 0, 6},
    {3, 6, 255, 42, 36, 0x7E, 7, 3, false, PLAN_CHAIN_SEARCH, 10, -1},
    {3, 1, 255, 48, 12, 0x7E, -1, 3, false, PLAN_WEIGHTS, 0, -1},
    {18, 6, 255, 48, 42, 0x7E, -1, 3, true, PLAN_WEIGHTS, 0, -1},
    {19, 0, 255, 42, 42, 0x7E, -1, 3, false, PLAN_WEIGHTS, 0, -1},
    {18, 18, 255, 18, 12, 0x7E, -1, 3, false, PLAN_WEIGHTS, 0, -1},
    {3, 6, 255, 30, 24, 0x2A, -1, 3, false, PLAN_WEIGHTS, 0, -1},
    {0, 23, 255, 48, 42, 0x7E, 8, 3, false, PLAN_WEIGHTS, 0, -1},
    {0, 12, 255, 42, 36, 0x7E, 7, 3, false, PLAN_CHAIN_SEARCH, 10, -1},
    {0, 0, 255, 36, 36, 0x7E, 8, 3, false, PLAN_CHAIN_SEARCH, 10, -1},
};

constexpr int32_t kDefaultCountHigh = 42;
constexpr int32_t kDefaultCountLow = 36;

// Rows count downwards, so a larger result means a lower stack, and a result below 1 means that no
// visible row is left in the column.
int32_t Landing(const PlayerRecord* p, int32_t column) { return FieldLandingRow(p->colour_grid, column, 0); }

// The pivot's half-row, or -1 when no pivot is in play.
int32_t PivotHalfRow(const PlayerRecord* p) {
  const int32_t s = p->pivot_slot;
  if (s < 0 || s >= kBlobSlots || p->blobs[s].kind == BLOB_FREE) return -1;
  return p->blobs[s].row;
}

// Counts half-rows passed, not calls: a step in which the pivot stays on the same half-row leaves
// the counter alone. With 4 to wait, the half-rows 1, 1, 2, 3, 3, 4 use it up.
void CountDownWait(PlayerRecord* p) {
  ComProfile& c = p->com;
  int32_t* left = nullptr;
  if (c.plan >= PLAN_DEFAULT && c.plan <= PLAN_WEIGHTS) left = &c.wait_left;
  if (c.plan == PLAN_CHAIN_SEARCH) left = &c.wait_left_search;
  if (left == nullptr || *left <= 0) return;
  const int32_t row = PivotHalfRow(p);
  if (row < 0 || row == p->com_last_row) return;
  p->com_last_row = row;
  --*left;
}

// Between the two thresholds the previous plan stays, so the choice does not flip with each piece.
// With 42 and 36, the search starts at 43 blobs, holds from 42 down to 37, and ends at 36.
void ChoosePlan(PlayerRecord* p) {
  ComProfile& c = p->com;
  // Each planning call uses up one unit, and until it reaches 0 the plan from the set-up stands,
  // whatever the blob count.
  if (c.plan_delay > 0) {
    --c.plan_delay;
    return;
  }
  if (c.fixed_plan != kComFixedPlanNone) {
    // Set again for each piece, because a fixed plan that finds no room overwrites it with the
    // chain search.
    c.plan = PLAN_FIXED;
    return;
  }
  const int32_t n = p->blob_count;
  if (n > c.count_high) {
    c.plan = PLAN_CHAIN_SEARCH;
  } else if (n <= c.count_low) {
    c.plan = c.template_count != -1 ? PLAN_TEMPLATE : PLAN_WEIGHTS;
  }
}

// A pair of two colours fills only three entries and leaves the fourth as it was; OtherColourCount
// keeps readers from using it.
void NoteOtherColours(PlayerRecord* p) {
  const ColourPair& pair = com::UpcomingPair(p);
  // An item pair holds no colour 1..5, which would leave five colours for four entries.
  int32_t n = 0;
  for (int32_t c = COLOUR_RED; c <= COLOUR_PURPLE && n < 4; ++c)
    if (c != pair.pivot && c != pair.child) p->com_other_colours[n++] = c;
}

// The colour list must be ready before a planner runs, since the scoring by weights reads it
// through LargestOtherGroup.
void Plan(PlayerRecord* p) {
  ComProfile& c = p->com;
  ComResetForPiece(p);
  ChoosePlan(p);
  NoteOtherColours(p);
  if (c.plan == PLAN_TEMPLATE) {
    ComPlanTemplate(p, &c);
  } else if (c.plan == PLAN_FIXED) {
    if (c.fixed_plan == kComFixedPlanEmptiest) ComPlanStackEmptiest(p, &c);
    if (c.fixed_plan == kComFixedPlanSideColumns) ComPlanSideColumns(p, &c);
  }
  // Reads the plan afresh, so a fixed plan that has just switched to the chain search still gets
  // its target in this same call.
  switch (c.plan) {
    case PLAN_DEFAULT: ComPlanDefault(p, &c); break;
    case PLAN_WEIGHTS: ComPlanByWeights(p, &c); break;
    case PLAN_CHAIN_SEARCH: ComPlanChainSearch(p, &c); break;
    default: break;
  }
}

}  // namespace

void ComInstallHooks() { g_engine_hooks.ComThink = ComThink; }

int32_t ComOpponentSetup(PlayerRecord* p, int32_t profile, int32_t side) {
  std::memset(p->com_reserved, 0, sizeof p->com_reserved);
  ComProfile& c = p->com;
  c.profile = profile;
  c.side = side;
  if (profile >= 0 && profile < 16) {
    const ProfileRow& r = kProfiles[profile];
    c.wait_rows = r.wait_rows;
    c.wait_rows_search = r.wait_rows_search;
    c.drop_ticks = r.drop_ticks;
    c.count_high = r.count_high;
    c.count_low = r.count_low;
    // Only a threshold stored as 0 takes the default: profiles 2 and 3 keep their own low
    // thresholds (15 and 24).
    if (profile < 7) {
      if (c.count_high == 0) c.count_high = kDefaultCountHigh;
      if (c.count_low == 0) c.count_low = kDefaultCountLow;
    }
    c.erase_columns = r.erase_columns;
    c.template_count = r.template_count;
    c.flags = static_cast<uint8_t>((r.rotation & kComFlagRotation) | (r.wobble ? kComFlagWobble : 0));
    c.plan = r.plan;
    c.plan_delay = r.plan_delay;
    c.fixed_plan = r.fixed_plan;
  }
  // Must follow the copy of the profile row, because the countdowns are loaded from those fields.
  ComResetForPiece(p);
  return 1;
}

int32_t ComResetForPiece(PlayerRecord* p) {
  ComProfile& c = p->com;
  p->com_last_row = 0;
  p->com_rotate_cmd = CMD_NO_ROTATE;
  c.ticks = 0;
  c.wait_left = c.wait_rows;
  c.wait_left_search = c.wait_rows_search;
  c.drop_left = c.drop_ticks;
  return 1;
}

int32_t ComThink(PlayerRecord* p) {
  switch (p->state) {
    case PSTATE_FALLING:
    case PSTATE_LANDED:
      // Steering comes before the countdown, so it sees the wait as the previous step left it.
      ComSteer(p);
      CountDownWait(p);
      return 1;
    case PSTATE_PRE_SPAWN: Plan(p); return 1;
    default: return 1;
  }
}

int32_t ComPlanDefault(PlayerRecord* p, ComProfile* profile) { return ComPlanByWeights(p, profile); }

int32_t ComPlanStackEmptiest(PlayerRecord* p, ComProfile* profile) {
  if (p->blob_count >= 24) {
    profile->plan = PLAN_CHAIN_SEARCH;
    return 1;
  }
  int32_t best = 0;
  // The strict comparison gives ties to the leftmost column: landing rows 9, 11, 11, 8, 7, 10
  // choose column 1.
  for (int32_t x = 1; x < kFieldColumns; ++x)
    if (Landing(p, x) > Landing(p, best)) best = x;
  p->com_target_column = best;
  p->com_target_orientation = ORIENT_UP;
  return 1;
}

int32_t ComPlanSideColumns(PlayerRecord* p, ComProfile* profile) {
  if (Landing(p, 0) < 1 && Landing(p, 5) < 1) {
    profile->plan = PLAN_CHAIN_SEARCH;
    return 1;
  }
  p->com_target_orientation = ORIENT_UP;
  // Column 5 is taken only when its stack is strictly lower; a tie goes to column 0. Since both
  // being full was ruled out above, the column picked here has room, and only the way to it
  // remains to be checked.
  if (Landing(p, 0) < Landing(p, 5)) {
    if (Landing(p, 3) < 1 || Landing(p, 4) < 1) {
      profile->plan = PLAN_CHAIN_SEARCH;
    } else {
      p->com_target_column = 5;
    }
  } else if (Landing(p, 1) < 1) {
    profile->plan = PLAN_CHAIN_SEARCH;
  } else {
    p->com_target_column = 0;
  }
  return 1;
}
