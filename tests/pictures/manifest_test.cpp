// The master palette and the manifest of built pictures: every bitmap the game and the launcher
// load exists with its size, 8 bits a pixel, the master palette as its full colour table, and
// its key colour used only where the game keys it.
#include <gtest/gtest.h>

#include <set>

#include "palette.h"
#include "pictures_test.h"

namespace {

using bmptest::Bmp8;
using bmptest::Load;

constexpr pal::Rgb kBlack{0, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kCyan{0, 248, 248};

TEST(Palette, ReservedEntriesAreTheStaticColoursAndEachKeyIsUnique) {
  const auto& m = pal::Master();
  const pal::Rgb low[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                            {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
  const pal::Rgb high[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                             {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(m[i], low[i]) << "entry " << i;
    EXPECT_EQ(m[246 + i], high[i]) << "entry " << 246 + i;
  }
  EXPECT_EQ(m[0], kBlack);
  EXPECT_EQ(m[252], kBlue);
  EXPECT_EQ(m[255], kWhite);
  for (pal::Rgb key : {kBlack, kBlue, kWhite, kCyan}) {
    int count = 0;
    for (const pal::Rgb& c : m) count += c == key;
    EXPECT_EQ(count, 1) << "key colour " << int(key.r) << "," << int(key.g) << "," << int(key.b);
  }
  int cyan = bmptest::Cyan();
  EXPECT_GE(cyan, 10);
  EXPECT_LE(cyan, 245);
}

struct Entry {
  int id, w, h;
  char key;  // B blue, C cyan, W white, K black, '-' drawn opaque only
};

// Sizes and keys as the scene plans use them.
const Entry kManifest[] = {
    {2005, 12, 20, 'B'},   {4000, 320, 90, '-'},  {2001, 176, 64, '-'},  {2003, 64, 48, 'B'},   {2004, 640, 352, 'B'},
    {2007, 640, 128, 'B'}, {2008, 640, 32, 'B'},  {2011, 640, 400, 'B'}, {2020, 240, 160, '-'}, {2030, 640, 256, 'C'},
    {2041, 416, 256, 'B'}, {2051, 512, 340, '-'}, {2062, 640, 128, 'B'}, {2063, 640, 96, 'K'},  {2064, 160, 32, 'W'},
    {2066, 224, 64, 'B'},  {2072, 513, 209, '-'}, {2073, 640, 32, 'B'},  {2074, 192, 192, 'B'}, {2075, 640, 192, '-'},
    {2000, 640, 400, '-'}, {2010, 640, 400, '-'}, {2015, 640, 400, '-'}, {2016, 640, 400, '-'}, {2025, 640, 400, '-'},
    {2026, 640, 400, '-'}, {2027, 640, 400, '-'}, {2040, 640, 400, '-'}, {2050, 640, 400, '-'}, {2060, 640, 400, '-'},
    {2061, 640, 400, '-'}, {2065, 640, 400, '-'}, {2070, 640, 400, '-'}, {2071, 640, 400, '-'}, {2076, 640, 400, '-'},
    {3000, 640, 400, '-'}, {3001, 640, 400, '-'}, {3002, 640, 400, '-'}, {3003, 640, 400, '-'}, {1016, 640, 128, '-'},
    {1036, 480, 400, 'B'}, {100, 340, 337, '-'},
};

std::vector<Entry> AllEntries() {
  std::vector<Entry> all(std::begin(kManifest), std::end(kManifest));
  for (int k = 0; k < 16; ++k) all.push_back({1000 + k, 640, 128, '-'});
  // Talk sheets: 480 wide and 120 to 300 high, except the small frog's 640x128.
  for (int k = 0; k < 16; ++k) all.push_back({1020 + k, k == 1 ? 640 : 480, k == 1 ? 128 : -1, 'B'});
  return all;
}

int KeyIndex(char key) {
  switch (key) {
    case 'B': return 252;
    case 'C': return bmptest::Cyan();
    case 'W': return 255;
    case 'K': return 0;
  }
  return -1;
}

TEST(Manifest, EveryPictureHasItsSizeDepthAndTheMasterTable) {
  for (const Entry& e : AllEntries()) {
    SCOPED_TRACE("picture " + std::to_string(e.id));
    const Bmp8& b = Load(e.id);
    ASSERT_EQ(b.error, "");
    EXPECT_TRUE(b.bottom_up);
    EXPECT_EQ(b.w, e.w);
    if (e.h > 0) {
      EXPECT_EQ(b.h, e.h);
    } else {
      EXPECT_GE(b.h, 120);
      EXPECT_LE(b.h, 300);
    }
    EXPECT_TRUE(b.colours_used == 0 || b.colours_used == 256);
    EXPECT_EQ(b.table, pal::Master());
  }
}

TEST(Manifest, KeyColoursAppearOnlyWhereTheGameKeysThem) {
  const int cyan = bmptest::Cyan();
  for (const Entry& e : AllEntries()) {
    SCOPED_TRACE("picture " + std::to_string(e.id));
    const Bmp8& b = Load(e.id);
    ASSERT_EQ(b.error, "");
    std::set<int> used(b.px.begin(), b.px.end());
    // Cyan is the blob sheet's key and appears in no other picture.
    EXPECT_EQ(used.count(cyan) > 0, e.key == 'C');
    // Pure blue is only ever transparency, on sheets keyed blue.
    if (e.key != 'B') {
      EXPECT_EQ(used.count(252), 0u);
    }
    // A keyed sheet has transparency to show.
    if (e.key != '-') {
      EXPECT_GT(used.count(KeyIndex(e.key)), 0u);
    }
  }
}

TEST(Manifest, IconsAreThirtyTwoBitWithTransparency) {
  for (const std::string& path :
       {std::string(ZAVO_GEN_DIR) + "/pictures/icon1.bmp", std::string(ZAVO_GEN_DIR) + "/launcher/icon200.bmp"}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> d = bmptest::ReadAll(path);
    ASSERT_GT(d.size(), 138u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(bmptest::U32(d, 14), 124u);  // version 5 header: the alpha mask is honoured
    uint32_t w = bmptest::U32(d, 18), h = bmptest::U32(d, 22);
    EXPECT_EQ(bmptest::U16(d, 28), 32u);
    EXPECT_EQ(bmptest::U32(d, 30), 3u);
    EXPECT_EQ(bmptest::U32(d, 66), 0xFF000000u);
    uint32_t offset = bmptest::U32(d, 10);
    ASSERT_EQ(d.size(), offset + w * h * 4);
    int clear = 0, solid = 0;
    for (size_t i = offset + 3; i < d.size(); i += 4) {
      clear += d[i] == 0;
      solid += d[i] == 255;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(solid, static_cast<int>(w * h / 4));
  }
}

}  // namespace
