/*
 * Runs two scenes, each split into an init that fills ctx->anims, a run that returns 1 to stay or
 * 0 to leave, and a draw that copies from the scenery surface to the back surface. Init must come
 * first: the draws, and the menu's mouse hit, read the frame tables it lays out. The runs count
 * scene_ticks, which times out both scenes and blinks the title prompt, while sprite animation
 * keeps its own time through two file-level stamps. Keyboard and mouse meet in menu_cursor, and
 * the run turns a decide into the next scene.
 */
#include "title_menu.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"

#include "display.h"
#include "fonts.h"
#include "input.h"
#include "sound_queue.h"
#include "sprite_anim_step.h"

// Indexed by menu_cursor, so the order must match the caption rows from top to bottom: row 0 opens
// the course select, row 4 the options.
const int32_t g_main_menu_next[kMainMenuItems] = {
    SCENE_COURSE_SELECT, SCENE_VERSUS, SCENE_TWO_PLAYER, SCENE_PUZZLE_SELECT, SCENE_OPTIONS,
};

namespace {

constexpr uint32_t kAnimStepMs = 25;
constexpr uint32_t kSceneTickMs = 100;

// Scene inits leave these stamps alone, so they carry over from one visit to the next.
uint32_t g_title_anim_stamp = 0;
uint32_t g_menu_anim_stamp = 0;

// Takes a width and height but stores exclusive right and bottom edges: left 256 and width 80 give
// right 336. The frame index is not checked here, and the caller sets count itself.
void SetFrame(SpriteAnim* a, int32_t f, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y,
              int32_t dur) {
  a->rect[f] = RectI32{left, top, left + width, top + height};
  a->pos[f] = PointI32{x, y};
  a->dur[f] = dur;
}

void ClearAnims(GameContext* ctx) { std::memset(ctx->anims, 0, sizeof ctx->anims); }

// One more tick of the scene clock once more than 100 ms have passed since the last.
void AdvanceSceneClock(GameContext* ctx) {
  const uint32_t now = plat::TickCount();
  if (now - ctx->scene_tick_time > kSceneTickMs) {
    // The stamp takes the current time, not the old stamp plus 100, so a late call does not catch
    // up: after a gap of 350 ms one tick is counted, not three.
    ctx->scene_tick_time = now;
    ctx->scene_ticks += 1;
  }
}

void DrawFrameOf(GameContext* ctx, const SpriteAnim& a, bool keyed) {
  // A frame index outside the array draws nothing, which keeps the two table reads below in range.
  if (a.frame < 0 || a.frame >= kSpriteAnimFrames) return;
  const RectI32& r = a.rect[a.frame];
  const PointI32& p = a.pos[a.frame];
  const plat::Rect src{r.left, r.top, r.right, r.bottom};
  if (keyed) {
    SurfaceBlitKeyed(ctx, spSurfBack, spSurfScenery, p.x, p.y, src);
  } else {
    SurfaceBlitOpaque(ctx, spSurfBack, spSurfScenery, p.x, p.y, src);
  }
}

}  // namespace

void TitleMenuResetStamps() {
  g_title_anim_stamp = 0;
  g_menu_anim_stamp = 0;
}

// ---- Title --------------------------------------------------------------------------------

int32_t SceneTitleInit(GameContext* ctx) {
  plat::CrtSrand(plat::TimeSeconds());
  ctx->game_mode = MODE_STORY;
  ctx->scene_ticks = 0;
  ctx->stage = 0;
  ctx->carried_score = 0;
  ctx->carried_cleared = 0;
  ctx->players[0].gaming = 0;
  ctx->players[1].gaming = 0;
  ClearAnims(ctx);
  // Ticks come at least 101 ms apart, so the title waits roughly ten seconds for a decide.
  ctx->scene_limit = 100;

  SpriteAnim* figure = &ctx->anims[0];
  SetFrame(figure, 0, 0, 0, 256, 176, 190, 240, 35);
  SetFrame(figure, 1, 0, 176, 256, 176, 190, 240, 30);
  figure->count = 2;

  SpriteAnim* eyes = &ctx->anims[1];
  // Starting positions only: once a step of the eyes succeeds, TitleAnimStep overwrites the
  // position of the frame it lands on. The same goes for the mouth.
  SetFrame(eyes, 0, 256, 0, 80, 32, 79, 43, -20);
  SetFrame(eyes, 1, 256, 32, 80, 32, 79, 43, 10);
  SetFrame(eyes, 2, 256, 64, 80, 32, 79, 43, 10);
  eyes->count = 3;

  SpriteAnim* mouth = &ctx->anims[2];
  SetFrame(mouth, 0, 336, 0, 32, 32, 94, 93, -1);
  SetFrame(mouth, 1, 336, 32, 32, 32, 94, 75, 10);
  SetFrame(mouth, 2, 336, 64, 32, 32, 94, 75, 10);
  mouth->count = 3;
  return 1;
}

int32_t TitleWaitDecide(GameContext* ctx) {
  // The poll has to come before the test, which reads the command it leaves in player 1's record.
  InputPollOnePlayer(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE || ctx->players[0].command == CMD_DECIDE) return 0;
  return 1;
}

int32_t TitleAnimStep(GameContext* ctx, int32_t k) {
  if (k < 0 || k >= 10) return 0;
  SpriteAnim* a = &ctx->anims[k];
  if (SpriteAnimStep(a) == 0) return 0;
  // The head sits further right in the figure's second frame.
  const bool figure_turned = ctx->anims[0].frame == 1;
  // The draw steps animations in rising order, so the figure (0) already has its new frame when
  // eyes and mouth are placed. With the figure on frame 1 the eyes go to (310, 304), otherwise to
  // (270, 305).
  if (k == 1) a->pos[a->frame] = figure_turned ? PointI32{310, 304} : PointI32{270, 305};
  if (k == 2) a->pos[a->frame] = figure_turned ? PointI32{325, 336} : PointI32{285, 336};
  return 1;
}

int32_t SceneTitleRun(GameContext* ctx) {
  // Decide is tested before the time limit, so a press on the very last tick still opens the main
  // menu.
  if (TitleWaitDecide(ctx) == 0) {
    SoundQueueGlobal(ctx, GSFX_DECIDE);
    ctx->next_scene = SCENE_MAIN_MENU;
    return 0;
  }
  if (ctx->scene_ticks <= ctx->scene_limit) {
    AdvanceSceneClock(ctx);
    return 1;
  }
  ctx->next_scene = SCENE_RANKING;
  return 0;
}

int32_t SceneTitleDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  const uint32_t now = plat::TickCount();
  // Unsigned subtraction gives the right elapsed time even when the tick counter wraps past zero.
  if (now - g_title_anim_stamp > kAnimStepMs) {
    g_title_anim_stamp = now;
    for (int32_t k = 0; k < 10; ++k) TitleAnimStep(ctx, k);
  }
  // Hidden for ticks 0 to 4 of every ten and shown for 5 to 9, so about half a second each way.
  if (ctx->scene_ticks % 10 > 4) TextDraw(ctx, spSurfBack, 0, 0, 184, 192, "PRESS START BUTTON");
  // The figure goes first because eyes and mouth are drawn on top of it.
  DrawFrameOf(ctx, ctx->anims[0], true);
  DrawFrameOf(ctx, ctx->anims[1], false);
  DrawFrameOf(ctx, ctx->anims[2], false);
  return 1;
}

// ---- Main menu ----------------------------------------------------------------------------

int32_t SceneMainMenuInit(GameContext* ctx) {
  plat::CrtSrand(plat::TimeSeconds());
  ctx->scene_ticks = 0;
  ctx->menu_cursor = 0;
  ctx->menu_cursor_prev = 0;
  ClearAnims(ctx);
  // Cursor moves do not restart this count, which runs to a little over 200 seconds from entry.
  ctx->scene_limit = 2000;

  SpriteAnim* marker = &ctx->anims[0];
  SetFrame(marker, 0, 0, 320, 32, 32, 165, 130, 20);
  SetFrame(marker, 1, 32, 320, 32, 32, 165, 130, 20);
  marker->count = 2;

  // Used as a table: the highlighted caption of each item and where it goes.
  SpriteAnim* captions = &ctx->anims[1];
  // Item 3, for example, reads source rows 96 to 127 and lands at y 250. The mouse hit uses the
  // same positions, so moving a caption here moves its clickable box too.
  for (int32_t k = 0; k < kMainMenuItems; ++k) SetFrame(captions, k, 0, 32 * k, 256, 32, 200, 130 + 40 * k, 0);

  ctx->players[0].gaming = 0;
  ctx->players[1].gaming = 0;
  ctx->game_mode = MODE_STORY;
  return 1;
}

int32_t SceneMainMenuRun(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  const int32_t command = ctx->players[0].command;
  if (command == CMD_DOWN && ctx->menu_cursor < kMainMenuItems - 1) ctx->menu_cursor += 1;
  if (command == CMD_UP && ctx->menu_cursor > 0) ctx->menu_cursor -= 1;
  // Comparing with the previous cursor also catches a change made by the mouse hit, which plays no
  // sound itself.
  if (ctx->menu_cursor != ctx->menu_cursor_prev) {
    ctx->menu_cursor_prev = ctx->menu_cursor;
    SoundQueueGlobal(ctx, GSFX_CURSOR);
  }
  if (ctx->menu_command != CMD_DECIDE && command != CMD_DECIDE) {
    if (ctx->scene_ticks > ctx->scene_limit) {
      ctx->next_scene = SCENE_TITLE;
      return 0;
    }
    AdvanceSceneClock(ctx);
    return 1;
  }
  SoundQueueGlobal(ctx, GSFX_DECIDE);
  if (ctx->menu_cursor >= 0 && ctx->menu_cursor < kMainMenuItems) ctx->next_scene = g_main_menu_next[ctx->menu_cursor];
  return 0;
}

int32_t SceneMainMenuMouseHit(GameContext* ctx) {
  const SpriteAnim& captions = ctx->anims[1];
  const int32_t x = ctx->mouse_pos[0];
  const int32_t y = ctx->mouse_pos[1];
  for (int32_t k = 0; k < kMainMenuItems; ++k) {
    const PointI32& p = captions.pos[k];
    // Captions are 32 high but 40 apart, so the 8 rows between two of them select nothing: y 162
    // to 169 lies between items 0 and 1.
    if (x >= p.x && x < p.x + 256 && y >= p.y && y < p.y + 32) {
      // Only a move that changes the pointer's height picks an item.
      if (ctx->mouse_pos[1] != ctx->mouse_prev[1]) {
        ctx->menu_cursor = k;
        // Levelling the two heights stops a repeated call without a new move from overriding a
        // cursor set by the keyboard.
        ctx->mouse_prev[1] = ctx->mouse_pos[1];
      }
      break;
    }
  }
  return 1;
}

int32_t SceneMainMenuDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  const uint32_t now = plat::TickCount();
  if (now - g_menu_anim_stamp > kAnimStepMs) {
    g_menu_anim_stamp = now;
    MenuAnimStep(ctx, 0);
  }
  const int32_t cursor = ctx->menu_cursor;
  if (cursor < 0 || cursor >= kMainMenuItems) return 1;
  SpriteAnim* marker = &ctx->anims[0];
  // Only the frame about to be drawn is moved. Cursor 2 gives y 210, level with the third caption.
  if (marker->frame >= 0 && marker->frame < kSpriteAnimFrames) marker->pos[marker->frame].y = 130 + 40 * cursor;
  DrawFrameOf(ctx, *marker, false);
  const SpriteAnim& captions = ctx->anims[1];
  const RectI32& r = captions.rect[cursor];
  SurfaceBlitOpaque(ctx, spSurfBack, spSurfScenery, captions.pos[cursor].x, captions.pos[cursor].y,
                    plat::Rect{r.left, r.top, r.right, r.bottom});
  return 1;
}
