/*
 * Turns the story dialogues into timed scripts of figure animations and speech balloons, and plays
 * one per talk scene. The first `TalkScript` call builds all scripts into static storage;
 * `SceneTalkInit` then converts the chosen one into events with absolute tick times.
 * `SceneTalkRun` advances a clock of about 100 ms and lets due events overwrite the animation
 * records in `ctx->anims`, while `SceneTalkDraw` steps and draws those records on a faster clock
 * of its own. Balloons are composed on the picture surface when their event runs, so one balloon
 * exists at a time. Init must come before run and draw, since it clears the clock, the events and
 * the records.
 */
#include "talk_scene.h"

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/log.h"

#include "../../resources/story/line_break.h"
#include "../../resources/story/talk_layout.h"
#include "../../resources/story/talk_lines.h"
#include "bitmaps.h"
#include "display.h"
#include "input.h"
#include "scene_bitmaps.h"
#include "sprite_anim_step.h"

namespace {

constexpr uint32_t kAnimStepMs = 25;
constexpr uint32_t kSceneTickMs = 100;
uint32_t g_talk_anim_stamp = 0;

// ---- The scripts, built once from the dialogue ----------------------------------------------

constexpr int32_t kMaxEntries = 64;
// A full line of 24 characters takes 32 balloon words, 15 talking and 22 idle, 69 in all. Twenty
// such lines plus 51 fixed words make 1431, so the entry limit (2 + 3 * 20 + 1 = 63) is reached
// first.
constexpr int32_t kDataWords = 2048;
constexpr int32_t kBalloonMaxWidth = 12;  // tiles; two rows hold the longest line

// The entries point into `data` of the same object, so a copied `Built` would still refer to the
// original's words.
struct Built {
  TalkScriptEntry entries[kMaxEntries];
  int32_t data[kDataWords];
  int32_t n_entries = 0;
  int32_t n_data = 0;
};
Built g_built[kTalkScripts];
bool g_built_done = false;

struct Rect7 {
  int32_t x, y, w, h;
};

// The player's sheet: the standing figure at (0, 0) 80x112, the talking one at (0, 112) 96x112.
constexpr Rect7 kPlayerQuiet{0, 0, 80, 112};
constexpr Rect7 kPlayerTalk{0, 112, 96, 112};
// Screen y of the figures' bottom edge: a figure 112 high is placed at y = 272.
constexpr int32_t kFloorY = 384;
constexpr int32_t kPlayerCentre = 128;
constexpr int32_t kOpponentCentre = 512;

Rect7 FromCell(const zavo::story::SheetCell& c) { return Rect7{c.x, c.y, c.w, c.h}; }

// Writes a script into its arrays and keeps count of the room left: a dialogue too long for
// them is refused (`Fault`) instead of written past their ends. The last entry is kept for
// the end mark.
class ScriptBuilder {
 public:
  explicit ScriptBuilder(Built* b) : b_(b) {}
  // Returns where the words begin. The address stays good because the array has a fixed size and
  // never moves.
  const int32_t* Data(std::initializer_list<int32_t> words) {
    const int32_t* at = Raw();
    for (int32_t w : words) Push(w);
    return at;
  }
  // An entry that finds no room is dropped and remembered, so building can run on and the fault is
  // asked for once at the end.
  void Entry(int32_t delay, int32_t kind, const int32_t* data) {
    if (b_->n_entries >= kMaxEntries - 1) {
      entries_full_ = true;
      return;
    }
    b_->entries[b_->n_entries++] = TalkScriptEntry{delay, kind, data};
  }
  // Needs no room check, because `Entry` stops one slot short of the array's end.
  void End() { b_->entries[b_->n_entries++] = TalkScriptEntry{-1, 0, nullptr}; }
  // A figure standing on the floor with its centre at cx.
  void FrameWords(const Rect7& r, int32_t cx, int32_t dur) {
    // The word order is the one `FillRecord` reads: source x, y, w, h, then screen x, y, then
    // duration. The quiet player gives 0, 0, 80, 112, 88, 272. Centring on cx keeps the wider
    // talking figure (x = 80) from shifting sideways.
    const int32_t f[7] = {r.x, r.y, r.w, r.h, cx - r.w / 2, kFloorY - r.h, dur};
    for (int32_t v : f) Push(v);
  }
  const int32_t* Still(const Rect7& r, int32_t cx) {
    const int32_t* at = Raw();
    // The leading word is the frame count, which `TalkLoadEntries` reads and steps over.
    Push(1);
    FrameWords(r, cx, 0);
    return at;
  }
  const int32_t* Talking(const Rect7& open, const Rect7& shut, int32_t cx) {
    const int32_t* at = Raw();
    Push(2);
    FrameWords(open, cx, 5);
    FrameWords(shut, cx, 4);
    return at;
  }
  // Standing still, blinking now and then (without a blink cell, just standing).
  const int32_t* Idle(const Rect7& quiet, const Rect7* blink, int32_t cx, int32_t wait) {
    if (blink == nullptr) return Still(quiet, cx);
    const int32_t* at = Raw();
    // The quiet cell is listed twice to add a varying wait to the fixed one: with a wait of 50 the
    // blink comes after 50 to 90 steps.
    Push(3);
    FrameWords(quiet, cx, wait);
    FrameWords(quiet, cx, -9);  // a further 0 to 40 steps
    FrameWords(*blink, cx, 4);
    return at;
  }
  // The next free word. Take it before pushing a block, as it moves with each word stored. In a
  // full array it points one past the end, which is harmless because `BuildScript` then empties
  // the script.
  const int32_t* Raw() const { return b_->data + b_->n_data; }
  void Push(int32_t v) {
    if (b_->n_data >= kDataWords) {
      data_full_ = true;
      return;
    }
    b_->data[b_->n_data++] = v;
  }
  // Empty when the script fitted.
  const char* Fault() const {
    if (entries_full_) return "more entries than the script holds";
    if (data_full_) return "more data words than the script holds";
    return "";
  }

 private:
  Built* b_;
  bool entries_full_ = false;
  bool data_full_ = false;
};

// Glyph number of a character on script n's sheet (0, the blank, when it is not there).
int32_t GlyphOf(const char32_t* table, int32_t cells, char32_t c) {
  for (int32_t g = 0; g < cells; ++g)
    if (table[g] == c) return g;
  return 0;
}

// Builds script n from its dialogue; empty when it fitted, else why it was refused (the
// entries then hold the end mark alone).
const char* BuildScript(int32_t n, const zavo::story::TalkText& text, Built* b) {
  // Resetting the counts lets the same `Built` be filled again, as `TalkScriptBuildCheck` does
  // with its scratch script.
  b->n_entries = 0;
  b->n_data = 0;
  ScriptBuilder s(b);
  char32_t table[kTalkGlyphCells];
  const int32_t cells = zavo::story::GlyphTable(n, table, kTalkGlyphCells);
  // The lesson-end script, 16, has no cast sprite of its own and reuses number 15.
  const int32_t opponent = n == kTalkLessonEndScript ? 15 : n;
  // These sizes must agree with `TalkSheetSizesOf`, against which the finished frames are checked.
  const int32_t sheet_w = opponent == 1 ? 640 : 480;
  const int32_t sheet_h = opponent == 1 ? 128 : 240;
  const CastSprite& cs = g_cast_sprites[opponent];
  const zavo::story::SheetCell standing{cs.source_x, cs.source_y, cs.width, cs.height};
  const Rect7 opp_quiet = FromCell(standing);
  const Rect7 opp_talk = FromCell(zavo::story::TalkFigureCell(opponent, standing, sheet_w));
  zavo::story::SheetCell cell{0, 0, 0, 0};
  const bool opp_has_blink = zavo::story::TalkBlinkCell(opponent, standing, sheet_w, sheet_h, &cell);
  const Rect7 opp_blink = FromCell(cell);
  zavo::story::TalkBlinkCell(16, zavo::story::SheetCell{0, 0, 80, 112}, 480, 400, &cell);
  const Rect7 player_blink = FromCell(cell);
  const Rect7* opp_blink_ptr = opp_has_blink ? &opp_blink : nullptr;

  // Both stand ready at once; the first line comes after a short breath.
  s.Entry(0, 1, s.Idle(kPlayerQuiet, &player_blink, kPlayerCentre, 50));
  // The wait runs from 35 to 47 steps depending on the opponent (number 7 gives 41), so it differs
  // from the player's 50 and the two do not blink in step.
  s.Entry(0, 5, s.Idle(opp_quiet, opp_blink_ptr, kOpponentCentre, 35 + 3 * (opponent % 5)));
  // Ticks still to pass before the next line's balloon. Entry delays count from the entry before,
  // so what is left of one line is carried over to the next.
  int32_t pending = 4;
  for (int32_t l = 0; l < text.count; ++l) {
    const zavo::story::TalkLine& line = text.lines[l];
    int32_t glyphs[48];
    char32_t chars[48];
    int32_t len = 0;
    // Stops at 24 characters, two rows of 12; later ones are left out. `NextChar` moves i on. A
    // character missing from the sheet still takes up a blank tile.
    for (size_t i = 0; i < line.text.size() && len < 24;) {
      chars[len] = zavo::story::NextChar(line.text, i);
      glyphs[len] = GlyphOf(table, cells, chars[len]);
      ++len;
    }
    // `pending` is left alone, so an empty line adds no pause.
    if (len == 0) continue;
    // Long lines take two rows, broken where a reader expects it (line_break.h).
    const int32_t first = len <= kBalloonMaxWidth ? len : zavo::story::FirstRowLength(chars, len, kBalloonMaxWidth);
    // The longer row sets the width. 14 characters broken after the 6th give rows of 6 and 8, so w
    // = 8, h = 2 and a balloon of 272 by 96 pixels.
    const int32_t w = first > len - first ? first : len - first;
    const int32_t h = first < len ? 2 : 1;
    const int32_t px_w = 32 * w + 16, px_h = 32 * h + 32;
    const bool player = line.speaker == 0;
    // The player's balloon grows rightwards from x = 40, the opponent's leftwards from x = 600,
    // and both end at y = 264, 8 pixels above the player's head.
    const int32_t bx = player ? 40 : 600 - px_w;
    const int32_t by = 264 - px_h;
    const int32_t head = player ? kPlayerCentre : kOpponentCentre;
    // The tail counts in 16-pixel pieces after the 8-pixel side border; the second 8 is half a
    // piece, to centre it. The player gets (128 - 40 - 16) / 16 = 4. Narrow balloons need the
    // limits: with w = 1 the player's 4 becomes 1 and the opponent's -3 becomes 0.
    int32_t tail = (head - bx - 8 - 8) / 16;
    if (tail < 0) tail = 0;
    if (tail > 2 * w - 1) tail = 2 * w - 1;
    const int32_t ticks = 12 + 2 * len;
    // The words pushed next follow the order `TalkBalloonRun` unpacks, the final 1 putting the
    // tail on the bottom edge. Ten characters last 32 ticks, about 112 animation steps, and the
    // balloon stands for 110.
    const int32_t* balloon = s.Raw();
    // Animation steps come every other 60 Hz frame, about three and a half to a scene tick:
    // the balloon stands until the next line comes.
    for (int32_t v : {ticks * 7 / 2 - 2, w, h, bx, by, tail, 1}) s.Push(v);
    for (int32_t g = 0; g < w * h; ++g) {
      // Row 0 holds the first `first` glyphs, row 1 the rest; the rest of each row is blank.
      const int32_t at = g < w ? g : first + (g - w);
      // With 14 glyphs broken after the 6th and w = 8, tiles 0 to 5 show glyphs 0 to 5, tiles 6
      // and 7 are blank, and tiles 8 to 15 show glyphs 6 to 13.
      const bool used = g < w ? g < first : at < len;
      s.Push(used ? glyphs[at] : 0);
    }
    // Ends the glyph list for both `TalkBalloonRun` and `TalkScriptFault`.
    s.Push(-1);
    s.Entry(pending, player ? 3 : 9, balloon);
    s.Entry(0, player ? 1 : 5, s.Talking(player ? kPlayerTalk : opp_talk, player ? kPlayerQuiet : opp_quiet, head));
    // Shorter than `ticks` by 6 + len, so `pending` stays positive. Ten characters: 16 ticks
    // talking, then 16 quiet before the next line.
    const int32_t talk_for = 6 + len;
    s.Entry(talk_for, player ? 1 : 5,
            player ? s.Idle(kPlayerQuiet, &player_blink, head, 30) : s.Idle(opp_quiet, opp_blink_ptr, head, 30));
    pending = ticks - talk_for;
  }
  // Kind 0 carries a single frame without a count word. What matters is its delay, which lengthens
  // the total that `TalkLoadEntries` returns.
  s.Entry(pending + 4, 0, s.Data({0, 0, 0, 0, 0, 0, 0}));  // a last empty still: the closing pause
  const char* fault = s.Fault();
  // Must come before `End`, so that the end mark lands in slot 0 and hides the partly built
  // entries.
  if (fault[0] != '\0') b->n_entries = 0;
  s.End();
  return fault;
}

void BuildAll() {
  if (g_built_done) return;
  // Set before the loop, so a refused script is not tried again on later calls.
  g_built_done = true;
  for (int32_t n = 0; n < kTalkScripts; ++n) {
    const char* fault = BuildScript(n, zavo::story::kTalkTexts[n], &g_built[n]);
    if (fault[0] != '\0') {
      plat::LogLine("talk script %d refused: %s", n, fault);
      continue;
    }
    // A script that fails its checks is not played: the scene shows its picture and goes on.
    if (TalkScriptFault(g_built[n].entries, TalkSheetSizesOf(n))[0] != '\0') {
      g_built[n].entries[0] = TalkScriptEntry{-1, 0, nullptr};
    }
  }
}

}  // namespace

const char* TalkScriptBuildCheck(int32_t n, const zavo::story::TalkText& text) {
  // Kept apart from `g_built`, so a check never disturbs the scripts in play; each call overwrites
  // the last one's result.
  static Built scratch;
  if (n < 0 || n >= kTalkScripts) return "no such script";
  return BuildScript(n, text, &scratch);
}

namespace {

// The kinds whose data begins with a frame count. Kinds 0 and 4 hold one bare frame, 3 and 9 a
// balloon.
bool AnimKind(int32_t kind) { return kind == 1 || kind == 2 || (kind >= 5 && kind <= 8); }

// Kind 9 has no sheet, as it is turned into 3 on loading; drawing record 9 therefore does nothing.
plat::Surface* SheetOf(int32_t k) {
  if (k >= 0 && k <= 2) return spSurfScenery;
  if (k == 3) return spSurfPicture;
  if (k >= 4 && k <= 8) return spSurfSprites;
  return nullptr;
}

// Clearing the record first restarts it at frame 0. Width and height become right and bottom
// edges: 0, 112, 96, 112 gives 0, 112, 96, 224. The count must not exceed `kSpriteAnimFrames`,
// which `TalkLoadEntries` sees to.
void FillRecord(SpriteAnim* a, const int32_t* frames, int32_t count) {
  std::memset(a, 0, sizeof *a);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t* f = frames + 7 * i;
    a->rect[i] = RectI32{f[0], f[1], f[0] + f[2], f[1] + f[3]};
    a->pos[i] = PointI32{f[4], f[5]};
    a->dur[i] = f[6];
  }
  a->count = count;
}

void RunEvent(GameContext* ctx, const TalkEvent& e) {
  if (e.data == nullptr) return;
  if (e.kind == 3) {
    TalkBalloonRun(ctx, e.data);
  } else if (e.kind >= 0 && e.kind <= 8) {
    FillRecord(&ctx->anims[e.kind], e.data, e.count);
  }
}

}  // namespace

const TalkScriptEntry* TalkScript(int32_t n) {
  if (n < 0 || n >= kTalkScripts) return nullptr;
  BuildAll();
  return g_built[n].entries;
}

// Adds the relative delays up into absolute times: delays 0, 0, 4, 16 become times 0, 0, 4, 20.
// Loading stops at the end mark or when the list is full, and the time reached is the scene's
// length.
int32_t TalkLoadEntries(TalkEvent* events, const TalkScriptEntry* script) {
  int32_t t = 0;
  int32_t out = 0;
  if (script == nullptr) return 0;
  for (int32_t i = 0; out < kTalkEventCount && script[i].delay != -1; ++i) {
    const TalkScriptEntry& en = script[i];
    // A negative delay would put the event behind the clock, where it never runs.
    t += en.delay > 0 ? en.delay : 0;
    TalkEvent e{t, en.kind, 1, en.data};
    // The delay is already counted, so dropping an entry does not pull the later ones forward.
    if (en.kind < 0 || en.kind > 9 || en.data == nullptr) continue;
    if (AnimKind(en.kind)) {
      const int32_t n = en.data[0];
      if (n < 1) continue;  // a count of 0 would end the list here
      e.count = n > kSpriteAnimFrames ? kSpriteAnimFrames : n;
      e.data = en.data + 1;
    } else if (en.kind == 9) {
      e.kind = 3;
    }
    events[out++] = e;
  }
  return t;
}

int32_t TalkLoadScript(TalkEvent* events, int32_t n) { return TalkLoadEntries(events, TalkScript(n)); }

int32_t SceneTalkInit(GameContext* ctx) {
  plat::CrtSrand(plat::TimeSeconds());
  ctx->scene_ticks = 0;
  ctx->talk_event_pos = 0;
  // Must precede loading: a zero count in the unused slots is what stops `TalkRunEvents` behind
  // the last event.
  std::memset(ctx->talk_events, 0, sizeof ctx->talk_events);
  std::memset(ctx->anims, 0, sizeof ctx->anims);
  const int32_t script = ctx->scene == SCENE_LESSON_END ? kTalkLessonEndScript : ctx->stage;
  // An empty or unknown script gives a limit of 0, so the scene runs a single tick and ends.
  ctx->scene_limit = TalkLoadScript(ctx->talk_events, script);
  return 1;
}

int32_t TalkWaitDecide(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE || ctx->players[0].command == CMD_DECIDE) return 0;
  return 1;
}

int32_t SceneTalkRun(GameContext* ctx) {
  // Checked ahead of the clock, so a decide ends the talk at once, even between ticks.
  if (TalkWaitDecide(ctx) == 0) return 0;
  return TalkRunEvents(ctx) == 0 ? 0 : 1;
}

int32_t TalkRunEvents(GameContext* ctx) {
  // Strictly greater, so events timed exactly at the limit still run: with a limit of 40, tick 40
  // is played and the call after it returns 0.
  if (ctx->scene_ticks > ctx->scene_limit) return 0;
  const uint32_t now = plat::TickCount();
  if (now - ctx->scene_tick_time <= kSceneTickMs) return 1;
  // Taking the present time instead of adding 100 means a late call runs one tick and does not
  // catch up, so no tick number is skipped.
  ctx->scene_tick_time = now;
  while (ctx->talk_event_pos >= 0 && ctx->talk_event_pos < kTalkEventCount) {
    const TalkEvent& e = ctx->talk_events[ctx->talk_event_pos];
    // Equality is enough because the times never decrease and the clock rises by one. Events of
    // the same tick run in list order.
    if (e.count == 0 || e.time != ctx->scene_ticks) break;
    RunEvent(ctx, e);
    ctx->talk_event_pos += 1;
  }
  ctx->scene_ticks += 1;
  return 1;
}

int32_t TalkBalloonRun(GameContext* ctx, const int32_t* d) {
  const int32_t dur = d[0], w = d[1], h = d[2], x = d[3], y = d[4], tail = d[5], tail_bottom = d[6];
  // Around the 32-pixel tiles go 8 pixels at each side and 16 above and below.
  const int32_t width = 32 * w + 16, height = 32 * h + 32;
  // A balloon of no tiles, or one larger than the picture surface, has nothing safe to show.
  if (w < 1 || h < 1 || width > kSurfPictureWidth || height > kSurfPictureHeight) return 0;
  SpriteAnim* a = &ctx->anims[3];
  std::memset(a, 0, sizeof *a);
  a->rect[0] = RectI32{0, 0, width, height};
  a->pos[0] = PointI32{x, y};
  a->dur[0] = dur;
  // Frame 1 is left zeroed by the memset, an empty rectangle, so the balloon disappears once the
  // record moves past frame 0.
  a->count = 2;

  // Wipes what an earlier balloon left in this area before the glyphs and border are laid on it.
  SurfaceFillRect(ctx, spSurfPicture, plat::Rect{0, 0, width, height}, 0);
  const int32_t* glyphs = d + 7;
  for (int32_t n = 0; n < kTalkBalloonMaxGlyphs && glyphs[n] >= 0; ++n) {
    const int32_t g = glyphs[n];
    if (g >= kTalkGlyphCells) continue;
    // Sheet position of a glyph: number 35 is column 3, row 2, so x = 96, y = 64.
    const int32_t gx = 32 * (g % kTalkGlyphsPerRow), gy = 32 * (g / kTalkGlyphsPerRow);
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfFontLarge, 8 + 32 * (n % w), 16 + 32 * (n / w),
                      plat::Rect{gx, gy, gx + 32, gy + 32});
  }
  // Border pieces are 16 pixels long, hence two for each 32-pixel tile.
  for (int32_t j = 0; j < 2 * w; ++j) {
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 8 + 16 * j, 0, plat::Rect{8, 0, 24, 16});
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 8 + 16 * j, 32 * h + 16, plat::Rect{8, 32, 24, 48});
  }
  for (int32_t j = 0; j < 2 * h; ++j) {
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 0, 16 + 16 * j, plat::Rect{0, 16, 8, 32});
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 32 * w + 8, 16 + 16 * j, plat::Rect{56, 16, 64, 32});
  }
  SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 0, 0, plat::Rect{0, 0, 8, 16});
  SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 0, 32 * h + 16, plat::Rect{0, 32, 8, 48});
  SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 32 * w + 8, 0, plat::Rect{56, 0, 64, 16});
  SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 32 * w + 8, 32 * h + 16, plat::Rect{56, 32, 64, 48});
  // Drawn last because it replaces one of the edge pieces already laid down.
  if (tail_bottom == 0) {
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 8 + 16 * tail, 0, plat::Rect{32, 0, 48, 16});
  } else {
    SurfaceBlitOpaque(ctx, spSurfPicture, spSurfDigits, 8 + 16 * tail, 32 * h + 16, plat::Rect{32, 32, 48, 48});
  }
  // `TalkAnimDraw` copies this surface with its colour key, so pixels of this colour stay
  // transparent around the balloon.
  SurfaceSetColourKey(spSurfPicture, kKeyBlue);
  return 1;
}

int32_t TalkAnimDraw(GameContext* ctx, int32_t k) {
  // Looked up before `ctx->anims[k]` is touched, so a k without a sheet never indexes the records.
  plat::Surface* sheet = SheetOf(k);
  if (sheet == nullptr) return 0;
  const SpriteAnim& a = ctx->anims[k];
  if (a.frame < 0 || a.frame >= kSpriteAnimFrames) return 0;
  const RectI32& r = a.rect[a.frame];
  const PointI32& p = a.pos[a.frame];
  return SurfaceBlitKeyed(ctx, spSurfBack, sheet, p.x, p.y, plat::Rect{r.left, r.top, r.right, r.bottom});
}

int32_t SceneTalkDraw(GameContext* ctx) {
  ScreenDrawBackground(ctx);
  const uint32_t now = plat::TickCount();
  if (now - g_talk_anim_stamp > kAnimStepMs) {
    g_talk_anim_stamp = now;
    for (int32_t k = 0; k < 10; ++k) TalkAnimStep(ctx, k);
  }
  // Ascending order decides what overlaps: the balloon, record 3, covers the player's records and
  // is covered by the opponent's.
  for (int32_t k = 0; k < 10; ++k) TalkAnimDraw(ctx, k);
  return 1;
}

void TalkResetStamps() { g_talk_anim_stamp = 0; }

TalkSheetSizes TalkSheetSizesOf(int32_t n) {
  const int32_t opponent = n == kTalkLessonEndScript ? 15 : n;
  char32_t table[kTalkGlyphCells];
  const int32_t cells = zavo::story::GlyphTable(n, table, kTalkGlyphCells);
  return TalkSheetSizes{480, 400, opponent == 1 ? 640 : 480, opponent == 1 ? 128 : 240, cells};
}

const char* TalkScriptFault(const TalkScriptEntry* script, const TalkSheetSizes& sz) {
  if (script == nullptr) return "no script";
  for (int32_t i = 0;; ++i) {
    // Tested before the entry is read, so a script lacking its end mark is not followed past the
    // event limit.
    if (i >= kTalkEventCount) return "more than 100 entries";
    const TalkScriptEntry& e = script[i];
    if (e.delay == -1) return "";
    if (e.delay < 0) return "negative delay";
    if (e.kind < 0 || e.kind > 9) return "kind outside 0..9";
    if (e.data == nullptr) return "no data";
    if (e.kind == 3 || e.kind == 9) {
      const int32_t* d = e.data;
      if (d[0] < 1) return "balloon without a duration";
      if (d[1] < 1 || d[1] > 15 || d[2] < 1 || d[2] > 2) return "balloon size outside 1..15 by 1..2";
      if (d[5] < 0 || d[5] >= 2 * d[1]) return "tail outside the balloon's edge";
      if (d[3] < 0 || d[4] < 0 || d[3] + 32 * d[1] + 16 > 640 || d[4] + 32 * d[2] + 32 > 480)
        return "balloon off the screen";
      int32_t n = 0;
      // The end mark is tested before the limit, so exactly 128 glyphs followed by -1 pass.
      for (; d[7 + n] != -1; ++n) {
        if (n >= kTalkBalloonMaxGlyphs) return "more than 128 glyphs";
        if (d[7 + n] < 0 || d[7 + n] >= sz.glyph_cells) return "glyph not on the sheet";
      }
      continue;
    }
    const int32_t* f = e.data;
    int32_t count = 1;
    if (AnimKind(e.kind)) {
      count = f[0];
      f += 1;
      if (count < 1 || count > kSpriteAnimFrames) return "frame count outside 1..10";
    }
    // The same split as in `SheetOf`; kind 3 never gets here, having been handled as a balloon
    // above.
    const bool player = e.kind <= 2;
    const int32_t sw = player ? sz.player_w : sz.opponent_w, sh = player ? sz.player_h : sz.opponent_h;
    for (int32_t k = 0; k < count; ++k, f += 7) {
      // Lets the closing pause's all-zero frame through; a frame with just one side of zero is
      // still checked.
      if (f[2] == 0 && f[3] == 0) continue;  // an empty frame shows nothing
      if (f[0] < 0 || f[1] < 0 || f[2] < 0 || f[3] < 0 || f[0] + f[2] > sw || f[1] + f[3] > sh)
        return "frame outside its sheet";
      if (f[4] < 0 || f[5] < 0 || f[4] + f[2] > 640 || f[5] + f[3] > 480) return "frame off the screen";
    }
  }
}
