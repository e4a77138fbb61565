// The puzzle ending (scene 17): a wrapping strip scrolls behind the window while three walkers
// cross it from right to left and the second staff table rolls up below.
#include <algorithm>

#include "platform/clock.h"

#include "display.h"
#include "ending.h"
#include "scene_machine.h"

int32_t g_strip_x = 0;
int32_t g_walker_x[3] = {};
int32_t g_walker_run[2] = {};
int32_t g_walker_frame[2] = {};

const plat::Rect g_walker_frames_a[4] = {{64, 0, 128, 120}, {0, 0, 64, 120}, {64, 0, 128, 120}, {128, 0, 192, 120}};
const plat::Rect g_walker_frames_b[2] = {{0, 134, 32, 174}, {32, 134, 64, 174}};
const plat::Rect g_walker_frames_c[2] = {{64, 134, 96, 182}, {96, 134, 128, 182}};

// Our own people; centred in the 21-column window. The roll holds on rows 44 to 48.
const char g_staff_table_b[kStaffRows][kStaffRowBytes] = {
    "",
    "",
    "",
    "",
    "",
    "   ALL 50 PUZZLES",
    "       SOLVED.",
    "",
    "",
    "   PUZZLE MAKERS",
    "  THE FIELD SETTERS",
    "   THE PAIR PICKERS",
    "",
    "   PUZZLE TESTERS",
    "  THE CHAIN COUNTERS",
    "",
    "      HINTS",
    "  THE WORD SMITHS",
    "",
    "     PROGRAMMING",
    "   THE ENGINE CREW",
    "   THE SCENE CREW",
    "",
    "      PICTURES",
    " THE PIXEL PAINTERS",
    "",
    "       MUSIC",
    "   THE TUNE MAKERS",
    "",
    "   SPECIAL THANKS",
    "  EVERY BLOB THAT",
    "  FELL (ALL 5 KINDS)",
    "     AND YOU.",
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
    " THANKS FOR PLAYING",
    "",
    "    -  THE END  -",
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

namespace {

constexpr int32_t kTickMs = 21;
constexpr int32_t kStripWidth = 640;
constexpr int32_t kWindowLeft = 112;
constexpr int32_t kWindowRight = 528;
constexpr int32_t kWindowTop = 52;
constexpr int32_t kWindowHeight = 192;
constexpr int32_t kWindowWidth = kWindowRight - kWindowLeft;
constexpr int32_t kExitX = 32;  // the scene ends once the last walker is left of this
constexpr int32_t kRollLastLine = 44;
constexpr int32_t kRollPitch = 24;
constexpr int32_t kRollX = 152;
constexpr int32_t kRollY = 284;
constexpr int32_t kRollWidth = 336;
constexpr int32_t kRollHeight = 120;

constexpr int32_t Width(const plat::Rect& r) { return r.right - r.left; }
constexpr int32_t Height(const plat::Rect& r) { return r.bottom - r.top; }

// A walker only while some of it lies inside the window, with what lies outside cut off.
void DrawWalker(GameContext* ctx, const plat::Rect& frame, int32_t x, int32_t bottom) {
  const int32_t w = Width(frame);
  if (x <= kWindowLeft - w || x >= kWindowRight) return;
  plat::Rect src = frame;
  if (x < kWindowLeft) src.left += kWindowLeft - x;
  if (x + w > kWindowRight) src.right -= x + w - kWindowRight;
  SurfaceBlitKeyed(ctx, spSurfBack, spSurfExtra, std::max(x, kWindowLeft), bottom - Height(frame), src);
}

}  // namespace

int32_t PuzzleEndingRenderPage(GameContext* ctx) {
  return StaffPageRender(ctx, g_staff_table_b, kStaffRows, g_roll_line, kRollPitch);
}

int32_t ScenePuzzleEndingInit(GameContext* ctx) {
  // Stamped here so the first tick comes a whole tick after the scene starts, not at once
  // from whatever time the previous scene left.
  ctx->scene_tick_time = plat::TickCount();
  ctx->scene_ticks = 0;
  g_strip_x = 0;
  g_roll_scroll = 0;
  g_roll_line = 0;
  g_roll_overrun = 0;
  g_walker_x[0] = 528;
  g_walker_x[1] = 570;
  g_walker_x[2] = 600;
  g_walker_run[0] = g_walker_run[1] = 0;
  g_walker_frame[0] = g_walker_frame[1] = 0;
  return 1;
}

int32_t ScenePuzzleEndingRun(GameContext* ctx) {
  int32_t& a = g_walker_x[0];
  int32_t& b = g_walker_x[1];
  int32_t& c = g_walker_x[2];
  if (c < kExitX) return 0;
  const uint32_t now = plat::TickCount();
  if (now - ctx->scene_tick_time < static_cast<uint32_t>(kTickMs)) return 1;
  ctx->scene_tick_time = now;
  const int32_t t = ++ctx->scene_ticks;

  if (t % 3 == 0 && --g_strip_x < 0) g_strip_x = kStripWidth - 1;
  for (int32_t k = 0; k < 2; ++k) g_walker_frame[k] = g_walker_run[k] ? (t % 8) / 4 : (t % 16) / 8;

  if (t % 6 == 5) --a;

  // B keeps up with A: it runs when A is more than its width and 40 ahead, and walks again
  // within a pixel of A's width.
  const int32_t wa = Width(g_walker_frames_a[(t % 16) / 4]);
  if (b - a > wa + 40) g_walker_run[0] = 1;
  if (!g_walker_run[0]) {
    if (t % 8 == 7) --b;
  } else if (t % 2 == 1) {
    --b;
    if (b - a <= wa + 1) g_walker_run[0] = 0;
  }

  // C keeps 16 to 48 pixels behind B in the same way.
  const int32_t wb = Width(g_walker_frames_b[g_walker_frame[0]]);
  if (c - b > wb + 48) g_walker_run[1] = 1;
  if (!g_walker_run[1]) {
    if (t % 9 == 8) --c;
  } else if (t % 2 == 1) {
    --c;
    if (c - b <= wb + 16) g_walker_run[1] = 0;
  }

  if (t % 3 != 0) return 1;
  if (g_roll_line < kRollLastLine) {
    g_roll_scroll = (g_roll_scroll + 1) % kRollPitch;
    if (g_roll_scroll == 0) ++g_roll_line;
  } else {
    g_roll_line = kRollLastLine;
    g_roll_scroll = 0;
  }
  return 1;
}

int32_t ScenePuzzleEndingDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);

  // The strip wraps: past column 224 its start follows its end.
  const int32_t sx = g_strip_x;
  const int32_t first = std::min(kWindowWidth, kStripWidth - sx);
  SurfaceBlitOpaque(ctx, spSurfBack, spSurfSprites, kWindowLeft, kWindowTop,
                    plat::Rect{sx, 0, sx + first, kWindowHeight});
  if (first < kWindowWidth)
    SurfaceBlitOpaque(ctx, spSurfBack, spSurfSprites, kWindowLeft + first, kWindowTop,
                      plat::Rect{0, 0, kWindowWidth - first, kWindowHeight});

  DrawWalker(ctx, g_walker_frames_a[(ctx->scene_ticks % 32) / 8], g_walker_x[0], 244);
  DrawWalker(ctx, g_walker_frames_b[g_walker_frame[0]], g_walker_x[1], 240);
  DrawWalker(ctx, g_walker_frames_c[g_walker_frame[1]], g_walker_x[2], 244);

  if (g_roll_scroll == 0) {
    SurfaceClear(ctx, spSurfScenery);
    PuzzleEndingRenderPage(ctx);
  }
  SurfaceBlitKeyed(ctx, spSurfBack, spSurfScenery, kRollX, kRollY,
                   plat::Rect{0, g_roll_scroll, kRollWidth, g_roll_scroll + kRollHeight});
  return 1;
}
