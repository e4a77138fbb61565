/*
 * Gives a test a zeroed game context on the headless platform and drives a scene routine in steps
 * of 17 ms. SetUp resets the clock, the random seed and the hooks before it installs the scenes,
 * so one test leaves nothing for the next. Press and Click raise the input, run one step and lower
 * it, then hand over to Idle for the release step.
 */
#include "scene_support.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"

#include "engine_hooks.h"
#include "input.h"
#include "scene_machine.h"
#include "scenes.h"

namespace scenetest {

void SceneTest::SetUp() {
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::headless::Reset();
  plat::headless::SetTickCount(plat::kTickCountStart);
  plat::CrtSrand(7);
  SceneHooksReset();
  EngineHooksReset();
  ScenesInstall();
  owned_ = std::make_unique<GameContext>();
  std::memset(owned_.get(), 0, sizeof(GameContext));
  ctx = owned_.get();
  ctx->options.use_10key = 0;  // the arrows
  ctx->options.bgm_on = 1;
  ctx->options.sound_on = 1;
  ctx->options.com_level = 1;
  ctx->options.best_puzzle = -1;
  // These links must follow the memset, which would wipe them; 1 - p makes the two players each
  // other's opponent.
  for (int32_t p = 0; p < 2; ++p) {
    ctx->players[p].next_state = kNoState;
    ctx->players[p].context = ctx;
    ctx->players[p].opponent = &ctx->players[1 - p];
  }
  ctx->scene_phase = PHASE_RUN;
  std::memset(g_key_down, 0, sizeof g_key_down);
  InputResetKeyboard(ctx);
}

void SceneTest::TearDown() {
  SceneHooksReset();
  EngineHooksReset();
}

int32_t SceneTest::Idle(int32_t (*run)(GameContext*)) {
  plat::headless::AdvanceClock(17);
  return run(ctx);
}

int32_t SceneTest::Press(int vk, int32_t (*run)(GameContext*)) {
  g_key_down[vk] = 1;
  plat::headless::KeyDown(vk);
  plat::headless::AdvanceClock(17);
  const int32_t r = run(ctx);
  g_key_down[vk] = 0;
  plat::headless::KeyUp(vk);
  // A result of 0 means the scene has ended, so it is not run again and no release step follows.
  if (r == 0) return r;
  return Idle(run);
}

int32_t SceneTest::Click(int32_t menu_command, int32_t (*run)(GameContext*)) {
  // A command other than decide or cancel falls to Esc, which goes through KeyDown and KeyUp; the
  // two buttons go through MouseButton.
  const int vk = menu_command == CMD_DECIDE   ? plat::kVkLButton
                 : menu_command == CMD_CANCEL ? plat::kVkRButton
                                              : plat::kVkEscape;
  if (vk == plat::kVkEscape) {
    g_key_down[vk] = 1;
    plat::headless::KeyDown(vk);
  } else {
    plat::headless::MouseButton(vk, true);
    g_key_down[vk] = 1;
  }
  plat::headless::AdvanceClock(17);
  const int32_t r = run(ctx);
  g_key_down[vk] = 0;
  if (vk == plat::kVkEscape) {
    plat::headless::KeyUp(vk);
  } else {
    plat::headless::MouseButton(vk, false);
  }
  if (r == 0) return r;
  return Idle(run);
}

}  // namespace scenetest

// Fontconfig keeps its configuration and caches for the life of the process; the leak check
// at exit would report them on every run that drew a hint line.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
