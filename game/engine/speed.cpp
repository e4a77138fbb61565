// The shared pair lists, the speed tables of each mode and the two-player item schedule.
#include <algorithm>

#include "engine_internal.h"
#include "platform/crt.h"
#include "sound_queue.h"

namespace {

// Sets how fast pairs fall and lock, which pair list a player draws from and when special pieces
// enter a two-player queue. A table row becomes a SpeedEntry, and ApplySpeed turns that into the
// player's timing fields. PlayerSpeedInit does this at the start, and PlayerSpeedAdvance does it
// again whenever erased_quota has paid for the current step. The shared lists must be filled by
// PairListShuffle before PlayerTakePairList copies one into a queue.
struct SpeedEntry {
  int32_t fall;     // f
  int32_t lock;     // l
  int32_t quota;    // q; -1: no further step
  int32_t colours;  // colour count of the pair list (two-player table)
  int32_t delay;    // d
};

// Story and demo (row = stage), puzzle (row = speed step).
constexpr SpeedEntry kStory[16] = {
    {480, 32, 32, 5, 12}, {416, 32, 32, 5, 12}, {352, 32, 32, 5, 12}, {192, 32, 40, 5, 12},
    {160, 31, 40, 5, 12}, {128, 30, 48, 5, 12}, {96, 29, 48, 5, 12},  {75, 28, 56, 5, 12},
    {56, 28, 56, 5, 12},  {45, 27, 64, 5, 12},  {38, 26, 64, 5, 12},  {26, 25, 64, 5, 12},
    {23, 25, 64, 5, 12},  {18, 24, 64, 5, 12},  {15, 24, 64, 5, 12},  {11, 23, 64, 5, 12},
};

// One level of a mode, with a column for each of its eight speed steps; colours holds for the
// whole level.
struct SpeedRow {
  int32_t fall[8];
  int32_t lock[8];
  int32_t quota[8];
  int32_t colours;
  int32_t delay[8];
};

// Fall values here are multiplied by 16 in ApplySpeed, so 8 means 128 ms. The last quota of -1
// keeps a player at step 7.
constexpr SpeedRow kVersusLow = {{8, 7, 5, 4, 4, 3, 2, 1},
                                 {31, 31, 31, 30, 30, 29, 29, 29},
                                 {32, 32, 32, 32, 32, 32, 32, -1},
                                 0,
                                 {12, 12, 12, 12, 12, 12, 12, 12}};
constexpr SpeedRow kVersusHigh = {{4, 4, 3, 3, 2, 2, 1, 0},
                                  {30, 28, 25, 23, 20, 19, 18, 17},
                                  {32, 32, 32, 32, 32, 32, 32, -1},
                                  0,
                                  {4, 4, 4, 4, 4, 4, 4, 5}};

// The row is passed by value, so the base table keeps its own delays.
constexpr SpeedRow WithDelay(SpeedRow row, int32_t d) {
  for (int32_t& v : row.delay) v = d;
  return row;
}

constexpr SpeedRow kVersus[5] = {kVersusLow, WithDelay(kVersusLow, 8), kVersusHigh, WithDelay(kVersusHigh, 2),
                                 WithDelay(kVersusHigh, 0)};

#define ALL8(v) \
  { v, v, v, v, v, v, v, v }
// A level ends when all eight quotas are spent: 48 for the first row, 32 for the next six and 36
// for the last five. Levels past 11 keep using the last row.
constexpr SpeedRow kTwoPlayer[12] = {
    {{256, 192, 128, 128, 80, 64, 48, 32}, {31, 31, 30, 30, 29, 28, 27, 26}, {4, 4, 4, 4, 8, 8, 8, 8}, 4, ALL8(12)},
    {{128, 128, 96, 96, 80, 80, 64, 64}, {30, 30, 29, 29, 29, 29, 28, 28}, ALL8(4), 5, ALL8(8)},
    {{64, 64, 48, 48, 32, 32, 32, 32}, {28, 28, 27, 27, 26, 26, 26, 26}, ALL8(4), 5, ALL8(7)},
    {{96, 96, 80, 80, 64, 64, 48, 48}, {29, 29, 29, 29, 28, 28, 27, 27}, ALL8(4), 5, ALL8(6)},
    {{48, 48, 32, 32, 32, 32, 32, 32}, {27, 27, 26, 26, 26, 26, 26, 26}, ALL8(4), 5, ALL8(5)},
    {{80, 80, 64, 64, 48, 48, 32, 32}, {29, 29, 28, 28, 27, 27, 26, 26}, ALL8(4), 5, ALL8(4)},
    {{32, 32, 16, 16, 8, 8, 8, 8}, {26, 26, 26, 26, 25, 25, 25, 25}, ALL8(4), 5, ALL8(3)},
    {ALL8(8), {25, 25, 25, 25, 24, 24, 24, 24}, {4, 4, 4, 4, 4, 4, 4, 8}, 5, ALL8(3)},
    {ALL8(6), ALL8(24), {4, 4, 4, 4, 4, 4, 4, 8}, 5, ALL8(2)},
    {ALL8(4), ALL8(24), {4, 4, 4, 4, 4, 4, 4, 8}, 5, ALL8(2)},
    {ALL8(2), ALL8(24), {4, 4, 4, 4, 4, 4, 4, 8}, 5, ALL8(1)},
    {ALL8(1), ALL8(24), {4, 4, 4, 4, 4, 4, 4, 8}, 5, ALL8(1)},
};
#undef ALL8

// The step is clamped, so a stray value picks an end column instead of reading outside the row.
SpeedEntry FromRow(const SpeedRow& row, int32_t step) {
  const int32_t s = std::clamp(step, 0, 7);
  return {row.fall[s], row.lock[s], row.quota[s], row.colours, row.delay[s]};
}

SpeedEntry StoryEntry(int32_t row) { return kStory[std::clamp(row, 0, 15)]; }
SpeedEntry VersusEntry(int32_t level, int32_t step) { return FromRow(kVersus[std::clamp(level, 0, 4)], step); }
SpeedEntry TwoPlayerEntry(int32_t level, int32_t step) { return FromRow(kTwoPlayer[std::clamp(level, 0, 11)], step); }

// The derived parameters; the fall value's meaning differs by mode.
void ApplySpeed(PlayerRecord* p, const SpeedEntry& e, int32_t mode) {
  // The stored times are shorter than the table's: lock 32 gives 22, and delay 12 gives 4 runs for
  // StateTurnWait to count.
  p->lock_delay = e.lock >= 1 ? e.lock - 10 : 1;
  p->next_pair_delay = e.delay >= 1 ? e.delay / 3 : 1;
  p->step_quota = e.quota;
  switch (mode) {
    case MODE_STORY:
    case MODE_DEMO: {
      // A hand-edited setting outside 0..3 must not divide by zero or by a stray value.
      const int32_t com_level = std::clamp(p->context->options.com_level, 0, 3);
      // A higher setting makes the fall faster. A table value of 480 becomes 720 at level 0, then
      // 480, 240 and 160 at levels 1 to 3.
      p->fall_interval = com_level == 0 ? e.fall + e.fall / 2 : e.fall / com_level;
      break;
    }
    // A table value of 0 still gives an interval of 1.
    case MODE_VERSUS: p->fall_interval = e.fall >= 1 ? 16 * e.fall : 1; break;
    default: p->fall_interval = e.fall; break;
  }
}

bool QuotaReached(const PlayerRecord* p) {
  // A quota of 0 would never be used up; only positive quotas step.
  return p->step_quota != -1 && p->step_quota > 0 && p->erased_quota >= p->step_quota;
}

}  // namespace

int32_t PairListShuffle(GameContext* ctx) {
  for (int32_t round = 0; round < 256; ++round) {
    // Pivots are swapped only with pivots and children only with children, so each half keeps its
    // own colour counts. The fixed 256 needs lists of at least that length.
    for (int32_t h = 0; h < 2; ++h) {
      const int32_t a = plat::CrtRand() % 256;
      const int32_t b = plat::CrtRand() % 256;
      int32_t& ha = h == 0 ? ctx->pair_list5[a].pivot : ctx->pair_list5[a].child;
      int32_t& hb = h == 0 ? ctx->pair_list5[b].pivot : ctx->pair_list5[b].child;
      std::swap(ha, hb);
    }
  }
  // The four-colour list is made from the shuffled one, so both agree except where purple is
  // replaced by a random colour from 1 to 4. This must follow the shuffle.
  for (int32_t i = 0; i < kPairQueueLength; ++i) {
    for (int32_t h = 0; h < 2; ++h) {
      int32_t v = h == 0 ? ctx->pair_list5[i].pivot : ctx->pair_list5[i].child;
      if (v == COLOUR_PURPLE) v = plat::CrtRand() % 4 + 1;
      (h == 0 ? ctx->pair_list4[i].pivot : ctx->pair_list4[i].child) = v;
    }
  }
  return 1;
}

int32_t PlayerTakePairList(PlayerRecord* p) {
  // The colour count comes from the two-player table in every mode that calls this. A story row of
  // 0 thus gets the four-colour list and higher rows the five-colour one.
  const int32_t colours = TwoPlayerEntry(std::min(p->level, 11), p->speed_step).colours;
  const ColourPair* list = colours == 5 ? p->context->pair_list5 : p->context->pair_list4;
  // The whole queue is overwritten, including any special pieces placed in it.
  std::copy(list, list + kPairQueueLength, p->pair_queue);
  return 1;
}

int32_t PlayerSpeedInit(GameContext* ctx, int32_t player_index) {
  const int32_t mode = ctx->game_mode;
  if (mode < MODE_STORY || mode > MODE_DEMO || player_index < 0 || player_index > 1) return 1;
  PlayerRecord* p = &ctx->players[player_index];
  p->speed_step = 0;
  switch (mode) {
    case MODE_STORY:
    case MODE_DEMO: {
      const int32_t row = std::clamp(p->character, 0, 15);
      // Both players get the speed and list chosen by the character of the player passed in, so a
      // later call for the other player replaces them.
      for (PlayerRecord& q : ctx->players) {
        ApplySpeed(&q, StoryEntry(row), mode);
        q.level = row;
        PlayerTakePairList(&q);
      }
      break;
    }
    case MODE_VERSUS:
      p->erased_quota = 0;
      p->erased_total = 0;
      ApplySpeed(p, VersusEntry(p->level, 0), mode);
      PlayerTakePairList(p);
      break;
    case MODE_TWO_PLAYER:
      p->erased_quota = 0;
      p->erased_total = 0;
      p->item_digger_given = 0;
      p->item_drill_given = 0;
      if (p->level_choice >= 2) p->item_countdown = 40;
      ApplySpeed(p, TwoPlayerEntry(p->level, 0), mode);
      PlayerTakePairList(p);
      break;
    case MODE_PUZZLE:
      p->erased_quota = 0;
      p->erased_total = 0;
      // Puzzle mode starts on the first story row and leaves the pair queue as it is.
      ApplySpeed(p, StoryEntry(0), mode);
      break;
  }
  return 1;
}

int32_t PlayerSpeedAdvance(PlayerRecord* p, int32_t game_mode) {
  switch (game_mode) {
    case MODE_VERSUS:
      // One large clear can pay for several steps, and what is left carries over. ApplySpeed must
      // run inside the loop because the next test needs the new step's quota.
      while (QuotaReached(p)) {
        p->erased_quota -= p->step_quota;
        p->speed_step = p->speed_step + 1 > 7 ? 0 : p->speed_step + 1;
        ApplySpeed(p, VersusEntry(p->level, p->speed_step), game_mode);
      }
      break;
    case MODE_TWO_PLAYER:
      PlayerScheduleItem(p);
      while (QuotaReached(p)) {
        p->erased_quota -= p->step_quota;
        if (++p->speed_step > 7) {
          SoundQueuePlayer(p, SFX_LEVEL_UP);
          p->speed_step = 0;
          // The level may rise to 98, although the speed table is read no further than row 11.
          p->level = std::min(p->level + 1, 98);
          // The pair at pair_pos spawns next, so it is saved and put back after the new list is
          // copied in.
          const int32_t upcoming = std::clamp(p->pair_pos, 0, kPairQueueLength - 1);
          const ColourPair saved = p->pair_queue[upcoming];
          PlayerTakePairList(p);
          p->pair_queue[upcoming] = saved;
        }
        ApplySpeed(p, TwoPlayerEntry(std::min(p->level, 11), p->speed_step), game_mode);
      }
      break;
    case MODE_PUZZLE:
      while (QuotaReached(p)) {
        p->erased_quota -= p->step_quota;
        // Puzzles use the 16 story rows as speed steps and return to the slowest after the last.
        p->speed_step = p->speed_step + 1 > 15 ? 0 : p->speed_step + 1;
        ApplySpeed(p, StoryEntry(p->speed_step), game_mode);
      }
      break;
    default: break;
  }
  return 1;
}

int32_t PlayerScheduleItem(PlayerRecord* p) {
  // Items go one place behind the next pair, leaving the pair about to spawn unchanged.
  const int32_t item_slot = (p->pair_pos + 1) % kPairQueueLength;
  ColourPair& item = p->pair_queue[item_slot < 0 ? 0 : item_slot];
  switch (p->level_choice) {
    case 0: {
      // With this choice each item is given at most once until PlayerSpeedInit clears the flags.
      if (p->item_digger_given == 1 && p->item_drill_given == 1) return 1;
      const int32_t upcoming = p->pair_queue[std::clamp(p->pair_pos, 0, kPairQueueLength - 1)].pivot;
      // A special piece already due next puts the gift off, so two do not follow each other.
      if (upcoming == COLOUR_DIGGER || upcoming == COLOUR_DRILL) return 1;
      int32_t high = 0;
      for (int32_t x = 0; x < kFieldColumns; ++x)
        if (FieldLandingRow(p->colour_grid, x, 0) < 3) ++high;
      // At least two columns must have a landing row under 3, so the help comes only to a field
      // stacked high.
      if (high < 2) return 1;
      bool drill;
      // The first item is picked at random and the second is whichever has not been given.
      if (p->item_digger_given == 0 && p->item_drill_given == 0) {
        drill = (plat::CrtRand() & 1) != 0;
      } else {
        drill = p->item_digger_given == 1;
      }
      (drill ? p->item_drill_given : p->item_digger_given) = 1;
      item = drill ? ColourPair{COLOUR_DRILL, COLOUR_DRILL} : ColourPair{COLOUR_DIGGER, COLOUR_DIGGER};
      return 1;
    }
    case 2:
    case 4:
      // The countdown falls once per call. From 40, the fortieth call places the first item, and
      // each later one takes 48 calls.
      if (--p->item_countdown > 0) return 1;
      p->item_countdown = 48;
      item = p->level_choice == 2 ? ColourPair{COLOUR_DIGGER, COLOUR_DIGGER} : ColourPair{COLOUR_DRILL, COLOUR_DRILL};
      return 1;
    default: return 1;
  }
}
