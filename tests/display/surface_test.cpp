// Surfaces, the copy and fill rules, the palette, the flip and the headless faults.
#include <array>
#include <cstdlib>

#include "display_support.h"
#include "platform/clock.h"

namespace {

using display_test::HeadlessTest;
using plat::DisplayResult;
using plat::Rect;

// The value 99 lies outside the source pixels 1 to 16, so a pixel that a copy left alone can't be
// mistaken for a copied one.
constexpr uint8_t E = 99;  // what the destination holds before a copy

// Gives a test a 640 x 480, 8-bit display and two 4 x 4 surfaces. The source pixel at (x, y) holds
// y * 4 + x + 1, so (1, 1) holds 6 and the last one holds 16. The destination holds E throughout.
// The expected arrays below are worked out from these values, so a change here changes them too.
class SurfaceTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display_ = plat::CreateDisplay();
    ASSERT_NE(display_, nullptr);
    ASSERT_EQ(plat::SetDisplayOwner(display_, 0), DisplayResult::Ok);
    ASSERT_EQ(plat::SetDisplayMode(display_, 640, 480, 8), DisplayResult::Ok);
    src_ = plat::CreateOffscreenSurface(display_, 4, 4);
    dst_ = plat::CreateOffscreenSurface(display_, 4, 4);
    ASSERT_NE(src_, nullptr);
    ASSERT_NE(dst_, nullptr);
    plat::SurfaceLock lock;
    ASSERT_EQ(plat::LockSurface(src_, &lock), DisplayResult::Ok);
    // Walks the 16 pixels as one run without using the pitch, which works as long as a row of a
    // 4-wide surface takes exactly 4 bytes.
    for (int i = 0; i < 16; ++i) lock.pixels[i] = static_cast<uint8_t>(i + 1);
    plat::UnlockSurface(src_);
    plat::FillRect(dst_, nullptr, E);
  }
  // The surfaces go before the display that made them. FlipTest releases its own objects first and
  // then calls this.
  void TearDown() override {
    plat::ReleaseSurface(src_);
    plat::ReleaseSurface(dst_);
    plat::ReleaseDisplay(display_);
    HeadlessTest::TearDown();
  }
  // Copies the pixels out and unlocks before returning, so a test can copy or flip again straight
  // away. It reads 16 bytes in one run and so suits the 4 x 4 surfaces, not the 640 x 480 ones.
  std::array<uint8_t, 16> Pixels(plat::Surface* s) {
    std::array<uint8_t, 16> out{};
    plat::SurfaceLock lock;
    EXPECT_EQ(plat::LockSurface(s, &lock), DisplayResult::Ok);
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = lock.pixels[i];
    plat::UnlockSurface(s);
    return out;
  }
  plat::Display* display_ = nullptr;
  plat::Surface* src_ = nullptr;
  plat::Surface* dst_ = nullptr;
};

TEST_F(SurfaceTest, NewSurfacesAreZeroAndWithoutKey) {
  plat::Surface* s = plat::CreateOffscreenSurface(display_, 3, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(plat::SurfaceWidth(s), 3);
  EXPECT_EQ(plat::SurfaceHeight(s), 2);
  plat::SurfaceLock lock;
  ASSERT_EQ(plat::LockSurface(s, &lock), DisplayResult::Ok);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lock.pixels[i], 0);
  plat::UnlockSurface(s);
  // Both outputs may be null when a caller just wants to know whether a key is set.
  EXPECT_FALSE(plat::GetColourKey(s, nullptr, nullptr));
  // A zero or negative size gives null and no surface, so there is nothing to release for these
  // two calls.
  EXPECT_EQ(plat::CreateOffscreenSurface(display_, 0, 5), nullptr);
  EXPECT_EQ(plat::CreateOffscreenSurface(display_, 5, -1), nullptr);
  plat::ReleaseSurface(s);
}

// One copy from src_ to dst_. In the first case the rectangle {1, 1, 3, 3} takes the values 6, 7,
// 10 and 11. Placed at (0, 2), they land at indices 8, 9, 12 and 13 of the destination.
struct CopyCase {
  const char* name;
  int32_t x, y;
  // Left, top, right, bottom, with right and bottom exclusive: {0, 0, 1, 1} is one pixel and {2,
  // 2, 2, 2} is empty.
  Rect rect;
  bool keyed;
  int key;  // -1: no key set
  DisplayResult result;
  std::array<uint8_t, 16> expected;  // destination afterwards
};

// Expected after a refused copy: a rectangle that doesn't fit is turned down whole, not clipped to
// the part that would fit.
constexpr std::array<uint8_t, 16> kUntouched = {E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, E};

// clang-format off
const CopyCase kCopyCases[] = {
    {"inside, opaque", 0, 2, {1, 1, 3, 3}, false, 6, DisplayResult::Ok,
     {E, E, E, E, E, E, E, E, 6, 7, E, E, 10, 11, E, E}},
    {"inside, keyed leaves the key out", 0, 2, {1, 1, 3, 3}, true, 6, DisplayResult::Ok,
     {E, E, E, E, E, E, E, E, E, 7, E, E, 10, 11, E, E}},
    {"keyed without a key copies every pixel", 0, 2, {1, 1, 3, 3}, true, -1, DisplayResult::Ok,
     {E, E, E, E, E, E, E, E, 6, 7, E, E, 10, 11, E, E}},
    {"opaque ignores the key", 0, 0, {0, 0, 4, 4}, false, 1, DisplayResult::Ok,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"right up to the bottom-right corner", 3, 3, {0, 0, 1, 1}, false, -1, DisplayResult::Ok,
     {E, E, E, E, E, E, E, E, E, E, E, E, E, E, E, 1}},
    {"one past the right edge", 3, 0, {0, 0, 2, 2}, false, -1, DisplayResult::Refused, kUntouched},
    {"one past the bottom edge", 0, 3, {0, 0, 2, 2}, false, -1, DisplayResult::Refused, kUntouched},
    {"negative x", -1, 0, {0, 0, 2, 2}, false, -1, DisplayResult::Refused, kUntouched},
    {"negative y", 0, -1, {0, 0, 2, 2}, true, 6, DisplayResult::Refused, kUntouched},
    {"source past its right and bottom", 0, 0, {3, 3, 5, 5}, false, -1, DisplayResult::Refused, kUntouched},
    {"source left of its edge", 0, 0, {-1, 0, 1, 1}, false, -1, DisplayResult::Refused, kUntouched},
    {"inverted source", 0, 0, {2, 2, 1, 1}, false, -1, DisplayResult::Refused, kUntouched},
    {"empty source", 0, 0, {2, 2, 2, 2}, false, -1, DisplayResult::Refused, kUntouched},
    {"far away, no wrap", 2147483647, 0, {0, 0, 2, 2}, false, -1, DisplayResult::Refused, kUntouched},
};
// clang-format on

TEST_F(SurfaceTest, CopyRules) {
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.name);
    // The destination and the key are set afresh for each case, because both outlive a copy and
    // would otherwise make a result depend on the order of the table.
    plat::FillRect(dst_, nullptr, E);
    if (c.key >= 0) {
      plat::SetColourKey(src_, static_cast<uint32_t>(c.key), static_cast<uint32_t>(c.key));
    } else {
      plat::ClearColourKey(src_);
    }
    EXPECT_EQ(plat::CopyRect(dst_, c.x, c.y, src_, c.rect, c.keyed), c.result);
    // Checked for refused copies too, so one that wrote some pixels before giving up would fail
    // here.
    EXPECT_EQ(Pixels(dst_), c.expected);
  }
}

TEST_F(SurfaceTest, KeyRangeAndInvalidKey) {
  // Both ends of the range belong to the key. Row 0 of the source is 1, 2, 3, 4, so 2 and 3 are
  // left out and just the outer two pixels arrive.
  plat::SetColourKey(src_, 2, 3);
  EXPECT_EQ(plat::CopyRect(dst_, 0, 0, src_, {0, 0, 4, 1}, true), DisplayResult::Ok);
  EXPECT_EQ(Pixels(dst_)[0], 1);
  EXPECT_EQ(Pixels(dst_)[1], E);
  EXPECT_EQ(Pixels(dst_)[2], E);
  EXPECT_EQ(Pixels(dst_)[3], 4);
  // A key that is no pixel value (a colour that could not be matched) leaves nothing out.
  plat::SetColourKey(src_, 0xFFFFFFFFu, 0xFFFFFFFFu);
  EXPECT_EQ(plat::CopyRect(dst_, 0, 1, src_, {0, 0, 4, 1}, true), DisplayResult::Ok);
  // Index 5 is (1, 1) of the destination and receives the source value 2, which the earlier range
  // 2 to 3 would have left out. This shows that the new key replaced the old one.
  EXPECT_EQ(Pixels(dst_)[5], 2);
  uint32_t lo = 0, hi = 0;
  // The key is handed back as it was set, even though no 8-bit pixel can match it.
  ASSERT_TRUE(plat::GetColourKey(src_, &lo, &hi));
  EXPECT_EQ(lo, 0xFFFFFFFFu);
}

// Source and destination overlap by two columns. Row 0 goes from 1, 2, 3, 4 to 1, 1, 2, 3; a plain
// left-to-right copy would read pixels it had just written and smear the row to 1, 1, 1, 1.
TEST_F(SurfaceTest, CopyWithinOneSurfaceOverlapping) {
  EXPECT_EQ(plat::CopyRect(src_, 1, 0, src_, {0, 0, 3, 2}, false), DisplayResult::Ok);
  const std::array<uint8_t, 16> want = {1, 1, 2, 3, 5, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(Pixels(src_), want);
}

TEST_F(SurfaceTest, Fills) {
  // Covers x 1 to 2 in row 1, which are indices 5 and 6.
  const Rect r{1, 1, 3, 2};
  EXPECT_EQ(plat::FillRect(dst_, &r, 252), DisplayResult::Ok);
  EXPECT_EQ(Pixels(dst_), (std::array<uint8_t, 16>{E, E, E, E, E, 252, 252, E, E, E, E, E, E, E, E, E}));
  // The right edge 5 is past the width of 4. The fill is refused as a whole, so even (2, 2) at
  // index 10, which lies inside the surface, keeps E.
  const Rect outside{2, 2, 5, 3};
  EXPECT_EQ(plat::FillRect(dst_, &outside, 1), DisplayResult::Refused);
  EXPECT_EQ(Pixels(dst_)[10], E);
  EXPECT_EQ(plat::FillRect(dst_, nullptr, 0), DisplayResult::Ok);
  EXPECT_EQ(Pixels(dst_), (std::array<uint8_t, 16>{}));
}

TEST_F(SurfaceTest, PaletteReadWriteAndRanges) {
  plat::PaletteEntry start[256] = {};
  start[7] = {1, 2, 3, 4};
  plat::Palette* p = plat::CreatePalette(display_, start);
  ASSERT_NE(p, nullptr);
  plat::PaletteEntry e[256];
  ASSERT_EQ(plat::GetPaletteEntries(p, 0, 256, e), DisplayResult::Ok);
  EXPECT_EQ(e[7].blue, 3);
  EXPECT_EQ(e[7].flags, 4);
  const plat::PaletteEntry two[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
  // Start plus count may reach 256 but not pass it: 254 + 2 fits, 255 + 2 is refused.
  EXPECT_EQ(plat::SetPaletteEntries(p, 254, 2, two), DisplayResult::Ok);
  EXPECT_EQ(plat::SetPaletteEntries(p, 255, 2, two), DisplayResult::Refused);
  EXPECT_EQ(plat::GetPaletteEntries(p, -1, 2, e), DisplayResult::Refused);
  ASSERT_EQ(plat::GetPaletteEntries(p, 254, 2, e), DisplayResult::Ok);
  // The read began at entry 254, so e[1] is palette entry 255, the second of the two written
  // above.
  EXPECT_EQ(e[1].green, 50);
  EXPECT_EQ(plat::SurfacePalette(dst_), nullptr);  // no primary yet
  plat::ReleasePalette(p);
}

// Adds a primary surface with its back buffer and an attached palette. Entry 1 is the colour that
// the flip tests look for; entries not set here stay black.
class FlipTest : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    primary_ = plat::CreatePrimarySurface(display_, 1, true);
    ASSERT_NE(primary_, nullptr);
    back_ = plat::GetBackBuffer(primary_);
    ASSERT_NE(back_, nullptr);
    plat::PaletteEntry pal[256] = {};
    pal[1] = {200, 100, 50, 0};
    pal[2] = {0, 0, 255, 0};
    palette_ = plat::CreatePalette(display_, pal);
    ASSERT_EQ(plat::AttachPalette(primary_, palette_), DisplayResult::Ok);
  }
  void TearDown() override {
    // The back buffer goes with the primary, so back_ has no release of its own. A test that
    // releases the primary or the palette itself must set the member to null, or it would be
    // released a second time here.
    plat::ReleaseSurface(primary_);
    plat::ReleasePalette(palette_);
    SurfaceTest::TearDown();
  }
  plat::Surface* primary_ = nullptr;
  plat::Surface* back_ = nullptr;
  plat::Palette* palette_ = nullptr;
};

TEST_F(FlipTest, PresentsTheBackBufferThroughThePaletteOfThatMoment) {
  const Rect band{0, 100, 640, 200};
  plat::FillRect(back_, &band, 1);
  const uint32_t before = plat::TickCount();
  ASSERT_EQ(plat::Flip(primary_), DisplayResult::Ok);
  const uint32_t paced = plat::TickCount() - before;
  // The flip itself takes up the frame time, so a loop of flips needs no other delay.
  EXPECT_TRUE(paced == 16 || paced == 17) << paced;

  plat::headless::PresentedFrame first;
  ASSERT_TRUE(plat::headless::LastPresentedFrame(&first));
  EXPECT_EQ(first.width, 640);
  EXPECT_EQ(first.height, 480);
  // Row 150 lies in the band, which covers rows 100 to 199, while index 10 is in row 0 above it.
  EXPECT_EQ(first.indices[150 * 640 + 10], 1);
  EXPECT_EQ(first.indices[10], 0);
  EXPECT_EQ(first.palette[1].red, 200);

  // Only the palette changes: the next flip shows it on the same indices.
  const plat::PaletteEntry darker{150, 50, 0, 0};
  plat::SetPaletteEntries(palette_, 1, 1, &darker);
  ASSERT_EQ(plat::Flip(primary_), DisplayResult::Ok);
  plat::headless::PresentedFrame second;
  ASSERT_TRUE(plat::headless::LastPresentedFrame(&second));
  // Nothing was drawn between the two flips, so equal indices also show that the back buffer keeps
  // its contents after a flip.
  EXPECT_EQ(second.indices, first.indices);
  EXPECT_EQ(second.palette[1].red, 150);
  // The indices are the same, so the hash can differ only if it takes in the palette as well.
  EXPECT_NE(second.Hash(), first.Hash());
  EXPECT_EQ(plat::headless::PresentedFrameCount(), 2u);
  EXPECT_EQ(plat::SurfacePalette(dst_), palette_);

  // The PNG is what an independent reader sees.
  const std::string png = std::string(ZAVO_BIN_DIR) + "/display_flip_test.png";
  ASSERT_TRUE(second.WritePng(png));
  const std::string cmd =
      "convert '" + png + "' -format '%[pixel:p{10,150}] %[pixel:p{10,10}]' info:- > '" + png + ".txt' 2>/dev/null";
  // The pixel check runs only if the convert command succeeds, so a machine without it still
  // passes the rest of the test.
  if (std::system(cmd.c_str()) == 0) {
    std::ifstream in(png + ".txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "srgb(150,50,0) srgb(0,0,0)");
  }
}

TEST_F(FlipTest, LostSurfacesUntilRestored) {
  // A value other than 0, so that the zeros found after the restore prove the old contents were
  // lost.
  plat::FillRect(src_, nullptr, 5);
  plat::headless::LoseSurfaces();
  EXPECT_TRUE(plat::IsSurfaceLost(src_));
  EXPECT_EQ(plat::CopyRect(dst_, 0, 0, src_, {0, 0, 1, 1}, false), DisplayResult::SurfaceLost);
  const uint32_t before = plat::TickCount();
  EXPECT_EQ(plat::Flip(primary_), DisplayResult::SurfaceLost);
  EXPECT_GE(plat::TickCount() - before, 16u);  // a lost frame is paced too
  plat::SurfaceLock lock;
  EXPECT_EQ(plat::LockSurface(src_, &lock), DisplayResult::SurfaceLost);

  // Not in front: the restore fails and the loss stays.
  plat::headless::FailDisplayStep(plat::headless::DisplayStep::Restore);
  EXPECT_EQ(plat::RestoreSurface(primary_), DisplayResult::SurfaceLost);
  EXPECT_TRUE(plat::IsSurfaceLost(back_));
  EXPECT_EQ(plat::RestoreSurface(primary_), DisplayResult::Ok);  // takes the back buffer along
  EXPECT_FALSE(plat::IsSurfaceLost(back_));
  EXPECT_EQ(plat::Flip(primary_), DisplayResult::Ok);

  EXPECT_EQ(plat::RestoreSurface(src_), DisplayResult::Ok);
  EXPECT_EQ(plat::RestoreSurface(dst_), DisplayResult::Ok);
  EXPECT_EQ(Pixels(src_), (std::array<uint8_t, 16>{}));  // contents did not survive
  EXPECT_EQ(plat::CopyRect(dst_, 0, 0, src_, {0, 0, 1, 1}, false), DisplayResult::Ok);
}

TEST_F(FlipTest, StillDrawingIsAnsweredThenGoesAway) {
  // The next two calls are answered with StillDrawing. The copy uses up the first and the flip the
  // second, so the same two calls succeed when repeated below.
  plat::headless::SetStillDrawing(2);
  EXPECT_EQ(plat::CopyRect(dst_, 0, 0, src_, {0, 0, 1, 1}, false), DisplayResult::StillDrawing);
  const uint32_t before = plat::TickCount();
  EXPECT_EQ(plat::Flip(primary_), DisplayResult::StillDrawing);
  EXPECT_EQ(plat::TickCount(), before);  // not paced: the caller flips again at once
  EXPECT_EQ(plat::headless::PresentedFrameCount(), 0u);
  EXPECT_EQ(Pixels(dst_)[0], E);
  EXPECT_EQ(plat::CopyRect(dst_, 0, 0, src_, {0, 0, 1, 1}, false), DisplayResult::Ok);
  EXPECT_EQ(plat::Flip(primary_), DisplayResult::Ok);
}

TEST_F(FlipTest, ReleasingObjectsInAnyOrder) {
  // A palette released while attached is detached: the flip shows black.
  plat::FillRect(back_, nullptr, 1);
  plat::ReleasePalette(palette_);
  // Keeps TearDown from releasing the palette again.
  palette_ = nullptr;
  ASSERT_EQ(plat::Flip(primary_), DisplayResult::Ok);
  plat::headless::PresentedFrame f;
  ASSERT_TRUE(plat::headless::LastPresentedFrame(&f));
  // Entry 1 had red 200 in the palette, so 0 shows that the flip no longer uses it.
  EXPECT_EQ(f.palette[1].red, 0);
  // Releasing the back buffer alone does nothing; the primary takes it along.
  const uint32_t live = plat::headless::GetDisplayCounts().liveSurfaces;
  plat::ReleaseSurface(back_);
  EXPECT_EQ(plat::headless::GetDisplayCounts().liveSurfaces, live);
  plat::ReleaseSurface(primary_);
  primary_ = nullptr;
  // Two fewer: the primary and its back buffer.
  EXPECT_EQ(plat::headless::GetDisplayCounts().liveSurfaces, live - 2);
  // A second primary can be made once the first is gone, and only then.
  plat::Surface* again = plat::CreatePrimarySurface(display_, 1, false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(plat::CreatePrimarySurface(display_, 1, false), nullptr);
  plat::ReleaseSurface(again);
}

TEST_F(SurfaceTest, OnlyTheGamesModeIsOffered) {
  EXPECT_EQ(plat::SetDisplayMode(display_, 800, 600, 8), DisplayResult::Refused);
  EXPECT_EQ(plat::SetDisplayMode(display_, 640, 480, 16), DisplayResult::Refused);
  // The accepted mode can be set again, although SetUp has already set it and two other modes were
  // refused in between.
  EXPECT_EQ(plat::SetDisplayMode(display_, 640, 480, 8), DisplayResult::Ok);
}

}  // namespace
