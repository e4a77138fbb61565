// Measures the computer player's planning time per decision (one call in the pre-spawn
// state: plan choice and the plan itself) in two settings:
//   1. each plan alone on mid-game fields: placement by weights, chain search, template start;
//   2. every decision of whole demo matches between the sixteen profiles.
// Goal: mean under 100 us and worst under 1 ms, a small part of one 16.7 ms frame.
// Usage: com_bench [fields] [matches]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "com.h"
#include "engine.h"
#include "engine_hooks.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {

double ThreadCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Stats {
  std::vector<double> samples;
  void Add(double ns) { samples.push_back(ns); }
  // Prints one line; returns whether it is within the goal.
  bool Print(const char* what) {
    if (samples.empty()) return true;
    std::vector<double> s = samples;
    std::sort(s.begin(), s.end());
    double sum = 0;
    for (double v : s) sum += v;
    const double mean = sum / static_cast<double>(s.size()) / 1000.0;
    const double p99 = s[s.size() * 99 / 100] / 1000.0;
    const double worst = s.back() / 1000.0;
    std::printf("  %-34s %7zu decisions: mean %7.2f us, median %7.2f us, p99 %7.2f us, worst %7.2f us\n", what,
                s.size(), mean, s[s.size() / 2] / 1000.0, p99, worst);
    return mean < 100.0 && worst < 1000.0;
  }
};

// A field of 20 to 50 blobs in four colours and some garbage, settled, with no group of four.
void FillMidGame(PlayerRecord* p, std::mt19937& rng) {
  BlobTableClear(p);
  int32_t grid[kFieldRows][kFieldColumns] = {};
  const int32_t target = 20 + static_cast<int32_t>(rng() % 31);
  for (int32_t n = 0, tries = 0; n < target && tries < 1000; ++tries) {
    const int32_t x = static_cast<int32_t>(rng() % kFieldColumns);
    const int32_t y = FieldLandingRow(grid, x, 2);
    if (y < 2 || (x == kSpawnColumn && y < 4)) continue;
    const int32_t c = rng() % 10 == 0 ? COLOUR_GARBAGE : 1 + static_cast<int32_t>(rng() % 4);
    grid[y][x] = c;
    // Keep it only when it makes no group of four.
    int32_t visit[kFieldCells] = {};
    visit[y * kFieldColumns + x] = 1;
    int32_t count = 1;
    FieldFloodGroup(p, grid, visit, x, y, &count);
    if (c != COLOUR_GARBAGE && count >= 4) {
      grid[y][x] = 0;
      continue;
    }
    ++n;
  }
  for (int32_t y = 0; y < kFieldRows; ++y)
    for (int32_t x = 0; x < kFieldColumns; ++x)
      if (grid[y][x] != 0) BlobSpawn(p, x, y * 2, grid[y][x], BLOB_SETTLED);
  FieldRebuildColours(p);
  FieldUpdateLinks(p);
}

void Link(GameContext* ctx) { PlayerRecordsSetUp(ctx); }

double Plan(PlayerRecord* p) {
  p->state = PSTATE_PRE_SPAWN;
  const double t0 = ThreadCpuNanos();
  ComThink(p);
  return ThreadCpuNanos() - t0;
}

Stats g_match_stats;
int32_t TimedThink(PlayerRecord* p) {
  if (p->state != PSTATE_PRE_SPAWN) return ComThink(p);
  const double t0 = ThreadCpuNanos();
  ComThink(p);
  g_match_stats.Add(ThreadCpuNanos() - t0);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t fields = argc > 1 ? std::max(100, std::atoi(argv[1])) : 20000;
  const int32_t matches = argc > 2 ? std::max(1, std::atoi(argv[2])) : 64;
  plat::PlatformInit(plat::BackendKind::Headless);
  plat::CrtSrand(12345);
  auto ctx = std::make_unique<GameContext>();
  ctx->game_mode = MODE_DEMO;
  ctx->options.com_level = 1;
  // The shuffle draws its pairs from the lists it is given.
  for (int32_t i = 0; i < kPairQueueLength; ++i) ctx->pair_list5[i] = {i % 5 + 1, i % 5 + 1};
  std::mt19937 rng(7);

  // 1. Each plan alone.
  Stats weights, search, templates;
  Link(ctx.get());
  PlayerRecord* p = &ctx->players[1];
  for (int32_t i = 0; i < fields; ++i) {
    FillMidGame(p, rng);
    const int32_t a = 1 + static_cast<int32_t>(rng() % 4), b = 1 + static_cast<int32_t>(rng() % 4);
    p->pair_pos = static_cast<int32_t>(rng() % kPairQueueLength);
    p->pair_queue[p->pair_pos] = {a, b};
    ComOpponentSetup(p, 12, 1);  // weights, every table
    weights.Add(Plan(p));
    ComOpponentSetup(p, 15, 1);  // chain search for its first pairs
    search.Add(Plan(p));
    ComOpponentSetup(p, 13, 1);  // templates while the field is low
    p->blob_count = std::min(p->blob_count, 42);
    templates.Add(Plan(p));
  }

  // 2. Whole demo matches.
  ComInstallHooks();
  g_engine_hooks.ComThink = TimedThink;
  int64_t steps = 0, ended = 0;
  for (int32_t m = 0; m < matches; ++m) {
    plat::headless::SetTickCount(plat::kTickCountStart);
    plat::CrtSrand(1000u + static_cast<uint32_t>(m));
    PairListShuffle(ctx.get());
    Link(ctx.get());
    for (int32_t k = 0; k < 2; ++k) {
      std::copy(ctx->pair_list5, ctx->pair_list5 + kPairQueueLength, ctx->players[k].pair_queue);
      ctx->players[k].pair_queue[0] = ctx->pair_list4[0];
    }
    ComOpponentSetup(&ctx->players[0], 12, 0);
    ComOpponentSetup(&ctx->players[1], m % 16, 1);
    ctx->players[0].character = m % 16;
    ctx->players[1].character = 12;
    PlayerSpeedInit(ctx.get(), 0);
    for (PlayerRecord& q : ctx->players) {
      q.gaming = 1;
      q.state = PSTATE_TURN_WAIT;
      q.round_start_tick = plat::TickCount();
    }
    MatchStepPlan plan{};
    plan.players = 2;
    plan.com_mask = 3;
    for (int32_t i = 0; i < 60 * 60 * 15; ++i) {
      plat::headless::AdvanceClock(i % 3 == 2 ? 16 : 17);
      ++steps;
      if (MatchStep(ctx.get(), plan) == 0) {
        ++ended;
        break;
      }
    }
  }
  EngineHooksReset();

  std::printf("com_bench: planning time per decision (one pre-spawn call)\n");
  bool ok = weights.Print("weights, mid-game field");
  ok = search.Print("chain search, mid-game field") && ok;
  ok = templates.Print("template start, mid-game field") && ok;
  ok = g_match_stats.Print(("demo matches (" + std::to_string(matches) + ", all profiles)").c_str()) && ok;
  std::printf("  goal: mean under 100 us, worst under 1000 us; %s (%lld match steps, %lld of %d matches ended)\n",
              ok ? "within the goal" : "OVER THE GOAL", static_cast<long long>(steps), static_cast<long long>(ended),
              matches);
  return 0;
}
