/*
 * Runs the story course: choosing a course, introducing the stage, playing the match against the
 * computer and offering a continue. Course select writes ctx->stage, which the intro, the match
 * setup and the danger music read. The Init routines reset the clock or the players and fill the
 * anims records, so they must run before the matching Run and Draw. Outside the match, a Run
 * routine returns 1 to stay and 0 to leave. Scene time is kept in scene_ticks and scene_tick_time,
 * while two separate stamps pace the sprite animations.
 */
#include "story.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"

#include "com.h"
#include "display.h"
#include "engine.h"
#include "engine_hooks.h"
#include "fonts.h"
#include "input.h"
#include "portrait.h"
#include "scene_machine.h"
#include "sound_queue.h"
#include "sprite_anim_step.h"
#include "talk_scene.h"

const int32_t g_course_first_stage[kCourseCount] = {0, 3, 6};
// Length of the current countdown step; cancel shortens it to 250 for one step, after which
// SceneContinueRun puts 1000 back.
uint32_t g_continue_step_ms = 1000;

namespace {

constexpr uint32_t kAnimStepMs = 25;
constexpr uint32_t kSceneTickMs = 100;
constexpr int32_t kIntroLength = 40;
constexpr int32_t kIntroSoundTick = 11;
constexpr int32_t kIntroVoiceTick = 25;
constexpr int32_t kContinueLength = 11;

uint32_t g_course_anim_stamp = 0;
uint32_t g_continue_anim_stamp = 0;

void SetFrame(SpriteAnim* a, int32_t f, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y,
              int32_t dur) {
  a->rect[f] = RectI32{left, top, left + width, top + height};
  a->pos[f] = PointI32{x, y};
  a->dur[f] = dur;
}

// Adds at most one tick per call, however late it comes. The unsigned difference holds when the
// counter wraps: from 4294967246 to 20 is 70 ms.
void AdvanceSceneClock(GameContext* ctx, uint32_t interval) {
  const uint32_t now = plat::TickCount();
  if (now - ctx->scene_tick_time > interval) {
    ctx->scene_tick_time = now;
    ctx->scene_ticks += 1;
  }
}

void DrawAnimFrame(GameContext* ctx, const SpriteAnim& a, int32_t frame, plat::Surface* src, bool keyed) {
  if (frame < 0 || frame >= kSpriteAnimFrames) return;
  const RectI32& r = a.rect[frame];
  const PointI32& p = a.pos[frame];
  const plat::Rect rect{r.left, r.top, r.right, r.bottom};
  if (keyed) {
    SurfaceBlitKeyed(ctx, spSurfBack, src, p.x, p.y, rect);
  } else {
    SurfaceBlitOpaque(ctx, spSurfBack, src, p.x, p.y, rect);
  }
}

int32_t CourseStage(int32_t cursor) {
  // A cursor outside the table falls back to the middle course, which starts at stage 3.
  if (cursor < 0 || cursor >= kCourseCount) return g_course_first_stage[1];
  return g_course_first_stage[cursor];
}

int32_t PollPlayerOne(GameContext* ctx) { return InputPollOnePlayer(ctx, 0); }

void ChangeTune(GameContext* ctx, const char* name) {
  if (g_engine_hooks.AppKTSDMusicSelect != nullptr) g_engine_hooks.AppKTSDMusicSelect(ctx->music_handle, name, 1);
  if (g_engine_hooks.SoundMusicStart != nullptr) g_engine_hooks.SoundMusicStart(ctx);
}

}  // namespace

void StoryResetStamps() {
  g_course_anim_stamp = 0;
  g_continue_anim_stamp = 0;
}

// ---- Course select ------------------------------------------------------------------------

int32_t SceneCourseSelectInit(GameContext* ctx) {
  plat::CrtSrand(plat::TimeSeconds());
  ctx->scene_ticks = 0;
  ctx->menu_cursor = 1;
  // Equal to the cursor, so that entering the scene does not sound a cursor move.
  ctx->menu_cursor_prev = 1;
  std::memset(ctx->anims, 0, sizeof ctx->anims);
  ctx->scene_limit = 2000;
  SpriteAnim* panels = &ctx->anims[0];
  // Here a frame stands for a course, not a moment in time: the cursor picks it, and its position
  // doubles as the pointer's hit area. The panels start at x 64, 240 and 416.
  for (int32_t k = 0; k < kCourseCount; ++k) SetFrame(panels, k, 256, 112 * k, 160, 112, 64 + 176 * k, 148, 0);
  SpriteAnim* note = &ctx->anims[1];
  const int32_t ys[4] = {275, 278, 301, 278};
  const int32_t durs[4] = {8, 3, 8, 12};
  // One picture at four positions, so stepping it makes it bob; a round lasts 8 + 3 + 8 + 12 = 31
  // animation steps.
  for (int32_t f = 0; f < 4; ++f) SetFrame(note, f, 416, 0, 224, 96, 90, ys[f], durs[f]);
  note->count = 4;
  return 1;
}

int32_t SceneCourseSelectRun(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  const int32_t command = ctx->players[0].command;
  auto decide = [ctx] {
    ctx->stage = CourseStage(ctx->menu_cursor);
    SoundQueueGlobal(ctx, GSFX_DECIDE);
    ctx->next_scene = SCENE_STAGE_INTRO;
    return 0;
  };
  // The menu's decide, then its cancel, then the decide of the move word: a cancel wins over
  // a decide key pressed in the same step.
  if (ctx->menu_command == CMD_DECIDE) return decide();
  if (ctx->menu_command == CMD_CANCEL || ctx->menu_command == CMD_ESCAPE) {
    ctx->next_scene = SCENE_MAIN_MENU;
    return 0;
  }
  if (command == CMD_DECIDE) return decide();
  if (command == CMD_LEFT && ctx->menu_cursor > 0) ctx->menu_cursor -= 1;
  if (command == CMD_RIGHT && ctx->menu_cursor < kCourseCount - 1) ctx->menu_cursor += 1;
  ctx->stage = CourseStage(ctx->menu_cursor);
  if (ctx->menu_cursor != ctx->menu_cursor_prev) {
    ctx->menu_cursor_prev = ctx->menu_cursor;
    SoundQueueGlobal(ctx, GSFX_CURSOR);
  }
  if (ctx->scene_ticks > ctx->scene_limit) {
    ctx->next_scene = SCENE_TITLE;
    return 0;
  }
  AdvanceSceneClock(ctx, kSceneTickMs);
  return 1;
}

int32_t SceneCourseSelectMouseHit(GameContext* ctx) {
  const SpriteAnim& panels = ctx->anims[0];
  const int32_t x = ctx->mouse_pos[0];
  const int32_t y = ctx->mouse_pos[1];
  for (int32_t k = 0; k < kCourseCount; ++k) {
    const PointI32& p = panels.pos[k];
    // Panels are 160 wide and 176 apart; in the 16 pixels between two of them the cursor stays as
    // it was.
    if (x >= p.x && x < p.x + 160 && y >= p.y && y < p.y + 112) {
      ctx->menu_cursor = k;
      break;
    }
  }
  return 1;
}

int32_t SceneCourseSelectDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  const uint32_t now = plat::TickCount();
  if (now - g_course_anim_stamp > kAnimStepMs) {
    g_course_anim_stamp = now;
    MenuAnimStep(ctx, 1);
  }
  // A pointer hit can only pick 0..2, but keep a stray cursor from reading past the table.
  if (ctx->menu_cursor >= 0 && ctx->menu_cursor < kCourseCount) {
    DrawAnimFrame(ctx, ctx->anims[0], ctx->menu_cursor, spSurfScenery, false);
  }
  if (ctx->menu_cursor == 0) DrawAnimFrame(ctx, ctx->anims[1], ctx->anims[1].frame, spSurfScenery, true);
  return 1;
}

// ---- Stage intro --------------------------------------------------------------------------

int32_t SceneStageIntroInit(GameContext* ctx) {
  ctx->scene_ticks = 0;
  std::memset(ctx->anims, 0, sizeof(SpriteAnim) * 6);
  ctx->scene_limit = kIntroLength;
  ctx->redraw_static = 1;
  return 1;
}

int32_t StageIntroWaitDecide(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE || ctx->players[0].command == CMD_DECIDE) return 0;
  return 1;
}

int32_t SceneStageIntroRun(GameContext* ctx) {
  // The 0 alone ends the intro, on decide or when time runs out; this routine does not set
  // next_scene.
  if (StageIntroWaitDecide(ctx) == 0) return 0;
  if (ctx->scene_ticks > kIntroLength) return 0;
  const uint32_t now = plat::TickCount();
  // Waiting out the tick here keeps the two sounds below to one request: checked on every call,
  // tick 11 would queue its sound again and again for 100 ms.
  if (now - ctx->scene_tick_time <= kSceneTickMs) return 1;
  ctx->scene_tick_time = now;
  if (ctx->scene_ticks == kIntroSoundTick) SoundQueueGlobal(ctx, GSFX_STAGE_INTRO);
  if (ctx->scene_ticks == kIntroVoiceTick) SoundQueueStageVoice(ctx, ctx->stage);
  ctx->scene_ticks += 1;
  return 1;
}

int32_t SceneStageIntroDraw(GameContext* ctx) {
  if (ctx->redraw_static == 1) {
    ctx->redraw_static = 0;
    const int32_t xs[3] = {0, 240, 480}, ws[3] = {240, 240, 160};
    const int32_t ys[3] = {20, 180, 340}, hs[3] = {160, 160, 80};
    // Tiles y 20 to 419 with pieces of up to 240 by 160; the last column is cut to 160 and the
    // last row to 80 to end at the edges.
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 3; ++c)
        SurfaceBlitOpaque(ctx, spSurfBackground, spSurfFontLarge, xs[c], ys[r], plat::Rect{0, 0, ws[c], hs[r]});
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t s = ctx->stage - 1 + i;
      // The slots show the stages before, at and after the current one. Stage 0 has none on its
      // left (-1) and stage 15 none on its right (16).
      if (s < 0 || s > 15) continue;
      if (i == 0 && ctx->stage == 3) continue;  // no lesson opponent before the main course
      if (i == 2 && ctx->stage == 2) continue;  // nor a main-course one after the last lesson
      SurfaceBlitOpaque(ctx, spSurfBackground, spSurfPicture, 40 + 200 * i, 170,
                        plat::Rect{160 * i, 0, 160 * i + 160, 112});
    }
  }
  if (ctx->scene_ticks > kIntroSoundTick) StageTitleDraw(ctx);
  ScreenDrawBackground(ctx);
  return 1;
}

// ---- Story match --------------------------------------------------------------------------

int32_t SceneStoryInit(GameContext* ctx) {
  ctx->game_mode = MODE_STORY;
  // Clearing both records also wipes their links, so opponent, context and index are set again
  // below. rank_slot needs -1, since 0 would mean the top row.
  std::memset(ctx->players, 0, sizeof ctx->players);
  for (int32_t i = 0; i < 2; ++i) {
    PlayerRecord* p = &ctx->players[i];
    p->opponent = &ctx->players[1 - i];
    p->context = ctx;
    p->player_index = i;
    p->state = PSTATE_TURN_WAIT;
    p->command = CMD_NONE;
    p->rotate_command = CMD_NO_ROTATE;
    p->pair_current = 0;
    p->step_tick = 0;
    p->rank_slot = -1;
    p->next_blobs[0].kind = BLOB_PREVIEW;
    p->next_blobs[1].kind = BLOB_PREVIEW;
  }
  plat::CrtSrand(plat::TimeSeconds());
  // Follows the seeding, so the order can differ from match to match. Both players then start from
  // the same first pair.
  PairListShuffle(ctx);
  ctx->pair_list5[0] = ctx->pair_list4[0];
  ctx->players[0].pair_queue[0] = ctx->pair_list4[0];
  ctx->players[1].pair_queue[0] = ctx->pair_list4[0];
  for (int32_t i = 0; i < 2; ++i) {
    PlayerRecord* p = &ctx->players[i];
    std::memset(p->colour_grid, 0, sizeof p->colour_grid);
    // The handle grid's "no blob" is -1; the clear also frees every record.
    BlobTableClear(p);
  }
  ComOpponentSetup(&ctx->players[0], 15, 0);
  const int32_t stage = ctx->stage >= 0 && ctx->stage <= 15 ? ctx->stage : 0;
  ComOpponentSetup(&ctx->players[1], stage, 1);
  ctx->players[0].character = stage;
  ctx->players[1].character = 16;
  PortraitLoadAnims(&ctx->players[1], stage);
  ctx->players[0].next_state = PSTATE_TURN_WAIT;
  ctx->players[1].next_state = PSTATE_TURN_WAIT;
  FieldUpdateLinks(&ctx->players[0]);
  ctx->players[0].field_dirty = 1;
  StageBannerDraw(ctx, ctx->stage);
  for (int32_t i = 0; i < 2; ++i) {
    // The round is only marked as due; SceneStoryRun starts it, so the round clock does not count
    // the time spent on this setup.
    ctx->players[i].start_pending = 1;
    ctx->players[i].gaming = 0;
  }
  ctx->players[0].score = ctx->carried_score;
  ctx->players[0].erased_total = ctx->carried_cleared;
  ctx->players[1].score = 0;
  for (int32_t i = 0; i < 2; ++i) {
    ctx->players[i].menu_cursor = 0;
    ctx->players[i].menu_cursor_prev = 0;
  }
  return 1;
}

int32_t SceneStoryRun(GameContext* ctx) {
  for (int32_t i = 0; i < 2; ++i) {
    PlayerRecord* p = &ctx->players[i];
    if (p->start_pending != 1) continue;
    p->start_pending = 0;
    p->round_start_tick = plat::TickCount();
    p->gaming = 1;
    PlayerSpeedInit(ctx, 0);
  }
  MatchStepPlan plan{};
  plan.players = 2;
  // Bit 1 is set for record 1, the computer's side; only player 0 is polled for input.
  plan.com_mask = 2;
  plan.menu_states = 1;
  plan.danger_music = 1;
  plan.input = PollPlayerOne;
  return MatchStep(ctx, plan);
}

int32_t SceneStoryLeave(GameContext* ctx) {
  ctx->players[0].gaming = 0;
  ctx->players[1].gaming = 0;
  return 1;
}

int32_t MusicUpdateDanger(GameContext* ctx, int32_t player_index) {
  if (player_index != 0) return 0;
  PlayerRecord* p = &ctx->players[0];
  if (p->danger_music == 0) {
    // Two limits keep the tune from flipping back and forth: the warning starts at 60 blobs and
    // stops at 54, so a count of 57 keeps whichever is playing.
    if (p->blob_count >= 60) {
      p->danger_music = 1;
      ChangeTune(ctx, "warning.mid");
    }
  } else if (p->blob_count <= 54) {
    p->danger_music = 0;
    ChangeTune(ctx, StoryStageTune(ctx->stage));
  }
  return 1;
}

// ---- Continue -----------------------------------------------------------------------------

int32_t SceneContinueInit(GameContext* ctx) {
  ctx->scene_ticks = 0;
  ctx->menu_cursor = 0;
  std::memset(ctx->anims, 0, sizeof ctx->anims);
  ctx->scene_limit = kContinueLength;
  ctx->players[0].gaming = 0;
  SpriteAnim* digits = &ctx->anims[0];
  // Frame k holds digit k, five to a row: 7 is cut from x 192, y 192. Nothing here steps this
  // record; the draw routine picks the frame from scene_ticks.
  for (int32_t k = 0; k < 10; ++k) SetFrame(digits, k, 96 * (k % 5), 64 + 128 * (k / 5), 96, 128, 10, 30, 0);
  SpriteAnim* banner = &ctx->anims[1];
  const int32_t ys[6] = {30, 35, 40, 45, 40, 35};
  const int32_t durs[6] = {4, 6, 8, 10, 8, 6};
  for (int32_t f = 0; f < 6; ++f) SetFrame(banner, f, 0, 0, 384, 64, 210, ys[f], durs[f]);
  banner->count = 6;
  g_continue_step_ms = 1000;
  return 1;
}

int32_t ContinueWaitDecide(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE) return 0;
  // Cancel does not leave the scene but hurries the countdown on by one step.
  if (ctx->menu_command == CMD_CANCEL || ctx->menu_command == CMD_ESCAPE) g_continue_step_ms = 250;
  return ctx->players[0].command == CMD_DECIDE ? 0 : 1;
}

int32_t SceneContinueRun(GameContext* ctx) {
  if (ContinueWaitDecide(ctx) == 0) {
    SoundQueueGlobal(ctx, GSFX_DECIDE);
    ctx->next_scene = SCENE_STAGE_INTRO;
    return 0;
  }
  // Ticks 1 to 10 show a digit and 11 shows none, so the scene gives up when the count reaches 12.
  if (ctx->scene_ticks > kContinueLength) {
    ctx->next_scene = SCENE_TITLE;
    return 0;
  }
  // Asks for the digit again on every step, as it is drawn straight onto the back buffer and the
  // next frame's background would cover it.
  ctx->redraw_static = 1;
  const uint32_t now = plat::TickCount();
  if (now - ctx->scene_tick_time > g_continue_step_ms) {
    ctx->scene_tick_time = now;
    g_continue_step_ms = 1000;
    SoundQueueGlobal(ctx, GSFX_CURSOR);
    ctx->scene_ticks += 1;
  }
  return 1;
}

int32_t SceneContinueDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  const uint32_t now = plat::TickCount();
  if (now - g_continue_anim_stamp > kAnimStepMs) {
    g_continue_anim_stamp = now;
    MenuAnimStep(ctx, 1);
  }
  // The digit goes onto the back buffer: at tick 11 the screen shows none.
  if (ctx->redraw_static == 1 && ctx->scene_ticks >= 1 && ctx->scene_ticks <= 10) {
    ctx->redraw_static = 0;
    // Counts down: tick 1 shows 9 and tick 10 shows 0.
    DrawAnimFrame(ctx, ctx->anims[0], 10 - ctx->scene_ticks, spSurfScenery, false);
  }
  DrawAnimFrame(ctx, ctx->anims[1], ctx->anims[1].frame, spSurfScenery, false);
  return 1;
}

// ---- Installation -------------------------------------------------------------------------

void ScenesInstallStory() {
  SceneHooks& h = g_scene_hooks;
  h.scenes[SCENE_COURSE_SELECT] =
      SceneRoutines{SceneCourseSelectInit, SceneCourseSelectRun, SceneCourseSelectDraw, SceneCourseSelectMouseHit};
  h.scenes[SCENE_STAGE_INTRO] = SceneRoutines{SceneStageIntroInit, SceneStageIntroRun, SceneStageIntroDraw, nullptr};
  h.scenes[SCENE_STORY] = SceneRoutines{SceneStoryInit, SceneStoryRun, nullptr, nullptr};
  h.scenes[SCENE_CONTINUE] = SceneRoutines{SceneContinueInit, SceneContinueRun, SceneContinueDraw, nullptr};
  h.scenes[SCENE_TALK] = SceneRoutines{SceneTalkInit, SceneTalkRun, SceneTalkDraw, nullptr};
  // The end of the lessons runs on the talk scene's routines under its own scene number.
  h.scenes[SCENE_LESSON_END] = SceneRoutines{SceneTalkInit, SceneTalkRun, SceneTalkDraw, nullptr};
  h.SceneStoryLeave = SceneStoryLeave;
  g_engine_hooks.MusicUpdateDanger = MusicUpdateDanger;
  ScenesInstallPortraits();
}
