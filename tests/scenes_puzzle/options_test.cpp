// The option screen: cursor order, every value's steps, what is stored and what Esc throws
// away, the music and sound tests, and the ranking reset dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input.h"

#include "options_screen.h"
#include "scene_machine.h"
#include "scene_support.h"

namespace {

// Drives the option screen through simulated keys and clicks and checks the cursor, the edited
// values and the sounds asked for. The fixture replaces the sound and music entry points with
// recorders that append to g_played and g_music, so a test can compare the exact calls in order,
// clearing a list before the step it measures. SceneOptionsInit fills g_option_edit, the working
// copy that the keys change; ctx->options takes the edits only when the last item is chosen. Tests
// that need a certain value write it into the working copy directly, after the init.
std::vector<int32_t> g_played;
std::vector<std::string> g_music;

int32_t RecordPlay(GameContext*, int32_t n) {
  g_played.push_back(n);
  return 1;
}
int32_t RecordSelect(void*, const char* file, int32_t loop) {
  g_music.push_back(std::string("select ") + file + " " + std::to_string(loop));
  return 1;
}
int32_t RecordStop(void*, int32_t flags) {
  g_music.push_back("stop " + std::to_string(flags));
  return 1;
}
int32_t RecordStart(GameContext*) {
  g_music.push_back("start");
  return 1;
}

class OptionsTest : public scenetest::SceneTest {
 protected:
  // The base SetUp comes first because ctx is used below. The lists are global and outlive a test,
  // so they are emptied here, and the recorders are in place before SceneOptionsInit runs.
  void SetUp() override {
    SceneTest::SetUp();
    g_played.clear();
    g_music.clear();
    g_options_sound_play = RecordPlay;
    g_scene_hooks.MusicSelect = RecordSelect;
    g_scene_hooks.MusicStop = RecordStop;
    g_scene_hooks.MusicStart = RecordStart;
    ctx->scene = SCENE_OPTIONS;
    SceneOptionsInit(ctx);
  }
  void TearDown() override {
    // The pointer is global, so leaving the recorder in it would carry over into later tests.
    g_options_sound_play = SoundTestPlayDefault;
    SceneTest::TearDown();
  }
  static int32_t (*SoundTestPlayDefault)(GameContext*, int32_t);
  int32_t Key(int vk) { return Press(vk, SceneOptionsRun); }
  // The item must be reachable with the down key: while the stage select is hidden, item 8 is
  // skipped and this loop would not end.
  void GoTo(int32_t item) {
    while (ctx->menu_cursor != item) Key(plat::kVkDown);
  }
  std::string Value(int32_t item) {
    char buf[32];
    const char* t = OptionsValueText(item, buf, sizeof buf);
    return t ? t : "";
  }
};
// Taken during static initialisation, before any SetUp has put the recorder in the pointer.
int32_t (*OptionsTest::SoundTestPlayDefault)(GameContext*, int32_t) = g_options_sound_play;

TEST_F(OptionsTest, CursorSkipsTheHiddenStageSelectAndWraps) {
  struct Case {
    int32_t from;
    int vk;
    int32_t to;
  };
  const Case cases[] = {
      {0, plat::kVkUp, 10}, {10, plat::kVkDown, 0}, {7, plat::kVkDown, 9}, {9, plat::kVkUp, 7}, {3, plat::kVkDown, 4},
  };
  for (const Case& c : cases) {
    // Both fields get the same item, so that only the key makes them differ.
    ctx->menu_cursor = ctx->menu_cursor_prev = c.from;
    g_played.clear();
    Key(c.vk);
    EXPECT_EQ(ctx->menu_cursor, c.to) << "from " << c.from;
    EXPECT_EQ(g_played, std::vector<int32_t>{1}) << "one click for the move from " << c.from;
  }
  // Shown, the stage select is an item like the others.
  g_option_edit.stage_select_shown = 1;
  ctx->menu_cursor = ctx->menu_cursor_prev = 7;
  Key(plat::kVkDown);
  EXPECT_EQ(ctx->menu_cursor, 8);
}

TEST_F(OptionsTest, EveryValueStepsAndWrapsBothWays) {
  struct Case {
    int32_t item;
    int32_t OptionBlock::*field;
    int32_t start, left, right;
  };
  // The rows for 0 and the top value pin the ends of a range: bgm_test 0 goes left to 19, and 19
  // goes right to 0. For the two-valued switches left and right give the same result.
  const Case cases[] = {
      {0, &OptionBlock::com_level, 0, 3, 1},     {0, &OptionBlock::com_level, 3, 2, 0},
      {1, &OptionBlock::reverse, 0, 1, 1},       {2, &OptionBlock::use_10key, 1, 0, 0},
      {3, &OptionBlock::mouse_control, 0, 3, 1}, {3, &OptionBlock::mouse_control, 3, 2, 0},
      {4, &OptionBlock::bgm_on, 1, 0, 0},        {5, &OptionBlock::sound_on, 0, 1, 1},
      {6, &OptionBlock::bgm_test, 0, 19, 1},     {6, &OptionBlock::bgm_test, 19, 18, 0},
      {7, &OptionBlock::sound_test, 0, 67, 1},   {7, &OptionBlock::sound_test, 67, 66, 0},
  };
  for (const Case& c : cases) {
    ctx->menu_cursor = ctx->menu_cursor_prev = c.item;
    g_option_edit.*c.field = c.start;
    g_played.clear();
    Key(plat::kVkLeft);
    EXPECT_EQ(g_option_edit.*c.field, c.left) << "item " << c.item << " left from " << c.start;
    g_option_edit.*c.field = c.start;
    Key(plat::kVkRight);
    EXPECT_EQ(g_option_edit.*c.field, c.right) << "item " << c.item << " right from " << c.start;
    EXPECT_EQ(g_played, (std::vector<int32_t>{1, 1})) << "a click for each change";
  }
  // The stage select, once shown, runs over the sixteen stages and NON.
  g_option_edit.stage_select_shown = 1;
  ctx->menu_cursor = ctx->menu_cursor_prev = 8;
  // Left from NON, value 16, gives 15; two steps right then pass 16 and wrap to 0.
  Key(plat::kVkLeft);
  EXPECT_EQ(g_stage_select, 15);
  EXPECT_EQ(Value(8), "KING VARSK");
  Key(plat::kVkRight);
  Key(plat::kVkRight);
  EXPECT_EQ(g_stage_select, 0);
  EXPECT_EQ(Value(8), "PROF. HOOT");
}

TEST_F(OptionsTest, ValueTexts) {
  g_option_edit.sound_test = 0;
  // The shown number is the value plus one, padded to two places; value 44 shows a name instead.
  EXPECT_EQ(Value(7), " 1 SE");
  g_option_edit.sound_test = 43;
  EXPECT_EQ(Value(7), "44 SE");
  g_option_edit.sound_test = 44;
  EXPECT_EQ(Value(7), "LULU HEI YA");
  g_option_edit.bgm_test = 3;
  EXPECT_EQ(Value(6), "OPENNING\nOF ZAROREDE");
  g_option_edit.use_10key = 0;
  EXPECT_EQ(Value(2), "NOT USE 10KEY");
  EXPECT_EQ(Value(8), "") << "hidden";
  EXPECT_EQ(OptionsValueY(9), 336);
  EXPECT_EQ(OptionsValueY(10), 368);
  // Every text the 16-pixel font must draw has only its characters.
  for (int32_t item = 0; item < kOptionItems; ++item) {
    g_option_edit.stage_select_shown = 1;
    // The remainders let one loop over the sound entries cover the shorter lists too; v % 17
    // includes 16, the NON value.
    for (int32_t v = 0; v < kSoundTestEntries; ++v) {
      g_option_edit.sound_test = v;
      g_option_edit.bgm_test = v % kBgmTestEntries;
      g_stage_select = v % 17;
      char buf[32];
      for (const char* p = OptionsValueText(item, buf, sizeof buf); p && *p; ++p)
        EXPECT_TRUE(std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[:.? \n").find(*p) != std::string::npos)
            << "item " << item << " value " << v << " char '" << *p << "'";
    }
  }
}

TEST_F(OptionsTest, EscapeThrowsChangesAwayAndTheLastItemStoresThem) {
  const OptionBlock before = ctx->options;
  GoTo(0);
  Key(plat::kVkRight);
  GoTo(4);
  Key(plat::kVkRight);
  EXPECT_EQ(Click(CMD_ESCAPE, SceneOptionsRun), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
  // The whole block is compared, so a change to any field would show, not just to the two edited
  // ones.
  EXPECT_EQ(std::memcmp(&ctx->options, &before, sizeof before), 0);

  SceneOptionsInit(ctx);
  GoTo(0);
  Key(plat::kVkRight);
  GoTo(1);
  Key(plat::kVkRight);
  GoTo(10);
  EXPECT_EQ(Key(plat::kVkReturn), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
  // One step right from the stored 1 gives 2; had the abandoned visit leaked through, this would
  // be 3.
  EXPECT_EQ(ctx->options.com_level, 2);
  EXPECT_EQ(ctx->options.reverse, 1);

  // With a stage chosen, the store leads to that stage's intro.
  SceneOptionsInit(ctx);
  g_option_edit.stage_select_shown = 1;
  g_stage_select = 5;
  ctx->menu_cursor = ctx->menu_cursor_prev = 10;
  EXPECT_EQ(Click(CMD_DECIDE, SceneOptionsRun), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_STAGE_INTRO);
  EXPECT_EQ(ctx->stage, 5);
}

TEST_F(OptionsTest, ClicksStepOrPlay) {
  ctx->menu_cursor = ctx->menu_cursor_prev = 6;
  g_option_edit.bgm_test = 3;
  Click(CMD_DECIDE, SceneOptionsRun);  // a left click steps
  EXPECT_EQ(g_option_edit.bgm_test, 4);
  EXPECT_TRUE(g_music.empty());
  ctx->options.bgm_on = 0;
  Click(CMD_CANCEL, SceneOptionsRun);  // a right click plays, music switch or not
  EXPECT_EQ(g_music, (std::vector<std::string>{"select COOKING.mid 0", "start"}));
  g_music.clear();
  // Entry 0 stops the music instead of selecting a file.
  g_option_edit.bgm_test = 0;
  Key(plat::kVkReturn);
  EXPECT_EQ(g_music, std::vector<std::string>{"stop 1"});

  ctx->menu_cursor = ctx->menu_cursor_prev = 1;
  g_option_edit.reverse = 0;
  Click(CMD_DECIDE, SceneOptionsRun);
  EXPECT_EQ(g_option_edit.reverse, 1);

  ctx->menu_cursor = ctx->menu_cursor_prev = 7;
  g_option_edit.sound_test = 44;
  g_played.clear();
  Key(plat::kVkReturn);
  // Sound numbers start at 1, so value 44 plays 45.
  EXPECT_EQ(g_played, std::vector<int32_t>{45});

  // The stage select sounds its stage's voice on a right click only.
  g_option_edit.stage_select_shown = 1;
  ctx->menu_cursor = ctx->menu_cursor_prev = 8;
  g_stage_select = 2;
  g_played.clear();
  Key(plat::kVkReturn);
  EXPECT_TRUE(g_played.empty());
  Click(CMD_CANCEL, SceneOptionsRun);
  g_stage_select = kStageSelectNone;
  Click(CMD_CANCEL, SceneOptionsRun);
  EXPECT_EQ(g_played, (std::vector<int32_t>{55, 15}));
}

TEST_F(OptionsTest, RankingResetDialog) {
  ctx->records[0].score[0] = 1;
  ctx->options.best_puzzle = 30;
  // The working copy was already filled in SetUp, so the stored value and the copy must both be
  // set to 30.
  g_option_edit.best_puzzle = 30;
  GoTo(9);
  Key(plat::kVkReturn);
  ASSERT_EQ(g_confirm_open, 1);
  EXPECT_EQ(g_confirm_choice, 1) << "NO first";
  // Esc closes only the dialog.
  EXPECT_EQ(Click(CMD_ESCAPE, SceneOptionsRun), 1);
  EXPECT_EQ(g_confirm_open, 0);
  EXPECT_EQ(ctx->records[0].score[0], 1);

  Key(plat::kVkReturn);
  // Cleared after the dialog opens, so the list holds just the move, 1, and the YES, 20.
  g_played.clear();
  Key(plat::kVkLeft);
  EXPECT_EQ(g_confirm_choice, 0);
  Key(plat::kVkReturn);
  EXPECT_EQ(g_confirm_open, 0);
  EXPECT_EQ(g_played, (std::vector<int32_t>{1, 20}));
  EXPECT_NE(ctx->records[0].score[0], 1) << "the ranking is reset at once";
  EXPECT_EQ(ctx->options.best_puzzle, 30) << "the progress only when stored";
  EXPECT_EQ(g_option_edit.best_puzzle, -1);

  // Reopened within the visit, the dialog shows the last choice; NO sounds 3.
  Key(plat::kVkReturn);
  EXPECT_EQ(g_confirm_choice, 0);
  Key(plat::kVkRight);
  g_played.clear();
  Key(plat::kVkReturn);
  EXPECT_EQ(g_played, std::vector<int32_t>{3});

  // YES then Esc out of the screen: the ranking stays reset, the progress does not.
  Click(CMD_ESCAPE, SceneOptionsRun);
  EXPECT_EQ(ctx->options.best_puzzle, 30);
}

TEST_F(OptionsTest, PointerPicksTheValueUnderIt) {
  // An item of -1 means that no value is hit. Item 0 starts at x 336 and its text is six glyphs of
  // 16 pixels, so x 431 is the last column inside and 432 is already outside.
  struct Case {
    int32_t x, y, item;
  };
  // Value rectangles start at the value's x and cover its text, y + 20 to y + 36 on screen.
  const Case cases[] = {
      {336, 52, 0},           {400, 67, 0},  {335, 52, -1},  {336 + 16 * 6 - 1, 52, 0},
      {336 + 16 * 6, 52, -1}, {176, 356, 9}, {160, 388, 10}, {350, 244, 6},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a leftover cursor cannot pass for a hit.
    ctx->menu_cursor = -1;
    ctx->mouse_pos[0] = c.x;
    ctx->mouse_pos[1] = c.y;
    SceneOptionsMouseHit(ctx);
    EXPECT_EQ(ctx->menu_cursor, c.item) << c.x << "," << c.y;
  }
}

}  // namespace
