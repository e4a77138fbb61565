// The dialogue of the seventeen talk scenes, shared by the game (which turns each line into
// glyph numbers) and the picture maker (which letters each scene's glyph sheet from the same
// lines). Script k (0..15) is played before stage k, script 16 after the last lesson; speaker 0
// is the player's character, 1 the opponent (in script 16 the king of the last stage).
#pragma once
#include <cstdint>
#include <string_view>

namespace zavo::story {

struct TalkLine {
  int speaker;
  std::string_view text;  // UTF-8, at most 24 characters; a space is a blank cell
};

struct TalkText {
  const TalkLine* lines;
  int count;
};

inline constexpr TalkLine kTalk0[] = {
    {1, "呼呼！歡迎來到泡泡學校。"}, {0, "胡特教授，請多指教！"},     {1, "四個同色的泡泡連在一起，就會消失喔。"},
    {0, "我懂了！先試試看！"},       {1, "很好很好，放輕鬆開始吧。"},
};
inline constexpr TalkLine kTalk1[] = {
    {1, "呱……妳、妳好……"},
    {0, "托比，別害羞嘛！"},
    {1, "呱呱……我的手很快的喔。"},
    {0, "那我們來比比看！"},
};
inline constexpr TalkLine kTalk2[] = {
    {1, "嗯……好睏……是露露嗎？"},
    {0, "波波，醒醒！最後一課了！"},
    {1, "慢慢來，一個一個疊好就不會輸。"},
    {0, "好！我會小心地玩！"},
};
inline constexpr TalkLine kTalk3[] = {
    {1, "喲！新來的？我可是最快的！"},
    {0, "瑞奇，說大話可不算數喔。"},
    {1, "哈！看我的滑板連鎖！"},
    {0, "我也不會輸給你！"},
};
inline constexpr TalkLine kTalk4[] = {
    {1, "一、二、三……妳好，我在數泡泡。"},
    {0, "小尺蠖，數到多少了？"},
    {1, "九十九個。再數一個就一百了。"},
    {0, "那就用比賽來數吧！"},
};
inline constexpr TalkLine kTalk5[] = {
    {1, "哎呀，今天天氣真好呢。"},
    {0, "莉莉，要一起玩嗎？"},
    {1, "好呀。不過我不會手下留情喔。"},
    {0, "笑得這麼甜，好可怕……"},
};
inline constexpr TalkLine kTalk6[] = {
    {1, "喵～抓到妳了！"},
    {0, "菲爾卡！不要突然跳出來！"},
    {1, "來玩追逐遊戲吧，喵嗚～"},
    {0, "好，這次換我追妳！"},
};
inline constexpr TalkLine kTalk7[] = {
    {1, "吱吱！晚安！不對，早安！"},
    {0, "拍拍，妳又倒掛著了。"},
    {1, "倒著看，泡泡都往上飛呢！吱！"},
    {0, "好好比賽，不要頭暈喔！"},
};
inline constexpr TalkLine kTalk8[] = {
    {1, "女士們先生們！魔術即將開始！"}, {0, "之之先生，你要變什麼？"},
    {1, "猜猜看：什麼東西越消越多？"},   {0, "是……連鎖？"},
    {1, "正確！那就讓妳見識一下！"},
};
inline constexpr TalkLine kTalk9[] = {
    {1, "……來了。"},
    {0, "霧霧，妳好安靜喔。"},
    {1, "話少，手快。準備好了嗎？"},
    {0, "準備好了！來吧！"},
};
inline constexpr TalkLine kTalk10[] = {
    {1, "哈哈哈！歡迎光臨桃桃餐廳！"},
    {0, "好香喔！在煮什麼？"},
    {1, "泡泡湯！贏了我就請妳喝！"},
    {0, "那我一定要贏！"},
};
inline constexpr TalkLine kTalk11[] = {
    {1, "啊哈！什麼人上了我的船？"},
    {0, "格魯夫船長，我是來挑戰的！"},
    {1, "好膽量！堂堂正正地比一場吧！"},
    {0, "好！全速前進！"},
};
inline constexpr TalkLine kTalk12[] = {
    {1, "……很少有人來到這座冰宮。"},
    {0, "霜霜公主，一個人不寂寞嗎？"},
    {1, "寂寞……也許吧。那就陪我玩一局。"},
    {0, "當然！玩完我們就是朋友了！"},
};
inline constexpr TalkLine kTalk13[] = {
    {1, "喀嚓喀嚓！這片海灘是我的！"},
    {0, "蟹老大，海灘是大家的啦。"},
    {1, "哼！贏了我再說！喀嚓！"},
    {0, "小心你的大鉗子喔！"},
};
inline constexpr TalkLine kTalk14[] = {
    {1, "呼──看我噴火！咳咳……"},
    {0, "德拉科，只冒出煙耶。"},
    {1, "少囉唆！我要當最強的！"},
    {0, "那就來比一比誰最強！"},
};
inline constexpr TalkLine kTalk15[] = {
    {1, "呵呵呵……終於來到這裡了。"}, {0, "瓦斯克王！我來挑戰你了！"},   {1, "一路走來，妳變強了呢。"},
    {0, "都是大家教我的！"},         {1, "很好！讓我看看妳的全力吧！"}, {0, "我不會輸的！"},
};
inline constexpr TalkLine kTalk16[] = {
    {1, "呵呵呵……課程都結束了嗎？"}, {0, "咦？你是誰？"},           {1, "我是瓦斯克王，在城堡等妳。"},
    {0, "好！我一定會去的！"},       {1, "那麼，正式的比賽見吧！"},
};

inline constexpr TalkText kTalkTexts[17] = {
    {kTalk0, 5},  {kTalk1, 4},  {kTalk2, 4},  {kTalk3, 4},  {kTalk4, 4},  {kTalk5, 4},
    {kTalk6, 4},  {kTalk7, 4},  {kTalk8, 5},  {kTalk9, 4},  {kTalk10, 4}, {kTalk11, 4},
    {kTalk12, 4}, {kTalk13, 4}, {kTalk14, 4}, {kTalk15, 6}, {kTalk16, 5},
};

// Decodes the next UTF-8 character at i (advancing it); malformed bytes read as U+FFFD.
inline char32_t NextChar(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    i += 1;
    return 0xFFFD;
  }
  char32_t v = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      i += 1;
      return 0xFFFD;
    }
    v = (v << 6) | (b(i + k) & 0x3F);
  }
  i += extra + 1;
  return v;
}

// The glyph sheet of a script: cell 0 is blank (the balloon's ground, also a space); then each
// character in the order of its first use. Returns the number of cells (at most max_cells;
// characters beyond are dropped and read back as blanks).
inline int GlyphTable(int script, char32_t* cells, int max_cells) {
  int n = 0;
  if (max_cells < 1) return 0;
  cells[n++] = U' ';
  if (script < 0 || script > 16) return n;
  const TalkText& t = kTalkTexts[script];
  for (int l = 0; l < t.count; ++l) {
    const std::string_view s = t.lines[l].text;
    for (size_t i = 0; i < s.size();) {
      const char32_t c = NextChar(s, i);
      bool seen = false;
      for (int k = 0; k < n; ++k) seen = seen || cells[k] == c;
      if (!seen && n < max_cells) cells[n++] = c;
    }
  }
  return n;
}

}  // namespace zavo::story
