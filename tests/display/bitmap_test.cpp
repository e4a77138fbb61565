// BMP decoding against ImageMagick's own reading, colour tables, nearest colours and the
// clipped, colour-matched copy onto a surface.
#include "display_support.h"

namespace {

using display_test::DibSpec;
using display_test::HeadlessTest;
using display_test::MakeDib;
using display_test::ReadFixture;
using display_test::ReadNumbers;
using plat::DisplayResult;

void ExpectPixelsAsImageMagickReadsThem(const std::string& bmp) {
  SCOPED_TRACE(bmp);
  const std::vector<uint8_t> data = ReadFixture(bmp + ".bmp");
  plat::Bitmap b;
  std::string why;
  ASSERT_TRUE(plat::DecodeBitmap(data.data(), data.size(), &b, &why)) << why;
  const auto rows = ReadNumbers(bmp + ".pixels.txt");
  ASSERT_EQ(rows.size(), static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
  for (const auto& r : rows) {
    const plat::PaletteEntry& c = b.colours[b.pixels[static_cast<size_t>(r[1]) * b.width + r[0]]];
    ASSERT_EQ((std::vector<int>{c.red, c.green, c.blue}), (std::vector<int>{r[2], r[3], r[4]}))
        << "at " << r[0] << "," << r[1];
  }
}

TEST(BitmapDecode, MatchesImageMagick) {
  ExpectPixelsAsImageMagickReadsThem("keys20");          // bottom-up, 7 wide: rows padded to 8
  ExpectPixelsAsImageMagickReadsThem("keys20_topdown");  // the same picture stored top row first
  ExpectPixelsAsImageMagickReadsThem("wide513");         // rows padded to 516
}

TEST(BitmapDecode, WithoutTheFileHeader) {
  // A resource holds the info header first; the pixels follow the colour table.
  std::vector<uint8_t> file = ReadFixture("keys20.bmp");
  std::vector<uint8_t> dib(file.begin() + 14, file.end());
  plat::Bitmap a, b;
  ASSERT_TRUE(plat::DecodeBitmap(file.data(), file.size(), &a));
  ASSERT_TRUE(plat::DecodeBitmap(dib.data(), dib.size(), &b));
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(b.colourCount, 256);
}

TEST(BitmapDecode, RefusesWhatItCannotShow) {
  struct Case {
    const char* name;
    DibSpec spec;
    size_t cut;  // bytes taken off the end
  };
  DibSpec rle;
  rle.compression = 1;
  DibSpec four;
  four.bits = 4;
  DibSpec twentyFour;
  twentyFour.bits = 24;
  twentyFour.tableEntries = 0;
  DibSpec small;
  small.headerSize = 12;
  DibSpec hugeCount;  // claims far more colours than there are bytes
  hugeCount.used = 0x40000000u;
  DibSpec zeroWidth;
  zeroWidth.width = 0;
  DibSpec giant;
  giant.width = 1 << 20;
  giant.rows = {0, 0, 0, 0};
  const Case cases[] = {
      {"run-length compressed", rle, 0}, {"4 bits", four, 0},         {"24 bits", twentyFour, 0},
      {"core header", small, 0},         {"pixels cut short", {}, 1}, {"table count past the data", hugeCount, 0},
      {"zero width", zeroWidth, 0},      {"absurd width", giant, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> d = MakeDib(c.spec);
    d.resize(d.size() - c.cut);
    plat::Bitmap b;
    std::string why;
    EXPECT_FALSE(plat::DecodeBitmap(d.data(), d.size(), &b, &why));
    EXPECT_FALSE(why.empty());
  }
  // Anything shorter than a header, down to nothing.
  const std::vector<uint8_t> d = MakeDib({});
  for (size_t n : {size_t{0}, size_t{13}, size_t{39}}) {
    plat::Bitmap b;
    EXPECT_FALSE(plat::DecodeBitmap(d.data(), n, &b)) << n;
  }
  std::vector<uint8_t> fileHeaderOnly = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
  plat::Bitmap b;
  EXPECT_FALSE(plat::DecodeBitmap(fileHeaderOnly.data(), fileHeaderOnly.size(), &b));
}

TEST(BitmapDecode, FewerColoursThanTheTableHolds) {
  DibSpec s;
  s.used = 3;
  s.tableEntries = 3;
  s.rows = {0, 1, 2, 7, 2, 1, 0, 7};  // 2 x 2, stride 4; index 7 lies past the table
  const std::vector<uint8_t> d = MakeDib(s);
  plat::Bitmap b;
  ASSERT_TRUE(plat::DecodeBitmap(d.data(), d.size(), &b));
  EXPECT_EQ(b.colourCount, 3);
  EXPECT_EQ(b.colours[2].red, 2);
  EXPECT_EQ(b.colours[2].green, 253);
  EXPECT_EQ(b.colours[2].flags, 0);
  EXPECT_EQ(b.colours[7].green, 0);                         // past the count: black
  EXPECT_EQ(b.pixels, (std::vector<uint8_t>{2, 1, 0, 1}));  // bottom row stored first
}

void ExpectTable(const std::string& name, int count) {
  SCOPED_TRACE(name);
  const std::vector<uint8_t> data = ReadFixture(name + ".bmp");
  plat::PaletteEntry t[256];
  for (auto& e : t) e = {1, 2, 3, 9};
  EXPECT_EQ(plat::ReadBitmapColourTable(data.data(), data.size(), t), count);
  const auto rows = ReadNumbers(name + ".table.txt");
  ASSERT_EQ(rows.size(), static_cast<size_t>(count));
  for (const auto& r : rows) {
    const plat::PaletteEntry& e = t[r[0]];
    EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.flags}), (std::vector<int>{r[1], r[2], r[3], 0})) << r[0];
  }
  for (int i = count; i < 256; ++i) EXPECT_EQ(t[i].flags, 9) << "entry " << i << " must be left alone";
}

TEST(ColourTable, SixteenTwoFiftyFiveAndTwoFiftySix) {
  ExpectTable("table16", 16);  // a 4-bit bitmap still gives its table
  ExpectTable("table255", 255);
  ExpectTable("table256", 256);
}

TEST(ColourTable, HeaderRules) {
  plat::PaletteEntry t[256] = {};
  DibSpec shortHeader;
  shortHeader.headerSize = 12;
  DibSpec deep;
  deep.bits = 16;
  DibSpec clamp;  // more than 256 claimed, and fewer present
  clamp.used = 100000;
  clamp.tableEntries = 300;
  DibSpec cut;
  cut.used = 10;
  cut.tableEntries = 4;
  cut.rows = {1};  // one stray byte after four entries
  DibSpec fromBits;
  fromBits.bits = 2;
  fromBits.tableEntries = 4;
  struct Case {
    const char* name;
    DibSpec spec;
    int count;
  } cases[] = {{"header under 40 bytes", shortHeader, 0},
               {"16 bits", deep, 0},
               {"clamped to 256", clamp, 256},
               {"clamped to the entries present", cut, 4},
               {"2 to the bit count", fromBits, 4}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> d = MakeDib(c.spec);
    EXPECT_EQ(plat::ReadBitmapColourTable(d.data(), d.size(), t), c.count) << c.name;
  }
  EXPECT_EQ(plat::ReadBitmapColourTable(nullptr, 0, t), 0);
}

TEST(Nearest, ExactFirstThenDistanceTiesLow) {
  plat::PaletteEntry p[256] = {};  // all black...
  p[3] = {0, 0, 255, 0};
  p[9] = {0, 0, 255, 0};  // a duplicate: the lower index wins
  p[10] = {10, 0, 0, 0};
  p[12] = {0, 10, 0, 0};  // as far from (5, 5, 0) as index 10
  p[20] = {255, 255, 255, 0};
  struct Case {
    plat::ColourRef c;
    int want;
  } cases[] = {
      {plat::MakeColourRef(0, 0, 255), 3}, {plat::MakeColourRef(0, 0, 0), 0},
      {plat::MakeColourRef(5, 5, 0), 0},  // 0, 10 and 12 all lie at distance 50: the lowest
      {plat::MakeColourRef(9, 1, 0), 10},  {plat::MakeColourRef(250, 240, 255), 20},
      {plat::MakeColourRef(0, 0, 200), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::NearestPaletteIndex(p, c.c), c.want) << std::hex << c.c;
}

class GdiCopyTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display_ = plat::CreateDisplay();
    plat::SetDisplayOwner(display_, 0);
    plat::SetDisplayMode(display_, 640, 480, 8);
    primary_ = plat::CreatePrimarySurface(display_, 1, false);
    ASSERT_NE(primary_, nullptr);
    // The display palette holds the fixture's colours in another order.
    const std::vector<uint8_t> data = ReadFixture("keys20.bmp");
    ASSERT_TRUE(plat::DecodeBitmap(data.data(), data.size(), &bitmap_));
    plat::PaletteEntry pal[256] = {};
    for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), 7, 7, 0};  // none of them exact
    for (int i = 0; i < 20; ++i) pal[200 + i] = bitmap_.colours[i];
    palette_ = plat::CreatePalette(display_, pal);
    plat::AttachPalette(primary_, palette_);
    surface_ = plat::CreateOffscreenSurface(display_, 5, 4);
  }
  void TearDown() override {
    plat::ReleaseSurface(surface_);
    plat::ReleaseSurface(primary_);
    plat::ReleasePalette(palette_);
    plat::ReleaseDisplay(display_);
    HeadlessTest::TearDown();
  }
  uint8_t At(int x, int y) {
    plat::SurfaceLock l;
    EXPECT_EQ(plat::LockSurface(surface_, &l), DisplayResult::Ok);
    const uint8_t v = l.pixels[y * l.pitch + x];
    plat::UnlockSurface(surface_);
    return v;
  }
  plat::Display* display_ = nullptr;
  plat::Surface* primary_ = nullptr;
  plat::Palette* palette_ = nullptr;
  plat::Surface* surface_ = nullptr;
  plat::Bitmap bitmap_;
};

TEST_F(GdiCopyTest, MapsEveryColourAndCutsAtTheEdges) {
  // 7 x 5 onto 5 x 4: the top-left part stays.
  ASSERT_EQ(plat::GdiCopyBitmap(surface_, bitmap_, 0, 0, bitmap_.width, bitmap_.height, 0, 0), DisplayResult::Ok);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const uint8_t want = static_cast<uint8_t>(200 + bitmap_.pixels[static_cast<size_t>(y) * 7 + x]);
      ASSERT_EQ(At(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(GdiCopyTest, RegionsClippedOnEverySide) {
  plat::FillRect(surface_, nullptr, 1);
  // Starts left of and above the surface, and reaches past the bitmap's right edge.
  ASSERT_EQ(plat::GdiCopyBitmap(surface_, bitmap_, -1, -2, 10, 4, 5, 0), DisplayResult::Ok);
  // Rectangle offset (i, j) lands at (i - 1, j - 2) from bitmap (5 + i, j): only i 1..1 (x 0)
  // since the bitmap ends at column 6, and j 2..3.
  EXPECT_EQ(At(0, 0), 200 + bitmap_.pixels[2 * 7 + 6]);
  EXPECT_EQ(At(0, 1), 200 + bitmap_.pixels[3 * 7 + 6]);
  EXPECT_EQ(At(1, 0), 1);
  EXPECT_EQ(At(0, 2), 1);
  // Wholly outside, and negative sizes: nothing at all.
  EXPECT_EQ(plat::GdiCopyBitmap(surface_, bitmap_, 5, 0, 3, 3, 0, 0), DisplayResult::Ok);
  EXPECT_EQ(plat::GdiCopyBitmap(surface_, bitmap_, 0, 0, -3, 3, 0, 0), DisplayResult::Ok);
  EXPECT_EQ(plat::GdiCopyBitmap(surface_, bitmap_, 0, 0, 3, 3, 2147483647, 0), DisplayResult::Ok);
  EXPECT_EQ(At(4, 3), 1);
}

TEST_F(GdiCopyTest, PixelsByColour) {
  EXPECT_EQ(plat::GdiSetPixel(surface_, 1, 1, plat::MakeColourRef(0, 0, 255)), DisplayResult::Ok);
  const uint8_t blue = At(1, 1);
  EXPECT_EQ(plat::GdiGetPixel(surface_, 1, 1), plat::MakeColourRef(0, 0, 255));
  EXPECT_GE(blue, 200);
  EXPECT_EQ(plat::GdiSetPixel(surface_, 5, 0, 0), DisplayResult::Ok);  // outside: nothing
  EXPECT_EQ(plat::GdiGetPixel(surface_, -1, 0), plat::kInvalidColour);
  uint32_t index = 0;
  EXPECT_EQ(plat::GdiNearestIndex(surface_, plat::MakeColourRef(0, 0, 255), &index), DisplayResult::Ok);
  EXPECT_EQ(index, blue);
  plat::headless::LoseSurfaces();
  EXPECT_EQ(plat::GdiNearestIndex(surface_, 0, &index), DisplayResult::SurfaceLost);
  EXPECT_EQ(plat::GdiCopyBitmap(surface_, bitmap_, 0, 0, 1, 1, 0, 0), DisplayResult::SurfaceLost);
  EXPECT_EQ(plat::GdiGetPixel(surface_, 1, 1), plat::kInvalidColour);
}

}  // namespace
