// Text in a named face: the fallback for a face that is not installed, monochrome glyphs,
// opaque and transparent backgrounds, clipping.
#include <algorithm>

#include "display_support.h"

namespace {

using display_test::HeadlessTest;
using plat::DisplayResult;

// Eleven characters, the full-width colon among them. The width expected in the hint line test
// counts on this number.
constexpr const char* kLine = "提示：先消去中間的紅色";

// A 640 x 480 surface filled with index 252, on which tests draw text and then count what changed.
// The primary is there to carry the palette, through which the text colours become pixel values.
class TextTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display_ = plat::CreateDisplay();
    plat::SetDisplayOwner(display_, 0);
    plat::SetDisplayMode(display_, 640, 480, 8);
    primary_ = plat::CreatePrimarySurface(display_, 1, false);
    plat::PaletteEntry pal[256] = {};
    for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), 80, 0};
    // The loop gives entries 0 and 255 a blue of 80, so exact black and white must be put in
    // afterwards. Count takes these two indices for glyph and background.
    pal[0] = {0, 0, 0, 0};          // black
    pal[255] = {255, 255, 255, 0};  // white
    pal[252] = {0, 0, 255, 0};
    palette_ = plat::CreatePalette(display_, pal);
    plat::AttachPalette(primary_, palette_);
    surface_ = plat::CreateOffscreenSurface(display_, 640, 480);
    plat::FillRect(surface_, nullptr, 252);
  }
  void TearDown() override {
    plat::ReleaseSurface(surface_);
    plat::ReleaseSurface(primary_);
    plat::ReleasePalette(palette_);
    plat::ReleaseDisplay(display_);
    HeadlessTest::TearDown();
  }
  // With nothing drawn the bounds keep their start values, so right is smaller than left.
  // Otherwise right and bottom are the last pixel itself, not one past it.
  struct Census {
    int black = 0, white = 0, other = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // of everything not 252
  };
  Census Count() {
    Census c;
    plat::SurfaceLock l;
    EXPECT_EQ(plat::LockSurface(surface_, &l), DisplayResult::Ok);
    for (int y = 0; y < l.height; ++y) {
      for (int x = 0; x < l.width; ++x) {
        const uint8_t v = l.pixels[y * l.pitch + x];
        if (v == 252) continue;
        (v == 0 ? c.black : v == 255 ? c.white : c.other)++;
        c.left = std::min(c.left, x);
        c.top = std::min(c.top, y);
        c.right = std::max(c.right, x);
        c.bottom = std::max(c.bottom, y);
      }
    }
    plat::UnlockSurface(surface_);
    return c;
  }
  // Mixes in one pixel after another, so both value and position count. It covers the whole
  // surface, untouched background included: a change to the fill value, the surface size or either
  // constant changes the golden value below.
  uint64_t Hash() {
    plat::SurfaceLock l;
    EXPECT_EQ(plat::LockSurface(surface_, &l), DisplayResult::Ok);
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < l.width * l.height; ++i) h = (h ^ l.pixels[i]) * 1099511628211ull;
    plat::UnlockSurface(surface_);
    return h;
  }
  plat::TextStyle HintStyle() {
    plat::TextStyle s;
    s.face = "新細明體";
    s.pixelHeight = 18;
    // Black and white match palette entries 0 and 255 exactly, which is what Count relies on.
    s.textColour = plat::MakeColourRef(0, 0, 0);
    s.backColour = plat::MakeColourRef(255, 255, 255);
    s.opaque = true;
    return s;
  }
  plat::Display* display_ = nullptr;
  plat::Surface* primary_ = nullptr;
  plat::Palette* palette_ = nullptr;
  plat::Surface* surface_ = nullptr;
};

TEST_F(TextTest, AFaceThatIsNotInstalledFallsBackByLanguage) {
  const std::string file = plat::ResolveFontFile("新細明體", "zh-tw");
  EXPECT_NE(file.find("uming"), std::string::npos) << file;
  EXPECT_NE(plat::ResolveFontFile("DejaVu Sans", "en").find("DejaVuSans"), std::string::npos);
  // Even a name that matches nothing gives some font file, so a caller gets a face to draw with.
  EXPECT_FALSE(plat::ResolveFontFile("No Such Face At All", "en").empty());
}

TEST_F(TextTest, TraditionalChineseHintLine) {
  plat::TextExtent extent;
  ASSERT_EQ(plat::GdiDrawText(surface_, 104, 244, kLine, HintStyle(), &extent), DisplayResult::Ok);
  const Census c = Count();
  // Eleven cells of 18 pixels, each filled white, then the glyphs in black; nothing else.
  EXPECT_EQ(extent.width, 11 * 18);
  EXPECT_EQ(c.other, 0) << "no anti-aliasing: only the two colours";
  EXPECT_EQ(c.left, 104);
  EXPECT_EQ(c.top, 244);
  // The last column is inclusive: 104 + 198 - 1 = 301.
  EXPECT_EQ(c.right, 104 + extent.width - 1);
  EXPECT_EQ(c.bottom, 244 + extent.height - 1);
  // Together with the bounds above, this shows that the box is filled without a gap.
  EXPECT_EQ(c.black + c.white, extent.width * extent.height);
  EXPECT_GT(c.black, 11 * 30);  // every character draws strokes
  EXPECT_LT(c.black, c.white);
  // Golden: the line as the fonts-arphic-uming of Debian 12 draws it (a new font version may
  // change it; look at display_text_hint.png before taking a new value).
  EXPECT_EQ(Hash(), 885140162645828561ull);

  plat::TextExtent measured;
  // Measuring needs no surface and must agree with drawing, or a layout worked out beforehand
  // would not fit the text.
  ASSERT_TRUE(plat::GdiMeasureText(kLine, HintStyle(), &measured));
  EXPECT_EQ(measured.width, extent.width);
  EXPECT_EQ(measured.height, extent.height);

  // For a person to look at.
  plat::headless::PresentedFrame f;
  f.width = 640;
  f.height = 480;
  plat::SurfaceLock l;
  plat::LockSurface(surface_, &l);
  // Takes all rows as one run, which needs a pitch of exactly 640.
  f.indices.assign(l.pixels, l.pixels + 640 * 480);
  plat::UnlockSurface(surface_);
  plat::SurfacePaletteEntries(surface_, f.palette.data());
  f.WritePng(std::string(ZAVO_BIN_DIR) + "/display_text_hint.png");
}

TEST_F(TextTest, TransparentBackgroundAndClipping) {
  plat::TextStyle s = HintStyle();
  s.opaque = false;
  ASSERT_EQ(plat::GdiDrawText(surface_, 0, 0, kLine, s), DisplayResult::Ok);
  Census c = Count();
  // White would come from the cell background, so none may appear when the style is not opaque.
  EXPECT_EQ(c.white, 0);
  EXPECT_GT(c.black, 0);
  // Past every edge: clipped, never written outside.
  plat::FillRect(surface_, nullptr, 252);
  // Leaves room for 10 columns and 10 rows, so the line is cut at the right and bottom edges. The
  // next call starts 100 pixels left of the surface, and 98 of the 198 columns remain.
  ASSERT_EQ(plat::GdiDrawText(surface_, 630, 470, kLine, HintStyle()), DisplayResult::Ok);
  ASSERT_EQ(plat::GdiDrawText(surface_, -100, -10, kLine, HintStyle()), DisplayResult::Ok);
  ASSERT_EQ(plat::GdiDrawText(surface_, 2147483000, 0, kLine, HintStyle()), DisplayResult::Ok);
  c = Count();
  // The bounds join the calls above: right and bottom come from the first, left and top from the
  // second.
  EXPECT_EQ(c.right, 639);
  EXPECT_EQ(c.bottom, 479);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.top, 0);
  // Damaged UTF-8 draws replacement cells, no crash.
  ASSERT_EQ(plat::GdiDrawText(surface_, 10, 100, "\xE6\x8F", HintStyle()), DisplayResult::Ok);
  ASSERT_EQ(plat::GdiDrawText(surface_, 10, 100, "", HintStyle()), DisplayResult::Ok);
}

}  // namespace
