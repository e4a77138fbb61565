// Garbage drop, top-out, the loser's fall and the round result of each mode.
#include "engine_internal.h"
#include "platform/crt.h"
#include "sound_queue.h"

namespace {

constexpr int32_t kGarbageTurnLimit = 30;

void LockEveryBlob(PlayerRecord* p) {
  // Empty cells pass kNoSlot, which BlobLockLanded ignores, as it does blobs of any kind but
  // landed.
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t h = kFloorHalfRow; h >= 0; --h) BlobLockLanded(p, p->handle_grid[h][x]);
}

void TopOutLoser(PlayerRecord* p) {
  p->field_dirty = 1;
  // The 1 releases settled blobs too, so the whole field drops out in PlayerStateLoseFall.
  BlobReleaseToFalling(p, 1);
  p->next_state = PSTATE_LOSE_FALL;
  p->round_won = 0;
  SoundQueuePlayer(p, SFX_TOP_OUT);
}

void TopOutWinner(PlayerRecord* p) {
  p->next_state = PSTATE_WIN_WAIT;
  p->round_won = 1;
  p->field_dirty = 1;
  BlobTableClear(p);
}

// Player 0's record runs the result for the scene, won or lost. The first frame sets the length,
// frames after 70 pay the time bonus into the score, and the last one chooses where to go.
int32_t StoryResult(PlayerRecord* p) {
  GameContext* ctx = p->context;
  if (p->player_index != 0) return 1;
  const bool won = p->round_won == 1;
  if (p->state_frames == 0) {
    if (won) {
      engine::CallMusicSelect(ctx->music_handle, "stage_c.mid", 0);
      engine::CallSoundMusicStart(ctx);
      p->clear_seconds = p->play_seconds;
      p->time_bonus = StageTimeBonus(p);
      p->bonus_left = p->time_bonus;
      // One frame for each started thousand: a bonus of 2500 gives 100 + 2 + 1 = 103, and is paid
      // as 1000, 1000 and 500 on frames 71 to 73.
      p->result_frames = 100 + p->time_bonus / 1000 + (p->time_bonus % 1000 != 0 ? 1 : 0);
      // Without a bonus the length would be 100, too short to reach the sound on frame 140.
      if (p->time_bonus == 0) p->result_frames = 180;
    } else if (engine::CallRankingFindSlot(p) == 1) {
      engine::CallNameEntryBegin(ctx, p->player_index);
      p->result_frames = 50;
    } else {
      p->result_frames = 100;
    }
  }
  if (p->time_bonus == 0 && p->state_frames == 140 && won) SoundQueueGlobal(ctx, GSFX_NO_BONUS);
  if (p->state_frames > 70) {
    if (p->bonus_left >= 1000) {
      SoundQueueGlobal(ctx, GSFX_BONUS_TICK);
      engine::AddPoints(&p->score, 1000);
      p->bonus_left -= 1000;
    } else if (p->bonus_left > 0) {
      SoundQueueGlobal(ctx, GSFX_BONUS_TICK);
      engine::AddPoints(&p->score, p->bonus_left);
      p->bonus_left = 0;
    }
  }
  ++p->state_frames;
  if (p->state_frames <= p->result_frames) return 1;
  if (won) {
    ctx->carried_score = p->score;
    ctx->carried_cleared = p->erased_total;
    ctx->next_scene = SCENE_STAGE_INTRO;
    p->next_state = PSTATE_LEAVE;
  } else {
    ctx->carried_score = 0;
    ctx->carried_cleared = 0;
    // Set by the ranking search on the first frame. A ranked loser stays in this scene to enter a
    // name; the others go to the continue scene.
    if (p->rank_slot != -1) {
      p->next_state = PSTATE_NAME_ENTRY;
      p->gaming = 0;
      p->controls_on = 1;
    } else {
      ctx->next_scene = SCENE_CONTINUE;
      p->next_state = PSTATE_LEAVE;
    }
  }
  return 1;
}

int32_t TwoPlayerResult(PlayerRecord* p) {
  // One name entry at a time: an opponent that took its ranking row earlier in this very
  // step has only a pending 18, and a second insert now would shift the row it is about to
  // fill.
  const PlayerRecord* o = p->opponent;
  // Returning without a new state leaves this player to ask again on a later step.
  if (o && (o->state == PSTATE_NAME_ENTRY || o->next_state == PSTATE_NAME_ENTRY)) return 1;
  if (engine::CallRankingFindSlot(p) == 1) {
    p->next_state = PSTATE_NAME_ENTRY;
    engine::CallNameEntryBegin(p->context, p->player_index);
  } else {
    p->next_state = PSTATE_PRESS_START;
  }
  p->controls_on = 1;
  p->gaming = 0;
  return 1;
}

}  // namespace

// garbage_phase flips on each call, so blobs are added on every second call at most, and those
// already falling get two fall steps between rows.
int32_t PlayerStateGarbageDrop(PlayerRecord* p) {
  if (p->garbage_dropped >= kGarbageTurnLimit || p->garbage_phase != 1) {
    p->garbage_phase = 1 - p->garbage_phase;
    return PlayerGarbageFallStep(p);
  }
  const int32_t r = plat::CrtRand();
  for (int32_t pass = 0; pass < kFieldColumns && p->garbage_pending >= 1; ++pass) {
    for (int32_t k = 0; k < kFieldColumns; ++k) {
      // One random start serves the whole step and each pass begins a column further on. With six
      // columns and r = 10, pass 0 tries 4, 5, 0 and so on, and pass 1 starts at 5.
      const int32_t x = ((pass + k) % kFieldColumns + r) % kFieldColumns;
      // A blob is two half-rows tall, so both must be empty.
      if (p->handle_grid[2][x] != kNoSlot || p->handle_grid[3][x] != kNoSlot) continue;
      // With the table full nothing is deducted, and the garbage stays owed.
      if (BlobSpawn(p, x, 2, COLOUR_GARBAGE, BLOB_FALLING) == kNoSlot) break;
      ++p->garbage_dropped;
      --p->garbage_pending;
      break;
    }
    p->garbage_dirty = 1;
  }
  p->garbage_phase = 1 - p->garbage_phase;
  return PlayerGarbageFallStep(p);
}

int32_t PlayerGarbageFallStep(PlayerRecord* p) {
  bool falling = false;
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t h = kFloorHalfRow; h >= 0; --h) {
      const int32_t slot = p->handle_grid[h][x];
      if (BlobGetColour(p, slot) == COLOUR_GARBAGE && BlobFallStep(p, slot) == 0) falling = true;
    }
  if (falling) return 1;
  LockEveryBlob(p);
  p->next_state = PSTATE_SETTLE;
  return 1;
}

int32_t GameCheckTopOut(GameContext* ctx) {
  for (int32_t k = 0; k < 2; ++k) {
    PlayerRecord* p = &ctx->players[k];
    // A blob passing through this cell does not count; the player must be about to settle. In
    // modes with a winner, if both fields qualify together player 0 loses, because TopOutWinner
    // replaces player 1's pending settle.
    if (p->handle_grid[2][2] == kNoSlot || p->next_state != PSTATE_SETTLE) continue;
    PlayerRecord* o = p->opponent;
    switch (ctx->game_mode) {
      case MODE_STORY:
      case MODE_DEMO:
        engine::CallMusicStop(ctx->music_handle, 1);
        TopOutLoser(p);
        if (o) TopOutWinner(o);
        break;
      case MODE_VERSUS:
        TopOutLoser(p);
        if (o) {
          TopOutWinner(o);
          ++o->wins;
        }
        break;
      default:  // two-player and puzzle: the other field plays on
        TopOutLoser(p);
        break;
    }
  }
  return 1;
}

int32_t PlayerStateLoseFall(PlayerRecord* p) {
  bool moved = false;
  for (int32_t x = 0; x < kFieldColumns; ++x)
    for (int32_t h = kFloorHalfRow; h >= 0; --h) {
      const int32_t slot = p->handle_grid[h][x];
      if (slot != kNoSlot && BlobFallOut(p, slot) == 0) moved = true;
    }
  if (moved) return 1;
  PlayerRecord* o = p->opponent;
  switch (p->context->game_mode) {
    case MODE_STORY:
    case MODE_DEMO:
      p->next_state = PSTATE_RESULT;
      // The winner is moved on too, since StoryResult and the demo act only on player 0, who may
      // be either side.
      if (o) o->next_state = PSTATE_RESULT;
      break;
    case MODE_VERSUS:
      p->next_state = PSTATE_VERSUS_RESULT;
      // Only the loser gets the controls for the versus result.
      p->controls_on = 1;
      p->gaming = 0;
      p->menu_cursor = 0;
      if (o) {
        o->next_state = PSTATE_VERSUS_RESULT;
        o->controls_on = 0;
        o->gaming = 0;
        o->menu_cursor = 0;
      }
      break;
    case MODE_TWO_PLAYER: p->next_state = PSTATE_RESULT; break;
    case MODE_PUZZLE:
      p->next_state = PSTATE_RESULT;
      p->controls_on = 1;
      p->gaming = 0;
      break;
    default: break;
  }
  return 1;
}

int32_t PlayerStateResult(PlayerRecord* p) {
  switch (p->context->game_mode) {
    case MODE_STORY: return StoryResult(p);
    case MODE_TWO_PLAYER: return TwoPlayerResult(p);
    case MODE_DEMO:
      if (p->player_index != 0) return 1;
      // The demo holds the result for 50 calls and leaves on the 51st.
      if (++p->state_frames > 50) p->next_state = PSTATE_LEAVE;
      return 1;
    default:  // versus: the lose fall leads to the continue menu instead
      return 1;
  }
}
