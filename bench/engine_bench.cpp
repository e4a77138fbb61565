// Measures the cost of one match step for two players in mid-game: versus mode, both fields
// holding about thirty blobs, pieces falling under random commands, chains and garbage as
// they come. Goal: under 20 us a step. Usage: engine_bench [steps].
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine.h"
#include "engine_hooks.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

// Only this thread's CPU time counts, so being scheduled out does not lengthen a sample by the
// time spent waiting.
double ThreadCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// A mid-game field: five rows of mixed colours with no group of four.
void FillMidGame(PlayerRecord* p, std::mt19937& rng) {
  // The same record is filled again for each new round, so the old blobs must go first.
  BlobTableClear(p);
  for (int32_t y = 8; y < kFieldRows; ++y)
    for (int32_t x = 0; x < kFieldColumns; ++x) {
      // Each cell takes its base colour or the next one up. Bases of vertical neighbours differ by
      // 2, so these never match; along a row two neighbours can match but the third cannot, so no
      // group exceeds two. For x = 1, y = 8 the base is 1, giving colour 2 or 3.
      const int32_t c = 1 + static_cast<int32_t>(((x + y * 2) % 4 + rng() % 2) % 4);
      // The row goes in doubled: row 8 is passed as 16.
      BlobSpawn(p, x, y * 2, c, BLOB_SETTLED);
    }
  // Both calls come after the last spawn, so that they see the finished field.
  FieldRebuildColours(p);
  FieldUpdateLinks(p);
}

// Runs before the first step and again after each ended round, outside the timed span.
// PlayerSpeedInit is given only the context and an index, so the level has to be in the record
// before it.
void SetUpRound(GameContext* ctx, std::mt19937& rng) {
  PairListShuffle(ctx);
  PlayerRecordsSetUp(ctx);
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord* p = &ctx->players[k];
    p->level = 2;
    PlayerSpeedInit(ctx, k);
    FillMidGame(p, rng);
    p->gaming = 1;
    p->state = PSTATE_TURN_WAIT;
    // Taken from the simulated clock, which runs on across rounds, so a later round does not begin
    // with the earlier ones' time already elapsed.
    p->round_start_tick = plat::TickCount();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // At least 1000 steps, which also keeps the statistics below from meeting an empty list.
  const int64_t steps = argc > 1 ? std::max<int64_t>(1000, std::strtoll(argv[1], nullptr, 10)) : 500000;
  plat::PlatformInit(plat::BackendKind::Headless);
  plat::CrtSrand(12345);
  auto ctx = std::make_unique<GameContext>();
  ctx->game_mode = MODE_VERSUS;
  // Both halves of a pair share a colour from 1 to 5: i = 7 gives {3, 3}. The list must be full
  // before SetUpRound shuffles.
  for (int32_t i = 0; i < kPairQueueLength; ++i) ctx->pair_list5[i] = {i % 5 + 1, i % 5 + 1};
  // A fixed seed: each run draws the same sequence for its fields and commands, so figures from
  // two builds can be compared.
  std::mt19937 rng(7);
  SetUpRound(ctx.get(), rng);
  // Repeated entries set the odds: no move two times in five, no rotation two in four.
  static constexpr int32_t kMoves[] = {CMD_NONE, CMD_NONE, CMD_LEFT, CMD_RIGHT, CMD_DOWN};
  static constexpr int32_t kRotates[] = {CMD_NO_ROTATE, CMD_NO_ROTATE, CMD_ROTATE_CCW, CMD_ROTATE_CW};
  // Three steps make 50 ms, which is 60 Hz in whole milliseconds.
  static constexpr uint32_t kPattern[] = {17, 17, 16};
  MatchStepPlan plan{};
  plan.players = 2;
  plan.menu_states = 2;
  std::vector<double> samples;
  samples.reserve(static_cast<size_t>(steps));
  int64_t rounds = 1;
  for (int64_t i = 0; i < steps; ++i) {
    plat::headless::AdvanceClock(kPattern[i % 3]);
    for (PlayerRecord& p : ctx->players) {
      p.command = kMoves[rng() % 5];
      p.rotate_command = kRotates[rng() % 4];
    }
    // Commands are drawn before the clock is read, so a sample holds MatchStep and the small cost
    // of the clock call.
    const double t0 = ThreadCpuNanos();
    MatchStep(ctx.get(), plan);
    samples.push_back(ThreadCpuNanos() - t0);
    // A round that has ended (or reached the menus) starts again in mid-game.
    const int32_t s = ctx->players[0].state;
    if (s == PSTATE_VERSUS_RESULT || s == PSTATE_WIN_WAIT || ctx->players[1].state == PSTATE_VERSUS_RESULT) {
      SetUpRound(ctx.get(), rng);
      ++rounds;
    }
  }
  std::vector<double> sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double v : samples) sum += v;
  const double mean = sum / static_cast<double>(samples.size()) / 1000.0;
  const double p50 = sorted[sorted.size() / 2] / 1000.0;
  // With 1000 samples this is element 990, so ten samples are at or above it.
  const double p99 = sorted[sorted.size() * 99 / 100] / 1000.0;
  const double worst = sorted.back() / 1000.0;
  std::printf("engine_bench: %lld match steps (two players, versus, mid-game), %lld rounds\n",
              static_cast<long long>(steps), static_cast<long long>(rounds));
  std::printf("  per step: mean %.2f us, median %.2f us, p99 %.2f us, worst %.2f us (goal: under 20 us)\n", mean, p50,
              p99, worst);
  // Only the mean decides the verdict, and the exit code is 0 either way.
  std::printf("  %s\n", mean < 20.0 ? "within the goal" : "OVER THE GOAL");
  return 0;
}
