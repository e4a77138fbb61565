/// @file line_rules.h
/// Where a line of Chinese or Japanese text may not be broken: a line never starts with a
/// closing mark (nor, in Japanese, a small kana or the long-vowel mark) and never ends with an
/// opening one. Shared by every place that breaks lines: the message boxes and the talk balloons.
#pragma once
#include <string_view>

namespace plat {

inline bool NoLineStart(char32_t c) {
  constexpr std::u32string_view kMarks =
      U"，。、．！？；：…」』）】〕〉》～—·・ーぁぃぅぇぉっゃゅょァィゥェォッャュョ,.!?;:)]";
  return kMarks.find(c) != std::u32string_view::npos;
}

inline bool NoLineEnd(char32_t c) {
  constexpr std::u32string_view kMarks = U"（「『【〔〈《([";
  return kMarks.find(c) != std::u32string_view::npos;
}

}  // namespace plat
