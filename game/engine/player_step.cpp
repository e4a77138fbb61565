// The player state machine: state take-over, interval gating, the inline states, the menu
// states, the post-step and the match step order.
#include <algorithm>

#include "engine_internal.h"
#include "platform/clock.h"
#include "sound_queue.h"

namespace {

// Drives one player's turn as a state machine and runs it within each step of a match. MatchStep
// gathers input, lets the computer act, moves and rotates the falling pair, then calls PlayerStep
// and PlayerPostStep. PlayerStep takes over next_state, waits until the state's interval has
// passed and runs one handler, which usually names the following state. A state named during one
// call therefore starts on the next. A return of 0 from PlayerStep ends the match step at once,
// while 1 lets it go on.
constexpr int32_t kFastFall[10] = {0, 2, 2, 40, 35, 30, 25, 20, 15, 10};
constexpr int32_t kNoInterval = -1;
constexpr int32_t kFallTiming = -2;
constexpr int32_t kUnknownState = -3;

// Gives the wait before a state's handler runs, in milliseconds that must be exceeded. The wait
// counts from the last timed run of any state, so a popped group stays in the field for over 600
// ms before StatePop removes it. A new state needs an entry here, or PlayerStep returns before
// reaching its handler.
int32_t StateInterval(int32_t state) {
  switch (state) {
    case PSTATE_SPAWN: return 100;
    case PSTATE_FALLING:
    case PSTATE_DRILL_FALLING:
    case PSTATE_DRILL_SINK:
    case PSTATE_DIGGER_FALLING: return kFallTiming;
    case PSTATE_LANDED:
    case PSTATE_DRILL_LANDED:
    case PSTATE_DRILL_FINISH:
    case PSTATE_DIGGER_LANDED:
    case PSTATE_DIGGER_FINISH: return 20;
    case PSTATE_POP: return 600;
    case PSTATE_GRAVITY: return 20;
    case PSTATE_GARBAGE_DROP: return 20;
    case PSTATE_TURN_WAIT: return 20;
    case PSTATE_SETTLE: return 10;
    case PSTATE_LOSE_FALL: return 2;
    case PSTATE_WIN_WAIT: return 1;
    case PSTATE_RESULT: return 5;
    case PSTATE_PRE_SPAWN: return 10;
    case PSTATE_CHAIN_CHECK: return 10;
    case PSTATE_LEVEL_SELECT:
    case PSTATE_VERSUS_RESULT:
    case PSTATE_PRESS_START:
    case PSTATE_GIVE_UP:
    case PSTATE_NAME_ENTRY: return 100;
    case PSTATE_GAME_OVER: return 100;
    case PSTATE_DIGGER_DIG: return 200;
    case PSTATE_MASCOT_INTRO: return 100;
    case PSTATE_ROUND_START:
    case PSTATE_LEAVE: return kNoInterval;
    default: return kUnknownState;
  }
}

// True when the falling state is due this step; updates fall_speed_step as the fall timing says.
bool FallDue(PlayerRecord* p, uint32_t elapsed) {
  const int32_t k = std::clamp(p->fall_speed_step, 0, 9);
  // Step 0 means normal falling. A negative interval is raised to 0, because the cast would turn
  // it into a huge wait.
  if (k == 0) return elapsed > static_cast<uint32_t>(std::max(p->fall_interval, 0));
  const bool due = elapsed > static_cast<uint32_t>(kFastFall[k]);
  // Outside a split fall the fast step is dropped even when the wait is not over. In a split fall
  // it climbs by one with each due fall: from step 1 the waits run 2, 2, 40, 35 and so on down to
  // 10, where step 9 holds.
  if (p->split_fall != 1) {
    p->fall_speed_step = 0;  // a held drop key sets it again every step
  } else if (due) {
    p->fall_speed_step = std::min(k + 1, 9);
  }
  return due;
}

// The drill's partner enters beside it at the top; whatever rests there is crushed as the
// drill crushes below, so the partner never takes over another blob's entry.
void CrushSpawnCell(PlayerRecord* p, int32_t column, int32_t half_row) {
  const int32_t occupant = engine::HandleAt(p, column, half_row);
  // An empty cell leaves special_hits alone, so only blobs really crushed are counted.
  if (!engine::LiveBlob(p, occupant)) return;
  ++p->special_hits;
  BlobFree(p, occupant);
  SoundQueuePlayer(p, SFX_DRILL_CRUSH);
  p->field_dirty = 1;
  FieldUpdateLinks(p);
}

void StateSpawn(PlayerRecord* p) {
  GameContext* ctx = p->context;
  p->pair_current = p->pair_pos;
  // A puzzle's queue stops at its last pair, while the other modes start again from the front.
  if (ctx->game_mode == MODE_PUZZLE) {
    p->pair_pos = std::min(p->pair_pos + 1, kPairQueueLength - 1);
  } else {
    p->pair_pos = (p->pair_pos + 1) % kPairQueueLength;
  }
  const int32_t current = std::clamp(p->pair_current, 0, kPairQueueLength - 1);
  const ColourPair pair = p->pair_queue[current];
  // The pivot colour alone decides the kind of piece; a digger ignores the child colour.
  if (pair.pivot == COLOUR_DIGGER) {
    p->special_hits = 0;
    p->next_state = PSTATE_DIGGER_FALLING;
    p->piece_kind = PIECE_DIGGER;
    p->orientation = ORIENT_UP;
    p->pivot_slot = BlobSpawn(p, kSpawnColumn, kSpawnHalfRow, COLOUR_DIGGER, BLOB_FALLING);
    // The digger is one blob: a child slot left from the last pair could name the digger's
    // own record and let rotation move it.
    p->child_slot = kNoSlot;
  } else if (pair.pivot == COLOUR_DRILL) {
    p->special_hits = 0;
    p->next_state = PSTATE_DRILL_FALLING;
    p->piece_kind = PIECE_DRILL;
    p->orientation = ORIENT_RIGHT;
    // Each cell is emptied before its blob is spawned, since the drill and its partner enter at
    // the top row where settled blobs may rest.
    CrushSpawnCell(p, kSpawnColumn, 0);
    p->pivot_slot = BlobSpawn(p, kSpawnColumn, 0, COLOUR_DRILL, BLOB_FALLING);
    CrushSpawnCell(p, kSpawnColumn + 1, 0);
    p->child_slot = BlobSpawn(p, kSpawnColumn + 1, 0, pair.child, BLOB_DRILL_PARTNER);
  } else {
    p->next_state = PSTATE_FALLING;
    p->piece_kind = PIECE_PAIR;
    p->orientation = ORIENT_UP;
    p->pivot_slot = BlobSpawn(p, kSpawnColumn, kSpawnHalfRow, pair.pivot, BLOB_FALLING);
    p->child_slot = BlobSpawn(p, kSpawnColumn, 0, pair.child, BLOB_FALLING);
  }
  p->fall_speed_step = 0;
  p->wait_frames = 0;
  p->controls_on = 1;
  p->split_fall = 0;
}

void StatePop(PlayerRecord* p) {
  BlobFreeVanished(p);
  p->field_dirty = 1;
  // The grid is cleared first so that the marks for blobs above holes do not mix with older ones.
  for (auto& row : p->erase_grid)
    for (int32_t& f : row) f = 0;
  FieldMarkAboveHoles(p, p->erase_grid);
  BlobReleaseToFalling(p, 0);
  FieldUpdateLinks(p);
  p->next_state = PSTATE_GRAVITY;
}

int32_t StateTurnWait(PlayerRecord* p) {
  GameContext* ctx = p->context;
  const int32_t t = p->state_frames++;
  // state_frames counts runs of this handler, not match steps. With next_pair_delay 4, runs 0 to 4
  // only wait and the sixth goes on, each run more than 20 ms after the last.
  if (t <= p->next_pair_delay) return 1;
  switch (ctx->game_mode) {
    case MODE_TWO_PLAYER: p->next_state = PSTATE_PRE_SPAWN; return 1;
    case MODE_PUZZLE:
      if (ctx->puzzle.solved == 1) {
        // The best puzzle is recorded before the number moves on, and the maximum keeps it when an
        // earlier puzzle is replayed.
        ctx->options.best_puzzle = std::max(ctx->options.best_puzzle, ctx->puzzle.number);
        ++ctx->puzzle.number;
        ctx->next_scene = SCENE_PUZZLE_HINT;
        return 0;
      }
      p->next_state = PSTATE_PRE_SPAWN;
      return 1;
    default:
      // Garbage gets at most one drop phase per turn. A non-zero garbage_dropped sends the player
      // on to the next pair even if more garbage is pending, and is cleared for the following
      // turn.
      if (p->garbage_pending < 1) {
        p->next_state = PSTATE_PRE_SPAWN;
        p->garbage_dropped = 0;
      } else if (p->garbage_dropped == 0) {
        p->next_state = PSTATE_GARBAGE_DROP;
        p->garbage_phase = 1;
      } else {
        p->next_state = PSTATE_PRE_SPAWN;
        p->garbage_dropped = 0;
      }
      return 1;
  }
}

void StateSettle(PlayerRecord* p) {
  GameContext* ctx = p->context;
  // Speed advances before the turn wait, so a new next_pair_delay already applies to it and a
  // scheduled item is in the queue before the next spawn.
  if (p->gaming == 1) PlayerSpeedAdvance(p, ctx->game_mode);
  BlobSettleMoving(p);
  FieldUpdateLinks(p);
  p->field_dirty = 1;
  p->next_state = PSTATE_TURN_WAIT;
  // The goal is tested after the moving blobs have settled. Once set, solved is not tested again,
  // and StateTurnWait acts on it.
  if (ctx->game_mode == MODE_PUZZLE && ctx->puzzle.solved != 1 &&
      engine::CallPuzzleGoalReached(p, ctx->puzzle.number) == 1)
    ctx->puzzle.solved = 1;
}

}  // namespace

int32_t PlayerStep(PlayerRecord* p) {
  GameContext* ctx = p->context;
  // kNoState keeps the current state running. Clearing state_frames here lets each state count
  // from 0.
  if (p->next_state != kNoState) {
    p->state = p->next_state;
    p->next_state = kNoState;
    p->state_frames = 0;
  }
  p->now_tick = plat::TickCount();
  p->play_seconds = static_cast<int32_t>((p->now_tick - p->round_start_tick) / 1000u);

  const int32_t interval = StateInterval(p->state);
  if (interval == kUnknownState) return 1;
  if (interval != kNoInterval) {
    // The unsigned difference stays right when the tick counter wraps round.
    const uint32_t elapsed = p->now_tick - p->step_tick;
    // FallDue may change fall_speed_step, so it must be called only for falling states and once
    // per step.
    const bool due = interval == kFallTiming ? FallDue(p, elapsed) : elapsed > static_cast<uint32_t>(interval);
    if (!due) return 1;
    // The stamp is the present time, not the time the step was due, so lateness is not made up:
    // with an interval of 100, a run at 130 puts the next one after 230.
    p->step_tick = p->now_tick;
  }

  switch (p->state) {
    case PSTATE_SPAWN: StateSpawn(p); return 1;
    case PSTATE_FALLING: PlayerStateFalling(p); return 1;
    case PSTATE_LANDED: PlayerStateLanded(p); return 1;
    case PSTATE_POP: StatePop(p); return 1;
    case PSTATE_GRAVITY: PlayerStateGravity(p); return 1;
    case PSTATE_GARBAGE_DROP: PlayerStateGarbageDrop(p); return 1;
    case PSTATE_TURN_WAIT: return StateTurnWait(p);
    case PSTATE_SETTLE: StateSettle(p); return 1;
    case PSTATE_LOSE_FALL: PlayerStateLoseFall(p); return 1;
    case PSTATE_WIN_WAIT: return 1;
    case PSTATE_RESULT:
      if (ctx->game_mode == MODE_PUZZLE) {
        ctx->next_scene = SCENE_PUZZLE_HINT;
        return 0;
      }
      PlayerStateResult(p);
      return 1;
    case PSTATE_PRE_SPAWN: p->next_state = PSTATE_SPAWN; return 1;
    case PSTATE_CHAIN_CHECK: PlayerStateChainCheck(p); return 1;
    case PSTATE_DRILL_FALLING: DrillStateFalling(p); return 1;
    case PSTATE_DRILL_LANDED: DrillStateLanded(p); return 1;
    case PSTATE_DRILL_SINK: DrillStateSink(p); return 1;
    case PSTATE_DRILL_FINISH: DrillStateFinish(p); return 1;
    case PSTATE_DIGGER_FALLING: DiggerStateFalling(p); return 1;
    case PSTATE_DIGGER_LANDED: DiggerStateLanded(p); return 1;
    case PSTATE_DIGGER_DIG: DiggerStateDig(p); return 1;
    case PSTATE_DIGGER_FINISH: DiggerStateFinish(p); return 1;
    case PSTATE_GAME_OVER:
      // The counter is compared before it is raised, so the twelfth run leaves the state.
      if (p->state_frames++ > 10) p->next_state = PSTATE_LEAVE;
      return 1;
    case PSTATE_ROUND_START:
      // The reset comes before next_state is set, so it cannot undo the choice made below.
      PlayerResetForRound(p);
      if (ctx->game_mode == MODE_VERSUS) {
        ctx->puzzle = PuzzleState{};  // it holds the mascot's animation
        p->next_state = PSTATE_MASCOT_INTRO;
      } else {
        p->next_state = PSTATE_TURN_WAIT;
      }
      return 1;
    case PSTATE_LEAVE:
      if (ctx->game_mode == MODE_VERSUS) ctx->next_scene = SCENE_TITLE;
      return 0;
    default:  // the menu states run in PlayerRunMenuState; the mascot intro waits
      return 1;
  }
}

int32_t PlayerRunMenuState(PlayerRecord* p) {
  // The range test relies on the five menu states lying together in the enum, from level select to
  // name entry.
  if (p->state < PSTATE_LEVEL_SELECT || p->state > PSTATE_NAME_ENTRY) return 1;
  if (p->controls_on == 0) {
    p->rotate_command = CMD_NO_ROTATE;
    p->command = CMD_NONE;
    return 1;
  }
  switch (p->state) {
    case PSTATE_LEVEL_SELECT: return engine::CallLevelSelectInput(p);
    case PSTATE_VERSUS_RESULT: engine::CallVersusContinueInput(p); return 1;
    case PSTATE_PRESS_START: return engine::CallPressStartInput(p);
    case PSTATE_GIVE_UP: engine::CallGiveUpInput(p); return 1;
    default: engine::CallNameEntryStep(p->context, p->player_index); return 1;
  }
}

int32_t PlayerPostStep(PlayerRecord* p) {
  if (p->state == PSTATE_FALLING) {
    // The pair counts as joined only while both halves are still falling blobs; once either
    // changes kind, the flag is cleared.
    const bool joined =
        engine::KindOf(p, p->pivot_slot) == BLOB_FALLING && engine::KindOf(p, p->child_slot) == BLOB_FALLING;
    BlobSetPairFlag(p, p->pivot_slot, joined ? 1 : 0);
  }
  // Garbage hand-over: the opponent's chain sends its garbage once the chain has ended.
  PlayerRecord* o = p->opponent;
  if (o == nullptr || o->chain_active == 1) return 1;
  // Every 70 attack points become one garbage and the rest is kept: 250 points send 3 and leave 40
  // for later.
  const int32_t n = o->attack_points / 70;
  if (n <= 0) return 1;
  o->attack_points -= 70 * n;
  p->garbage_pending += n;
  p->garbage_dirty = 1;
  return 1;
}

int32_t OpponentMoodUpdate(GameContext* ctx) {
  PlayerRecord& p1 = ctx->players[0];
  PlayerRecord& p2 = ctx->players[1];
  p2.portrait_set = PORTRAIT_NORMAL;
  const int32_t s = p1.state;
  if (s != PSTATE_LOSE_FALL && s != PSTATE_WIN_WAIT && s != PSTATE_RESULT && s != PSTATE_LEAVE) {
    // Player 2's own danger is tested first, so it wins when both fields hold more than 36 blobs.
    if (p2.blob_count > 36) {
      p2.portrait_set = PORTRAIT_DANGER;
    } else if (p1.blob_count >= 37) {
      p2.portrait_set = PORTRAIT_AHEAD;
    }
  } else {
    p2.portrait_set = p2.round_won == 0 ? PORTRAIT_LOST : PORTRAIT_AHEAD;
  }
  return 1;
}

int32_t MatchStep(GameContext* ctx, const MatchStepPlan& plan) {
  const int32_t n = plan.players == 1 ? 1 : 2;
  PlayerRecord* const players[2] = {&ctx->players[0], &ctx->players[1]};
  GameCheckTopOut(ctx);
  if (plan.danger_music) engine::CallMusicUpdateDanger(ctx, 0);
  if (plan.input) plan.input(ctx);
  // The mask is checked for both players whatever n is, so a computer player can think even when
  // only player 1 is stepped.
  for (int32_t k = 0; k < 2; ++k)
    if (plan.com_mask & (1 << k)) engine::CallComThink(players[k]);
  if (plan.after_com) plan.after_com(ctx);
  if (plan.menu_states != 0) {
    // The menu state runs in any case, but its 0 ends the step only when menu_states is 2.
    for (int32_t k = 0; k < n; ++k)
      if (PlayerRunMenuState(players[k]) == 0 && plan.menu_states == 2) return 0;
  }
  // Each phase is finished for both players before the next begins, so both have moved and rotated
  // before either state machine runs.
  for (int32_t k = 0; k < n; ++k) PairMoveOrDrop(players[k]);
  for (int32_t k = 0; k < n; ++k) PairRotate(players[k]);
  // A 0 from player 1 also skips player 2's step and the garbage hand-over of both.
  for (int32_t k = 0; k < n; ++k)
    if (PlayerStep(players[k]) == 0) return 0;
  for (int32_t k = 0; k < n; ++k) PlayerPostStep(players[k]);
  return 1;
}
