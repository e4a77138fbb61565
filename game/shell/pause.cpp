#include "pause.h"

#include "input.h"
#include "sound_control.h"

bool PauseConditionHolds(const GameContext* ctx) {
  bool pausable_scene = ctx->scene == SCENE_STORY || ctx->scene == SCENE_VERSUS;
  if (ctx->scene == SCENE_TWO_PLAYER) {
    for (int32_t b : ctx->toolbar_buttons) pausable_scene = pausable_scene || b == BUTTON_PAUSE;
  }
  if (!pausable_scene) return false;
  return ctx->players[0].gaming == 1 || (ctx->game_mode == MODE_TWO_PLAYER && ctx->players[1].gaming == 1);
}

int32_t GamePauseSet(GameContext* ctx, int32_t on) {
  InputResetKeyboard(ctx);
  SoundPlayPause(ctx);
  ctx->paused = on != 0 ? 1 : 0;
  return 1;
}

int32_t GiveUpToggle(GameContext* ctx) {
  PlayerRecord& p = ctx->players[0];
  // A prompt asked for but not yet taken over by the state machine counts as open too;
  // otherwise a second toggle in that step would save the prompt's own values and lose the
  // player's.
  const bool open = p.state == PSTATE_GIVE_UP || p.next_state == PSTATE_GIVE_UP;
  if (!open) {
    p.saved_gaming = p.gaming;
    p.gaming = 0;
    p.saved_controls = p.controls_on;
    p.controls_on = 1;
    // A state change already asked for is where the player goes back to.
    p.saved_state = p.next_state != kNoState ? p.next_state : p.state;
    p.next_state = PSTATE_GIVE_UP;
  } else {
    p.controls_on = p.saved_controls;
    p.gaming = p.saved_gaming;
    p.next_state = p.saved_state;
  }
  return 1;
}
