/*
 * Runs the closing scenes of the story: timed stills, a roll of cast name plates that ends with a
 * bouncing sprite, and a scrolling staff list. ScenesInstallEndings enters each scene in
 * g_scene_hooks as init, run and draw routines; run returns 1 to go on and 0 when the scene is
 * over. Run moves the counters and draw only reads them, so init has to reset them before either
 * is called. The scenes share ctx->scene_tick_time and the two rolls share ctx->scene_ticks, each
 * with its own meaning for them.
 */
#include "ending.h"

#include <cstring>
#include <string_view>

#include "platform/clock.h"

#include "cast.h"
#include "display.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"

int32_t g_cast_index = 0;
uint32_t g_cast_stamp = 0;
int32_t g_bounce_y = 0;
int32_t g_bounce_speed = 0;
int32_t g_bounce_kick = 0;
int32_t g_roll_scroll = 0;
int32_t g_roll_line = 0;
int32_t g_roll_overrun = 0;

namespace {

constexpr uint32_t kStillSeconds = 5;
constexpr int32_t kRestY = 292;
constexpr uint32_t kRestSeconds = 7;  // ends once more than 7 whole seconds have passed
constexpr int32_t kLastCastRow = kCastRows - 1;
// Top row of the final view. The window then shows rows 39 to 43, with THANKS FOR PLAYING (40) and
// THE END (42) placed evenly in it.
constexpr int32_t kStaffLastLine = 39;
// Counted in runs of the scene, not in ticks or milliseconds.
constexpr int32_t kStaffOverrun = 1000;
constexpr int32_t kStaffPitch = 32;
constexpr int32_t kStaffFill = 252;  // blue, the roll picture's key colour

constexpr int32_t kCastFallFrames[4][2] = {{288, 0}, {128, 0}, {192, 0}, {256, 0}};
constexpr int32_t kCastRestFrames[6][2] = {{0, 0}, {32, 0}, {0, 0}, {64, 0}, {96, 0}, {64, 0}};

// The font sheet has 40 cells a row: 'Z' (35) is at x 560, y 0, and '^' (40) starts the second row
// at x 0, y 16. Callers must filter out -1 first.
plat::Rect GlyphRect(int32_t g) {
  const int32_t x = 16 * (g % 40), y = 16 * (g / 40);
  return plat::Rect{x, y, x + 16, y + 16};
}

std::string_view CastName(int32_t row) { return zavo::cast::CastRollName(row); }

}  // namespace

// Centred in the 24-column window where a line fits in 20 characters.
const char g_staff_table_a[kStaffRows][kStaffRowBytes] = {
    "",
    "",
    "",
    "",
    "",
    "         ZAVO95",
    "",
    "         STAFF",
    "",
    "",
    "      GAME DESIGN",
    "    THE RULE READERS",
    "",
    "      PROGRAMMING",
    "    THE ENGINE CREW",
    "     THE SHELL CREW",
    "     THE SCENE CREW",
    "",
    "    COMPUTER PLAYERS",
    "   THE THINKING CREW",
    "",
    "        PICTURES",
    "  THE PIXEL PAINTERS",
    "",
    "    MUSIC AND SOUND",
    "    THE TUNE MAKERS",
    "",
    "         VOICES",
    "    THE CHATTY CAST",
    "",
    "        TESTING",
    "    THE BUG HUNTERS",
    "",
    "     SPECIAL THANKS",
    "  EVERY BLOB (ALL 5)",
    "        AND YOU.",
    "",
    "",
    "",
    "",
    "  THANKS FOR PLAYING",
    "",
    "     -  THE END  -",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

// Lower-case letters and other characters outside the set also give -1; callers then draw nothing
// but still advance one cell.
int32_t RollGlyphOf(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
  switch (c) {
    case '(': return 36;
    case ')': return 37;
    case '-': return 38;
    case '.': return 39;
    case '^': return 40;
    default: return -1;
  }
}

// ---- Ending stills --------------------------------------------------------------------------

int32_t SceneEndingPicInit(GameContext* ctx) {
  ctx->scene_tick_time = plat::TickCount();
  return 1;
}

int32_t SceneEndingPicRun(GameContext* ctx) {
  // The unsigned difference stays right when the tick counter wraps. The division drops the
  // fraction, so 4999 ms goes on and 5000 ms ends the still.
  return (plat::TickCount() - ctx->scene_tick_time) / 1000u < kStillSeconds ? 1 : 0;
}

int32_t SceneEndingPicDraw(GameContext* ctx) { return ScreenDrawBackground(ctx); }

// ---- Cast roll ------------------------------------------------------------------------------

int32_t SceneCastRollInit(GameContext* ctx) {
  ctx->scene_ticks = 0;
  // With the stamp at 0 the first run normally counts a tick at once, so the count is 1 before the
  // multiple-of-100 test and row 0 is not skipped.
  g_cast_stamp = 0;
  g_cast_index = 0;
  g_bounce_y = 0;
  g_bounce_speed = 0;
  g_bounce_kick = -10;
  return 1;
}

int32_t SceneCastRollRun(GameContext* ctx) {
  const uint32_t now = plat::TickCount();
  // Until the sprite stands at kRestY the rest clock is restarted on every run, so the short
  // touches between bounces never add up to the closing wait.
  if (g_bounce_y != kRestY) {
    ctx->scene_tick_time = now;
  } else if ((now - ctx->scene_tick_time) / 1000u > kRestSeconds) {
    return 0;
  }
  if (now - g_cast_stamp > 10) {
    ++ctx->scene_ticks;
    g_cast_stamp = now;
  }
  if (ctx->scene_ticks % 100 == 0) {
    ++g_cast_index;
    // Holds the index at row 19. The tick count goes on passing multiples of 100 while the sprite
    // bounces, and the index must not leave the table.
    if (g_cast_index > kLastCastRow - 1) g_cast_index = kLastCastRow;
  }
  if (g_cast_index != kLastCastRow) return 1;
  // Counts divisible by 3 are skipped and even ones add speed: of counts 1 to 6, the sprite moves
  // on 1, 2, 4 and 5 and gains speed on 2 and 4.
  if (ctx->scene_ticks % 3 == 0) return 1;
  g_bounce_y += g_bounce_speed;
  if (ctx->scene_ticks % 2 == 0) ++g_bounce_speed;
  if (g_bounce_y > kRestY) {
    // Each landing starts a weaker rebound: -10, -8, -6, -4, -2, then 0. From there the speed no
    // longer turns negative, every further step is clamped back to kRestY, and the rest clock can
    // run out.
    g_bounce_y = kRestY;
    g_bounce_speed = g_bounce_kick;
    g_bounce_kick += 2;
  }
  return 1;
}

int32_t CastRollDrawPlate(GameContext* ctx, int32_t row) {
  if (row < 0 || row >= kCastRows) return 1;
  const std::string_view name = CastName(row);
  const int32_t n = static_cast<int32_t>(name.size());
  // The plate is n letter cells and two end caps wide. For n = 4 it runs from 272 to 368, centred
  // on 320.
  const int32_t x0 = 304 - 8 * n;
  SurfaceBlitKeyed(ctx, spSurfBack, spSurfDigits, x0, 108, plat::Rect{0, 0, 16, 48});
  for (int32_t i = 0; i < n; ++i)
    SurfaceBlitKeyed(ctx, spSurfBack, spSurfDigits, x0 + 16 * (i + 1), 108, plat::Rect{16, 0, 32, 48});
  SurfaceBlitKeyed(ctx, spSurfBack, spSurfDigits, x0 + 16 * (n + 1), 108, plat::Rect{48, 0, 64, 48});
  for (int32_t i = 0; i < n; ++i) {
    const int32_t g = RollGlyphOf(name[i]);
    if (g >= 0) SurfaceBlitKeyed(ctx, spSurfBack, spSurfFontLarge, x0 + 16 * (i + 1), 124, GlyphRect(g));
  }
  return 1;
}

int32_t SceneCastRollDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  CastRollDrawPlate(ctx, g_cast_index);
  if (g_cast_index >= 1 && g_cast_index <= 17) {
    // Row 1 takes the last sprite, 16, and rows 2 to 17 take sprites 0 to 15. Rows 0 and 18 show a
    // plate alone.
    const int32_t s = g_cast_index == 1 ? 16 : g_cast_index - 2;
    const CastSprite& c = g_cast_sprites[s];
    SurfaceBlitKeyed(ctx, spSurfBack, spSurfScenery, 320 - c.width / 2, 356 - c.height,
                     plat::Rect{c.target_x, c.target_y, c.target_x + c.width, c.target_y + c.height});
  } else if (g_cast_index == kLastCastRow) {
    const int32_t* f = g_bounce_y != kRestY ? kCastFallFrames[(ctx->scene_ticks / 3) % 4]
                                            : kCastRestFrames[(ctx->scene_ticks / 12) % 6];
    SurfaceBlitKeyed(ctx, spSurfBack, spSurfPicture, 304, g_bounce_y + 20,
                     plat::Rect{f[0], f[1], f[0] + 32, f[1] + 32});
    // Drawn again because the sprite falls from y 20 through the plate's band at 108 to 155; the
    // second plate keeps the name in front.
    CastRollDrawPlate(ctx, g_cast_index);
  }
  return 1;
}

// ---- Staff roll -----------------------------------------------------------------------------

int32_t SceneStaffRollInit(GameContext* ctx) {
  ctx->scene_tick_time = plat::TickCount();
  ctx->scene_ticks = 0;
  g_roll_scroll = 0;
  g_roll_line = 0;
  g_roll_overrun = 0;
  return 1;
}

int32_t SceneStaffRollRun(GameContext* ctx) {
  // The overrun rises only while the last line is reached, so the final view stays for 1000 runs
  // and the next one ends the scene.
  if (g_roll_line == kStaffLastLine && ++g_roll_overrun > kStaffOverrun) return 0;
  const uint32_t now = plat::TickCount();
  if (now - ctx->scene_tick_time > 20) {
    ctx->scene_tick_time = now;
    ++ctx->scene_ticks;
  }
  if (ctx->scene_ticks % 4 != 0) return 1;
  if (g_roll_line < kStaffLastLine) {
    g_roll_scroll = (g_roll_scroll + 1) % 32;
    if (g_roll_scroll == 0) ++g_roll_line;
  } else {
    g_roll_line = kStaffLastLine;
    g_roll_scroll = 0;
  }
  return 1;
}

int32_t StaffPageRender(GameContext* ctx, const char (*rows)[kStaffRowBytes], int32_t row_count, int32_t first,
                        int32_t pitch) {
  for (int32_t k = 0; k < 6; ++k) {
    const int32_t r = first + k;
    // Rows outside the table leave their band as the caller filled it, so a page may reach past
    // either end.
    if (r < 0 || r >= row_count) continue;
    for (int32_t i = 0; i < kStaffRowBytes && rows[r][i] != '\0'; ++i) {
      const int32_t g = RollGlyphOf(rows[r][i]);
      if (g >= 0) SurfaceBlitOpaque(ctx, spSurfScenery, spSurfFontLarge, 16 * i, k * pitch, GlyphRect(g));
    }
  }
  return 1;
}

int32_t StaffRollRenderPage(GameContext* ctx) {
  return StaffPageRender(ctx, g_staff_table_a, kStaffRows, g_roll_line, kStaffPitch);
}

int32_t SceneStaffRollDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  // The page is rebuilt only at offset 0, since g_roll_line changes only when the offset wraps.
  // The fill must come first to remove the previous page's letters.
  if (g_roll_scroll == 0) {
    SurfaceFillRect(ctx, spSurfScenery, plat::Rect{0, 0, 384, 192}, kStaffFill);
    StaffRollRenderPage(ctx);
  }
  // The window shows five 32-pixel lines; the sixth supplies what scrolls in. At offset 31 the
  // source ends at 191, still inside the 192-pixel page.
  SurfaceBlitKeyed(ctx, spSurfBack, spSurfScenery, 128, 140, plat::Rect{0, g_roll_scroll, 384, g_roll_scroll + 160});
  return 1;
}

void ScenesInstallEndings() {
  SceneHooks& h = g_scene_hooks;
  const SceneRoutines still{SceneEndingPicInit, SceneEndingPicRun, SceneEndingPicDraw, nullptr};
  h.scenes[SCENE_ENDING_PIC1] = still;
  h.scenes[SCENE_ENDING_PIC2] = still;
  h.scenes[SCENE_CAST_ROLL] = SceneRoutines{SceneCastRollInit, SceneCastRollRun, SceneCastRollDraw, nullptr};
  h.scenes[SCENE_STAFF_ROLL] = SceneRoutines{SceneStaffRollInit, SceneStaffRollRun, SceneStaffRollDraw, nullptr};
  h.scenes[SCENE_PUZZLE_ENDING] =
      SceneRoutines{ScenePuzzleEndingInit, ScenePuzzleEndingRun, ScenePuzzleEndingDraw, nullptr};
}
