// Bitmap loads, colour keys, the target palette and the fades.
#include <memory>
#include <string>
#include <vector>

#include "bitmaps.h"
#include "display.h"
#include "display_support.h"
#include "game_context.h"
#include "palette.h"

namespace {

using display_test::HeadlessTest;
using display_test::ReadFixture;
using display_test::RegisterBitmap;
using plat::headless::DisplayStep;

// The numbers have no meaning beyond being unique in the program. 4242, which the failure tests
// ask for, must stay unregistered.
constexpr int kKeys20 = 9020, kTable16 = 9016, kTable255 = 9255, kTable256 = 9256, kDamaged = 9666;

// SetUp calls this for each test, but the static initialiser does the work once.
void RegisterFixtures() {
  static bool done = [] {
    RegisterBitmap(kKeys20, ReadFixture("keys20.bmp"));
    RegisterBitmap(kTable16, ReadFixture("table16.bmp"));
    RegisterBitmap(kTable255, ReadFixture("table255.bmp"));
    // Resources may also hold the bitmap without its file header.
    std::vector<uint8_t> t256 = ReadFixture("table256.bmp");
    // 14 bytes is the size of a BMP file header, so the data starts at the info header.
    RegisterBitmap(kTable256, std::vector<uint8_t>(t256.begin() + 14, t256.end()));
    std::vector<uint8_t> cut = ReadFixture("keys20.bmp");
    // Headers and colour table stay whole; the pixel data ends five bytes early.
    cut.resize(cut.size() - 5);
    RegisterBitmap(kDamaged, cut);
    return true;
  }();
  (void)done;
}

// The sound hook is handed only a name, so the record has to live outside the fixture.
std::vector<std::string> gSounds;
bool RecordSound(const char* name) {
  gSounds.emplace_back(name);
  return true;
}

class PaletteTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    RegisterFixtures();
    ctx_ = std::make_unique<GameContext>();
    ASSERT_EQ(AppZAVOInitDirectDraw(ctx_.get()), 1);
    gSounds.clear();
    g_palette_error_sound = RecordSound;
  }
  void TearDown() override {
    AppZAVOTermDirectDraw(ctx_.get());
    HeadlessTest::TearDown();
  }
  // Returns a copy of the display's palette as it is now; read it again after each step.
  std::vector<plat::PaletteEntry> Hardware() {
    std::vector<plat::PaletteEntry> e(256);
    EXPECT_EQ(plat::GetPaletteEntries(spDDPalette, 0, 256, e.data()), plat::DisplayResult::Ok);
    return e;
  }
  void SetHardware(int index, plat::PaletteEntry value) { plat::SetPaletteEntries(spDDPalette, index, 1, &value); }
  uint8_t At(plat::Surface* s, int x, int y) {
    plat::SurfaceLock l;
    EXPECT_EQ(plat::LockSurface(s, &l), plat::DisplayResult::Ok);
    const uint8_t v = l.pixels[y * l.pitch + x];
    plat::UnlockSurface(s);
    return v;
  }
  // The scene palette: the fixture's 20 colours at 200..219, grey elsewhere, black at 0.
  void TargetWithKeys20At200() {
    plat::Bitmap b;
    ASSERT_TRUE(BitmapLoadResource(kKeys20, &b));
    for (int i = 0; i < 256; ++i) ctx_->target_palette[i] = {100, 100, 100, 0};
    ctx_->target_palette[0] = {0, 0, 0, 0};
    for (int i = 0; i < 20; ++i) {
      const auto& c = b.colours[i];
      ctx_->target_palette[200 + i] = {c.red, c.green, c.blue, 0};
    }
    keys20_ = b;
  }
  std::unique_ptr<GameContext> ctx_;
  plat::Bitmap keys20_;
};

// Step 0 sets the colours to black; each later step adds 25 to a channel and stops at its target.
// Green runs 0, 25, up to 250, then 255 instead of 275; blue stops at 30 on step 2, red at 10 on
// step 1.
TEST_F(PaletteTest, FadeInTable) {
  ctx_->target_palette[1] = {10, 255, 30, 0};
  SetHardware(1, {255, 255, 255, 7});  // the full colours a load left behind
  SetHardware(2, {200, 0, 0, 0});      // above its target of 0: never lowered after step 0
  const int want255[12] = {0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 250, 255};
  const int want30[12] = {0, 25, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
  for (int step = 0; step < 12; ++step) {
    ctx_->scene_ticks = step;
    ASSERT_EQ(PaletteFadeInStep(ctx_.get()), 1);
    const auto e = Hardware();
    EXPECT_EQ(e[1].red, step == 0 ? 0 : 10) << step;
    EXPECT_EQ(e[1].green, want255[step]) << step;
    EXPECT_EQ(e[1].blue, want30[step]) << step;
    EXPECT_EQ(e[1].flags, 7) << "flags are written back as read";
  }
  // Set again because step 0 of the loop has blackened the palette.
  SetHardware(2, {200, 0, 0, 0});
  ctx_->scene_ticks = 5;
  ASSERT_EQ(PaletteFadeInStep(ctx_.get()), 1);
  EXPECT_EQ(Hardware()[2].red, 200);
  // A channel of 240 below a target of 255 must not wrap.
  ctx_->target_palette[3] = {255, 0, 0, 0};
  // 240 + 25 is 265, which would be 9 in eight bits. The step adds to what the display holds, not
  // to a value worked out from scene_ticks.
  SetHardware(3, {240, 0, 0, 0});
  ASSERT_EQ(PaletteFadeInStep(ctx_.get()), 1);
  EXPECT_EQ(Hardware()[3].red, 255);
}

// Each step takes 50 from a channel and stops at 0: 255 needs six steps, the last from 5 to 0,
// while 50 and 30 are gone after the first.
TEST_F(PaletteTest, FadeOutTable) {
  SetHardware(1, {255, 30, 50, 9});
  const int want255[6] = {205, 155, 105, 55, 5, 0};
  for (int step = 0; step < 6; ++step) {
    ASSERT_EQ(PaletteFadeOutStep(ctx_.get()), 1);
    const auto e = Hardware();
    EXPECT_EQ(e[1].red, want255[step]);
    EXPECT_EQ(e[1].green, 0);  // 30 goes to 0 in one step, never below
    EXPECT_EQ(e[1].blue, 0);
    EXPECT_EQ(e[1].flags, 9);
  }
  EXPECT_TRUE(gSounds.empty());
}

// A fade reads the palette, changes it and writes it back. The fade-out has a different sound for
// a failed read and a failed write. Each armed failure is used up by one call, so the second fade
// gets past the read.
TEST_F(PaletteTest, PaletteFailuresAndTheirSounds) {
  plat::headless::FailDisplayStep(DisplayStep::GetPalette);
  EXPECT_EQ(PaletteFadeOutStep(ctx_.get()), 0);
  plat::headless::FailDisplayStep(DisplayStep::SetPalette);
  EXPECT_EQ(PaletteFadeOutStep(ctx_.get()), 0);
  EXPECT_EQ(gSounds, (std::vector<std::string>{"046.WAV", "047.WAV"}));
  gSounds.clear();
  plat::headless::FailDisplayStep(DisplayStep::GetPalette);
  EXPECT_EQ(PaletteFadeInStep(ctx_.get()), 0);
  plat::headless::FailDisplayStep(DisplayStep::SetPalette);
  EXPECT_EQ(PaletteFadeInStep(ctx_.get()), 0);
  EXPECT_TRUE(gSounds.empty());  // the fade-in fails silently
}

TEST_F(PaletteTest, TargetPaletteFromBitmaps) {
  // Flags of 4 mark an entry as untouched, since a load writes 0 there.
  for (auto& e : ctx_->target_palette) e = {1, 2, 3, 4};  // the previous scene's
  // Each row of the table file is index, red, green, blue. Entries from count on must still carry
  // the mark, so the bitmaps have to be loaded in order of growing table size: after the
  // 256-colour one no mark is left.
  const auto check = [&](int id, const std::string& table, int count) {
    SCOPED_TRACE(table);
    ASSERT_EQ(PaletteLoadFromBitmap(ctx_.get(), id), 1);
    const auto rows = display_test::ReadNumbers(table);
    for (const auto& r : rows) {
      const PaletteEntry& e = ctx_->target_palette[r[0]];
      EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.flags}), (std::vector<int>{r[1], r[2], r[3], 0}));
    }
    for (int i = count; i < 256; ++i) EXPECT_EQ(ctx_->target_palette[i].flags, 4) << i;
  };
  check(kTable16, "table16.table.txt", 16);
  check(kTable255, "table255.table.txt", 255);  // entry 255 stays as the previous scene left it
  check(kTable256, "table256.table.txt", 256);

  const PaletteEntry before = ctx_->target_palette[17];
  EXPECT_EQ(PaletteLoadFromBitmap(ctx_.get(), 0), 0);
  EXPECT_EQ(PaletteLoadFromBitmap(ctx_.get(), 4242), 0);  // no such resource, and never a file
  EXPECT_EQ(ctx_->target_palette[17].red, before.red);
}

TEST_F(PaletteTest, LoadShowsTheTargetAndMapsColours) {
  TargetWithKeys20At200();
  // Smaller than the fixture's rows of seven pixels: the load fills the surface from the top left
  // corner without scaling.
  plat::Surface* small = SurfaceCreateOffscreen(spDDraw, 5, 4);
  ASSERT_EQ(SurfaceLoadBitmap(ctx_.get(), small, kKeys20), 1);
  const auto hw = Hardware();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(hw[i].red, ctx_->target_palette[i].red) << i;
  // Black is at 0 in the scene palette too (exact and lowest); the rest lands on 200 + index.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint8_t src = keys20_.pixels[static_cast<size_t>(y) * 7 + x];
      ASSERT_EQ(At(small, x, y), src == 0 ? 0 : 200 + src) << x << "," << y;
    }
  }
  // Not one of the game's own surfaces, so the shut-down in TearDown would not release it.
  plat::ReleaseSurface(small);
}

TEST_F(PaletteTest, MissingOrDamagedBitmapChangesNothing) {
  TargetWithKeys20At200();
  // 33 and the 1 in entry 5 are marks. The target has 100 at entry 5, so a load that reached the
  // palette before failing would show.
  SurfaceFillRect(ctx_.get(), spSurfDigits, {0, 0, 176, 64}, 33);
  SetHardware(5, {1, 1, 1, 0});
  EXPECT_EQ(SurfaceLoadBitmap(ctx_.get(), spSurfDigits, 4242), 0);
  EXPECT_EQ(SurfaceLoadBitmap(ctx_.get(), spSurfDigits, kDamaged), 0);
  EXPECT_EQ(SurfaceLoadBitmapRegion(ctx_.get(), spSurfDigits, 4242, 0, 0, 4, 4, 0, 0, 1), 0);
  EXPECT_EQ(At(spSurfDigits, 0, 0), 33);
  EXPECT_EQ(Hardware()[5].red, 1);
  EXPECT_EQ(BitmapCopyToSurface(nullptr, &keys20_, 0, 0), kDDErrGeneric);
  EXPECT_EQ(BitmapCopyRegionToSurface(spSurfDigits, nullptr, 0, 0, 1, 1, 0, 0, 0), kDDErrGeneric);
}

// With checker 1, pixels whose column and row offsets in the region add up to an even number
// become 0: (0, 0), (2, 0) and (1, 1) here. The others are copied, so (11, 20) shows source pixel
// (2, 1).
TEST_F(PaletteTest, CheckerDarkening) {
  TargetWithKeys20At200();
  // A 3 x 2 region from (1, 1) of the fixture (no black pixel there) to (10, 20).
  ASSERT_EQ(SurfaceLoadBitmapRegion(ctx_.get(), spSurfBackground, kKeys20, 10, 20, 3, 2, 1, 1, 1), 1);
  // Valid for pixels that are not black; black maps to 0, not to 200.
  auto copied = [&](int x, int y) { return 200 + keys20_.pixels[static_cast<size_t>(y) * 7 + x]; };
  EXPECT_EQ(At(spSurfBackground, 10, 20), 0);
  EXPECT_EQ(At(spSurfBackground, 12, 20), 0);
  EXPECT_EQ(At(spSurfBackground, 11, 21), 0);
  EXPECT_EQ(At(spSurfBackground, 11, 20), copied(2, 1));
  EXPECT_EQ(At(spSurfBackground, 10, 21), copied(1, 2));
  EXPECT_EQ(At(spSurfBackground, 12, 21), copied(3, 2));
  // Checker values other than 1 copy unchanged.
  ASSERT_EQ(SurfaceLoadBitmapRegion(ctx_.get(), spSurfBackground, kKeys20, 10, 20, 3, 2, 1, 1, 2), 1);
  EXPECT_EQ(At(spSurfBackground, 10, 20), copied(1, 1));
  // A darkened rectangle reaching past the surface's corner stays on the surface.
  ASSERT_EQ(SurfaceLoadBitmapRegion(ctx_.get(), spSurfCursor, kKeys20, 10, 18, 7, 5, 0, 0, 1), 1);
  EXPECT_EQ(At(spSurfCursor, 10, 18), 0);
  EXPECT_EQ(At(spSurfCursor, 11, 19), 0);
  EXPECT_EQ(At(spSurfCursor, 11, 18), copied(1, 0));
}

TEST_F(PaletteTest, ColourKeysFromColours) {
  TargetWithKeys20At200();
  // Gives the index in the target palette, 200 above the one in the fixture's table.
  auto find = [&](uint8_t r, uint8_t g, uint8_t b) {
    for (uint32_t i = 0; i < 20; ++i) {
      const auto& c = keys20_.colours[i];
      if (c.red == r && c.green == g && c.blue == b) return 200 + i;
    }
    ADD_FAILURE() << "colour missing from the fixture";
    return 0u;
  };
  const uint32_t blueAt = find(0, 0, 255), cyanAt = find(0, 248, 248);
  ctx_->target_palette[250] = ctx_->target_palette[blueAt];  // blue twice: the lower index is the key
  ASSERT_EQ(SurfaceLoadBitmap(ctx_.get(), spSurfPicture, kKeys20), 1);
  // 250 shows blue as well. The match must still answer with the lower index and leave this pixel
  // alone.
  SurfaceFillRect(ctx_.get(), spSurfPicture, {0, 0, 1, 1}, 250);
  // Red is in the lowest byte and blue in the third, so 0xF8F800 is red 0, green 248, blue 248.
  const uint32_t blue = 0xFF0000u, cyan = 0xF8F800u;
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, blue), blueAt);
  EXPECT_EQ(At(spSurfPicture, 0, 0), 250) << "pixel (0, 0) keeps its value";
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, cyan), cyanAt);
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, 0x000000u), 0u);
  // 10 away from black in each channel, but 90 from the grey filler.
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, 0x0A0A0Au), 0u);  // nearest
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, kColourInvalid), kColourInvalid);
  plat::headless::SetStillDrawing(2);  // the lock is asked for again until it is given
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, blue), blueAt);

  EXPECT_EQ(SurfaceSetColourKey(spSurfPicture, cyan), kDDOk);
  uint32_t lo = 0, hi = 0;
  ASSERT_TRUE(plat::GetColourKey(spSurfPicture, &lo, &hi));
  EXPECT_EQ(lo, cyanAt);
  EXPECT_EQ(hi, cyanAt);

  // A surface that cannot be read gets the invalid key, which leaves no pixel out.
  plat::headless::LoseSurfaces();
  // A busy surface is asked again, but a lost one ends the match at once.
  EXPECT_EQ(SurfaceColourMatch(spSurfPicture, blue), kColourInvalid);
  SurfaceSetColourKey(spSurfPicture, blue);
  ASSERT_TRUE(plat::GetColourKey(spSurfPicture, &lo, &hi));
  EXPECT_EQ(lo, kColourInvalid);
}

}  // namespace
