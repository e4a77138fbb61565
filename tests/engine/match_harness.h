// A headless match for tests: a context with two linked players, a clock that starts high
// and advances a set number of milliseconds a step, the seeded generator, scripted command
// words and the match step in its fixed order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_hooks.h"

namespace test {

/// Colours by letter: R B Y G P (1..5), X garbage, D digger, L drill, '.' empty.
int32_t ColourFromChar(char c);
char CharFromColour(int32_t colour);

/// Puts settled blobs on an empty field from rows given top to bottom; the last string is
/// row 12, so a fixture needs only the rows that hold blobs.
void LoadField(PlayerRecord* p, const std::vector<std::string>& rows);

/// The colour grid as rows "RB....", top (row 0) to bottom.
std::vector<std::string> FieldRows(const PlayerRecord& p);

/// Every live blob is entered in the handle grid at its place and nothing else is; the blob
/// count is true; resting blobs lie on whole rows; when `check_colours`, the colour grid
/// holds exactly the blobs other than `skip_a` and `skip_b`. Returns "" or what is wrong.
std::string CheckGrids(const PlayerRecord& p, bool check_colours, int32_t skip_a, int32_t skip_b);

struct Commands {
  int32_t move = CMD_NONE;
  int32_t rotate = CMD_NO_ROTATE;
};

class MatchHarness {
 public:
  /// Platform up (headless), clock at its start, generator seeded, hooks at their stand-ins.
  explicit MatchHarness(int32_t mode, uint32_t seed = 1);
  ~MatchHarness();

  GameContext* ctx() { return ctx_.get(); }
  PlayerRecord* player(int32_t k) { return &ctx_->players[k]; }

  /// Fresh records as a match scene's set-up leaves them: zeroed, linked, empty fields,
  /// pair lists shuffled with the first pair of at most four colours.
  void SetUpMatch();
  /// The scene's round start for one player: gaming, round start state, speeds and pairs.
  void StartRound(int32_t k);
  /// Both players straight into play (state 6) without a round reset, as story and demo do.
  void StartPlay();

  /// Queues pairs from a string like "RB GG YR" (pivot letter first) from queue slot `from`.
  void SetQueue(int32_t k, const std::string& pairs, int32_t from = 0);

  /// The step pattern in milliseconds (default 17, 17, 16: sixty steps a second).
  void SetStepPattern(std::vector<uint32_t> pattern) { pattern_ = std::move(pattern); }

  /// Players stepped (2, or 1 for a single field) and whether the menu states run.
  void SetPlayers(int32_t n) { players_ = n; }

  /// Advances the clock, writes the command words and runs one match step. Returns the
  /// match step's result (0: the scene would end).
  int32_t Step(Commands p1 = {}, Commands p2 = {});
  /// Steps until `done` holds or `limit` steps have passed; returns the steps taken.
  template <typename Pred>
  int32_t StepUntil(Pred done, int32_t limit = 10000) {
    for (int32_t i = 0; i < limit; ++i) {
      if (done()) return i;
      Step();
    }
    return limit;
  }
  int64_t steps() const { return steps_; }

  /// Every state run of a player (a gated state that passed its interval), in order.
  struct Run {
    int32_t state;
    int64_t step;
  };
  const std::vector<Run>& runs(int32_t k) const { return runs_[k]; }
  /// Runs of the same state taken together: "6:6 11:1 0:1 1:22 ...".
  std::string RunSummary(int32_t k, size_t from = 0) const;
  /// Consecutive runs of one state, with the steps of the first and the last run.
  struct Segment {
    int32_t state;
    int32_t runs;
    int64_t first_step, last_step;
  };
  std::vector<Segment> Segments(int32_t k) const;

  /// The checker with the exemptions of the rules: a field that has fallen out keeps its
  /// stale entries until the next round, and the digger overlaps what it eats while digging.
  std::string Check(int32_t k) const;

 private:
  std::unique_ptr<GameContext> ctx_;
  std::vector<uint32_t> pattern_ = {17, 17, 16};
  int64_t steps_ = 0;
  int32_t players_ = 2;
  bool fallen_[2] = {false, false};
  std::vector<Run> runs_[2];
};

}  // namespace test
