// Talk scripts and their events, the balloon, the portrait rule and scripts, the result picture
// and the mascot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/crt.h"
#include "platform/platform.h"

#include "../../resources/story/talk_lines.h"
#include "display.h"
#include "sprite_anim_step.h"
#include "story_support.h"

namespace storytest {
namespace {

using shelltest::FillSurface;
using shelltest::PixelAt;

// Walks each shipped script by hand up to its end mark and compares the totals with the loader and
// the sheet sizes, so a script edited out of its limits fails under its own number.
TEST(TalkScripts, EveryShippedScriptIsSoundAndFitsItsSheets) {
  for (int32_t n = 0; n < kTalkScripts; ++n) {
    SCOPED_TRACE(n);
    const TalkScriptEntry* s = TalkScript(n);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(TalkScriptFault(s, TalkSheetSizesOf(n)), "");
    int32_t entries = 0, length = 0, balloons = 0;
    // A delay of -1 is the end mark and must not be added to the length. Kinds 3 and 9 are both
    // balloons; the loader stores 9 as 3.
    for (; s[entries].delay != -1; ++entries) {
      length += s[entries].delay;
      balloons += s[entries].kind == 3 || s[entries].kind == 9;
    }
    EXPECT_GE(entries, 13);
    EXPECT_GE(balloons, 4);
    EXPECT_GE(length, 97);
    EXPECT_LE(length, 334);
    EXPECT_LE(TalkSheetSizesOf(n).glyph_cells, kTalkGlyphCells);
    TalkEvent events[kTalkEventCount] = {};
    // The loader returns the sum of the delays, which the talk scene uses as its length in ticks.
    EXPECT_EQ(TalkLoadScript(events, n), length);
  }
  // A number outside the table gives null, not a neighbouring script.
  EXPECT_EQ(TalkScript(17), nullptr);
  EXPECT_EQ(TalkScript(-1), nullptr);
}

TEST(TalkScripts, TheBuilderRefusesADialogueLongerThanItsScript) {
  for (int32_t n = 0; n < kTalkScripts; ++n) EXPECT_STREQ(TalkScriptBuildCheck(n, zavo::story::kTalkTexts[n]), "") << n;
  // Each line takes three entries; with the two opening stills, the closing pause and the end
  // mark, 20 of the longest lines fit in 64 entries and a 21st is refused.
  std::vector<zavo::story::TalkLine> lines;
  // The vector is filled before data() is taken below, since a later push_back could move the
  // lines away from under the TalkText.
  for (int32_t k = 0; k < 30; ++k) lines.push_back({k % 2, "呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼呼"});
  // 2 stills + 20 * 3 + pause + end mark = 64 entries, exactly full; 21 lines would need 67.
  const zavo::story::TalkText fits{lines.data(), 20};
  EXPECT_STREQ(TalkScriptBuildCheck(0, fits), "");
  for (int32_t count : {21, 30}) {
    const zavo::story::TalkText too_long{lines.data(), count};
    EXPECT_STREQ(TalkScriptBuildCheck(0, too_long), "more entries than the script holds") << count;
  }
  // The shipped scripts are untouched by the checks made on the scratch script.
  EXPECT_STREQ(TalkScriptFault(TalkScript(0), TalkSheetSizesOf(0)), "");
}

// Each case is a script of one entry and the end mark, so the fault returned can only come from
// that entry. The first case is sound and must give an empty string.
TEST(TalkScripts, TheValidatorNamesWhatIsWrong) {
  static const int32_t kFrame[] = {0, 0, 10, 10, 5, 5, 3};
  static const int32_t kEleven[] = {11, 0, 0, 10, 10, 5, 5, 3};
  // The frame starts at 470 and is 20 wide, so it would end at 490, past a sheet width of 480.
  static const int32_t kOffSheet[] = {1, 470, 0, 20, 10, 5, 5, 3};
  static const int32_t kWide[] = {10, 16, 1, 0, 0, 0, 1, 1, -1};
  // Glyph 1 is fine and 500 is not, as the sizes below allow 40 glyph cells; the check has to go
  // on past the first glyph.
  static const int32_t kBadGlyph[] = {10, 2, 1, 0, 0, 0, 1, 1, 500, -1};
  const TalkSheetSizes sizes{480, 400, 480, 240, 40};
  struct Case {
    TalkScriptEntry e;
    const char* fault;
  };
  const Case cases[] = {
      {{0, 0, kFrame}, ""},
      {{-2, 0, kFrame}, "negative delay"},
      {{0, 10, kFrame}, "kind outside 0..9"},
      {{0, 1, kEleven}, "frame count outside 1..10"},
      {{0, 5, kOffSheet}, "frame outside its sheet"},
      {{0, 3, kWide}, "balloon size outside 1..15 by 1..2"},
      {{0, 9, kBadGlyph}, "glyph not on the sheet"},
  };
  for (const Case& c : cases) {
    const TalkScriptEntry script[2] = {c.e, {-1, 0, nullptr}};
    EXPECT_STREQ(TalkScriptFault(script, sizes), c.fault);
  }
}

// Event times are running sums of the delays. A negative delay counts as 0, a list without frames
// gives no event though its delay still counts, and a frame count above ten is cut to ten.
TEST(TalkScripts, LoadingSumsDelaysStoresBalloonsAsKindThreeAndMendsBadEntries) {
  static const int32_t kStill[] = {1, 2, 3, 4, 5, 6, 7};
  static const int32_t kTwo[] = {2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
  static const int32_t kNone[] = {0};
  static int32_t kMany[1 + 7 * 12] = {12};
  static const int32_t kBalloon[] = {10, 1, 1, 0, 0, 0, 0, 5, -1};
  // Traced: delays 0, 0, 3, 2 give times 0, 0, 3, 5; -5 leaves the time at 5; the empty entry
  // moves it to 6 without an event; then 1 and 2 give 7 and 9.
  const TalkScriptEntry script[] = {
      {0, 0, kStill}, {0, 4, kStill}, {3, 1, kTwo},     {2, 9, kBalloon}, {-5, 5, kTwo},
      {1, 2, kNone},  {1, 6, kMany},  {2, 3, kBalloon}, {-1, 0, nullptr},
  };
  TalkEvent ev[kTalkEventCount] = {};
  EXPECT_EQ(TalkLoadEntries(ev, script), 9);
  const int32_t times[] = {0, 0, 3, 5, 5, 7, 9};
  const int32_t kinds[] = {0, 4, 1, 3, 5, 6, 3};
  const int32_t counts[] = {1, 1, 2, 1, 2, 10, 1};
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ev[i].time, times[i]) << i;
    EXPECT_EQ(ev[i].kind, kinds[i]) << i;
    EXPECT_EQ(ev[i].count, counts[i]) << i;
  }
  // A frame list is stored from its first frame, past the count, while a balloon keeps its whole
  // header because TalkBalloonRun reads the duration and size from it.
  EXPECT_EQ(ev[2].data, kTwo + 1);
  EXPECT_EQ(ev[3].data, kBalloon);
  EXPECT_EQ(ev[7].count, 0);  // the frame count of 0 made no event

  // At most 100 events.
  std::vector<TalkScriptEntry> long_script(150, TalkScriptEntry{1, 0, kStill});
  long_script.push_back({-1, 0, nullptr});
  TalkEvent many[kTalkEventCount] = {};
  // The sum stops with the events: 150 entries of delay 1 still return 100, and the last event
  // stored falls on tick 100.
  EXPECT_EQ(TalkLoadEntries(many, long_script.data()), 100);
  EXPECT_EQ(many[99].time, 100);
}

class TalkTest : public StoryTest {};

// Enter has already run the scene's set-up, so scene_limit holds the script's length before the
// first Run.
TEST_F(TalkTest, EventsRunOnTheirTicksAndTheSceneEndsAfterItsLengthOrADecide) {
  ctx->stage = 0;
  Enter(SCENE_TALK);
  const int32_t length = ctx->scene_limit;
  EXPECT_GT(length, 0);
  // The first tick runs both time-0 events: the two figures stand.
  Run();
  EXPECT_EQ(ctx->talk_event_pos, 2);
  EXPECT_EQ(ctx->anims[1].count, 3);  // standing, and blinking now and then
  EXPECT_EQ(ctx->anims[5].count, 3);
  // Starts at 1 for the Run above. The run that returns 0 is not counted, and the bound of 2000
  // keeps a scene that never ends from hanging the test.
  int32_t steps = 1;
  while (Run() != 0 && steps < 2000) {
    ++steps;
    Draw();
  }
  EXPECT_EQ(ctx->scene_ticks, length + 1);
  EXPECT_EQ(steps, length + 1);
  // A decide ends the scene on any step, without a sound.
  Enter(SCENE_TALK);
  // 30 steps lie well inside the scene, as no shipped script is shorter than 97 ticks, so the end
  // that follows can only come from the decide.
  for (int32_t i = 0; i < 30; ++i) Run();
  ctx->sfx_global_bits = 0;
  Press(plat::kVkReturn);
  EXPECT_EQ(Run(), 0);
  Release(plat::kVkReturn);
  EXPECT_EQ(ctx->sfx_global_bits, 0);
}

// The balloon is composed on spSurfPicture and shown through record 3. Painting the source sheets
// in flat colours lets one pixel tell which piece landed where, and in which order overlapping
// pieces were drawn.
TEST_F(TalkTest, ABalloonIsBuiltFromTilesAndGlyphsRowByRowAndVanishesAfterItsDuration) {
  ctx->stage = 0;
  Enter(SCENE_TALK);
  // Stand-in sheets whose pixels name their piece: tiles by region, glyph g filled with 20 + g.
  FillSurface(spSurfDigits, 1);
  const plat::Rect top{8, 0, 24, 16}, bottom{8, 32, 24, 48}, tail_up{32, 0, 48, 16}, tail_down{32, 32, 48, 48};
  plat::FillRect(spSurfDigits, &top, 2);
  plat::FillRect(spSurfDigits, &bottom, 3);
  plat::FillRect(spSurfDigits, &tail_up, 4);
  plat::FillRect(spSurfDigits, &tail_down, 5);
  // The sheet holds 16 cells of 32 pixels in a row. Starting at 20 keeps glyphs apart from the
  // tile colours 1 to 5; the background's 99 is also glyph 79, which this balloon doesn't use.
  for (int32_t g = 0; g < 128; ++g) {
    const plat::Rect r{32 * (g % 16), 32 * (g / 16), 32 * (g % 16) + 32, 32 * (g / 16) + 32};
    plat::FillRect(spSurfFontLarge, &r, static_cast<uint8_t>(20 + g));
  }
  FillSurface(spSurfPicture, 99);
  // Duration 40, 6 columns by 2 rows, position (100, 50), tail at edge tile 3 on the lower side,
  // then glyph numbers up to -1. The 13th glyph is one more than the 12 cells hold.
  const int32_t balloon[] = {40, 6, 2, 100, 50, 3, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1};
  ASSERT_EQ(TalkBalloonRun(ctx, balloon), 1);
  EXPECT_EQ(ctx->anims[3].count, 2);
  // Six glyphs of 32 plus 8 on each side make 208; two rows of 32 plus an edge of 16 above and
  // below make 96.
  EXPECT_EQ(ctx->anims[3].rect[0].right, 208);
  EXPECT_EQ(ctx->anims[3].rect[0].bottom, 96);
  EXPECT_EQ(ctx->anims[3].pos[0].x, 100);
  // The second frame has an empty rectangle: moving to it is how the balloon vanishes.
  EXPECT_EQ(ctx->anims[3].rect[1].right, 0);
  for (int32_t n = 0; n < 12; ++n)
    EXPECT_EQ(PixelAt(spSurfPicture, 8 + 32 * (n % 6) + 5, 16 + 32 * (n / 6) + 5), 20 + n);
  EXPECT_EQ(PixelAt(spSurfPicture, 8 + 5, 80 + 5), 3);           // glyph 12 fell under the bottom edge
  EXPECT_EQ(PixelAt(spSurfPicture, 8 + 16 * 3 + 5, 80 + 5), 5);  // the tail replaces the edge tile there
  EXPECT_EQ(PixelAt(spSurfPicture, 8 + 16 * 3 + 5, 5), 2);       // the top edge keeps its tile
  EXPECT_EQ(PixelAt(spSurfPicture, 210, 10), 99);                // nothing outside the balloon
  // Record 3 holds its balloon for its duration, then shows nothing and stays so.
  int32_t frames[60];
  for (int32_t i = 0; i < 60; ++i) {
    TalkAnimStep(ctx, 3);
    frames[i] = ctx->anims[3].frame;
  }
  // Index 38 is the 39th step and 39 the 40th, so a duration of 40 ends on its 40th step. Frame 1
  // must then hold, or the balloon would come back.
  EXPECT_EQ(frames[38], 0);
  EXPECT_EQ(frames[39], 1);
  EXPECT_EQ(frames[59], 1);
  // A balloon of no width, or one too large for the picture surface, draws nothing.
  const int32_t zero[] = {10, 0, 1, 0, 0, 0, 0, 1, -1};
  // 20 columns would make a balloon of 20 * 32 + 16 = 656 pixels.
  const int32_t huge[] = {10, 20, 1, 0, 0, 0, 0, 1, -1};
  EXPECT_EQ(TalkBalloonRun(ctx, zero), 0);
  EXPECT_EQ(TalkBalloonRun(ctx, huge), 0);
}

// ---- Portraits ---------------------------------------------------------------------------

SpriteAnim Portrait(std::initializer_list<int32_t> durations) {
  SpriteAnim a;
  // A cleared record starts at frame 0 with a rand_dur of 0, which the reseeding check below
  // depends on.
  std::memset(&a, 0, sizeof a);
  int32_t i = 0;
  for (int32_t d : durations) a.dur[i++] = d;
  a.count = i;
  return a;
}

// The sign of a duration picks the rule: 0 passes on the next step, a positive value lasts that
// many steps, and a negative one draws a random length when its frame is entered.
TEST(PortraitRule, LengthsZeroPositiveRandomAndReseeded) {
  plat::CrtSrand(1);
  SpriteAnim zero = Portrait({0, 0});
  std::vector<int32_t> frames;
  for (int32_t i = 0; i < 4; ++i) {
    PortraitAnimAdvance(&zero);
    frames.push_back(zero.frame);
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{1, 0, 1, 0}));  // duration 0 changes every step

  SpriteAnim six = Portrait({6, 2});
  int32_t steps = 0;
  while (six.frame == 0) {
    PortraitAnimAdvance(&six);
    ++steps;
  }
  EXPECT_EQ(steps, 6);

  plat::CrtSrand(1);  // first result 41
  SpriteAnim nine = Portrait({0, -9});
  PortraitAnimAdvance(&nine);
  // 41 % 9 is 5, so the length is 25 steps. The one advance leaves frame 0, whose duration is 0,
  // and draws for frame 1.
  EXPECT_EQ(nine.rand_dur, (41 % 9) * 5);

  // -64: the generator is seeded with the previous length, so the lengths repeat after a rebuild.
  auto lengths = [] {
    SpriteAnim a = Portrait({0, -64});
    std::vector<int32_t> out;
    // Five lengths of at most 65 steps fit well within 400; the bound only stops a record that
    // never moves on.
    for (int32_t i = 0; i < 400 && out.size() < 5; ++i) {
      const int32_t before = a.frame;
      PortraitAnimAdvance(&a);
      // The length is read on the step that enters frame 1, while rand_dur still belongs to this
      // visit.
      if (before == 0 && a.frame == 1) {
        out.push_back(a.rand_dur);
        EXPECT_EQ(a.rand_dur % 5, 0);
        EXPECT_LE(a.rand_dur, 65);
      }
    }
    return out;
  };
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::CrtSrand(5);
  const std::vector<int32_t> first = lengths();
  // Both runs build a record whose rand_dur is 0, so they reseed alike and the seeds 5 and 999
  // make no difference.
  plat::CrtSrand(999);
  EXPECT_EQ(lengths(), first);
  // -50 has no range: it passes at once instead of dividing by zero.
  SpriteAnim fifty = Portrait({0, -50, 3});
  // The first advance leaves frame 0 and the second leaves the -50 frame, so frame 2 is reached
  // after two steps.
  PortraitAnimAdvance(&fifty);
  PortraitAnimAdvance(&fifty);
  EXPECT_EQ(fifty.frame, 2);
}

// Covers 16 characters with four groups each, and number 16, which has a still picture but no
// animation.
TEST(PortraitScripts, AreSoundAndBuildTheGroupsTheCastNeeds) {
  for (int32_t k = 0; k < 16; ++k)
    for (int32_t g = 0; g < 4; ++g) EXPECT_STREQ(PortraitScriptFault(PortraitScript(g, k)), "") << k << " " << g;
  for (int32_t k = 0; k <= 16; ++k) {
    PlayerRecord p;
    // Groups that PortraitLoadAnims doesn't build must read as count 0, so the record is cleared
    // first.
    std::memset(&p, 0, sizeof p);
    PortraitLoadAnims(&p, k);
    EXPECT_EQ(p.portrait_rect[0], g_defeated_rects[k][0]);
    // portrait_rect holds left, top, right and bottom, while the table holds a width in its third
    // place.
    EXPECT_EQ(p.portrait_rect[2] - p.portrait_rect[0], g_defeated_rects[k][2]);
    // Group 3 is optional and just these five characters have it; groups 0 to 2 exist for all
    // below 16.
    const bool has_lost_group = k == 1 || k == 2 || k == 5 || k == 8 || k == 12;
    EXPECT_EQ(p.portrait_anims[3][0].count > 0, has_lost_group) << k;
    for (int32_t g = 0; g < 3; ++g) {
      EXPECT_EQ(p.portrait_anims[g][0].count > 0, k < 16) << k;
    }
    if (k < 16) {
      EXPECT_GE(p.portrait_anims[0][0].pos[2].x, kPortraitPanelX);
    }
  }
  // A script of eleven frames is cut to the record's ten.
  static const int32_t kEleven[] = {11, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  // The array has values for little more than three frames, so the count must be refused before
  // the frames are read.
  EXPECT_STREQ(PortraitScriptFault(kEleven), "more than 10 frames");
}

TEST_F(StoryTest, PortraitPanelShowsItsSetAndTheResultPictureFollowsTheRound) {
  ctx->stage = 5;
  Enter(SCENE_STORY);
  PlayerRecord* p2 = &ctx->players[1];
  FillSurface(spSurfPicture, 30);
  // These are the two cells the panel may copy from; 30 on the rest of the sheet would betray a
  // wrong source rectangle.
  const plat::Rect normal{0, 0, 160, 112}, defeated{352, 0, 512, 112};
  plat::FillRect(spSurfPicture, &normal, 31);
  plat::FillRect(spSurfPicture, &defeated, 32);
  p2->portrait_set = PORTRAIT_NORMAL;
  EXPECT_EQ(PortraitPanelDraw(ctx, 1), 1);
  EXPECT_EQ(PixelAt(spSurfBack, 241, 181), 31);
  p2->portrait_set = PORTRAIT_LOST;
  EXPECT_EQ(PortraitPanelDraw(ctx, 1), 1);
  EXPECT_EQ(PixelAt(spSurfBack, 241 + 3, 181), 32);

  // Versus results: a hundredth win shows picture 15, a won round one of 0..14, a lost one 16.
  struct Case {
    int32_t wins1, wins2, won;
    int32_t lo, hi;
    int32_t set;
  };
  // The hundredth win takes precedence over the round's result for the picture, but the portrait
  // set still follows round_won: the second case shows 15 with the lost set.
  const Case cases[] = {{100, 3, 1, 15, 15, PORTRAIT_DANGER},
                        {2, 100, 0, 15, 15, PORTRAIT_VERSUS_LOST},
                        {4, 2, 1, 0, 14, PORTRAIT_DANGER},
                        {1, 5, 0, 16, 16, PORTRAIT_VERSUS_LOST}};
  for (const Case& c : cases) {
    ctx->players[0].wins = c.wins1;
    ctx->players[1].wins = c.wins2;
    ctx->players[0].round_won = c.won;
    ResultPortraitChoose(ctx);
    EXPECT_GE(ctx->result_picture, c.lo);
    EXPECT_LE(ctx->result_picture, c.hi);
    ResultPortraitDraw(ctx);
    EXPECT_EQ(ctx->players[0].portrait_set, c.set);
    // Picture 16 is the one without animations, so a lost round must also clear what an earlier
    // case loaded.
    EXPECT_EQ(ctx->players[0].portrait_anims[0][0].count > 0, ctx->result_picture < 16);
  }
}

TEST_F(StoryTest, MascotIntroIdleCycleAndPlacement) {
  ctx->game_mode = MODE_VERSUS;
  ctx->players[0].state = PSTATE_MASCOT_INTRO;
  std::memset(&ctx->puzzle, 0, sizeof ctx->puzzle);
  std::vector<int32_t> lefts;
  int32_t sound_step = -1;
  for (int32_t i = 0; i < 11; ++i) {
    // The mascot moves on only after more than 200 ms, so 201 gives exactly one frame for each
    // draw.
    plat::headless::AdvanceClock(201);
    ctx->sfx_global_bits = 0;
    MascotDraw(ctx);
    lefts.push_back(ctx->puzzle.mascot_rect[0]);
    if (Queued(GSFX_MASCOT)) sound_step = i + 1;
    // The cells differ in width, so the position is worked out from a fixed right edge at 337.
    EXPECT_EQ(ctx->puzzle.mascot_pos[0] + ctx->puzzle.mascot_rect[2] - ctx->puzzle.mascot_rect[0], 337);
  }
  EXPECT_EQ(lefts, (std::vector<int32_t>{0, 48, 96, 144, 192, 240, 304, 368, 400, 576, 576}));
  EXPECT_EQ(sound_step, 8);
  // The end of the intro releases both players into the turn wait, though only player 1 was put in
  // the intro state.
  EXPECT_EQ(ctx->players[0].next_state, PSTATE_TURN_WAIT);
  EXPECT_EQ(ctx->players[1].next_state, PSTATE_TURN_WAIT);
  EXPECT_EQ(ctx->puzzle.mascot_step, 0);
  // Nothing advances within 200 ms.
  MascotDraw(ctx);
  EXPECT_EQ(ctx->puzzle.mascot_rect[0], 576);

  // Between rounds the mascot stands still at (64, 0).
  ctx->players[0].state = PSTATE_TURN_WAIT;
  ctx->players[0].gaming = 0;
  plat::headless::AdvanceClock(201);
  MascotDraw(ctx);
  EXPECT_EQ(ctx->puzzle.mascot_rect[0], 64);
  // The right edge is still 337, and the standing cell is 32 wide: 337 - 32 = 305.
  EXPECT_EQ(ctx->puzzle.mascot_pos[0], 305);

  // In puzzle play the idle sequences run in order through all nineteen.
  ctx->game_mode = MODE_PUZZLE;
  std::memset(&ctx->puzzle, 0, sizeof ctx->puzzle);
  std::vector<int32_t> seen, want;
  // Joins the sequences, each ended by -1, into the one list of frames the mascot should show.
  for (int32_t s = 0; s < kMascotSequences; ++s)
    for (const int32_t* f = g_mascot_sequences[s]; *f != -1; ++f) want.push_back(*f);
  for (size_t i = 0; i < want.size(); ++i) {
    plat::headless::AdvanceClock(201);
    MascotDraw(ctx);
    const int32_t* r = ctx->puzzle.mascot_rect;
    int32_t f = -1;
    // Turns the drawn rectangle back into a frame number. The first match wins, so two equal cells
    // in the table would make seen differ from want; no match leaves -1.
    for (int32_t k = 0; k < kMascotFrames && f < 0; ++k) {
      const MascotCell& c = g_mascot_frames[k];
      if (c.x == r[0] && c.y == r[1] && c.width == r[2] - r[0] && c.height == r[3] - r[1]) f = k;
    }
    seen.push_back(f);
    const int32_t right = ctx->puzzle.mascot_pos[0] + r[2] - r[0];
    // Frame 57 is placed by its left edge at 490, the others by their right edge at 522.
    EXPECT_EQ(f == 57 ? ctx->puzzle.mascot_pos[0] : right, f == 57 ? 490 : 522) << i;
    EXPECT_EQ(ctx->puzzle.mascot_pos[1], 120);
  }
  EXPECT_EQ(seen, want);
  // After the last frame of the last sequence the cycle is back at the first.
  EXPECT_EQ(ctx->puzzle.mascot_sequence, 0);
}

}  // namespace
}  // namespace storytest
