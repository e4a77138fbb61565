/*
 * Runs the versus match and supplies the set-up and input handlers that other modes share. Both
 * sides begin in the level select, where a decide marks a side as ready, and SceneVersusRun starts
 * the round once both are marked. After a round VersusContinueInput sends the pair back to the
 * level select or on to game over. ScenesInstallModes puts these routines into the scene and
 * engine hook tables, so it has to run before the modes are entered.
 */
#include "versus.h"

#include <initializer_list>

#include "platform/clock.h"
#include "platform/crt.h"

#include "demo.h"
#include "ending.h"
#include "engine.h"
#include "engine_hooks.h"
#include "input.h"
#include "portrait.h"
#include "ranking.h"
#include "scene_machine.h"
#include "sound_queue.h"
#include "two_player.h"

namespace {

// Level 3 and 4 start each round with garbage waiting; the engine's round reset applies it.
constexpr int32_t kLevelTop = 4;

int32_t VersusInput(GameContext* ctx) { return InputPollTwoPlayers(ctx); }

const MatchStepPlan kVersusPlan{2, 0, 2, 0, VersusInput, nullptr};

bool AnyoneGaming(const GameContext* ctx) { return ctx->players[0].gaming != 0 || ctx->players[1].gaming != 0; }

void CursorMoved(PlayerRecord* p) {
  // A press that the clamping cancels, such as up on the first row, leaves both values equal and
  // makes no sound.
  if (p->menu_cursor != p->menu_cursor_prev) {
    p->menu_cursor_prev = p->menu_cursor;
    SoundQueuePlayer(p, SFX_MOVE);
  }
}

}  // namespace

void ModesMatchSetUp(GameContext* ctx, int32_t game_mode, int32_t p2_character) {
  ctx->game_mode = game_mode;
  // Comes before the other writes to the records because it zeroes them.
  PlayerRecordsSetUp(ctx);
  for (PlayerRecord& p : ctx->players) {
    p.next_blobs[0].kind = BLOB_PREVIEW;
    p.next_blobs[1].kind = BLOB_PREVIEW;
  }
  // Seeding comes before the shuffle so that the shuffle draws from the new sequence.
  plat::CrtSrand(plat::TimeSeconds());
  PairListShuffle(ctx);
  ctx->pair_list5[0] = ctx->pair_list4[0];
  for (PlayerRecord& p : ctx->players) {
    // Both sides receive the same opening pair.
    p.pair_queue[0] = ctx->pair_list4[0];
    // Empty fields: a zeroed handle grid would read as blob slot 0 everywhere.
    BlobTableClear(&p);
  }
  ctx->players[0].character = ctx->stage;
  ctx->players[1].character = p2_character;
  PortraitLoadAnims(&ctx->players[1], ctx->stage);
}

int32_t SceneVersusInit(GameContext* ctx) {
  ModesMatchSetUp(ctx, MODE_VERSUS, 16);
  for (PlayerRecord& p : ctx->players) {
    p.state = PSTATE_LEVEL_SELECT;
    p.next_state = PSTATE_LEVEL_SELECT;
  }
  FieldUpdateLinks(&ctx->players[0]);
  ctx->players[0].field_dirty = 1;
  for (PlayerRecord& p : ctx->players) {
    p.start_pending = 0;
    p.gaming = 0;
    p.controls_on = 1;
  }
  return 1;
}

int32_t SceneVersusRun(GameContext* ctx) {
  PlayerRecord* p1 = &ctx->players[0];
  PlayerRecord* p2 = &ctx->players[1];
  // A side that decides first waits here with its flag still set until the other has chosen too.
  if (p1->start_pending == 1 && p2->start_pending == 1) {
    for (PlayerRecord* p : {p1, p2}) {
      p->gaming = 1;
      p->next_state = PSTATE_ROUND_START;
      p->start_pending = 0;
      p->play_seconds = 0;
    }
    PlayerSpeedInit(ctx, 0);
    PlayerSpeedInit(ctx, 1);
    // One clock reading serves both sides, so their round times start equal.
    const uint32_t now = plat::TickCount();
    p1->round_start_tick = now;
    p2->round_start_tick = now;
  }
  return MatchStep(ctx, kVersusPlan);
}

int32_t LevelSelectInput(PlayerRecord* p) {
  GameContext* ctx = p->context;
  if (ctx->menu_command == CMD_DECIDE) {
    // The menu's decide counts for player 2 only; player 1 decides through the command in its own
    // record.
    if (p->player_index == 1) p->command = CMD_DECIDE;
  } else if (ctx->menu_command == CMD_CANCEL || ctx->menu_command == CMD_ESCAPE) {
    // In two-player mode the other side may be in the middle of a game, and leaving would end it.
    if (!AnyoneGaming(ctx)) {
      ctx->next_scene = SCENE_MAIN_MENU;
      return 0;
    }
  }
  // Two-player mode uses only rows 0, 2 and 4. A further down from 4 gives 6, which the clamp
  // brings back to 4.
  const int32_t stride = ctx->game_mode == MODE_TWO_PLAYER ? 2 : 1;
  switch (p->command) {
    case CMD_DOWN:
      p->menu_cursor += stride;
      if (p->menu_cursor > kLevelTop) p->menu_cursor = kLevelTop;
      break;
    case CMD_UP:
      p->menu_cursor -= stride;
      if (p->menu_cursor < 0) p->menu_cursor = 0;
      break;
    case CMD_DECIDE:
      p->controls_on = 0;
      p->start_pending = 1;
      p->level = p->menu_cursor;
      p->level_choice = p->menu_cursor;
      SoundQueueGlobal(ctx, GSFX_DECIDE);
      break;
    default: break;
  }
  CursorMoved(p);
  p->command = CMD_NONE;
  return 1;
}

int32_t VersusContinueInput(PlayerRecord* p) {
  GameContext* ctx = p->context;
  // The lines of the right-hand box, whoever answers.
  if (InputMouseOverText(ctx, "YES", 16, 16, 472, 272)) {
    // Cursor 0 means YES and 1 means NO; the decide below relies on this.
    p->menu_cursor = 0;
  } else if (InputMouseOverText(ctx, "NO", 16, 16, 472, 304)) {
    p->menu_cursor = 1;
  }
  if (ctx->menu_command == CMD_DECIDE && p->player_index == 1) p->command = CMD_DECIDE;
  switch (p->command) {
    case CMD_DOWN:
      if (p->menu_cursor < 1) ++p->menu_cursor;
      break;
    case CMD_UP:
      if (p->menu_cursor > 0) --p->menu_cursor;
      break;
    case CMD_DECIDE:
      SoundQueueGlobal(ctx, GSFX_DECIDE);
      // One answer settles it for both: NO ends the match for the two sides, YES returns both to
      // the level select with the cursor on the first row and no garbage waiting.
      if (p->menu_cursor == 1) {
        p->next_state = PSTATE_GAME_OVER;
        p->opponent->next_state = PSTATE_GAME_OVER;
      } else {
        PairListShuffle(ctx);
        for (PlayerRecord* q : {p, p->opponent}) {
          q->controls_on = 1;
          q->next_state = PSTATE_LEVEL_SELECT;
          q->menu_cursor = 0;
          q->garbage_pending = 0;
          q->garbage_dirty = 1;
        }
      }
      break;
    default: break;
  }
  CursorMoved(p);
  p->command = CMD_NONE;
  return 1;
}

void ScenesInstallModes() {
  SceneHooks& h = g_scene_hooks;
  // Two slots stay null in each of these scenes, so whoever calls through the table must test
  // first, as OnMouseMove in app.cpp does for mouse_hit.
  h.scenes[SCENE_VERSUS] = SceneRoutines{SceneVersusInit, SceneVersusRun, nullptr, nullptr};
  h.scenes[SCENE_TWO_PLAYER] = SceneRoutines{SceneTwoPlayerInit, SceneTwoPlayerRun, nullptr, nullptr};
  h.scenes[SCENE_DEMO] = SceneRoutines{SceneDemoInit, SceneDemoRun, nullptr, nullptr};
  g_engine_hooks.LevelSelectInput = LevelSelectInput;
  g_engine_hooks.VersusContinueInput = VersusContinueInput;
  g_engine_hooks.PressStartInput = PressStartInput;
  ScenesInstallRanking();
  ScenesInstallEndings();
}
