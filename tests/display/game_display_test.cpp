// The game's display: start-up and its failures, shut-down, the two copies and the restore.
#include <memory>

#include "display.h"
#include "display_support.h"
#include "game_context.h"
#include "palette.h"
#include "platform/window.h"

namespace {

using display_test::HeadlessTest;
using plat::headless::DisplayStep;
using plat::headless::GetDisplayCounts;

// Holds the addresses of the globals, not their values, so one table serves both after start-up
// and after release. The order is the order in which start-up makes the surfaces: the size table
// and the "ninth surface" case below index into it, so a new surface must go in at its place.
plat::Surface* const* const kAllOffscreen[] = {&spSurfCursor,    &spSurfToolbar, &spSurfBackground, &spSurfScenery,
                                               &spSurfPicture,   &spSurfSprites, &spSurfDigits,     &spSurfFont,
                                               &spSurfFontLarge, &spSurfMascot,  &spSurfExtra};

// Gives each test a fresh context with a real window but does not start the display; the tests
// call AppZAVOInitDirectDraw themselves, so that they can arm a failure first.
class GameDisplayTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The static initialiser runs once per program, so later tests reuse the first registration
    // and its result.
    static bool registered = plat::RegisterWindowClass("ZavoDisplayTest", plat::DefaultWindowProc, 0);
    ASSERT_TRUE(registered);
    ctx_ = std::make_unique<GameContext>();
    ctx_->hwnd = plat::CreateAppWindow("ZavoDisplayTest", "test", 640, 480);
    ASSERT_NE(ctx_->hwnd, 0u);
    // Taking the boxes empties the list, so a box left by an earlier test cannot be counted in
    // this one.
    plat::headless::TakeMessageBoxes();
    g_surfaces_reload_scene = nullptr;
  }
  // The display goes before its window. A test may already have released it, which is harmless
  // because a second release does nothing.
  void TearDown() override {
    AppZAVOTermDirectDraw(ctx_.get());
    if (plat::IsWindowAlive(ctx_->hwnd)) plat::DestroyAppWindow(ctx_->hwnd);
    g_surfaces_reload_scene = nullptr;
    HeadlessTest::TearDown();
  }
  // Looks from both sides: the game's pointers must be null and the platform must count nothing
  // alive. A pointer cleared without a release would show up only in the counts, a release without
  // clearing only in the pointers.
  void ExpectAllReleased() {
    EXPECT_EQ(spDDraw, nullptr);
    EXPECT_EQ(spSurfPrimary, nullptr);
    EXPECT_EQ(spSurfBack, nullptr);
    EXPECT_EQ(spDDPalette, nullptr);
    for (plat::Surface* const* s : kAllOffscreen) EXPECT_EQ(*s, nullptr);
    const auto counts = GetDisplayCounts();
    EXPECT_EQ(counts.liveSurfaces, 0u);
    EXPECT_EQ(counts.livePalettes, 0u);
    EXPECT_FALSE(counts.displayLive);
  }
  std::unique_ptr<GameContext> ctx_;
};

TEST_F(GameDisplayTest, StartUpMakesEverythingInPlace) {
  ASSERT_EQ(AppZAVOInitDirectDraw(ctx_.get()), 1);
  EXPECT_NE(spSurfBack, nullptr);
  EXPECT_EQ(plat::SurfacePalette(spSurfBack), spDDPalette);
  plat::PaletteEntry e[256];
  ASSERT_EQ(plat::GetPaletteEntries(spDDPalette, 0, 256, e), plat::DisplayResult::Ok);
  // The palette starts black, flags included; the colours come later from a load or a fade.
  for (const auto& p : e) EXPECT_EQ(p.red + p.green + p.blue + p.flags, 0);
  EXPECT_EQ(ctx_->pointer_size[0], 12);
  EXPECT_EQ(ctx_->pointer_size[1], 20);
  // Width and height in the order of kAllOffscreen.
  const int sizes[][2] = {{12, 20},  {320, 90}, {640, 480}, {640, 400}, {640, 192}, {640, 300},
                          {176, 64}, {640, 16}, {640, 256}, {640, 128}, {640, 192}};
  for (size_t i = 0; i < std::size(kAllOffscreen); ++i) {
    EXPECT_EQ(plat::SurfaceWidth(*kAllOffscreen[i]), sizes[i][0]) << i;
    EXPECT_EQ(plat::SurfaceHeight(*kAllOffscreen[i]), sizes[i][1]) << i;
  }
  EXPECT_EQ(GetDisplayCounts().liveSurfaces, 13u);  // primary, back buffer and eleven
  AppZAVOTermDirectDraw(ctx_.get());
  ExpectAllReleased();
  AppZAVOTermDirectDraw(ctx_.get());  // a second time: nothing
  ExpectAllReleased();
}

TEST_F(GameDisplayTest, ShutDownWithoutStartUpDoesNothing) {
  AppZAVOTermDirectDraw(ctx_.get());
  ExpectAllReleased();
}

// One injected failure: the step succeeds skip times, then fails times times. With skip 8 and
// times 2 on CreateSurface, eight surfaces are made and both attempts at the ninth fail. starts
// tells whether start-up must still return 1.
struct StartCase {
  const char* name;
  DisplayStep step;
  int skip;
  int times;
  bool starts;
};

// The primary and the offscreen surfaces get a second attempt, so one failure is survived and it
// takes two to stop the start. A missing palette does not stop it either. For the other steps a
// single failure is enough.
const StartCase kStartCases[] = {
    {"no display", DisplayStep::CreateDisplay, 0, 1, false},
    {"no exclusive use", DisplayStep::SetOwner, 0, 1, false},
    {"no mode", DisplayStep::SetMode, 0, 1, false},
    {"primary not in video memory", DisplayStep::CreatePrimary, 0, 1, true},
    {"no primary at all", DisplayStep::CreatePrimary, 0, 2, false},
    {"no back buffer", DisplayStep::GetBackBuffer, 0, 1, false},
    {"no palette", DisplayStep::CreatePalette, 0, 1, true},
    {"first offscreen surface once", DisplayStep::CreateSurface, 0, 1, true},
    {"first offscreen surface", DisplayStep::CreateSurface, 0, 2, false},
    {"ninth offscreen surface", DisplayStep::CreateSurface, 8, 2, false},
    {"eleventh offscreen surface", DisplayStep::CreateSurface, 10, 2, false},
};

// The cases share one context, so each must end with everything released and a live window before
// the next begins.
TEST_F(GameDisplayTest, StartUpFailureAtEachStep) {
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.name);
    plat::headless::ResetDisplay();
    plat::headless::FailDisplayStep(c.step, c.skip, c.times);
    ASSERT_EQ(AppZAVOInitDirectDraw(ctx_.get()), c.starts ? 1 : 0);
    if (c.starts) {
      EXPECT_EQ(spDDPalette == nullptr, c.step == DisplayStep::CreatePalette);
      // Without a palette the fades fail cleanly instead of touching nothing.
      if (spDDPalette == nullptr) {
        EXPECT_EQ(PaletteFadeInStep(ctx_.get()), 0);
      }
      AppZAVOTermDirectDraw(ctx_.get());
      ExpectAllReleased();
      continue;
    }
    if (c.step == DisplayStep::CreateSurface && c.skip == 8) {
      // Eight surfaces were made before the ninth failed; they are still there for the release.
      for (size_t i = 0; i < 8; ++i) EXPECT_NE(*kAllOffscreen[i], nullptr);
      EXPECT_EQ(spSurfMascot, nullptr);
      // The primary, the back buffer and the eight made so far: a failed start-up does not clean
      // up after itself.
      EXPECT_EQ(GetDisplayCounts().liveSurfaces, 10u);
    }
    // This call does the cleaning up: it releases what was made, shows one message box and
    // destroys the window.
    EXPECT_EQ(AppZAVODirectDrawFailed(ctx_.get()), 0);
    ExpectAllReleased();
    const auto boxes = plat::headless::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "DirectDraw Init FAILED");
    EXPECT_EQ(boxes[0].caption, "錯誤");
    EXPECT_EQ(boxes[0].style, plat::MessageBoxStyle::Ok);
    EXPECT_FALSE(plat::IsWindowAlive(ctx_->hwnd));
    // The failure path destroyed the window; the next case and TearDown need one.
    ctx_->hwnd = plat::CreateAppWindow("ZavoDisplayTest", "test", 640, 480);
  }
}

// Starts the display and fills the pointer sheet with 7, so that a copied pixel can be told from
// the back buffer's 0. The reset after that keeps the surfaces but puts the counts back to zero,
// so the tests count only their own calls.
class BlitTest : public GameDisplayTest {
 protected:
  void SetUp() override {
    GameDisplayTest::SetUp();
    ASSERT_EQ(AppZAVOInitDirectDraw(ctx_.get()), 1);
    SurfaceFillRect(ctx_.get(), spSurfCursor, {0, 0, 12, 20}, 7);
    plat::headless::ResetDisplay();
    reloads_ = 0;
    // The counter goes up before on_reload_ runs, so the first reload sees reloads_ as 1. Both are
    // static because a lambda without captures cannot reach the fixture object.
    g_surfaces_reload_scene = [](GameContext* ctx) -> int32_t {
      ++reloads_;
      if (on_reload_) on_reload_(ctx);
      return 1;
    };
    on_reload_ = nullptr;
  }
  uint8_t BackAt(int x, int y) {
    plat::SurfaceLock l;
    EXPECT_EQ(plat::LockSurface(spSurfBack, &l), plat::DisplayResult::Ok);
    const uint8_t v = l.pixels[y * l.pitch + x];
    plat::UnlockSurface(spSurfBack);
    return v;
  }
  static inline int reloads_ = 0;
  static inline void (*on_reload_)(GameContext*) = nullptr;
};

// An all-zero rectangle returns 0 without reaching the platform. {5, 5, 5, 5} is just as empty but
// is passed on, counted and refused there.
TEST_F(BlitTest, OnlyTheAllZeroRectangleStaysHere) {
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {0, 0, 0, 0}), 0);
  EXPECT_EQ(GetDisplayCounts().copies, 0u);
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {5, 5, 5, 5}), 0);
  EXPECT_EQ(GetDisplayCounts().copies, 1u);
  // Right and bottom are exclusive: 628 + 12 = 640 and 460 + 20 = 480, so the copy just fits in
  // the corner.
  EXPECT_EQ(SurfaceBlitKeyed(ctx_.get(), spSurfBack, spSurfCursor, 628, 460, {0, 0, 12, 20}), 1);
  EXPECT_EQ(BackAt(639, 479), 7);
  // One pixel past the right edge: not drawn at all, not cut.
  EXPECT_EQ(SurfaceBlitKeyed(ctx_.get(), spSurfBack, spSurfCursor, 629, 0, {0, 0, 12, 20}), 0);
  EXPECT_EQ(BackAt(629, 0), 0);
  EXPECT_EQ(SurfaceBlitOpaque(nullptr, spSurfBack, nullptr, 0, 0, {0, 0, 1, 1}), 0);  // before start-up
}

TEST_F(BlitTest, BusyBlitterIsAskedAgainAtOnce) {
  plat::headless::SetStillDrawing(3);
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {0, 0, 12, 20}), 1);
  // Three busy answers and the one that succeeded; the count is of attempts, not of finished
  // copies.
  EXPECT_EQ(GetDisplayCounts().copies, 4u);
  EXPECT_EQ(BackAt(0, 0), 7);
}

TEST_F(BlitTest, LossRestoresOnceAndDropsTheCopy) {
  // Cleared first, so that the 1s below can only come from the restore.
  ctx_->players[0].field_dirty = 0;
  ctx_->players[1].field_dirty = 0;
  ctx_->redraw_static = 0;
  plat::headless::LoseSurfaces();
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {0, 0, 12, 20}), 0);
  EXPECT_EQ(GetDisplayCounts().copies, 1u);  // not made again
  EXPECT_EQ(reloads_, 1);
  EXPECT_EQ(ctx_->players[0].field_dirty, 1);
  EXPECT_EQ(ctx_->players[1].field_dirty, 1);
  EXPECT_EQ(ctx_->redraw_static, 1);
  EXPECT_EQ(GetDisplayCounts().restores, 12u);  // the primary and the eleven
  for (plat::Surface* const* s : kAllOffscreen) EXPECT_FALSE(plat::IsSurfaceLost(*s));
  EXPECT_EQ(BackAt(0, 0), 0);
  // The next frame draws: the pointer sheet came back empty (the scene reload refills it).
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {0, 0, 12, 20}), 1);
  EXPECT_EQ(reloads_, 1);
}

TEST_F(BlitTest, RestoreFailsWhileNotInFront) {
  plat::headless::LoseSurfaces();
  plat::headless::FailDisplayStep(DisplayStep::Restore, 0, 1);
  // The first restore fails and the rest is given up, but the redraw is already asked for. Only
  // one failure was armed, so the later attempt gets through.
  EXPECT_EQ(SurfacesRestore(ctx_.get()), kDDErrSurfaceLost);
  EXPECT_EQ(reloads_, 0);  // nothing else restored or reloaded
  EXPECT_EQ(ctx_->redraw_static, 1);
  EXPECT_TRUE(plat::IsSurfaceLost(spSurfFont));
  // Back in front: the next copy that meets the loss restores everything.
  EXPECT_EQ(SurfaceBlitKeyed(ctx_.get(), spSurfBack, spSurfFont, 0, 0, {0, 0, 16, 16}), 0);
  EXPECT_EQ(reloads_, 1);
  EXPECT_FALSE(plat::IsSurfaceLost(spSurfFont));
}

// A loss met during a reload must be put off until that reload has returned. Here the outer copy
// starts reload 1, whose own copy meets a new loss and returns 0 at once; reload 2 follows
// afterwards, so deepest stays 1 while reloads_ reaches 2.
TEST_F(BlitTest, LossInsideTheReloadDoesNotNest) {
  static int depth = 0, deepest = 0;
  depth = deepest = 0;
  on_reload_ = [](GameContext* ctx) {
    ++depth;
    deepest = std::max(deepest, depth);
    // The first reload meets another loss half way through.
    if (reloads_ == 1) {
      plat::headless::LoseSurfaces();
      EXPECT_EQ(SurfaceBlitOpaque(ctx, spSurfBackground, spSurfCursor, 0, 0, {0, 0, 12, 20}), 0);
    }
    --depth;
  };
  plat::headless::LoseSurfaces();
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {0, 0, 12, 20}), 0);
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(reloads_, 2);  // the reload ran once more, after the first had finished
  EXPECT_FALSE(plat::IsSurfaceLost(spSurfBackground));

  // A display that keeps losing everything still ends.
  on_reload_ = [](GameContext* ctx) {
    plat::headless::LoseSurfaces();
    SurfaceBlitOpaque(ctx, spSurfBackground, spSurfCursor, 0, 0, {0, 0, 12, 20});
  };
  reloads_ = 0;
  plat::headless::LoseSurfaces();
  EXPECT_EQ(SurfaceBlitOpaque(ctx_.get(), spSurfBack, spSurfCursor, 0, 0, {0, 0, 12, 20}), 0);
  // Each reload causes the next loss, so only the limit of three passes ends the loop.
  EXPECT_EQ(reloads_, 3);
}

TEST_F(BlitTest, FillsAndTheBackground) {
  EXPECT_EQ(SurfaceFillRect(ctx_.get(), spSurfBackground, {10, 20, 30, 40}, 252), 1);
  // The right edge, 650, is past the width of 640. The fill is refused whole, not cut to fit, so
  // (635, 5) stays 0 although it lies on the surface; the result is 1 all the same.
  EXPECT_EQ(SurfaceFillRect(ctx_.get(), spSurfBackground, {630, 0, 650, 10}, 9), 1);  // refused: no effect
  EXPECT_EQ(ScreenDrawBackground(ctx_.get()), 1);
  EXPECT_EQ(BackAt(10, 20), 252);
  EXPECT_EQ(BackAt(29, 39), 252);
  EXPECT_EQ(BackAt(30, 39), 0);
  EXPECT_EQ(BackAt(635, 5), 0);
  EXPECT_EQ(SurfaceClear(ctx_.get(), spSurfBackground), 1);
  EXPECT_EQ(ScreenDrawBackground(ctx_.get()), 1);
  EXPECT_EQ(BackAt(10, 20), 0);
  EXPECT_EQ(SurfaceClear(ctx_.get(), nullptr), 1);
}

}  // namespace
