#include "demo.h"

#include "platform/input.h"

#include "com.h"
#include "engine.h"
#include "input.h"
#include "versus.h"

namespace {

// A left click read by the previous step, joystick 1's first button, or Return held now.
int32_t DemoEndTest(GameContext* ctx) {
  PlayerRecord& p1 = ctx->players[0];
  // The computer's own words of the last step are no input: only what this step's read writes
  // may end the demo (a stale rotation word left by a half-locked pair would end it by itself).
  p1.command = CMD_NONE;
  p1.rotate_command = CMD_NO_ROTATE;
  InputReadJoystick(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE || p1.command == CMD_DECIDE || p1.rotate_command == CMD_ROTATE_CCW ||
      plat::KeyIsDown(plat::kVkReturn))
    return 0;
  return 1;
}

int32_t DemoMouse(GameContext* ctx) {
  InputReadMouseButtons(ctx);
  return 1;
}

int32_t DemoStep(GameContext* ctx) {
  // MatchStep has no stop after the input; run the end test first, then the rest with it off.
  if (DemoEndTest(ctx) == 0) return 0;
  static const MatchStepPlan plan{2, 3, 0, 0, nullptr, DemoMouse};
  return MatchStep(ctx, plan);
}

}  // namespace

int32_t SceneDemoInit(GameContext* ctx) {
  ModesMatchSetUp(ctx, MODE_DEMO, kDemoPlayer1Profile);
  ComOpponentSetup(&ctx->players[0], kDemoPlayer1Profile, 0);
  ComOpponentSetup(&ctx->players[1], ctx->stage, 1);
  PlayerSpeedInit(ctx, 0);
  for (PlayerRecord& p : ctx->players) {
    p.state = PSTATE_TURN_WAIT;
    p.next_state = PSTATE_TURN_WAIT;
  }
  return 1;
}

int32_t SceneDemoRun(GameContext* ctx) { return DemoStep(ctx); }
