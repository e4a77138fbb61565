// The scenes of the modes on the shell tests' headless set-up, with the real engine, the
// computer player and the match drawing installed, and helpers for input and stepping.
#pragma once
#include <cstdint>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/window.h"

#include "app.h"
#include "com.h"
#include "engine.h"
#include "engine_hooks.h"
#include "field_draw.h"
#include "headless_keys.h"
#include "scene_machine.h"
#include "scenes.h"
#include "shell_support.h"

namespace modestest {

using zavo_test::Press;
using zavo_test::Pump;
using zavo_test::Release;

class ModesTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ScenesInstall();
    FieldDrawInstallHooks();
    ComInstallHooks();
    ctx->options.use_10key = 1;
    // The start-up fill of the five-colour list that every shuffle works on.
    for (int32_t i = 0; i < kPairQueueLength; ++i) {
      ctx->pair_list5[i].pivot = i % 5 + 1;
      ctx->pair_list5[i].child = i % 5 + 1;
    }
  }
  // The scene's set-up as the machine's enter step calls it.
  void Enter(int32_t scene) {
    ctx->scene = scene;
    ctx->scene_phase = PHASE_RUN;
    ctx->next_scene = 0;
    SceneRoutinesOf(scene).enter(ctx);
  }
  // One logic step of the scene (sixty a second).
  int32_t Run(uint32_t ms = 17) {
    plat::headless::AdvanceClock(ms);
    return SceneRoutinesOf(ctx->scene).run(ctx);
  }
  // Runs until the predicate holds or the scene ends; returns the steps run, or -1.
  template <typename Pred>
  int32_t RunUntil(Pred pred, int32_t limit) {
    for (int32_t i = 0; i < limit; ++i) {
      if (pred()) return i;
      if (Run() == 0) return pred() ? i : -1;
    }
    return -1;
  }
  PlayerRecord& P(int32_t k) { return ctx->players[k]; }
};

}  // namespace modestest
