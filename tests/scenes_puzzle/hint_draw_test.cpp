// The hint scene's picture: the hint line in black on white inside its band, the goal glyphs
// and the colour icons at their places, composed once onto the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/platform.h"
#include "platform/window.h"

#include "display.h"
#include "engine_hooks.h"
#include "puzzle.h"
#include "scene_machine.h"

namespace {

// Renders the hint scene of puzzle index 0 on a headless display, then reads the background
// surface back pixel by pixel. The first test builds a zeroed context, opens a window, starts the
// display, loads a palette and floods the background with a marker index; only then do the scene's
// init and draw run, so whatever differs from the marker was drawn by them. The second test opens
// no window and only measures text widths. Both skip when the font file cannot be found.
intptr_t QuietWndProc(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// Rows are pitch bytes apart, which may exceed the width, so the offset is y * pitch + x. A failed
// lock yields 0, the same value as a black pixel.
uint8_t At(plat::Surface* s, int32_t x, int32_t y) {
  plat::SurfaceLock lock;
  if (plat::LockSurface(s, &lock) != plat::DisplayResult::Ok) return 0;
  const uint8_t v = lock.pixels[y * lock.pitch + x];
  plat::UnlockSurface(s);
  return v;
}

void Fill(plat::Surface* s, uint8_t v) {
  plat::SurfaceLock lock;
  ASSERT_EQ(plat::LockSurface(s, &lock), plat::DisplayResult::Ok);
  for (int32_t y = 0; y < lock.height; ++y)
    std::memset(lock.pixels + y * lock.pitch, v, static_cast<size_t>(lock.width));
  plat::UnlockSurface(s);
}

TEST(HintDraw, HintLineIsBlackOnWhiteInItsBand) {
  if (plat::ResolveFontFile("新細明體", "zh-tw").empty()) GTEST_SKIP() << "no Traditional Chinese font installed";
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::headless::Reset();
  plat::headless::ResetDisplay();
  SceneHooksReset();
  EngineHooksReset();
  auto owned = std::make_unique<GameContext>();
  std::memset(owned.get(), 0, sizeof(GameContext));
  GameContext* ctx = owned.get();
  ASSERT_TRUE(plat::RegisterWindowClass("hint draw test", QuietWndProc, 1));
  ctx->hwnd = plat::CreateAppWindow("hint draw test", "hint", 640, 480);
  ASSERT_EQ(AppZAVOInitDirectDraw(ctx), 1);
  // Black at 0, white at 255, greys between: the text may use only the two ends.
  plat::PaletteEntry pal[256];
  // Green runs from 40 to 167 and blue stays at 90, so no entry of this ramp is pure black or
  // white; the two ends are overwritten below.
  for (int i = 0; i < 256; ++i)
    pal[i] = plat::PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(i / 2 + 40), 90, 0};
  pal[0] = {0, 0, 0, 0};
  pal[255] = {255, 255, 255, 0};
  ASSERT_EQ(plat::SetPaletteEntries(spDDPalette, 0, 256, pal), plat::DisplayResult::Ok);
  // Neither 0 nor 255, so untouched pixels cannot be mistaken for text.
  constexpr uint8_t kFill = 100;
  Fill(spSurfBackground, kFill);
  for (PlayerRecord& p : ctx->players) p.context = ctx;
  ctx->puzzle.number = 0;
  ScenePuzzleHintInit(ctx);
  ScenePuzzleHintDraw(ctx);
  EXPECT_EQ(ctx->redraw_static, 0);
  // The bounds start outside the screen, so the first drawn pixel sets all four.
  int32_t black = 0, white = 0, left = 640, right = -1, top = 480, bottom = -1;
  for (int32_t y = 200; y < 276; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      const uint8_t v = At(spSurfBackground, x, y);
      if (v == kFill) continue;
      ASSERT_TRUE(v == 0 || v == 255) << "index " << int(v) << " at " << x << "," << y;
      (v == 0 ? black : white) += 1;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  EXPECT_GT(black, 100);
  EXPECT_GT(white, 1000);
  EXPECT_EQ(left, 104);
  EXPECT_EQ(top, 244);
  // The text may take rows 244 to 269, 26 in all.
  EXPECT_LT(bottom, 244 + 26);
  EXPECT_LT(right, 640);
  // Drawn once: the next frame leaves the background alone.
  Fill(spSurfBackground, kFill);
  ScenePuzzleHintDraw(ctx);
  EXPECT_EQ(At(spSurfBackground, 110, 250), kFill);
  AppZAVOTermDirectDraw(ctx);
  plat::headless::Reset();
}

}  // namespace

namespace {

TEST(HintDraw, EveryHintFitsTheWhiteBand) {
  if (plat::ResolveFontFile("新細明體", "zh-tw").empty()) GTEST_SKIP() << "no Traditional Chinese font installed";
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::TextStyle style;
  style.face = "新細明體";
  style.pixelHeight = 18;
  style.language = "zh-tw";
  // The hint picture's white band runs to x 556.
  for (int32_t n = 0; n < kPuzzleCount; ++n) {
    plat::TextExtent e;
    ASSERT_TRUE(plat::GdiMeasureText(std::string("提示：") + g_puzzle_hints[n], style, &e));
    // The text starts at x 104, so the prefix and hint together may take at most 452 pixels.
    EXPECT_LE(104 + e.width, 556) << "puzzle " << n + 1 << ": " << g_puzzle_hints[n];
  }
}

}  // namespace
