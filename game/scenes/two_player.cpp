/*
 * Lets two sides join, play and finish independently in one scene. The init puts both in the
 * press-start state, and PressStartInput sends a side that decides on to the level select. The
 * choice made there sets start_pending, which the run turns into a new round for that side alone
 * before MatchStep advances the match.
 */
#include "two_player.h"

#include "platform/clock.h"

#include "engine.h"
#include "input.h"
#include "sound_queue.h"
#include "versus.h"

namespace {

int32_t TwoPlayerInput(GameContext* ctx) { return InputPollTwoPlayers(ctx); }

const MatchStepPlan kTwoPlayerPlan{2, 0, 2, 0, TwoPlayerInput, nullptr};

// Leaving is refused while a side waits for the ranking or enters its name: that row would
// be lost half written.
bool MayLeave(const GameContext* ctx) {
  // Both records are checked, so one side still playing keeps the other from leaving the scene.
  for (const PlayerRecord& p : ctx->players) {
    if (p.gaming != 0) return false;
    if (p.state == PSTATE_NAME_ENTRY || p.next_state == PSTATE_NAME_ENTRY) return false;
    if (p.state == PSTATE_RESULT) return false;
  }
  return true;
}

}  // namespace

int32_t SceneTwoPlayerInit(GameContext* ctx) {
  ModesMatchSetUp(ctx, MODE_TWO_PLAYER, 16);
  for (PlayerRecord& p : ctx->players) {
    p.state = PSTATE_PRESS_START;
    p.next_state = PSTATE_PRESS_START;
    p.start_pending = 0;
    p.gaming = 0;
    p.controls_on = 1;
    p.menu_cursor = 0;
  }
  return 1;
}

int32_t SceneTwoPlayerRun(GameContext* ctx) {
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord& p = ctx->players[k];
    if (p.start_pending != 1) continue;
    // Cleared at once so that one request starts exactly one round.
    p.start_pending = 0;
    p.gaming = 1;
    p.next_state = PSTATE_ROUND_START;
    p.play_seconds = 0;
    PairListShuffle(ctx);
    PlayerSpeedInit(ctx, k);
    p.round_start_tick = plat::TickCount();
  }
  return MatchStep(ctx, kTwoPlayerPlan);
}

int32_t PressStartInput(PlayerRecord* p) {
  GameContext* ctx = p->context;
  const bool puzzle = ctx->game_mode == MODE_PUZZLE;
  if (ctx->menu_command == CMD_DECIDE) {
    if (puzzle) {
      // Puzzle play has no level select, so a decide asks for the start directly.
      p->controls_on = 0;
      p->start_pending = 1;
    } else if (ctx->game_mode == MODE_TWO_PLAYER && p->player_index == 1) {
      // Handed on as player 2's own decide, which the block further down then handles like a key
      // press.
      p->command = CMD_DECIDE;
    }
  } else if (ctx->menu_command == CMD_CANCEL || ctx->menu_command == CMD_ESCAPE) {
    if ((ctx->game_mode == MODE_VERSUS || ctx->game_mode == MODE_TWO_PLAYER) && MayLeave(ctx)) {
      ctx->next_scene = SCENE_MAIN_MENU;
      return 0;
    }
  }
  if (p->command == CMD_DECIDE) {
    if (puzzle) {
      p->controls_on = 0;
      p->start_pending = 1;
    } else {
      p->controls_on = 1;
      p->next_state = PSTATE_LEVEL_SELECT;
      p->menu_cursor = 0;
      SoundQueueGlobal(ctx, GSFX_DECIDE);
    }
  }
  // The command is used up here, so one press is not acted on again in the next pass.
  p->command = CMD_NONE;
  return 1;
}
