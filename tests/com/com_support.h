// Shared set-up of the computer player's tests: a planning fixture on a loaded field, and a
// headless match in which the match step calls the computer for the players it drives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "com.h"
#include "match_harness.h"

namespace test {

/// Player 2 of a demo match with a profile, a field (rows top to bottom, the last one row 12)
/// and the upcoming pair ("RB": pivot R, child B) in the queue slot `pair_pos`.
struct PlanFixture {
  MatchHarness h{MODE_DEMO};
  PlayerRecord* p = h.player(1);

  explicit PlanFixture(int32_t profile, const std::vector<std::string>& field = {}, const std::string& pair = "RB");
  /// Loads another field and pair without touching the profile.
  void Load(const std::vector<std::string>& field, const std::string& pair);
  /// The state machine's pre-spawn call: reset, plan choice, other colours and the plan.
  void Think();
};

/// A whole match between computer players (or a computer and an idle player) at sixty steps a
/// second. The players given in `com_mask` are driven through the installed hook.
class ComMatch {
 public:
  ComMatch(int32_t mode, uint32_t seed, int32_t profile1, int32_t profile2, int32_t com_mask);

  MatchHarness& harness() { return h_; }
  PlayerRecord* player(int32_t k) { return h_.player(k); }

  /// One logic step; returns the match step's result.
  int32_t Step();
  /// Steps until a round result or `limit` steps; returns the winner's index, or -1.
  int32_t PlayToResult(int64_t limit);

  int32_t max_chain(int32_t k) const { return max_chain_[k]; }
  int32_t pairs(int32_t k) const { return pairs_[k]; }
  /// Grid-checker faults seen (empty when none).
  const std::string& faults() const { return faults_; }

 private:
  MatchHarness h_;
  int32_t com_mask_;
  int32_t menu_states_;
  int64_t steps_ = 0;
  int32_t max_chain_[2] = {0, 0};
  int32_t pairs_[2] = {0, 0};
  int32_t last_state_[2] = {-1, -1};
  std::string faults_;
  bool over_ = false;
};

}  // namespace test
