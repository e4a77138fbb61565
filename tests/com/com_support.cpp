/*
 * Puts computer players into play for the tests, on one field for a single planning call or
 * through a whole match. The match constructor installs the hook and both profiles before play
 * starts. Each step then moves the clock, runs the match step and updates the tallies read
 * afterwards.
 */
#include "com_support.h"

#include "engine_hooks.h"
#include "platform/headless.h"

namespace test {

PlanFixture::PlanFixture(int32_t profile, const std::vector<std::string>& field, const std::string& pair) {
  ComOpponentSetup(p, profile, 1);
  Load(field, pair);
}

void PlanFixture::Load(const std::vector<std::string>& field, const std::string& pair) {
  LoadField(p, field);
  h.SetQueue(1, pair.substr(0, 2), p->pair_pos);
}

void PlanFixture::Think() {
  p->state = PSTATE_PRE_SPAWN;
  p->next_state = kNoState;
  ComThink(p);
}

ComMatch::ComMatch(int32_t mode, uint32_t seed, int32_t profile1, int32_t profile2, int32_t com_mask)
    : h_(mode, seed), com_mask_(com_mask), menu_states_(mode == MODE_DEMO ? 0 : 1) {
  ComInstallHooks();
  ComOpponentSetup(player(0), profile1, 0);
  ComOpponentSetup(player(1), profile2, 1);
  // The stage's speed row follows player 1's character in story and demo matches.
  player(0)->character = profile2;
  player(1)->character = mode == MODE_DEMO ? 12 : 16;
  h_.StartPlay();
}

int32_t ComMatch::Step() {
  // Advances of 17, 17 and 16 ms make 50 ms for three steps, so sixty steps take exactly one
  // second.
  plat::headless::AdvanceClock(steps_ % 3 == 2 ? 16 : 17);
  ++steps_;
  for (int32_t k = 0; k < 2; ++k) {
    if (com_mask_ & (1 << k)) continue;
    player(k)->command = CMD_NONE;  // an idle player
    player(k)->rotate_command = CMD_NO_ROTATE;
  }
  MatchStepPlan plan{};
  plan.players = 2;
  plan.com_mask = com_mask_;
  plan.menu_states = menu_states_;
  const int32_t result = MatchStep(h_.ctx(), plan);
  // Both players are looked at before either grid is checked, so player 1 falling also ends the
  // check of player 0 in this step.
  for (int32_t k = 0; k < 2; ++k) {
    const PlayerRecord* p = player(k);
    if (p->state == PSTATE_LOSE_FALL || p->next_state == PSTATE_LOSE_FALL) over_ = true;
  }
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord* p = player(k);
    if (p->chain > max_chain_[k]) max_chain_[k] = p->chain;
    // Only the change into the state counts, so a spawn lasting several steps is one pair.
    if (p->state == PSTATE_SPAWN && last_state_[k] != PSTATE_SPAWN) ++pairs_[k];
    last_state_[k] = p->state;
    // A field that is falling out keeps stale entries until the next round.
    if (faults_.empty() && !over_) {
      const std::string f = h_.Check(k);
      if (!f.empty()) faults_ = "player " + std::to_string(k) + " step " + std::to_string(steps_) + ": " + f;
    }
  }
  return result;
}

int32_t ComMatch::PlayToResult(int64_t limit) {
  for (int64_t i = 0; i < limit; ++i) {
    if (Step() == 0) break;
    for (int32_t k = 0; k < 2; ++k) {
      const PlayerRecord* p = player(k);
      // Player 0 is tested first: if both fall in one step, 1 is returned.
      if (p->state == PSTATE_LOSE_FALL || p->next_state == PSTATE_LOSE_FALL) return 1 - k;
    }
  }
  return -1;
}

}  // namespace test
