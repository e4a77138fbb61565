// Talk lines broken over two balloon rows: no row starts with a closing mark or ends with an
// opening one, no word is cut, both rows fit, and a break after a phrase wins over a slightly
// more even one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../../resources/story/line_break.h"
#include "../../resources/story/talk_lines.h"

namespace {

using zavo::story::FirstRowLength;

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out += zavo::story::NextChar(s, i);
  return out;
}

TEST(TalkLineBreak, BreaksWhereAReaderExpects) {
  struct Case {
    const char* text;
    const char* first_row;
  };
  const Case cases[] = {
      // Even rows, cut between words.
      {"四個同色的泡泡連在一起，就會消失喔。", "四個同色的泡泡連在"},
      // The even break would cut 東西: after the colon instead.
      {"猜猜看：什麼東西越消越多？", "猜猜看："},
      // The even break would start a row with the ellipsis.
      {"寂寞……也許吧。那就陪我玩一局。", "寂寞……也許吧。"},
      {"呵呵呵……終於來到這裡了。", "呵呵呵……"},
      // A word repeated across the whole line stays whole.
      {"消去消去消去消去消去消去消去", "消去消去消去消去"},
      // No row ends with an opening mark; a break before one is a phrase's end.
      {"一二三四五六七「八九十一二三四」", "一二三四五六七"},
      // Marks everywhere near the middle: the nearest break that keeps them off a row's start.
      {"一二三四五六，，，，七八九十", "一二三四五六，，，，"},
  };
  for (const Case& c : cases) {
    const std::u32string t = Decode(c.text);
    const int k = FirstRowLength(t.data(), static_cast<int>(t.size()), 12);
    EXPECT_EQ(t.substr(0, static_cast<size_t>(k)), Decode(c.first_row)) << c.text;
  }
}

TEST(TalkLineBreak, EveryTalkLineOfTheGameObeysTheRules) {
  int broken = 0;
  for (const zavo::story::TalkText& script : zavo::story::kTalkTexts) {
    for (int l = 0; l < script.count; ++l) {
      const std::u32string t = Decode(script.lines[l].text);
      const int n = static_cast<int>(t.size());
      ASSERT_LE(n, 24) << script.lines[l].text;
      if (n <= 12) continue;
      ++broken;
      const int k = FirstRowLength(t.data(), n, 12);
      EXPECT_LE(k, 12) << script.lines[l].text;
      EXPECT_LE(n - k, 12) << script.lines[l].text;
      EXPECT_FALSE(zavo::story::NoRowStart(t[static_cast<size_t>(k)])) << script.lines[l].text;
      EXPECT_FALSE(zavo::story::NoRowEnd(t[static_cast<size_t>(k - 1)])) << script.lines[l].text;
      EXPECT_FALSE(zavo::story::CutsWord(t.data(), n, k)) << script.lines[l].text;
    }
  }
  EXPECT_GT(broken, 10);  // the rules were put to work
}

}  // namespace
