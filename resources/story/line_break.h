// Where a talk line too long for one row of the balloon is broken into two. Chinese has no
// spaces, so the rule is a small one: a row never starts with a closing mark (，。！？…」 and
// the like) and never ends with an opening one; a word of the table below is never cut; a
// break right after a mark is worth a less even pair of rows; otherwise the rows are as even
// as they can be, the longer one first.
#pragma once
#include <cstdlib>
#include <string_view>

#include "platform/line_rules.h"

namespace zavo::story {

inline bool NoRowStart(char32_t c) { return plat::NoLineStart(c); }
inline bool NoRowEnd(char32_t c) { return plat::NoLineEnd(c); }

inline bool EndsPhrase(char32_t c) {
  constexpr std::u32string_view kMarks = U"，。、！？；：…」』）～!?,.;:";
  return kMarks.find(c) != std::u32string_view::npos;
}

// Words of the game's texts that must stay on one row.
inline constexpr std::u32string_view kWholeWords[] = {
    U"泡泡",     U"消去", U"消失", U"消滅",     U"連鎖",   U"一起",     U"一個", U"妳好", U"東西", U"光臨",
    U"堂堂正正", U"來到", U"不會", U"手下留情", U"什麼",   U"越消越多", U"即將", U"寂寞", U"也許", U"朋友",
    U"比賽",     U"全力", U"城堡", U"結束",     U"課程",   U"冰宮",     U"海灘", U"船長", U"公主", U"先生",
    U"魔術",     U"開始", U"最快", U"一百",     U"九十九", U"餐廳",     U"挑戰", U"這裡", U"終於", U"女士",
    U"倒著",     U"往上", U"新來", U"喀嚓",     U"呵呵呵", U"哈哈哈",   U"當然", U"我們",
};

/// True when a break before chars[k] would cut one of the words above.
inline bool CutsWord(const char32_t* chars, int n, int k) {
  for (std::u32string_view w : kWholeWords) {
    const int len = static_cast<int>(w.size());
    for (int start = k - len + 1; start < k; ++start) {
      if (start < 0 || start + len > n) continue;
      if (std::u32string_view(chars + start, static_cast<size_t>(len)) == w) return true;
    }
  }
  return false;
}

/// How many of the n characters go on the first row when the line takes two rows of at most
/// `max` each (n > max, n <= 2 * max). When no break obeys every rule, the most even break
/// that keeps the marks off a row's start is taken, then simply the most even one.
inline int FirstRowLength(const char32_t* chars, int n, int max) {
  int best = -1, bestCost = 0;
  for (int pass = 0; pass < 3 && best < 0; ++pass) {
    for (int k = n - max; k <= max; ++k) {
      if (k <= 0 || k >= n) continue;
      const bool marksOk = !NoRowStart(chars[k]) && !NoRowEnd(chars[k - 1]);
      if (pass < 2 && !marksOk) continue;
      if (pass < 1 && CutsWord(chars, n, k)) continue;
      // Imbalance, and a little more where the break is not at the end of a phrase.
      const bool phrase = EndsPhrase(chars[k - 1]) || NoRowEnd(chars[k]);
      const int cost = 2 * std::abs(2 * k - n) + (phrase ? 0 : 8) + (k * 2 < n ? 1 : 0);
      if (best < 0 || cost < bestCost) {
        best = k;
        bestCost = cost;
      }
    }
  }
  return best < 0 ? (n + 1) / 2 : best;
}

}  // namespace zavo::story
