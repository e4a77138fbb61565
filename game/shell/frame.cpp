/*
 * Draws one frame and runs the toolbar. SceneDrawFrame clears the back buffer, lets the current
 * scene paint it, adds toolbar and pointer while the scene is in its running phase, and flips the
 * result to the screen. The three match painters reach much of their drawing through
 * g_scene_hooks, where a null entry is skipped. ToolbarRun depends on the slot that
 * ToolbarMouseHit left in toolbar_hover, and it carries out a waiting click in the middle of
 * drawing.
 */
#include "frame.h"

#include "platform/display.h"
#include "platform/window.h"

#include "display.h"
#include "engine.h"
#include "fonts.h"
#include "pause.h"
#include "scene_hooks.h"
#include "sound_control.h"
#include "sound_queue.h"

// Stores the slot counted from 1, leaving 0 for none; an empty slot (BUTTON_NONE) counts as none.
// The right and bottom edges lie outside the button.
int32_t ToolbarMouseHit(GameContext* ctx) {
  ctx->toolbar_hover = 0;
  const int32_t x = ctx->mouse_pos[0];
  const int32_t y = ctx->mouse_pos[1];
  for (int32_t s = 0; s < kToolbarSlots; ++s) {
    const int32_t left = kToolbarSlotLeft + kToolbarSlotPitch * s;
    const bool inside =
        x >= left && x < left + kToolbarButtonWidth && y >= kToolbarTop && y < kToolbarTop + kToolbarButtonHeight;
    if (inside && ctx->toolbar_buttons[s] != BUTTON_NONE) {
      ctx->toolbar_hover = s + 1;
      break;
    }
  }
  return 1;
}

int32_t ToolbarRun(GameContext* ctx) {
  const int32_t hover = ctx->toolbar_hover;
  // After a minimise the hover is -1 until the pointer moves; only 1..4 name a slot.
  if (hover < 1 || hover > kToolbarSlots || ctx->mouse_pos[1] < kToolbarTop) {
    ctx->toolbar_hover_prev = 0;
    return 0;
  }
  if (hover != ctx->toolbar_hover_prev) {
    // Remembering the slot keeps the cursor sound to one a visit; leaving the toolbar clears it,
    // so coming back sounds again.
    ctx->toolbar_hover_prev = hover;
    SoundQueueGlobal(ctx, GSFX_CURSOR);
  }
  const int32_t s = hover - 1;
  const int32_t b = ctx->toolbar_buttons[s];
  if (b < BUTTON_PAUSE || b > BUTTON_QUIT) return 1;
  // The pause slot is inert while nobody plays; a click made on it keeps waiting.
  if (b == BUTTON_PAUSE && ctx->players[0].gaming == 0 && ctx->players[1].gaming == 0) return 1;

  // The press is kept as a slot number, so a press on slot 2 with the pointer now over slot 3 is
  // not shown as pressed and carries out nothing.
  const bool pressed = ctx->toolbar_pressed != 0 && ctx->toolbar_pressed == hover;
  // The button's kind picks the sheet column, while its slot only picks the place on the screen.
  const int32_t sx = (b - 1) * kToolbarButtonWidth;
  const int32_t sy = pressed ? 60 : 30;
  SurfaceBlitOpaque(ctx, spSurfBack, spSurfToolbar, kToolbarSlotLeft + kToolbarSlotPitch * s, kToolbarTop,
                    plat::Rect{sx, sy, sx + kToolbarButtonWidth, sy + kToolbarButtonHeight});

  if (ctx->toolbar_clicked != 0 && pressed) {
    // The click is used up before its action runs, so it is carried out once.
    ctx->toolbar_clicked = 0;
    ctx->toolbar_pressed = 0;
    switch (b) {
      case BUTTON_PAUSE:
        SoundPlayPause(ctx);
        ctx->paused = ctx->paused == 0 ? 1 : 0;
        GamePauseSet(ctx, ctx->paused);
        break;
      case BUTTON_GIVE_UP:
        SoundPlayPause(ctx);
        GiveUpToggle(ctx);
        break;
      case BUTTON_TITLE:
        ctx->paused = 0;
        ctx->toolbar_hover = 0;
        ctx->next_scene = SCENE_TITLE;
        ctx->scene_phase = PHASE_FADE_OUT;
        ctx->scene_ticks = 0;
        break;
      case BUTTON_MINIMISE:
        ctx->paused = 0;
        plat::MinimiseAppWindow(ctx->hwnd);
        break;
      case BUTTON_QUIT:
        ctx->paused = 0;
        plat::PostAppMessage(ctx->hwnd, plat::kMsgClose, 0, 0);
        break;
      default: break;
    }
  }
  return 1;
}

namespace {

// A null hook yields the fallback, which is the last argument. The overload is chosen by the
// number of arguments: with four, the third is the player, not the fallback.
int32_t HookOr(int32_t (*fn)(GameContext*), GameContext* ctx, int32_t otherwise) {
  return fn != nullptr ? fn(ctx) : otherwise;
}

int32_t HookOr(int32_t (*fn)(GameContext*, int32_t), GameContext* ctx, int32_t p, int32_t otherwise) {
  return fn != nullptr ? fn(ctx, p) : otherwise;
}

void DrawPlayerPieces(GameContext* ctx, int32_t p) {
  const SceneHooks& h = g_scene_hooks;
  PlayerRecord& player = ctx->players[p];
  if (h.FieldDrawBlob != nullptr) {
    for (int32_t i = 0; i < kBlobSlots; ++i) h.FieldDrawBlob(ctx, &player.blobs[i], p);
  }
  HookOr(h.NextPairDraw, ctx, p, 0);
  HookOr(h.ScoreDraw, ctx, p, 0);
}

void DrawFieldsBackground(GameContext* ctx, bool with_garbage) {
  if (with_garbage) {
    OpponentMoodUpdate(ctx);
    HookOr(g_scene_hooks.PendingGarbageDraw, ctx, 0);
  }
  HookOr(g_scene_hooks.FieldRedrawBackground, ctx, 0);
}

// The pointer's top-left corner is its point; near the right or bottom edge only the part on
// the screen is drawn (an uncut copy would be refused and the pointer would vanish).
void DrawPointer(GameContext* ctx) {
  const int32_t x = ctx->mouse_pos[0];
  const int32_t y = ctx->mouse_pos[1];
  int32_t w = ctx->pointer_size[0];
  int32_t h = ctx->pointer_size[1];
  if (x < 0 || y < 0) return;
  // A pointer 12 wide that starts 5 pixels before the right edge is drawn 5 wide. One wholly past
  // the edge ends up with a width of 0 or less and is skipped.
  if (x + w > plat::kScreenWidth) w = plat::kScreenWidth - x;
  if (y + h > plat::kScreenHeight) h = plat::kScreenHeight - y;
  if (w <= 0 || h <= 0) return;
  SurfaceBlitKeyed(ctx, spSurfBack, spSurfCursor, x, y, plat::Rect{0, 0, w, h});
}

}  // namespace

int32_t StoryMatchDraw(GameContext* ctx) {
  DrawFieldsBackground(ctx, true);
  for (int32_t p = 0; p < 2; ++p) {
    DrawPlayerPieces(ctx, p);
    if (ctx->players[p].state == PSTATE_LOSE_FALL) HookOr(g_scene_hooks.FieldMaskBottom, ctx, p, 0);
  }
  if (ctx->game_mode == MODE_STORY) {
    const int32_t state = ctx->players[0].state;
    if (state == PSTATE_RESULT) {
      StoryDrawResult(ctx);
    } else if (state == PSTATE_NAME_ENTRY) {
      HookOr(g_scene_hooks.NameEntryDrawOverlay, ctx, 0, 0);
    }
  }
  // Only an answer of 0 from the hook is passed on as 0, and SceneDrawFrame then drops the frame;
  // a missing hook counts as 1.
  return HookOr(g_scene_hooks.PortraitPanelDraw, ctx, 1, 1) == 0 ? 0 : 1;
}

int32_t VersusMatchDraw(GameContext* ctx) {
  DrawFieldsBackground(ctx, true);
  for (int32_t p = 0; p < 2; ++p) {
    DrawPlayerPieces(ctx, p);
    const PlayerRecord& player = ctx->players[p];
    switch (player.state) {
      case PSTATE_LOSE_FALL: HookOr(g_scene_hooks.FieldMaskBottom, ctx, p, 0); break;
      case PSTATE_LEVEL_SELECT:
        if (player.start_pending == 0) LevelSelectDraw(ctx, p);
        break;
      case PSTATE_VERSUS_RESULT:
      case PSTATE_GAME_OVER: VersusDrawResult(ctx, p); break;
      default: break;
    }
  }
  switch (ctx->players[0].state) {
    case PSTATE_VERSUS_RESULT:
      // The flag makes the choice happen once, while the picture is drawn on every call. This
      // routine never clears it, so a new choice needs it back at 0 first.
      if (ctx->result_picture_ready == 0) {
        ctx->result_picture_ready = 1;
        HookOr(g_scene_hooks.ResultPortraitChoose, ctx, 0);
      }
      HookOr(g_scene_hooks.ResultPortraitDraw, ctx, 0);
      break;
    case PSTATE_GAME_OVER:
    case PSTATE_LEAVE: HookOr(g_scene_hooks.ResultPortraitDrawLost, ctx, 0); break;
    default:
      HookOr(g_scene_hooks.MascotDraw, ctx, 0);
      HookOr(g_scene_hooks.VersusDrawWins, ctx, 0);
      break;
  }
  return 1;
}

int32_t TwoPlayerMatchDraw(GameContext* ctx) {
  // False leaves out OpponentMoodUpdate and the pending garbage, which the other two match
  // painters ask for.
  DrawFieldsBackground(ctx, false);
  for (int32_t p = 0; p < 2; ++p) {
    DrawPlayerPieces(ctx, p);
    switch (ctx->players[p].state) {
      case PSTATE_LOSE_FALL: HookOr(g_scene_hooks.FieldMaskBottom, ctx, p, 0); break;
      case PSTATE_LEVEL_SELECT: LevelSelectDraw(ctx, p); break;
      case PSTATE_PRESS_START: PressStartDraw(ctx, p); break;
      case PSTATE_NAME_ENTRY: HookOr(g_scene_hooks.NameEntryDrawOverlay, ctx, p, 0); break;
      default: break;
    }
  }
  TwoPlayerDrawLevels(ctx);
  HookOr(g_scene_hooks.MascotDraw, ctx, 0);
  return 1;
}

void SceneDrawFrame(GameContext* ctx) {
  SurfaceClear(ctx, spSurfBack);
  switch (ctx->scene) {
    case SCENE_DEMO:
    case SCENE_STORY:
      // Returning here skips the flip, so the screen keeps the frame it had.
      if (StoryMatchDraw(ctx) == 0) return;
      break;
    case SCENE_VERSUS: VersusMatchDraw(ctx); break;
    case SCENE_TWO_PLAYER: TwoPlayerMatchDraw(ctx); break;
    default: {
      const SceneRoutines& routines = SceneRoutinesOf(ctx->scene);
      if (routines.draw != nullptr) routines.draw(ctx);
      break;
    }
  }
  // The pointer is drawn last so that it lies on top of scene and toolbar. A click handled here
  // comes after the scene was painted, so what it changes in the scene shows from the next frame.
  if (ctx->scene_phase == PHASE_RUN) {
    ToolbarRun(ctx);
    DrawPointer(ctx);
  }
  for (;;) {
    const plat::DisplayResult r = plat::Flip(spSurfPrimary);
    if (r == plat::DisplayResult::StillDrawing) continue;
    // A lost surface drops this frame; the next one draws everything again.
    if (r == plat::DisplayResult::SurfaceLost) SurfacesRestore(ctx);
    break;
  }
}
