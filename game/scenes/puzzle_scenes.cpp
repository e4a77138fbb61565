// The three puzzle scenes and the GIVE UP? box.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/gdi.h"

#include "display.h"
#include "engine.h"
#include "engine_hooks.h"
#include "field_draw.h"
#include "fonts.h"
#include "input.h"
#include "portrait.h"
#include "puzzle.h"
#include "scene_machine.h"
#include "sound_queue.h"

namespace {

constexpr uint32_t kSceneTickMs = 100;
constexpr int32_t kSelectTimeout = 2000;
constexpr uint32_t kCursorBlinkMs = 500;

// Kept across visits of the select scene.
int32_t g_number_sounded = 0;
int32_t g_blink_phase = 0;
uint32_t g_blink_time = 0;

plat::Rect CellRect(int32_t left, int32_t top, int32_t width, int32_t height) {
  return plat::Rect{left, top, left + width, top + height};
}

// A stored progress outside -1..49 would divide by zero in the pointer bands and index past
// the tables.
int32_t BestPuzzle(const GameContext* ctx) { return std::clamp(ctx->options.best_puzzle, -1, kPuzzleCount - 1); }
// Highest puzzle index on offer: the one after the stored best, capped at the last. A best of -1
// offers only index 0.
int32_t SelectMax(const GameContext* ctx) { return std::min(BestPuzzle(ctx) + 1, kPuzzleCount - 1); }

}  // namespace

void PuzzleSelectResetMemory() {
  g_number_sounded = 0;
  g_blink_phase = 0;
  g_blink_time = 0;
}

// ---- Puzzle select --------------------------------------------------------------------------

int32_t ScenePuzzleSelectInit(GameContext* ctx) {
  ctx->game_mode = MODE_PUZZLE;
  ctx->scene_limit = kSelectTimeout;
  ctx->scene_ticks = 0;
  ctx->menu_cursor = 0;
  // The number opens on the furthest puzzle on offer, while the cursor starts on the row that
  // begins at index 0 instead.
  ctx->puzzle.number = SelectMax(ctx);
  ctx->players[0].gaming = 0;
  std::memset(ctx->anims, 0, sizeof ctx->anims);
  SpriteAnim* cursor = &ctx->anims[0];
  cursor->rect[0] = RectI32{64, 320, 128, 352};
  cursor->rect[1] = RectI32{128, 320, 192, 352};
  cursor->pos[0] = PointI32{140, 194};
  cursor->pos[1] = PointI32{140, 194};
  cursor->count = 2;
  return 1;
}

int32_t ScenePuzzleSelectRun(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  PlayerRecord& p1 = ctx->players[0];
  // Row 0 starts from the first puzzle whatever number is chosen; row 1 keeps the chosen number.
  // The 0 returned ends the scene, and next_scene must be set by then.
  auto decide = [&]() {
    SoundQueueGlobal(ctx, GSFX_DECIDE);
    if (ctx->menu_cursor == 0) ctx->puzzle.number = 0;
    ctx->next_scene = SCENE_PUZZLE_HINT;
    return 0;
  };
  if (ctx->menu_command == CMD_DECIDE) return decide();
  if (ctx->menu_command == CMD_CANCEL || ctx->menu_command == CMD_ESCAPE) {
    ctx->next_scene = SCENE_MAIN_MENU;
    return 0;
  }
  switch (p1.command) {
    // Up and down return at once, so the cursor sound below is queued by a later step, which still
    // finds menu_cursor different from menu_cursor_prev.
    case CMD_DOWN: ctx->menu_cursor = 1; return 1;
    case CMD_UP: ctx->menu_cursor = 0; return 1;
    case CMD_DECIDE: return decide();
    default: break;
  }
  if (ctx->menu_cursor != ctx->menu_cursor_prev) {
    ctx->menu_cursor_prev = ctx->menu_cursor;
    SoundQueueGlobal(ctx, GSFX_CURSOR);
  }
  const int32_t max = SelectMax(ctx);
  if (ctx->mouse_moved == 1) {
    ctx->mouse_moved = 0;
    // Normally one band per puzzle on offer: a best of 3 offers 0 to 4, so bands are 640 / 5 = 128
    // wide and x 300 picks 2. With a best of 49 the bands are 640 / 51 = 12 wide, and x 639 gives
    // 53, which the clamp brings back to 49.
    const int32_t band = 640 / (BestPuzzle(ctx) + 2);
    ctx->puzzle.number = std::clamp(ctx->mouse_pos[0] / band, 0, max);
  }
  if (ctx->menu_cursor == 1) {
    if (p1.command == CMD_LEFT) ctx->puzzle.number = ctx->puzzle.number <= 0 ? max : ctx->puzzle.number - 1;
    if (p1.command == CMD_RIGHT) ctx->puzzle.number = ctx->puzzle.number >= max ? 0 : ctx->puzzle.number + 1;
    // Compared with the last number sounded, not with the last step's, so a number changed by the
    // pointer while row 0 was chosen is sounded once row 1 becomes current.
    if (ctx->puzzle.number != g_number_sounded) {
      g_number_sounded = ctx->puzzle.number;
      SoundQueueGlobal(ctx, GSFX_CURSOR);
    }
  }
  if (ctx->scene_ticks <= ctx->scene_limit) {
    const uint32_t now = plat::TickCount();
    // Adds at most one tick per call, when more than 100 ms have passed; the unsigned difference
    // stays right when the counter wraps. No key handled above restarts the count, so an idle
    // visit ends after 200 seconds or a little more.
    if (now - ctx->scene_tick_time > kSceneTickMs) {
      ctx->scene_tick_time = now;
      ctx->scene_ticks += 1;
    }
    return 1;
  }
  ctx->next_scene = SCENE_TITLE;
  return 0;
}

int32_t ScenePuzzleSelectMouseHit(GameContext* ctx) {
  const int32_t x = ctx->mouse_pos[0];
  const int32_t y = ctx->mouse_pos[1];
  for (int32_t i = 0; i < 2; ++i) {
    // Row 0 spans y 194 to 245 and row 1 y 258 to 309; a pointer between or outside them leaves
    // the cursor alone.
    if (x >= 210 && x < 435 && y >= 194 + 64 * i && y < 246 + 64 * i) ctx->menu_cursor = i;
  }
  return 1;
}

int32_t ScenePuzzleSelectDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  const uint32_t now = plat::TickCount();
  if (now - g_blink_time > kCursorBlinkMs) {
    g_blink_time = now;
    g_blink_phase ^= 1;
  }
  const int32_t cursor = std::clamp(ctx->menu_cursor, 0, 1);
  const RectI32& r = ctx->anims[0].rect[g_blink_phase];
  SurfaceBlitOpaque(ctx, spSurfBack, spSurfScenery, 140, 194 + 64 * cursor,
                    plat::Rect{r.left, r.top, r.right, r.bottom});
  if (cursor == 1) {
    SurfaceBlitKeyed(ctx, spSurfBack, spSurfPicture, 208, 212, CellRect(0, 0, 224, 64));
    char buf[16];
    plat::FormatText(buf, sizeof buf, "%d", ctx->puzzle.number + 1);
    TextDraw(ctx, spSurfBack, 1, 0, 368, 208, buf);
  }
  return 1;
}

// ---- Hint -----------------------------------------------------------------------------------

int32_t ScenePuzzleHintInit(GameContext* ctx) {
  ctx->players[0].gaming = 0;
  ctx->redraw_static = 1;
  ctx->puzzle.number = std::clamp(ctx->puzzle.number, 0, kPuzzleCount - 1);
  // Loads here so that the hint and the goal glyphs are ready for the first draw; the play scene
  // loads the same puzzle again after setting up its records.
  PuzzleLoad(&ctx->players[0], &ctx->puzzle, ctx->puzzle.number);
  return 1;
}

int32_t ScenePuzzleHintRun(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE || ctx->players[0].command == CMD_DECIDE) {
    ctx->next_scene = SCENE_PUZZLE_PLAY;
    return 0;
  }
  return 1;
}

int32_t ScenePuzzleHintDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  // What follows is painted into the background surface once per request; later frames just repeat
  // that surface.
  if (ctx->redraw_static == 0) return 1;
  ctx->redraw_static = 0;
  int32_t k = 0;
  for (int32_t i = 0; i < kPuzzleGoalGlyphs && ctx->puzzle.goal_glyphs[i] >= 0; ++i) {
    const int32_t g = ctx->puzzle.goal_glyphs[i];
    // A skipped glyph leaves no gap, as k counts only the glyphs drawn. Glyph 43 is cut from
    // column 3, row 2, at 96, 64.
    if (g >= 59) continue;
    SurfaceBlitKeyed(ctx, spSurfBackground, spSurfFontLarge, 96 + 32 * k, 156,
                     CellRect(32 * (g % 20), 32 * (g / 20), 32, 32));
    ++k;
  }
  plat::TextStyle style;
  style.face = "新細明體";
  style.pixelHeight = 18;
  style.textColour = plat::MakeColourRef(0, 0, 0);
  style.backColour = plat::MakeColourRef(255, 255, 255);
  style.opaque = true;
  style.language = "zh-tw";
  const std::string line = std::string("提示：") + ctx->puzzle.hint_text;
  // No font at all leaves the line out, as a surface without a device context would.
  if (spSurfBackground != nullptr) plat::GdiDrawText(spSurfBackground, 104, 244, line, style);
  int32_t colours[5];
  const int32_t m = PuzzleDistinctColours(ctx->puzzle.number, colours);
  for (int32_t i = 0; i < m; ++i) {
    // Centres the icons: three stand at x 268, 308 and 348, one alone at 308. Colour c is cut from
    // y 32 * (c - 1).
    SurfaceBlitKeyed(ctx, spSurfBackground, spSurfSprites, 328 - 20 * m + 40 * i, 276,
                     CellRect(0, 32 * (colours[i] - 1), 32, 32));
  }
  return 1;
}

// ---- Play -----------------------------------------------------------------------------------

int32_t ScenePuzzlePlayInit(GameContext* ctx) {
  ctx->game_mode = MODE_PUZZLE;
  // Has to come before the assignments below, which adjust the records it sets up.
  PlayerRecordsSetUp(ctx);
  PlayerRecord* p1 = &ctx->players[0];
  p1->command = CMD_NONE;
  p1->next_blobs[0].kind = BLOB_PREVIEW;
  p1->next_blobs[1].kind = BLOB_PREVIEW;
  p1->state = PSTATE_PRESS_START;
  p1->next_state = PSTATE_PRESS_START;
  ctx->puzzle.solved = 0;
  ctx->puzzle.start_settle = 1;
  ctx->puzzle.number = std::clamp(ctx->puzzle.number, 0, kPuzzleCount - 1);
  PuzzleLoad(p1, &ctx->puzzle, ctx->puzzle.number);
  PuzzleBuildPairList(p1, &ctx->puzzle, ctx->puzzle.number);
  FieldUpdateLinks(p1);
  p1->field_dirty = 1;
  ctx->puzzle.mascot_pos[0] = 490 - MascotStepIdle(ctx);
  ctx->puzzle.mascot_pos[1] = 120;
  PlayerSpeedInit(ctx, 0);
  // The match waits in PSTATE_PRESS_START; PuzzlePlayStep begins the round when start_pending
  // becomes 1.
  p1->start_pending = 0;
  p1->gaming = 0;
  p1->menu_cursor = 0;
  p1->controls_on = 1;
  return 1;
}

int32_t PuzzlePlayStep(GameContext* ctx, int32_t (*input)(GameContext* ctx)) {
  PlayerRecord* p1 = &ctx->players[0];
  // Happens once per start: the flag is cleared here, and the round clock counts from this step
  // instead of from the loading of the scene.
  if (p1->start_pending == 1) {
    p1->gaming = 1;
    p1->next_state = PSTATE_ROUND_START;
    p1->start_pending = 0;
    p1->play_seconds = 0;
    p1->round_start_tick = plat::TickCount();
  }
  // The braces zero the members not set below. One player and an empty com_mask mean that no
  // record is played by the computer.
  MatchStepPlan plan{};
  plan.players = 1;
  plan.com_mask = 0;
  plan.menu_states = 1;
  plan.danger_music = 0;
  plan.input = input;
  return MatchStep(ctx, plan);
}

namespace {
int32_t PollPlayerOne(GameContext* ctx) { return InputPollOnePlayer(ctx, 0); }
}  // namespace

int32_t ScenePuzzlePlayRun(GameContext* ctx) { return PuzzlePlayStep(ctx, PollPlayerOne); }

int32_t ScenePuzzlePlayDraw(GameContext* ctx) {
  FieldRedrawBackground(ctx);
  for (BlobSprite& b : ctx->players[0].blobs) FieldDrawBlob(ctx, &b, 0);
  MascotDraw(ctx);
  if (ctx->players[0].state == PSTATE_GIVE_UP) {
    GiveUpDraw(ctx);
  } else {
    PuzzleGoalDraw(ctx);
  }
  PuzzleNumberDraw(ctx);
  NextPairDraw(ctx, 0);
  return 1;
}

// ---- GIVE UP? -------------------------------------------------------------------------------

int32_t GiveUpInput(PlayerRecord* p) {
  GameContext* ctx = p->context;
  // The pointer moves the cursor before the command is read, so a click on YES or NO decides the
  // answer under the pointer.
  if (InputMouseOverText(ctx, "YES", 16, 16, 416, 288)) {
    p->menu_cursor = 0;
  } else if (InputMouseOverText(ctx, "NO", 16, 16, 416, 320)) {
    p->menu_cursor = 1;
  }
  if (ctx->menu_command == CMD_DECIDE) p->command = CMD_DECIDE;
  switch (p->command) {
    case CMD_DOWN: p->menu_cursor = std::min(p->menu_cursor + 1, 1); break;
    case CMD_UP: p->menu_cursor = std::max(p->menu_cursor - 1, 0); break;
    case CMD_DECIDE:
      SoundQueueGlobal(ctx, GSFX_DECIDE);
      ctx->mouse_latch_a = 1;
      ctx->mouse_latch_b = 1;
      // NO restores saved_gaming and saved_state, so the puzzle goes on where it was left; YES
      // leaves for the hint scene, from which it can be started afresh.
      if (p->menu_cursor == 1) {
        p->controls_on = 1;
        p->gaming = p->saved_gaming;
        p->next_state = p->saved_state;
        p->menu_cursor = 0;
      } else {
        p->menu_cursor = 0;
        ctx->next_scene = SCENE_PUZZLE_HINT;
        p->next_state = PSTATE_LEAVE;
      }
      break;
    default: break;
  }
  if (p->menu_cursor != p->menu_cursor_prev) {
    p->menu_cursor_prev = p->menu_cursor;
    SoundQueuePlayer(p, SFX_MOVE);
  }
  // Clears the command so the same key press is not acted on twice.
  p->command = CMD_NONE;
  return 1;
}

// ---- Install --------------------------------------------------------------------------------

void ScenesInstallPuzzle() {
  SceneHooks& h = g_scene_hooks;
  h.scenes[SCENE_PUZZLE_SELECT] =
      SceneRoutines{ScenePuzzleSelectInit, ScenePuzzleSelectRun, ScenePuzzleSelectDraw, ScenePuzzleSelectMouseHit};
  h.scenes[SCENE_PUZZLE_HINT] = SceneRoutines{ScenePuzzleHintInit, ScenePuzzleHintRun, ScenePuzzleHintDraw, nullptr};
  h.scenes[SCENE_PUZZLE_PLAY] = SceneRoutines{ScenePuzzlePlayInit, ScenePuzzlePlayRun, ScenePuzzlePlayDraw, nullptr};
  g_engine_hooks.GiveUpInput = GiveUpInput;
  g_engine_hooks.PuzzleGoalReached = PuzzleGoalReached;
}
