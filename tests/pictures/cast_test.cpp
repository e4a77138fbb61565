// The cast definition and the character sheets drawn from it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cast.h"
#include "pictures_test.h"

namespace {

using bmptest::Cell;
using bmptest::Load;
using zavo::cast::kMembers;

// The game spells names with its bitmap fonts: the cast plate's glyph font (digits, capitals,
// "()-." and a blank) and the option screen's 16x16 font (digits, capitals, ":.?" and a blank).
bool Spellable(std::string_view s, std::string_view extra) {
  for (char c : s) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || extra.find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  return true;
}

TEST(Cast, NamesFitTheirPlacesAndFonts) {
  std::set<std::string_view> labels;
  for (int i = 0; i < 18; ++i) {
    const auto& m = kMembers[i];
    SCOPED_TRACE(std::string(m.name));
    EXPECT_EQ(m.index, i);
    EXPECT_GE(m.name.size(), 1u);
    EXPECT_LE(m.name.size(), 16u);
    EXPECT_TRUE(Spellable(m.name, "()-."));
    EXPECT_LE(m.short_name.size(), 13u);
    EXPECT_TRUE(Spellable(m.short_name, ".:?"));
    ASSERT_EQ(m.label.size(), 4u);
    for (char c : m.label) EXPECT_TRUE(c >= 'A' && c <= 'Z');
    EXPECT_TRUE(labels.insert(m.label).second) << "label used twice";
    EXPECT_FALSE(m.name_zh.empty());
  }
  EXPECT_EQ(zavo::cast::CastRollName(0), "CAST");
  EXPECT_EQ(zavo::cast::CastRollName(1), kMembers[zavo::cast::kPlayer].name);
  EXPECT_EQ(zavo::cast::CastRollName(2), kMembers[0].name);
  EXPECT_EQ(zavo::cast::CastRollName(17), kMembers[15].name);
  EXPECT_EQ(zavo::cast::CastRollName(19), kMembers[zavo::cast::kMascot].name);
  for (int row = 0; row < 20; ++row) EXPECT_TRUE(Spellable(zavo::cast::CastRollName(row), "()-.")) << row;
}

// Enough different colours in a rectangle to be a picture rather than a plain ground.
int Colours(const bmptest::Bmp8& b, const Cell& c) {
  std::set<int> seen;
  for (int y = c.y; y < c.y + c.h; ++y) {
    for (int x = c.x; x < c.x + c.w; ++x) seen.insert(b.at(x, y));
  }
  return static_cast<int>(seen.size());
}

TEST(Cast, PortraitSheetsHoldThePicturesTheGameCutsOut) {
  // Defeated pictures by character (the stage intro cuts the same places, but 1001's 64x64).
  const Cell defeated[17] = {{480, 0, 160, 112}, {500, 0, 140, 112}, {352, 0, 160, 112}, {352, 0, 160, 112},
                             {352, 0, 160, 112}, {352, 0, 160, 112}, {480, 0, 160, 112}, {352, 0, 160, 112},
                             {480, 0, 160, 112}, {400, 0, 160, 112}, {480, 0, 160, 112}, {480, 0, 160, 112},
                             {480, 0, 160, 112}, {352, 0, 160, 112}, {320, 0, 160, 112}, {352, 0, 160, 112},
                             {160, 0, 160, 112}};
  for (int k = 0; k <= 16; ++k) {
    SCOPED_TRACE("sheet " + std::to_string(1000 + k));
    const auto& b = Load(1000 + k);
    ASSERT_EQ(b.error, "");
    if (k < 16) {
      EXPECT_GT(Colours(b, {0, 0, 160, 112}), 24);
    }
    EXPECT_GT(Colours(b, defeated[k]), 24);
    // The defeated picture is not the normal portrait.
    EXPECT_FALSE(k < 16 && bmptest::SameRegion(b, {0, 0, 140, 112}, b, defeated[k].x, 0));
  }
  EXPECT_GT(Colours(Load(1001), {368, 32, 64, 64}), 16);
}

TEST(Cast, TalkSheetsHoldEachCastFigureInItsRectangle) {
  // Cast-roll sprites {source x, source y, w, h} on sheets 1020 + i.
  const Cell sprite[17] = {{128, 0, 96, 96}, {0, 0, 80, 64},   {0, 0, 144, 144}, {0, 0, 96, 112},  {0, 8, 144, 80},
                           {0, 0, 96, 112},  {0, 0, 112, 112}, {0, 0, 128, 96},  {0, 0, 64, 112},  {0, 0, 96, 112},
                           {0, 0, 120, 112}, {0, 0, 128, 112}, {0, 0, 112, 112}, {0, 0, 160, 112}, {0, 0, 79, 112},
                           {0, 0, 96, 112},  {0, 0, 80, 112}};
  for (int i = 0; i <= 16; ++i) {
    SCOPED_TRACE("sheet " + std::to_string(1020 + i));
    const auto& b = Load(1020 + i);
    ASSERT_EQ(b.error, "");
    const Cell& c = sprite[i];
    int drawn = c.w * c.h - bmptest::CountIndex(b, c, 252);
    EXPECT_GT(drawn, c.w * c.h / 5);
    // The figure stands inside its rectangle: its outer ring is mostly background.
    int ring = 0, ringDrawn = 0;
    for (int x = c.x; x < c.x + c.w; ++x) {
      ring += 1;
      ringDrawn += b.at(x, c.y) != 252;
    }
    for (int y = c.y; y < c.y + c.h; ++y) {
      ring += 2;
      ringDrawn += (b.at(c.x, y) != 252) + (b.at(c.x + c.w - 1, y) != 252);
    }
    EXPECT_LT(ringDrawn * 4, ring);
  }
}

}  // namespace
