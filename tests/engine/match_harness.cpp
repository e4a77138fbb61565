/*
 * Drives the match engine without a screen and checks its bookkeeping after a step. Text fixtures
 * become settled blobs or queued pairs, and the colour grid can be read back as text. Step does
 * the scene's part around MatchStep: it moves the clock, starts rounds that are due, writes the
 * commands and then logs which players' states ran. That log feeds Segments and RunSummary, while
 * Check picks from a player's state which of the CheckGrids rules hold at that moment.
 */
#include "match_harness.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace test {

// A letter outside the list counts as empty, so a mistyped fixture loads with a hole instead of
// failing.
int32_t ColourFromChar(char c) {
  switch (c) {
    case 'R': return COLOUR_RED;
    case 'B': return COLOUR_BLUE;
    case 'Y': return COLOUR_YELLOW;
    case 'G': return COLOUR_GREEN;
    case 'P': return COLOUR_PURPLE;
    case 'X': return COLOUR_GARBAGE;
    case 'D': return COLOUR_DIGGER;
    case 'L': return COLOUR_DRILL;
    default: return COLOUR_NONE;
  }
}

// The string is indexed by colour value, so its order must follow the colour numbering: 1 gives R
// and 6 gives X. Values outside 0 to 8 give a question mark.
char CharFromColour(int32_t colour) {
  static const char kChars[] = ".RBYGPXDL";
  return colour >= 0 && colour <= 8 ? kChars[colour] : '?';
}

void LoadField(PlayerRecord* p, const std::vector<std::string>& rows) {
  BlobTableClear(p);
  // Rows are aligned to the floor: with 13 field rows, two strings start at row 11 and fill rows
  // 11 and 12. Blobs are placed in half-rows, hence the doubling below, which puts row 12 at
  // half-row 24.
  const int32_t first = kFieldRows - static_cast<int32_t>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const int32_t row = first + static_cast<int32_t>(i);
    for (int32_t x = 0; x < kFieldColumns && x < static_cast<int32_t>(rows[i].size()); ++x) {
      const int32_t c = ColourFromChar(rows[i][x]);
      if (c != COLOUR_NONE) BlobSpawn(p, x, row * 2, c, BLOB_SETTLED);
    }
  }
  FieldRebuildColours(p);
  FieldUpdateLinks(p);
}

std::vector<std::string> FieldRows(const PlayerRecord& p) {
  std::vector<std::string> out;
  for (int32_t y = 0; y < kFieldRows; ++y) {
    std::string s;
    for (int32_t x = 0; x < kFieldColumns; ++x) s += CharFromColour(p.colour_grid[y][x]);
    out.push_back(s);
  }
  return out;
}

// Findings are gathered instead of stopping at the first, so one broken move shows all its
// effects. The first pass goes from blobs to grid, the second from grid to blobs; two blobs in one
// cell fail the first, since a cell holds one entry.
std::string CheckGrids(const PlayerRecord& p, bool check_colours, int32_t skip_a, int32_t skip_b) {
  std::ostringstream err;
  int32_t live = 0;
  int32_t colours[kFieldRows][kFieldColumns] = {};
  for (int32_t s = 0; s < kBlobSlots; ++s) {
    const BlobSprite& b = p.blobs[s];
    if (b.kind == BLOB_FREE) continue;
    ++live;
    if (b.column < 0 || b.column >= kFieldColumns || b.row < 0 || b.row > kFloorHalfRow) {
      err << "slot " << s << " outside the grid at (" << b.column << "," << b.row << "); ";
      // Leaving here keeps a bad position from indexing the grids below; the blob still counts as
      // live.
      continue;
    }
    if (p.handle_grid[b.row][b.column] != s)
      err << "slot " << s << " at (" << b.column << "," << b.row << ") not entered (entry "
          << p.handle_grid[b.row][b.column] << "); ";
    // Skipped slots have already passed the entry test, so a piece in play must be in the handle
    // grid although it may sit on an odd half-row and be absent from the colour grid.
    if (s == skip_a || s == skip_b) continue;
    if (b.kind == BLOB_SETTLED && b.row % 2 != 0) err << "settled slot " << s << " at an odd half-row; ";
    if (check_colours) colours[b.row / 2][b.column] = b.colour;
  }
  for (int32_t h = 0; h < kFieldHalfRows; ++h)
    for (int32_t x = 0; x < kFieldColumns; ++x) {
      const int32_t s = p.handle_grid[h][x];
      if (s == kNoSlot) continue;
      // The range test comes first because the later terms index the blob table with this entry.
      if (s < 0 || s >= kBlobSlots || p.blobs[s].kind == BLOB_FREE || p.blobs[s].row != h || p.blobs[s].column != x)
        err << "stale entry " << s << " at (" << x << "," << h << "); ";
    }
  if (live != p.blob_count) err << "blob_count " << p.blob_count << " but " << live << " live; ";
  if (check_colours)
    for (int32_t y = 0; y < kFieldRows; ++y)
      for (int32_t x = 0; x < kFieldColumns; ++x)
        if (colours[y][x] != p.colour_grid[y][x])
          err << "colour at (" << x << "," << y << ") is " << p.colour_grid[y][x] << ", blobs say " << colours[y][x]
              << "; ";
  return err.str();
}

MatchHarness::MatchHarness(int32_t mode, uint32_t seed) : ctx_(std::make_unique<GameContext>()) {
  plat::PlatformInit(plat::BackendKind::Headless);
  plat::headless::SetTickCount(plat::kTickCountStart);
  plat::CrtSrand(seed);
  EngineHooksReset();
  ctx_->game_mode = mode;
  ctx_->options.com_level = 1;
  for (int32_t i = 0; i < kPairQueueLength; ++i) {
    // Gives one-colour pairs cycling through colours 1 to 5: slot 4 holds 5 and slot 5 holds 1
    // again.
    const int32_t c = i % 5 + 1;
    ctx_->pair_list5[i] = {c, c};
  }
  SetUpMatch();
}

MatchHarness::~MatchHarness() { EngineHooksReset(); }

// Both players get the same queue. The run log and the step count are not cleared, so they carry
// on across a second set-up.
void MatchHarness::SetUpMatch() {
  PairListShuffle(ctx_.get());
  ctx_->pair_list5[0] = ctx_->pair_list4[0];
  PlayerRecordsSetUp(ctx_.get());
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord* p = player(k);
    std::copy(ctx_->pair_list5, ctx_->pair_list5 + kPairQueueLength, p->pair_queue);
    p->pair_queue[0] = ctx_->pair_list4[0];
    fallen_[k] = false;
  }
}

void MatchHarness::StartRound(int32_t k) {
  PlayerRecord* p = player(k);
  // Cleared so that Step does not start the same round again on its next pass.
  p->start_pending = 0;
  p->gaming = 1;
  p->next_state = PSTATE_ROUND_START;
  p->play_seconds = 0;
  PairListShuffle(ctx_.get());
  PlayerSpeedInit(ctx_.get(), k);
  p->round_start_tick = plat::TickCount();
}

void MatchHarness::StartPlay() {
  PlayerSpeedInit(ctx_.get(), 0);
  if (ctx_->game_mode != MODE_STORY && ctx_->game_mode != MODE_DEMO) PlayerSpeedInit(ctx_.get(), 1);
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord* p = player(k);
    p->gaming = 1;
    p->state = PSTATE_TURN_WAIT;
    p->next_state = kNoState;
    p->round_start_tick = plat::TickCount();
  }
}

// A single letter makes a pair of that colour, and slots past the last word keep their earlier
// pairs.
void MatchHarness::SetQueue(int32_t k, const std::string& pairs, int32_t from) {
  std::istringstream in(pairs);
  std::string w;
  int32_t slot = from;
  while (in >> w && slot < kPairQueueLength) {
    player(k)->pair_queue[slot++] = {ColourFromChar(w[0]), ColourFromChar(w.size() > 1 ? w[1] : w[0])};
  }
}

// Commands last for one step; a held key must be passed again each time. The step pattern needs at
// least one entry, as its size is the divisor of the index.
int32_t MatchHarness::Step(Commands p1, Commands p2) {
  plat::headless::AdvanceClock(pattern_[steps_ % pattern_.size()]);
  ++steps_;
  // The scene's duties around the engine: rounds start when a player is ready, and the
  // versus mascot intro hands both players over to the turn wait.
  for (int32_t k = 0; k < 2; ++k)
    if (player(k)->start_pending == 1) StartRound(k);
  if (ctx_->game_mode == MODE_VERSUS && player(0)->state == PSTATE_MASCOT_INTRO &&
      player(1)->state == PSTATE_MASCOT_INTRO && player(0)->next_state == kNoState) {
    player(0)->next_state = PSTATE_TURN_WAIT;
    player(1)->next_state = PSTATE_TURN_WAIT;
  }
  player(0)->command = p1.move;
  player(0)->rotate_command = p1.rotate;
  player(1)->command = p2.move;
  player(1)->rotate_command = p2.rotate;
  MatchStepPlan plan{};
  plan.players = players_;
  plan.menu_states = 1;
  const uint32_t before[2] = {player(0)->step_tick, player(1)->step_tick};
  const int32_t result = MatchStep(ctx_.get(), plan);
  for (int32_t k = 0; k < 2; ++k) {
    const PlayerRecord* p = player(k);
    // The mark is set as soon as the fall is pending and stays until a round start state is seen
    // after a step.
    if (p->state == PSTATE_LOSE_FALL || p->next_state == PSTATE_LOSE_FALL) fallen_[k] = true;
    if (p->state == PSTATE_ROUND_START) fallen_[k] = false;
    // A changed step_tick is the sign that the state ran; a step that leaves it alone logs
    // nothing. The state logged is the one held after the step, and step numbers begin at 1.
    if (p->step_tick != before[k]) runs_[k].push_back({p->state, steps_});
  }
  return result;
}

std::vector<MatchHarness::Segment> MatchHarness::Segments(int32_t k) const {
  std::vector<Segment> out;
  for (const Run& r : runs_[k]) {
    if (!out.empty() && out.back().state == r.state) {
      ++out.back().runs;
      out.back().last_step = r.step;
    } else {
      out.push_back({r.state, 1, r.step, r.step});
    }
  }
  return out;
}

// The start index counts segments, not single runs; past the end the result is empty.
std::string MatchHarness::RunSummary(int32_t k, size_t from) const {
  std::string s;
  const std::vector<Segment> segs = Segments(k);
  for (size_t i = from; i < segs.size(); ++i) {
    if (!s.empty()) s += ' ';
    s += std::to_string(segs[i].state) + ":" + std::to_string(segs[i].runs);
  }
  return s;
}

std::string MatchHarness::Check(int32_t k) const {
  if (fallen_[k]) return "";
  const PlayerRecord& p = ctx_->players[k];
  if (p.state == PSTATE_DIGGER_DIG || p.state == PSTATE_DIGGER_FINISH) return "";
  auto resting = [](int32_t s) {
    switch (s) {
      case PSTATE_SPAWN:
      case PSTATE_FALLING:
      case PSTATE_LANDED:
      case PSTATE_TURN_WAIT:
      case PSTATE_PRE_SPAWN:
      case PSTATE_DRILL_FALLING:
      case PSTATE_DRILL_LANDED:
      case PSTATE_DIGGER_FALLING:
      case PSTATE_DIGGER_LANDED: return true;
      default: return false;
    }
  };
  auto in_play = [](int32_t s) {
    return s == PSTATE_FALLING || s == PSTATE_LANDED || s == PSTATE_DRILL_FALLING || s == PSTATE_DRILL_LANDED ||
           s == PSTATE_DIGGER_FALLING || s == PSTATE_DIGGER_LANDED;
  };
  // Colours are compared only if the current state and any pending one are both on the resting
  // list; otherwise just the handle grid, blob count and whole-row rules apply.
  const bool colours = resting(p.state) && (p.next_state == kNoState || resting(p.next_state));
  // A pending in-play state is enough to exempt the piece, which covers the step on which control
  // passes to or from it.
  const bool piece = in_play(p.state) || in_play(p.next_state);
  return CheckGrids(p, colours, piece ? p.pivot_slot : kNoSlot, piece ? p.child_slot : kNoSlot);
}

}  // namespace test
