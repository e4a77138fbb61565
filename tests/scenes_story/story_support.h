// Shared fixture of the story tests: the shell's headless set-up with the scenes installed,
// the computer player hooked in, key presses through the window procedure and a recorder of
// the engine's music calls (the danger tune).
#pragma once
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/input.h"

#include "app.h"
#include "com.h"
#include "engine_hooks.h"
#include "field_draw.h"
#include "frame.h"
#include "headless_keys.h"
#include "portrait.h"
#include "scene_machine.h"
#include "scenes.h"
#include "shell_support.h"
#include "story.h"
#include "talk_scene.h"

namespace storytest {

using zavo_test::Press;
using zavo_test::Pump;
using zavo_test::Release;

inline std::vector<std::string>& Tunes() {
  static std::vector<std::string> tunes;
  return tunes;
}
inline int32_t RecordTune(void*, const char* name, int32_t) {
  Tunes().push_back(name);
  return 1;
}
inline int32_t NoStart(GameContext*) { return 1; }

class StoryTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ScenesInstall();
    FieldDrawInstallHooks();
    g_context = ctx;
    ComInstallHooks();
    StoryResetStamps();
    TalkResetStamps();
    PortraitResetStamps();
    g_engine_hooks.AppKTSDMusicSelect = RecordTune;
    g_engine_hooks.SoundMusicStart = NoStart;
    Tunes().clear();
    ctx->options.use_10key = 0;  // the arrow keys
    // The five-colour pair list as the program's start-up fills it.
    for (int32_t i = 0; i < kPairQueueLength; ++i) ctx->pair_list5[i] = ColourPair{i % 5 + 1, i % 5 + 1};
    plat::headless::SetTickCount(0x50000000u);
    plat::headless::SetTimeSeconds(1000);
  }
  void Enter(int32_t scene) {
    ctx->scene = scene;
    ctx->next_scene = 0;
    ctx->scene_phase = PHASE_ENTER;
    for (int32_t i = 0; i < 13; ++i) {
      plat::headless::AdvanceClock(17);
      SceneManagerStep(ctx);
    }
    ASSERT_EQ(ctx->scene_phase, PHASE_RUN);
  }
  // One step of the running scene, the clock moved on by ms first.
  int32_t Run(uint32_t ms = 117) {
    plat::headless::AdvanceClock(ms);
    return SceneRoutinesOf(ctx->scene).run(ctx);
  }
  int32_t Draw() {
    const SceneRoutines& r = SceneRoutinesOf(ctx->scene);
    return r.draw != nullptr ? r.draw(ctx) : 1;
  }
  // One step of the scene machine and its frame, as the main loop runs them.
 public:
  void Step(uint32_t ms = 17) {
    plat::headless::AdvanceClock(ms);
    SceneManagerStep(ctx);
    SceneDrawFrame(ctx);
  }

 protected:
  bool Queued(int32_t effect) const { return (ctx->sfx_global_bits >> effect) & 1; }
};

}  // namespace storytest
