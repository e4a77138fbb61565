// Whole matches, headless at sixty steps a second: computers against each other and against
// an idle player, through the hook the match step calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "com_support.h"
#include "engine_hooks.h"

namespace {

using test::ComMatch;

constexpr int64_t kStepLimit = 60 * 60 * 15;  // fifteen minutes of play

int32_t g_plans[2];
int32_t CountingThink(PlayerRecord* p) {
  if (p->state == PSTATE_PRE_SPAWN) ++g_plans[p->player_index];
  return ComThink(p);
}

TEST(ComMatches, ComputersPlayEachOtherToAResult) {
  int32_t best_chain[16] = {};
  int32_t chained = 0;
  for (int32_t profile = 0; profile < 16; ++profile)
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("profile " + std::to_string(profile) + " seed " + std::to_string(seed));
      // The demo's pairing: profile 12 on the left, the stage's profile on the right.
      ComMatch m(MODE_DEMO, seed * 7919u + static_cast<uint32_t>(profile), 12, profile, 3);
      g_plans[0] = g_plans[1] = 0;
      g_engine_hooks.ComThink = CountingThink;
      const int32_t winner = m.PlayToResult(kStepLimit);
      EXPECT_GE(winner, 0) << "no result";
      EXPECT_EQ(m.faults(), "");
      // At sixty steps a second each pair is planned exactly once.
      // (The winner may have planned a pair that the end of the round kept from spawning.)
      for (int32_t k = 0; k < 2; ++k) {
        EXPECT_GE(g_plans[k], m.pairs(k));
        EXPECT_LE(g_plans[k], m.pairs(k) + 1);
      }
      EXPECT_GT(m.pairs(1), 10);
      best_chain[profile] = std::max(best_chain[profile], m.max_chain(1));
      chained += m.max_chain(1) >= 2;
      // The demo then runs its result and ends the scene by itself.
      int64_t steps = 0;
      while (m.Step() != 0 && steps < 2000) ++steps;
      EXPECT_LT(steps, 2000);
    }
  // Most matches see chains; the template builders and the search fire longer ones.
  EXPECT_GE(chained, 32);
  EXPECT_GE(*std::max_element(best_chain, best_chain + 16), 4);
  EXPECT_GE(best_chain[13], 3);
  EXPECT_GE(best_chain[15], 3);
}

TEST(ComMatches, EveryProfileBeatsAnIdlePlayer) {
  for (int32_t profile = 0; profile < 16; ++profile)
    for (uint32_t seed = 1; seed <= 2; ++seed) {
      ComMatch m(MODE_STORY, seed + 100u * static_cast<uint32_t>(profile), 15, profile, 2);
      EXPECT_EQ(m.PlayToResult(kStepLimit), 1) << "profile " << profile << " seed " << seed;
      EXPECT_EQ(m.faults(), "");
      EXPECT_EQ(m.player(1)->round_won, 1);
    }
}

TEST(ComMatches, LaterStagesAreStronger) {
  struct Case {
    int32_t weak, strong;
  } cases[] = {{0, 7}, {0, 15}, {0, 12}};
  for (const Case& c : cases) {
    int32_t strong_wins = 0, chain_weak = 0, chain_strong = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      ComMatch m(MODE_DEMO, seed, c.weak, c.strong, 3);
      strong_wins += m.PlayToResult(kStepLimit) == 1;
      chain_weak += m.max_chain(0);
      chain_strong += m.max_chain(1);
      EXPECT_EQ(m.faults(), "");
    }
    EXPECT_GE(strong_wins, 8) << c.weak << " against " << c.strong;
    EXPECT_GT(chain_strong, chain_weak) << c.weak << " against " << c.strong;
  }
}

TEST(ComMatches, InstallPutsTheComputerIntoTheHook) {
  EngineHooksReset();
  ComInstallHooks();
  EXPECT_EQ(g_engine_hooks.ComThink, &ComThink);
  EngineHooksReset();
}

}  // namespace
