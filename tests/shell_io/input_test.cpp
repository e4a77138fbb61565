// Keyboard, joystick and mouse polls step by step: repeat timings, latches, table choice,
// joystick directions, mouse columns and the menu command's edges.
#include "input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace {

using namespace plat;

// The virtual keys of the keypad digits follow each other from 0, and those of the letters equal
// their capital ASCII codes.
constexpr int kPad2 = kVkNumpad0 + 2, kPad4 = kVkNumpad0 + 4, kPad8 = kVkNumpad0 + 8;
constexpr int kKeyA = 'A', kKeyS = 'S', kKeyF = 'F', kKeyG = 'G', kKeyT = 'T';

// Tells which keys the polls take from `g_key_down`: the four arrows, whose codes are contiguous
// from left to down, and the ten keypad digits. Other keys, such as S or Return, are pressed in
// the platform alone.
bool InWindowTable(int vk) { return (vk >= kVkLeft && vk <= kVkDown) || (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9); }

// The settings that choose a key table for player 1: the scene, the mode, whether the player is in
// play, and the keypad option.
struct Context {
  int32_t scene;
  int32_t mode;
  bool gaming;
  int32_t use_10key;
};
constexpr Context kStoryPlayArrows{SCENE_STORY, MODE_STORY, true, 0};
constexpr Context kStoryPlayKeypad{SCENE_STORY, MODE_STORY, true, 1};
constexpr Context kMainMenuArrows{SCENE_MAIN_MENU, MODE_STORY, false, 0};
constexpr Context kMainMenuKeypad{SCENE_MAIN_MENU, MODE_STORY, false, 1};

class ShellInput : public ::testing::Test {
 protected:
  // Many tests call this again for each case, so it must undo all that a case can leave behind:
  // the platform's keys and joysticks, the list of held keys, the global key table and button
  // state, and the whole context. A new piece of global input state has to be cleared here too, or
  // one case would leak into the next.
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    headless::Reset();
    held_.clear();
    std::memset(g_key_down, 0, sizeof g_key_down);
    g_menu_button_state = 0;
    ctx_ = std::make_unique<GameContext>();
    ctx_->scene_phase = PHASE_RUN;
    ctx_->options.use_10key = 1;
    ctx_->players[0].opponent = &ctx_->players[1];
    ctx_->players[1].opponent = &ctx_->players[0];
  }

  // The reset comes last and also clears `g_key_down`, so keys must be pressed after this call,
  // not before it.
  void Apply(const Context& s) {
    ctx_->scene = s.scene;
    ctx_->game_mode = s.mode;
    ctx_->players[0].gaming = s.gaming;
    ctx_->options.use_10key = s.use_10key;
    InputResetKeyboard(ctx_.get());  // as every scene entry does
  }

  // The window procedure's part: the key-down table follows key messages.
  void Press(int vk) {
    headless::KeyDown(vk);
    if (InWindowTable(vk)) g_key_down[vk] = 1;
  }
  void Release(int vk) {
    headless::KeyUp(vk);
    if (InWindowTable(vk)) g_key_down[vk] = 0;
  }
  // Makes exactly these keys held. Keys that stay held get no new event, so a latch or a repeat
  // delay runs on, and keys that are gone are released before new ones go down. An empty list
  // releases everything that was pressed through this method; keys pressed with `Press` alone are
  // not tracked.
  void Hold(const std::vector<int>& keys) {
    for (int vk : held_) {
      if (std::find(keys.begin(), keys.end(), vk) == keys.end()) Release(vk);
    }
    for (int vk : keys) {
      if (std::find(held_.begin(), held_.end(), vk) == held_.end()) Press(vk);
    }
    held_ = keys;
  }

  static char MoveChar(int32_t c) {
    switch (c) {
      case CMD_NONE: return '.';
      case CMD_LEFT: return 'L';
      case CMD_RIGHT: return 'R';
      case CMD_DOWN: return 'D';
      case CMD_UP: return 'U';
      case CMD_DECIDE: return 'E';
      default: return '?';
    }
  }
  // The rotate commands are single digits, so they can be printed as such: '3' is counterclockwise
  // and '4' clockwise.
  static char RotateChar(int32_t c) { return c == CMD_NO_ROTATE ? '.' : static_cast<char>('0' + c); }

  std::unique_ptr<GameContext> ctx_;
  std::vector<int> held_;
};

// A run of steps with the same keys held.
struct KeysHeld {
  // An empty list stands for steps with no key held.
  std::vector<int> keys;
  int steps;
};

struct StepCase {
  const char* what;
  Context setup;
  std::vector<KeysHeld> script;
  const char* moves;    // `command` after each step
  const char* rotates;  // `rotate_command` after each step (empty: not checked)
};

TEST_F(ShellInput, KeyboardStepSequences) {
  // Each character is one step, so a string is as long as the steps of its script together. In
  // play a held direction fires at step 1 and then from step 9 on; in a menu it fires at 1, 11, 14
  // and 17. In the last case the decide uses up its press in the step where the move takes the
  // word, so holding Return afterwards gives nothing.
  const StepCase cases[] = {
      {"held left in play: 1, rest 7, then every step", kStoryPlayArrows, {{{kVkLeft}, 12}}, "L.......LLLL", ""},
      {"held left in a menu: 1, 11, 14, 17", kMainMenuArrows, {{{kVkLeft}, 17}}, "L.........L..L..L", ""},
      {"held keypad 4 in a menu", kMainMenuKeypad, {{{kPad4}, 11}}, "L.........L", ""},
      {"held down in play: every step", kStoryPlayArrows, {{{kVkDown}, 5}}, "DDDDD", ""},
      {"held down in a menu rests like the others", kMainMenuArrows, {{{kVkDown}, 11}}, "D.........D", ""},
      {"left straight to right resets the delay",
       kStoryPlayArrows,
       {{{kVkLeft}, 9}, {{kVkRight}, 9}},
       "L.......LR.......R",
       ""},
      {"left, down, left: no rest, the delay kept counting",
       kStoryPlayArrows,
       {{{kVkLeft}, 9}, {{kVkDown}, 1}, {{kVkLeft}, 3}},
       "L.......LDLLL",
       ""},
      {"left, release, left: the rest again", kStoryPlayArrows, {{{kVkLeft}, 2}, {{}, 1}, {{kVkLeft}, 2}}, "L..L.", ""},
      {"left and down together: down is later in the table", kStoryPlayArrows, {{{kVkLeft, kVkDown}, 3}}, "DDD", ""},
      {"left and right together: right wins", kStoryPlayArrows, {{{kVkLeft, kVkRight}, 2}}, "R.", ""},
      {"S held fires one rotation", kStoryPlayArrows, {{{kKeyS}, 4}}, "....", "4..."},
      {"S released and A pressed in one step: A waits for its own release",
       kStoryPlayArrows,
       {{{kKeyS}, 2}, {{kKeyA}, 2}, {{}, 1}, {{kKeyA}, 1}},
       "......",
       "4....3"},
      {"S while A is held fires at once", kStoryPlayArrows, {{{kKeyA}, 2}, {{kKeyA, kKeyS}, 2}}, "....", "3.4."},
      {"RIGHT and A with the keypad option: the later entry, rotate 3",
       kStoryPlayKeypad,
       {{{kVkRight, kKeyA}, 2}},
       "..",
       "3."},
      {"decide fires once a press", kMainMenuKeypad, {{{kVkReturn}, 3}, {{}, 1}, {{kVkReturn}, 1}}, "E...E", ""},
      {"a move in the step of a decide takes the word; the decide is lost",
       kMainMenuArrows,
       {{{kVkLeft, kVkReturn}, 1}, {{kVkReturn}, 2}},
       "L..",
       ""},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Run by hand so that each case starts with a new context and no latches from the one before.
    SetUp();
    Apply(c.setup);
    std::string moves, rotates;
    for (const KeysHeld& h : c.script) {
      for (int i = 0; i < h.steps; ++i) {
        // Called on each step, but just the first call of a run sends events, because afterwards
        // the held keys already match.
        Hold(h.keys);
        // The poll returns 1 even on steps that give no command. The result says that the poll
        // ran, not that a key fired.
        ASSERT_EQ(InputPollOnePlayer(ctx_.get(), 0), 1);
        moves += MoveChar(ctx_->players[0].command);
        rotates += RotateChar(ctx_->players[0].rotate_command);
      }
    }
    EXPECT_EQ(moves, c.moves);
    // An empty string means that the case says nothing about rotation; it does not mean that none
    // is expected.
    if (*c.rotates != '\0') {
      EXPECT_EQ(rotates, c.rotates);
    }
  }
}

TEST_F(ShellInput, TableChoiceDecidesWhichKeysSteerWhom) {
  struct Case {
    const char* what;
    int32_t scene, mode, player;
    bool gaming;
    int32_t use_10key;
    int vk;
    int32_t command, rotate;
  };
  // The same key can do different things. The left arrow steers in story play with the arrow
  // option, but rotates when the keypad option is on, as the keypad steers then. In versus each
  // player has keys of their own, so a case with the other player's key expects nothing.
  const Case cases[] = {
      {"title, keypad: keypad 8 is up", SCENE_TITLE, MODE_STORY, 0, false, 1, kPad8, CMD_UP, CMD_NO_ROTATE},
      {"title, keypad: the arrows do nothing", SCENE_TITLE, MODE_STORY, 0, false, 1, kVkUp, CMD_NONE, CMD_NO_ROTATE},
      {"title, arrows: up", SCENE_TITLE, MODE_STORY, 0, false, 0, kVkUp, CMD_UP, CMD_NO_ROTATE},
      {"options, either: space decides", SCENE_OPTIONS, MODE_VERSUS, 1, true, 0, kVkSpace, CMD_DECIDE, CMD_NO_ROTATE},
      {"course select, letters: T is up", SCENE_COURSE_SELECT, MODE_STORY, 0, false, 1, kKeyT, CMD_UP, CMD_NO_ROTATE},
      {"versus menu, player 1: letters", SCENE_VERSUS, MODE_VERSUS, 0, false, 1, kKeyT, CMD_UP, CMD_NO_ROTATE},
      {"versus menu, player 1: no keypad", SCENE_VERSUS, MODE_VERSUS, 0, false, 1, kPad8, CMD_NONE, CMD_NO_ROTATE},
      {"versus menu, player 2: keypad", SCENE_VERSUS, MODE_VERSUS, 1, false, 1, kPad8, CMD_UP, CMD_NO_ROTATE},
      {"versus menu, player 2: no letters", SCENE_VERSUS, MODE_VERSUS, 1, false, 1, kKeyT, CMD_NONE, CMD_NO_ROTATE},
      {"story menu state, keypad: 2 is down", SCENE_STORY, MODE_STORY, 0, false, 1, kPad2, CMD_DOWN, CMD_NO_ROTATE},
      {"story menu state, arrows: return", SCENE_STORY, MODE_STORY, 0, false, 0, kVkReturn, CMD_DECIDE, CMD_NO_ROTATE},
      {"versus play, player 1: F", SCENE_VERSUS, MODE_VERSUS, 0, true, 1, kKeyF, CMD_LEFT, CMD_NO_ROTATE},
      {"versus play, player 1: A", SCENE_VERSUS, MODE_VERSUS, 0, true, 1, kKeyA, CMD_NONE, CMD_ROTATE_CCW},
      {"versus play, player 1: no keypad", SCENE_VERSUS, MODE_VERSUS, 0, true, 1, kPad4, CMD_NONE, CMD_NO_ROTATE},
      {"versus play, player 2 keypad: 4", SCENE_VERSUS, MODE_VERSUS, 1, true, 1, kPad4, CMD_LEFT, CMD_NO_ROTATE},
      {"versus play, player 2 keypad: shift (8th)", SCENE_VERSUS, MODE_VERSUS, 1, true, 1, kVkShift, CMD_DOWN,
       CMD_NO_ROTATE},
      {"versus play, player 2 keypad: no letters", SCENE_VERSUS, MODE_VERSUS, 1, true, 1, kKeyA, CMD_NONE,
       CMD_NO_ROTATE},
      {"two-player play, player 2 arrows: shift (7th)", SCENE_TWO_PLAYER, MODE_TWO_PLAYER, 1, true, 0, kVkShift,
       CMD_DOWN, CMD_NO_ROTATE},
      {"two-player play, player 2 arrows: '.'", SCENE_TWO_PLAYER, MODE_TWO_PLAYER, 1, true, 0, kVkOemPeriod, CMD_NONE,
       CMD_ROTATE_CCW},
      {"two-player play, player 2 arrows: no G", SCENE_TWO_PLAYER, MODE_TWO_PLAYER, 1, true, 0, kKeyG, CMD_NONE,
       CMD_NO_ROTATE},
      {"story play keypad: both hands, A", SCENE_STORY, MODE_STORY, 0, true, 1, kKeyA, CMD_NONE, CMD_ROTATE_CCW},
      {"story play keypad: left arrow rotates", SCENE_STORY, MODE_STORY, 0, true, 1, kVkLeft, CMD_NONE, CMD_ROTATE_CCW},
      {"story play keypad: F steers too", SCENE_STORY, MODE_STORY, 0, true, 1, kKeyF, CMD_LEFT, CMD_NO_ROTATE},
      {"puzzle play arrows: G", SCENE_PUZZLE_PLAY, MODE_PUZZLE, 0, true, 0, kKeyG, CMD_NONE, CMD_ROTATE_CW},
      {"puzzle play arrows: '/'", SCENE_PUZZLE_PLAY, MODE_PUZZLE, 0, true, 0, kVkOem2, CMD_NONE, CMD_ROTATE_CW},
      {"puzzle play arrows: up rotates", SCENE_PUZZLE_PLAY, MODE_PUZZLE, 0, true, 0, kVkUp, CMD_NONE, CMD_ROTATE_CW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ctx_->scene = c.scene;
    ctx_->game_mode = c.mode;
    ctx_->players[c.player].gaming = c.gaming;
    ctx_->options.use_10key = c.use_10key;
    // The reset puts both words to their empty values, which the cases expecting no command rely
    // on.
    InputResetKeyboard(ctx_.get());
    Press(c.vk);
    const int32_t fired = InputReadKeyboard(ctx_.get(), c.player);
    EXPECT_EQ(ctx_->players[c.player].command, c.command);
    EXPECT_EQ(ctx_->players[c.player].rotate_command, c.rotate);
    // The reader, unlike the poll, reports whether it wrote something: 1 if either word changed
    // from empty, 0 if neither did.
    EXPECT_EQ(fired, c.command != CMD_NONE || c.rotate != CMD_NO_ROTATE ? 1 : 0);
  }
}

TEST_F(ShellInput, ResetForgetsHeldKeys) {
  Apply(kStoryPlayArrows);
  // One key of each kind: S is read from the platform, and the left arrow from the window's table.
  // The reset has to deal with both.
  Hold({kKeyS, kVkLeft});
  InputPollOnePlayer(ctx_.get(), 0);
  EXPECT_EQ(ctx_->players[0].rotate_command, CMD_ROTATE_CW);
  EXPECT_EQ(ctx_->players[0].command, CMD_LEFT);
  // Both menu words are set by hand, so that the zeros after the reset prove that it cleared them.
  ctx_->menu_command = CMD_ESCAPE;
  ctx_->menu_command_prev = CMD_ESCAPE;

  EXPECT_EQ(InputResetKeyboard(ctx_.get()), 1);
  EXPECT_EQ(ctx_->players[0].command, CMD_NONE);
  EXPECT_EQ(ctx_->players[0].rotate_command, CMD_NO_ROTATE);
  EXPECT_EQ(ctx_->menu_command, 0);
  EXPECT_EQ(ctx_->menu_command_prev, 0);
  EXPECT_EQ(g_key_down[kVkLeft], 0);
  uint8_t table[256];
  GetKeyTable(table);
  EXPECT_EQ(table[kVkLeft], 0);  // the platform's table too

  // S still held does not fire again; the arrow counts as released until a new key-down.
  std::string rotates, moves;
  for (int i = 0; i < 3; ++i) {
    InputPollOnePlayer(ctx_.get(), 0);
    rotates += RotateChar(ctx_->players[0].rotate_command);
    moves += MoveChar(ctx_->players[0].command);
  }
  EXPECT_EQ(rotates, "...");
  EXPECT_EQ(moves, "...");
  // The next auto-repeat reaches the window procedure: the arrow is down again.
  headless::KeyDown(kVkLeft, true);
  // Written directly, as `Hold` still counts the arrow as held and would send nothing.
  g_key_down[kVkLeft] = 1;
  InputPollOnePlayer(ctx_.get(), 0);
  EXPECT_EQ(MoveChar(ctx_->players[0].command), 'L');
  // S fires again after a release.
  Hold({kVkLeft});
  // This poll sees S up, which frees its latch. Without it the next press would look like the same
  // hold.
  InputPollOnePlayer(ctx_.get(), 0);
  Hold({kVkLeft, kKeyS});
  InputPollOnePlayer(ctx_.get(), 0);
  EXPECT_EQ(RotateChar(ctx_->players[0].rotate_command), '4');
}

TEST_F(ShellInput, PausedPollDoesNothing) {
  Apply(kStoryPlayArrows);
  ctx_->paused = 1;
  // The words hold values that a working poll would replace, since the left arrow is down. That
  // they survive shows that a paused poll returns before it clears or writes anything, for one
  // player and for two.
  ctx_->players[0].command = CMD_DOWN;
  ctx_->menu_command = CMD_CANCEL;
  Hold({kVkLeft});
  EXPECT_EQ(InputPollOnePlayer(ctx_.get(), 0), 0);
  EXPECT_EQ(InputPollTwoPlayers(ctx_.get()), 0);
  EXPECT_EQ(ctx_->players[0].command, CMD_DOWN);
  EXPECT_EQ(ctx_->menu_command, CMD_CANCEL);
}

// ---- Joysticks -------------------------------------------------------------------------------

constexpr JoystickCaps kCaps{0, 65535, 0, 65535, 2};
// Half of the 65535 range, rounded down: the stick at rest.
constexpr uint32_t kMid = 32767;

TEST_F(ShellInput, JoystickCalibration) {
  struct Case {
    const char* what;
    bool present, caps_fail;
    JoystickCaps caps;
    int32_t result, present_after, x_range, dead_x, dead_y;
  };
  // The dead zone of an axis is a quarter of its range, rounded down: 65535 / 4 gives 16383, a
  // range of 100 to 1100 gives 1000 / 4 = 250, and 400 / 4 gives 100. A stick whose ranges fail to
  // read or have the maximum below the minimum counts as absent, with all its values 0.
  const Case cases[] = {
      {"not plugged in", false, false, kCaps, 0, 0, 0, 0, 0},
      {"usual ranges", true, false, kCaps, 1, 1, 65535, 16383, 16383},
      {"other ranges", true, false, JoystickCaps{100, 1100, 0, 400, 2}, 1, 1, 1000, 250, 100},
      {"ranges cannot be read: absent", true, true, kCaps, 0, 0, 0, 0, 0},
      {"ranges upside down: absent", true, false, JoystickCaps{500, 100, 0, 10, 2}, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    headless::SetJoystick(1, c.present, c.caps, JoystickPosition{kMid, kMid, 0});
    headless::SetJoystickCapsFail(1, c.caps_fail);
    // Values left from an earlier use. They must be cleared in every case, including those in
    // which the stick turns out to be absent.
    ctx_->joysticks[1].last_dir = DIR_LEFT;
    ctx_->joysticks[1].repeat_delay = 5;
    EXPECT_EQ(InputInitJoystick(ctx_.get(), 1), c.result);
    const JoystickState& j = ctx_->joysticks[1];
    EXPECT_EQ(j.present, c.present_after);
    EXPECT_EQ(j.last_dir, 0);
    EXPECT_EQ(j.repeat_delay, 0);
    EXPECT_EQ(j.x_range, c.x_range);
    EXPECT_EQ(j.dead_x, c.dead_x);
    EXPECT_EQ(j.dead_y, c.dead_y);
    EXPECT_EQ(ctx_->joysticks[0].present, 0);  // the other one is untouched
  }
}

TEST_F(ShellInput, JoystickDirectionsAndButtons) {
  struct Case {
    const char* what;
    int32_t scene;
    bool gaming;
    uint32_t x, y, buttons;
    int32_t result, command, rotate, latch;
  };
  // A direction counts once the distance from the middle is greater than the dead zone: 32767 -
  // 16383 gives nothing, one unit further gives left. The axis with the larger distance wins and a
  // tie goes sideways. At (64535, 65535) the distances are 31768 and 32768, so the stick moves
  // down. Upwards works in menus and is ignored in play.
  const Case cases[] = {
      {"at rest", SCENE_STORY, true, kMid, kMid, 0, 0, CMD_NONE, CMD_NO_ROTATE, 0},
      {"left", SCENE_STORY, true, 0, kMid, 0, 1, CMD_LEFT, CMD_NO_ROTATE, 0},
      {"right", SCENE_STORY, true, 65535, kMid, 0, 1, CMD_RIGHT, CMD_NO_ROTATE, 0},
      {"down", SCENE_STORY, true, kMid, 65535, 0, 1, CMD_DOWN, CMD_NO_ROTATE, 0},
      {"up in play: nothing", SCENE_STORY, true, kMid, 0, 0, 0, CMD_NONE, CMD_NO_ROTATE, 0},
      {"up in a menu", SCENE_STORY, false, kMid, 0, 0, 1, CMD_UP, CMD_NO_ROTATE, 0},
      {"exact diagonal moves sideways", SCENE_STORY, true, 0, 0, 0, 1, CMD_LEFT, CMD_NO_ROTATE, 0},
      {"exact diagonal down-right", SCENE_STORY, true, 65535, 65535, 0, 1, CMD_RIGHT, CMD_NO_ROTATE, 0},
      {"mostly down", SCENE_STORY, true, 65535 - 1000, 65535, 0, 1, CMD_DOWN, CMD_NO_ROTATE, 0},
      {"on the dead zone's edge", SCENE_STORY, true, kMid - 16383, kMid, 0, 0, CMD_NONE, CMD_NO_ROTATE, 0},
      {"just past it", SCENE_STORY, true, kMid - 16384, kMid, 0, 1, CMD_LEFT, CMD_NO_ROTATE, 0},
      {"button 1 in play", SCENE_STORY, true, kMid, kMid, 1, 1, CMD_NONE, CMD_ROTATE_CCW, 1},
      {"button 1 in a menu decides", SCENE_STORY, false, kMid, kMid, 1, 1, CMD_DECIDE, CMD_NO_ROTATE, 1},
      {"button 2 in play", SCENE_STORY, true, kMid, kMid, 2, 1, CMD_NONE, CMD_ROTATE_CW, 2},
      {"button 2 in a menu writes nothing", SCENE_STORY, false, kMid, kMid, 2, 1, CMD_NONE, CMD_NO_ROTATE, 2},
      {"both: button 1 wins", SCENE_STORY, true, kMid, kMid, 3, 1, CMD_NONE, CMD_ROTATE_CCW, 1},
      {"button and direction together", SCENE_STORY, true, 0, kMid, 1, 1, CMD_LEFT, CMD_ROTATE_CCW, 1},
      {"demo: button 1 still writes, no result", SCENE_DEMO, false, 0, kMid, 1, 0, CMD_DECIDE, CMD_NO_ROTATE, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The stick is calibrated at rest first; the position of the case is set after that, so the
    // read below is the first to see it.
    headless::SetJoystick(0, true, kCaps, JoystickPosition{kMid, kMid, 0});
    ASSERT_EQ(InputInitJoystick(ctx_.get(), 0), 1);
    ctx_->scene = c.scene;
    ctx_->players[0].gaming = c.gaming;
    ctx_->players[0].command = CMD_NONE;
    ctx_->players[0].rotate_command = CMD_NO_ROTATE;
    // A count left from an earlier hold must not keep a new direction from firing at once.
    ctx_->players[0].joy_repeat = 3;
    ctx_->mouse_moved = 1;
    headless::SetJoystick(0, true, kCaps, JoystickPosition{c.x, c.y, c.buttons});
    EXPECT_EQ(InputReadJoystick(ctx_.get(), 0), c.result);
    EXPECT_EQ(ctx_->players[0].command, c.command);
    EXPECT_EQ(ctx_->players[0].rotate_command, c.rotate);
    // The latch keeps the number of the button that was taken, and button 1 goes before button 2.
    // It is set even where the button writes no command, as for button 2 in a menu.
    EXPECT_EQ(ctx_->joysticks[0].button_latch, c.latch);
    // A stick that reports input takes the step from the pointer: the mark of a pointer move is
    // dropped, so the pair is not steered twice. A result of 0 leaves the mark, also in the demo,
    // where button 1 does write a command.
    EXPECT_EQ(ctx_->mouse_moved, c.result ? 0 : 1);
  }
}

TEST_F(ShellInput, JoystickRepeatsLikeTheKeyboardAndOwnsTheStep) {
  struct Case {
    const char* what;
    Context setup;
    uint32_t x, buttons;
    int steps;
    const char* moves;
  };
  // The same timing as for held keys: steps 1 and then 9 onwards in play, steps 1, 11 and 14 in a
  // menu.
  const Case cases[] = {
      {"held left in play", kStoryPlayArrows, 0, 0, 11, "L.......LLL"},
      {"held left in a menu", kMainMenuArrows, 0, 0, 14, "L.........L..L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    headless::SetJoystick(0, true, kCaps, JoystickPosition{kMid, kMid, 0});
    ASSERT_EQ(InputInitJoystick(ctx_.get(), 0), 1);
    Apply(c.setup);
    // The stick is moved after `Apply`, so the first poll of the loop sees the direction for the
    // first time and the delays count from there.
    headless::SetJoystick(0, true, kCaps, JoystickPosition{c.x, kMid, c.buttons});
    std::string moves;
    for (int i = 0; i < c.steps; ++i) {
      InputPollOnePlayer(ctx_.get(), 0);
      moves += MoveChar(ctx_->players[0].command);
    }
    EXPECT_EQ(moves, c.moves);
  }

  // A step in which the joystick fires does not read the keyboard.
  SetUp();
  headless::SetJoystick(0, true, kCaps, JoystickPosition{kMid, kMid, 0});
  ASSERT_EQ(InputInitJoystick(ctx_.get(), 0), 1);
  Apply(kStoryPlayArrows);
  headless::SetJoystick(0, true, kCaps, JoystickPosition{0, kMid, 0});
  // These keys alone would give a move to the right and a clockwise rotation. Both words show the
  // stick instead, so the keyboard was skipped as a whole and not just where the two clash.
  Hold({kVkRight, kKeyS});
  InputPollOnePlayer(ctx_.get(), 0);
  EXPECT_EQ(ctx_->players[0].command, CMD_LEFT);
  EXPECT_EQ(ctx_->players[0].rotate_command, CMD_NO_ROTATE);
  // In the demo the joystick's button writes but reports nothing, so the keyboard is read too.
  Hold({});
  ctx_->scene = SCENE_DEMO;
  ctx_->players[0].gaming = 0;
  InputResetKeyboard(ctx_.get());
  Hold({kVkLeft});
  headless::SetJoystick(0, true, kCaps, JoystickPosition{kMid, kMid, 1});
  // The keyboard reader reads the stick itself, which is why the latch below is set with no
  // separate call. The decide from the stick's button is then overwritten by the left arrow, as
  // both use `command`.
  EXPECT_EQ(InputReadKeyboard(ctx_.get(), 0), 1);
  EXPECT_EQ(ctx_->players[0].command, CMD_LEFT);
  EXPECT_EQ(ctx_->joysticks[0].button_latch, 1);

  // A read error leaves the latches and gives nothing.
  ctx_->joysticks[0].button_latch = 1;
  // The position still says left with button 1 down, so a command or a changed latch would show
  // that it had been used in spite of the error.
  headless::SetJoystick(0, false, kCaps, JoystickPosition{0, kMid, 1});
  ctx_->players[0].command = CMD_NONE;
  EXPECT_EQ(InputReadJoystick(ctx_.get(), 0), 0);
  EXPECT_EQ(ctx_->joysticks[0].button_latch, 1);
  EXPECT_EQ(ctx_->players[0].command, CMD_NONE);
}

// ---- Mouse -----------------------------------------------------------------------------------

class ShellMouse : public ShellInput {
 protected:
  // The common start for the mouse cases is a pair whose pivot is in column 2, with the pointer's
  // height inside the play area. Since the tests call `SetUp` for each case, this version runs
  // there as well.
  void SetUp() override {
    ShellInput::SetUp();
    ctx_->scene = SCENE_STORY;
    ctx_->game_mode = MODE_STORY;
    ctx_->options.mouse_control = 1;
    PlayerRecord& p = ctx_->players[0];
    p.gaming = 1;
    p.pivot_slot = 5;
    p.blobs[5].column = 2;
    ctx_->mouse_pos[1] = 200;
  }
};

TEST_F(ShellMouse, PointerColumnsSteerThePair) {
  struct Case {
    const char* what;
    int32_t mode, player, reverse, x, y;
    int32_t moved;
    int32_t command;
  };
  // Column 0 starts 31 pixels right of the base and each column is 32 wide, so x = 94 is (94 - 31)
  // / 32 = 1 and x = 95 is column 2, the pivot's. A column below the pivot's gives left, one above
  // gives right. The base is 0, or 384 on the reversed side and for player 2 in versus, where
  // column 0 starts at 415. Rows 20 to 419 count as the play area.
  const Case cases[] = {
      {"left of the field", MODE_STORY, 0, 0, 30, 200, 1, CMD_NONE},
      {"column 0", MODE_STORY, 0, 0, 31, 200, 1, CMD_LEFT},
      {"column 1's right edge", MODE_STORY, 0, 0, 94, 200, 1, CMD_LEFT},
      {"the pivot's column", MODE_STORY, 0, 0, 95, 200, 1, CMD_NONE},
      {"column 3", MODE_STORY, 0, 0, 127, 200, 1, CMD_RIGHT},
      {"base + 223 counts as column 6", MODE_STORY, 0, 0, 223, 200, 1, CMD_RIGHT},
      {"right of the field", MODE_STORY, 0, 0, 224, 200, 1, CMD_NONE},
      {"no move without a pointer move", MODE_STORY, 0, 0, 31, 200, 0, CMD_NONE},
      {"reversed side: base 384", MODE_STORY, 0, 1, 31, 200, 1, CMD_NONE},
      {"reversed side, column 0", MODE_STORY, 0, 1, 415, 200, 1, CMD_LEFT},
      {"versus: player 2's field", MODE_VERSUS, 1, 0, 384 + 223, 200, 1, CMD_RIGHT},
      {"versus: player 1 is not steered", MODE_VERSUS, 0, 0, 384 + 223, 200, 1, CMD_NONE},
      {"above the play area", MODE_STORY, 0, 0, 31, 19, 1, CMD_NONE},
      {"over the bottom strip", MODE_STORY, 0, 0, 31, 420, 1, CMD_NONE},
      {"lowest row of the play area", MODE_STORY, 0, 0, 31, 419, 1, CMD_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ctx_->game_mode = c.mode;
    ctx_->options.reverse = c.reverse;
    // Gives the tested player the same pair as player 1, so the pivot is in column 2 whichever
    // side is steered.
    ctx_->players[c.player] = ctx_->players[0];
    ctx_->mouse_pos[0] = c.x;
    ctx_->mouse_pos[1] = c.y;
    ctx_->mouse_moved = c.moved;
    // The result is 0 even when a move was written, so the command word is what tells the cases
    // apart.
    EXPECT_EQ(InputReadMouseControl(ctx_.get(), c.player), 0);
    EXPECT_EQ(ctx_->players[c.player].command, c.command);
  }
}

TEST_F(ShellMouse, PairFollowsEverySecondPointerMove) {
  // The pointer stays right of the pivot, and the test does not move the pair, so every step has a
  // reason to move right. The gaps in the result come from the halving alone.
  ctx_->mouse_pos[0] = 223;
  std::string moves;
  for (int i = 0; i < 6; ++i) {
    // Set again each time, because the reader clears the mark on every call, also on those that do
    // not move the pair.
    ctx_->mouse_moved = 1;
    ctx_->players[0].command = CMD_NONE;
    InputReadMouseControl(ctx_.get(), 0);
    moves += MoveChar(ctx_->players[0].command);
    EXPECT_EQ(ctx_->mouse_moved, 0);
  }
  EXPECT_EQ(moves, "R.R.R.");
}

TEST_F(ShellMouse, ButtonsByMouseControlType) {
  struct Case {
    const char* what;
    int32_t type;
    int vk;
    const char* moves;
    const char* rotates;
  };
  // The two rotations are latched and fire once a press, while down repeats on every step as long
  // as the button is held. The pointer's x stays 0, left of the field, so no sideways move mixes
  // into the strings.
  const Case cases[] = {
      {"type 1 left: rotate 3 once a press", 1, kVkLButton, "...", "3.."},
      {"type 1 right: rotate 4", 1, kVkRButton, "...", "4.."},
      {"type 2 left: rotate 3", 2, kVkLButton, "...", "3.."},
      {"type 2 right: down every step", 2, kVkRButton, "DDD", "..."},
      {"type 3 left: down every step", 3, kVkLButton, "DDD", "..."},
      {"type 3 right: rotate 3", 3, kVkRButton, "...", "3.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ctx_->options.mouse_control = c.type;
    InputResetKeyboard(ctx_.get());
    headless::MouseButton(c.vk, true);
    std::string moves, rotates;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(InputPollOnePlayer(ctx_.get(), 0), 1);
      moves += MoveChar(ctx_->players[0].command);
      rotates += RotateChar(ctx_->players[0].rotate_command);
    }
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(rotates, c.rotates);
    // Released and pressed again: it fires again.
    headless::MouseButton(c.vk, false);
    // The poll with the button up is needed to free the latch; a release and a new press between
    // two polls would not be tested here.
    InputPollOnePlayer(ctx_.get(), 0);
    headless::MouseButton(c.vk, true);
    InputPollOnePlayer(ctx_.get(), 0);
    EXPECT_EQ(RotateChar(ctx_->players[0].rotate_command), c.rotates[0]);
  }
}

TEST_F(ShellMouse, OnlyTheMatchScenesAndPlayer2OfTwoPeopleAreSteered) {
  // The button goes down once and stays down for all the cases.
  headless::MouseButton(kVkLButton, true);
  struct Case {
    const char* what;
    int32_t scene, mode, state;
    bool two_player_poll;
    int32_t p1_rotate, p2_rotate;
  };
  const Case cases[] = {
      {"story match", SCENE_STORY, MODE_STORY, PSTATE_FALLING, false, CMD_ROTATE_CCW, CMD_NO_ROTATE},
      {"puzzle play", SCENE_PUZZLE_PLAY, MODE_PUZZLE, PSTATE_FALLING, false, CMD_ROTATE_CCW, CMD_NO_ROTATE},
      {"give-up prompt", SCENE_PUZZLE_PLAY, MODE_PUZZLE, PSTATE_GIVE_UP, false, CMD_NO_ROTATE, CMD_NO_ROTATE},
      {"versus, one-player poll", SCENE_VERSUS, MODE_VERSUS, PSTATE_FALLING, false, CMD_NO_ROTATE, CMD_NO_ROTATE},
      {"versus, two-player poll", SCENE_VERSUS, MODE_VERSUS, PSTATE_FALLING, true, CMD_NO_ROTATE, CMD_ROTATE_CCW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctx_->scene = c.scene;
    ctx_->game_mode = c.mode;
    ctx_->players[0].state = c.state;
    // Copied after the state is set, so both players are in the same condition and the poll alone
    // decides who is steered.
    ctx_->players[1] = ctx_->players[0];
    // There is no `SetUp` in this loop, so the latches are cleared by hand. Otherwise the button
    // held since the first case would count as used up and the later cases would expect a rotation
    // in vain.
    ctx_->mouse_latch_a = 0;
    ctx_->mouse_latch_b = 0;
    ctx_->players[0].rotate_command = ctx_->players[1].rotate_command = CMD_NO_ROTATE;
    // In versus the mouse belongs to player 2, whom the one-player poll does not steer; it leaves
    // player 1 alone too, so neither player rotates there.
    if (c.two_player_poll) {
      InputPollTwoPlayers(ctx_.get());
    } else {
      InputPollOnePlayer(ctx_.get(), 0);
    }
    EXPECT_EQ(ctx_->players[0].rotate_command, c.p1_rotate);
    EXPECT_EQ(ctx_->players[1].rotate_command, c.p2_rotate);
  }
}

// ---- Menu command ----------------------------------------------------------------------------

TEST_F(ShellInput, MenuCommandIsIssuedOnTheStepItChanges) {
  // What is done before one poll. `kNone` also lets go of Esc and the right button, and
  // `kLeftClick` is a whole click, not a held button.
  enum Input { kNone, kEsc, kLeftClick, kRight, kJoy2, kEscAndRight };
  struct Case {
    const char* what;
    std::vector<Input> steps;
    int32_t pointer_y;
    const char* expect;  // per step: '.' none, 'D' decide, 'C' cancel, 'X' escape
  };
  // A command is issued when it differs from that of the step before, so a held button gives one
  // command and a step without input makes the next press count again. In the last case the right
  // button is hidden behind Esc for two steps and comes through on the third, when Esc is let go.
  // The toolbar strip starts at row 420, where a left click gives nothing.
  const Case cases[] = {
      {"Esc held gives escape once", {kEsc, kEsc, kEsc}, 200, "X.."},
      {"right held gives cancel once", {kRight, kRight, kRight}, 200, "C.."},
      {"a left click", {kLeftClick, kNone, kLeftClick}, 419, "D.D"},
      {"a left click over the toolbar strip", {kLeftClick, kLeftClick}, 420, ".."},
      {"joystick button 2", {kJoy2, kJoy2, kNone, kJoy2}, 200, "C..C"},
      {"Esc wins over right; right after Esc is a change", {kEscAndRight, kEscAndRight, kRight}, 200, "X.C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Apply(kMainMenuKeypad);
    ctx_->mouse_pos[1] = c.pointer_y;
    std::string got;
    for (Input in : c.steps) {
      const bool esc = in == kEsc || in == kEscAndRight;
      const bool right = in == kRight || in == kEscAndRight;
      // An event is sent only if the wanted state differs from the present one, so holding a key
      // over several steps does not look like new presses.
      if (esc != KeyIsDown(kVkEscape)) esc ? headless::KeyDown(kVkEscape) : headless::KeyUp(kVkEscape);
      if (right != KeyIsDown(kVkRButton)) headless::MouseButton(kVkRButton, right);
      // The button is already up when the poll runs, so a check of its present state would miss
      // the click.
      if (in == kLeftClick) {  // down and up between two steps
        headless::MouseButton(kVkLButton, true);
        headless::MouseButton(kVkLButton, false);
      }
      // No stick is set up in this test, so the latch is written directly, in place of the read
      // that would set it to 2.
      ctx_->joysticks[0].button_latch = in == kJoy2 ? 2 : 0;
      // A marker value. On a step with a menu command the poll must leave it alone.
      ctx_->players[0].command = CMD_DOWN;
      const int32_t r = InputPollOnePlayer(ctx_.get(), 0);
      EXPECT_EQ(r, 1);
      const int32_t m = ctx_->menu_command;
      got += m == CMD_DECIDE ? 'D' : m == CMD_CANCEL ? 'C' : m == CMD_ESCAPE ? 'X' : m == 0 ? '.' : '?';
      // A menu command leaves the player's words as they were.
      if (m != 0) {
        EXPECT_EQ(ctx_->players[0].command, CMD_DOWN);
      }
    }
    EXPECT_EQ(got, c.expect);
  }
}

TEST_F(ShellInput, MenuCommandOnlyOutsidePlayAndInTheRunPhase) {
  struct Case {
    const char* what;
    int32_t scene, mode, phase;
    bool p1_gaming, p2_gaming, paused;
    int32_t expect;
  };
  // The mouse buttons give menu commands as long as they steer nobody. In versus they steer player
  // 2, so player 1 playing alone still gets the cancel, while player 2 in play blocks it. In the
  // demo both are marked as playing but neither is steered. Fading and pause block it whatever the
  // scene.
  const Case cases[] = {
      {"menu", SCENE_MAIN_MENU, MODE_STORY, PHASE_RUN, false, false, false, CMD_CANCEL},
      {"story play: the buttons steer", SCENE_STORY, MODE_STORY, PHASE_RUN, true, false, false, 0},
      {"versus, player 1 plays alone", SCENE_VERSUS, MODE_VERSUS, PHASE_RUN, true, false, false, CMD_CANCEL},
      {"versus, player 2 plays", SCENE_VERSUS, MODE_VERSUS, PHASE_RUN, false, true, false, 0},
      {"demo: nobody steers", SCENE_DEMO, MODE_DEMO, PHASE_RUN, true, true, false, CMD_CANCEL},
      {"fading in", SCENE_MAIN_MENU, MODE_STORY, PHASE_FADE_IN, false, false, false, 0},
      {"paused", SCENE_MAIN_MENU, MODE_STORY, PHASE_RUN, false, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ctx_->scene = c.scene;
    ctx_->game_mode = c.mode;
    ctx_->scene_phase = c.phase;
    ctx_->players[0].gaming = c.p1_gaming;
    ctx_->players[1].gaming = c.p2_gaming;
    ctx_->paused = c.paused;
    // A different command from before, so the right button counts as a change. It also makes the
    // clearing below visible.
    ctx_->menu_command_prev = CMD_ESCAPE;
    headless::MouseButton(kVkRButton, true);
    EXPECT_EQ(InputReadMouseButtons(ctx_.get()), c.expect != 0 ? 1 : 0);
    EXPECT_EQ(ctx_->menu_command, c.expect);
    if (c.expect == 0) {
      // While nothing may be issued the previous command is forgotten as well, so it cannot hide a
      // command on the first step where they are allowed again.
      EXPECT_EQ(ctx_->menu_command_prev, 0);
    }
  }
}

TEST_F(ShellInput, TextHitTest) {
  struct Case {
    const char* text;
    int32_t px, py;
    bool inside;
  };
  // "YES" in 16 x 16 cells drawn at (100, 50): the screen rectangle (100, 70) to (148, 86).
  const Case cases[] = {
      {"YES", 100, 70, true},  {"YES", 147, 85, true}, {"YES", 148, 70, false},
      {"YES", 100, 86, false}, {"YES", 99, 70, false}, {"YES", 100, 69, false},
      {"", 100, 70, false},    {"NO", 131, 70, true},  {"NO", 132, 70, false},
  };
  for (const Case& c : cases) {
    // A text is as wide as its characters together: "NO" takes 2 * 16 = 32 pixels, so x = 131 is
    // inside and 132 is not, and an empty text has no point inside. The left and top edges belong
    // to the text, the right and bottom ones do not.
    ctx_->mouse_pos[0] = c.px;
    ctx_->mouse_pos[1] = c.py;
    // The drawing position is given without the 20 rows that lie above it on the screen, while the
    // pointer is in screen coordinates: y = 50 here is row 70 for the pointer.
    EXPECT_EQ(InputMouseOverText(ctx_.get(), c.text, 16, 16, 100, 50), c.inside)
        << c.text << " at " << c.px << "," << c.py;
  }
}

}  // namespace
