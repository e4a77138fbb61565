#include "input.h"

#include <cstdlib>
#include <cstring>

#include "platform/input.h"

uint8_t g_key_down[256];
int32_t g_menu_button_state;

namespace {

constexpr uint8_t kA = 0x41, kS = 0x53, kF = 0x46, kH = 0x48, kB = 0x42, kV = 0x56, kG = 0x47, kT = 0x54;
constexpr uint8_t kSpace = plat::kVkSpace, kControl = plat::kVkControl, kShift = plat::kVkShift,
                  kReturn = plat::kVkReturn;
constexpr uint8_t kLeft = plat::kVkLeft, kUp = plat::kVkUp, kRight = plat::kVkRight, kDown = plat::kVkDown;
constexpr uint8_t kPad2 = plat::kVkNumpad0 + 2, kPad4 = plat::kVkNumpad0 + 4, kPad5 = plat::kVkNumpad0 + 5,
                  kPad6 = plat::kVkNumpad0 + 6, kPad8 = plat::kVkNumpad0 + 8;
constexpr uint8_t kPeriod = plat::kVkOemPeriod, kSlash = plat::kVkOem2;

// clang-format off
#define LETTERS_PLAY                                                                                 \
  {kA, CMD_ROTATE_CCW}, {kS, CMD_ROTATE_CW}, {kSpace, CMD_ROTATE_CW}, {kF, CMD_LEFT}, {kH, CMD_RIGHT}, \
      {kB, CMD_DOWN}, {kV, CMD_DOWN}, {kControl, CMD_DOWN}, {kG, CMD_ROTATE_CW}
#define LETTERS_MENU \
  {kF, CMD_LEFT}, {kH, CMD_RIGHT}, {kB, CMD_DOWN}, {kV, CMD_DOWN}, {kT, CMD_UP}, {kSpace, CMD_DECIDE}
#define KEYPAD_MENU \
  {kPad4, CMD_LEFT}, {kPad6, CMD_RIGHT}, {kPad8, CMD_UP}, {kPad2, CMD_DOWN}, {kReturn, CMD_DECIDE}
#define ARROWS_MENU \
  {kLeft, CMD_LEFT}, {kRight, CMD_RIGHT}, {kUp, CMD_UP}, {kDown, CMD_DOWN}, {kReturn, CMD_DECIDE}

}  // namespace

const KeyBinding g_keys_letters_play[9] = {LETTERS_PLAY};
const KeyBinding g_keys_letters_menu[6] = {LETTERS_MENU};
const KeyBinding g_keys_keypad_play[17] = {
    {kLeft, CMD_ROTATE_CCW}, {kRight, CMD_ROTATE_CW}, {kPad8, CMD_ROTATE_CCW}, {kPad5, CMD_ROTATE_CW},
    {kPad4, CMD_LEFT},       {kPad6, CMD_RIGHT},      {kPad2, CMD_DOWN},       {kShift, CMD_DOWN},
    LETTERS_PLAY};
const KeyBinding g_keys_keypad_menu[5] = {KEYPAD_MENU};
const KeyBinding g_keys_arrows_play[16] = {
    {kPeriod, CMD_ROTATE_CCW}, {kSlash, CMD_ROTATE_CW}, {kUp, CMD_ROTATE_CW}, {kLeft, CMD_LEFT},
    {kRight, CMD_RIGHT},       {kDown, CMD_DOWN},       {kShift, CMD_DOWN},   LETTERS_PLAY};
const KeyBinding g_keys_arrows_menu[5] = {ARROWS_MENU};
const KeyBinding g_keys_keypad_both[11] = {KEYPAD_MENU, LETTERS_MENU};
const KeyBinding g_keys_arrows_both[11] = {ARROWS_MENU, LETTERS_MENU};

#undef LETTERS_PLAY
#undef LETTERS_MENU
#undef KEYPAD_MENU
#undef ARROWS_MENU
// clang-format on

namespace {

constexpr int32_t kRepeatDelaySteps = 7;
constexpr int32_t kMenuRepeatSteps = 3;

bool IsTwoPersonMode(int32_t mode) { return mode == MODE_VERSUS || mode == MODE_TWO_PLAYER; }

// Arrows and keypad digits are read from the window procedure's table (so InputResetKeyboard
// can make a held one count as released); every other key by the asynchronous test, which
// also sees a tap that came and went between two steps.
bool KeyDown(uint8_t vk) {
  if ((vk >= plat::kVkLeft && vk <= plat::kVkDown) || (vk >= plat::kVkNumpad0 && vk <= plat::kVkNumpad0 + 9)) {
    return g_key_down[vk] != 0;
  }
  return plat::KeyAsyncDown(vk);
}

void ChooseTable(const GameContext* ctx, int32_t index, const KeyBinding** table, int32_t* count) {
  const PlayerRecord& p = ctx->players[index];
  const bool keypad = ctx->options.use_10key == 1;
  const int32_t scene = ctx->scene;
  if (scene == SCENE_TITLE || scene == SCENE_MAIN_MENU || scene == SCENE_COURSE_SELECT || scene == SCENE_OPTIONS) {
    *table = keypad ? g_keys_keypad_both : g_keys_arrows_both;
    *count = 11;
  } else if (!p.gaming && index == 0 && IsTwoPersonMode(ctx->game_mode)) {
    *table = g_keys_letters_menu;
    *count = 6;
  } else if (!p.gaming) {
    *table = keypad ? g_keys_keypad_menu : g_keys_arrows_menu;
    *count = 5;
  } else if (index == 0 && IsTwoPersonMode(ctx->game_mode)) {
    *table = g_keys_letters_play;
    *count = 9;
  } else {
    // In story and puzzle play the single player has both hands' keys; player 2 of a
    // two-person mode only the keypad or arrow part.
    const bool alone = ctx->game_mode == MODE_STORY || ctx->game_mode == MODE_PUZZLE;
    if (keypad) {
      *table = g_keys_keypad_play;
      *count = alone ? 17 : 8;
    } else {
      *table = g_keys_arrows_play;
      *count = alone ? 16 : 7;
    }
  }
}

// The repeat rule shared by the keyboard and the joystick for one held move. In play a move
// fires, rests for 7 steps, then fires every step (down every step from the first); in menus
// it fires, rests for 7 steps, then fires every third step. Returns whether it fired.
bool StepMove(int32_t move, bool gaming, int32_t* last_dir, int32_t* repeat_delay, int32_t* repeat) {
  int32_t dir = DIR_NONE, opposite = DIR_NONE;
  switch (move) {
    case CMD_LEFT:
      dir = DIR_LEFT;
      opposite = DIR_RIGHT;
      break;
    case CMD_RIGHT:
      dir = DIR_RIGHT;
      opposite = DIR_LEFT;
      break;
    case CMD_UP:
      dir = DIR_UP;
      opposite = DIR_DOWN;
      break;
    case CMD_DOWN:
      dir = DIR_DOWN;
      opposite = DIR_UP;
      break;
    default: return false;
  }
  if (*last_dir == opposite) *repeat_delay = 0;
  bool fired = false;
  const bool holds = move != CMD_DOWN || !gaming;
  if (*last_dir == dir && *repeat_delay < kRepeatDelaySteps && holds) {
    ++*repeat_delay;
  } else if (gaming) {
    *repeat = 0;
    fired = true;
  } else {
    // The counter stands at 3 after a release, so the first step of a press fires.
    if (++*repeat >= kMenuRepeatSteps) {
      *repeat = 0;
      fired = true;
    }
  }
  *last_dir = dir;
  return fired;
}

}  // namespace

int32_t InputReadJoystick(GameContext* ctx, int32_t player_index) {
  JoystickState& j = ctx->joysticks[player_index];
  PlayerRecord& p = ctx->players[player_index];
  if (!j.present) return 0;
  plat::JoystickPosition pos;
  if (!plat::JoystickGetPosition(player_index, &pos)) return 0;
  const int32_t dx = static_cast<int32_t>(pos.x) - j.x_min - j.x_range / 2;
  const int32_t dy = static_cast<int32_t>(pos.y) - j.y_min - j.y_range / 2;
  const bool button1 = (pos.buttons & 1u) != 0;
  const bool button2 = (pos.buttons & 2u) != 0;
  bool fired = false;
  if (button1) {
    if (j.button_latch != 1) {
      if (p.gaming) {
        p.rotate_command = CMD_ROTATE_CCW;
      } else {
        p.command = CMD_DECIDE;
      }
      fired = true;
    }
    j.button_latch = 1;
  } else if (button2) {
    // Outside play nothing is written: a held button 2 is the cancel of the menu read.
    if (j.button_latch == 0) {
      if (p.gaming) p.rotate_command = CMD_ROTATE_CW;
      fired = true;
    }
    j.button_latch = 2;
  }
  if (ctx->scene == SCENE_DEMO) return 0;

  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  int32_t move = CMD_NONE;
  if (dx < -j.dead_x && ax >= ay) {
    move = CMD_LEFT;
  } else if (dx > j.dead_x && ax >= ay) {
    move = CMD_RIGHT;
  } else if (dy < -j.dead_y && ay > ax && !p.gaming) {
    move = CMD_UP;
  } else if (dy > j.dead_y && ay > ax) {
    move = CMD_DOWN;
  }
  if (move != CMD_NONE && StepMove(move, p.gaming != 0, &j.last_dir, &j.repeat_delay, &p.joy_repeat)) {
    p.command = move;
    fired = true;
  }
  if (!button1 && !button2) j.button_latch = 0;
  if (move == CMD_NONE) {
    j.last_dir = DIR_NONE;
    j.repeat_delay = 0;
    p.joy_repeat = kMenuRepeatSteps;
  }
  if (!fired) return 0;
  ctx->mouse_moved = 0;
  return 1;
}

int32_t InputReadKeyboard(GameContext* ctx, int32_t player_index) {
  PlayerRecord& p = ctx->players[player_index];
  p.command = CMD_NONE;
  p.rotate_command = CMD_NO_ROTATE;
  if (InputReadJoystick(ctx, player_index)) return 1;

  const KeyBinding* table = nullptr;
  int32_t count = 0;
  ChooseTable(ctx, player_index, &table, &count);

  // The last key down in table order wins, across both button groups.
  int32_t button = CMD_NONE, move = CMD_NONE;
  bool first_group = false, second_group = false;
  for (int32_t i = 0; i < count; ++i) {
    if (!KeyDown(table[i].vk)) continue;
    const int32_t cmd = table[i].command;
    if (cmd == CMD_ROTATE_CCW) {
      button = cmd;
      first_group = true;
    } else if (cmd == CMD_ROTATE_CW || cmd == CMD_DECIDE) {
      button = cmd;
      second_group = true;
    } else {
      move = cmd;
    }
  }

  bool fired = false;
  if (second_group) {
    // Fires on the first step of a press, also while a first-group key is still held.
    if (p.key_latch != 1) {
      if (button == CMD_DECIDE) {
        p.command = button;
      } else {
        p.rotate_command = button;
      }
      fired = true;
    }
    p.key_latch = 1;
  } else if (first_group) {
    // Fires only after a step with no button key down.
    if (p.key_latch == 0) {
      p.rotate_command = button;
      fired = true;
    }
    p.key_latch = 2;
  } else {
    p.key_latch = 0;
  }

  if (move != CMD_NONE) {
    // A move that fires in the step of a decide takes `command` over; the decide is lost.
    if (StepMove(move, p.gaming != 0, &p.key_last_dir, &p.key_repeat_delay, &p.key_repeat)) {
      p.command = move;
      fired = true;
    }
  } else {
    p.key_last_dir = DIR_NONE;
    p.key_repeat_delay = 0;
    p.key_repeat = kMenuRepeatSteps;
  }
  return fired ? 1 : 0;
}

int32_t InputInitJoystick(GameContext* ctx, int32_t joystick_index) {
  JoystickState& j = ctx->joysticks[joystick_index];
  j.repeat_delay = 0;
  j.last_dir = DIR_NONE;
  plat::JoystickPosition pos;
  if (!plat::JoystickGetPosition(joystick_index, &pos)) {
    j.present = 0;
    return 0;
  }
  // Without its ranges a joystick would have no dead zone and read as pushed right at rest,
  // moving the pair every step; it is treated as absent.
  plat::JoystickCaps caps;
  if (!plat::JoystickGetCaps(joystick_index, &caps) || caps.xMax < caps.xMin || caps.yMax < caps.yMin ||
      caps.xMax > 0x7FFFFFFFu || caps.yMax > 0x7FFFFFFFu) {
    j.present = 0;
    return 0;
  }
  j.present = 1;
  j.x_min = static_cast<int32_t>(caps.xMin);
  j.x_range = static_cast<int32_t>(caps.xMax - caps.xMin);
  j.y_min = static_cast<int32_t>(caps.yMin);
  j.y_range = static_cast<int32_t>(caps.yMax - caps.yMin);
  j.dead_x = j.x_range / 4;
  j.dead_y = j.y_range / 4;
  return 1;
}

int32_t InputReadMouseControl(GameContext* ctx, int32_t player_index) {
  PlayerRecord& p = ctx->players[player_index];
  const int32_t x = ctx->mouse_pos[0], y = ctx->mouse_pos[1];
  if (!p.gaming || y < 20 || y > 419) return 0;
  if (IsTwoPersonMode(ctx->game_mode) && player_index == 0) return 0;
  const int32_t base = (ctx->options.reverse == 1 || IsTwoPersonMode(ctx->game_mode)) ? 384 : 0;

  const bool left = plat::KeyAsyncDown(plat::kVkLButton);
  const bool right = plat::KeyAsyncDown(plat::kVkRButton);
  bool rotate_ccw = false, rotate_cw = false;
  switch (ctx->options.mouse_control) {
    case 1:
      rotate_ccw = left;
      rotate_cw = right;
      break;
    case 2:
      rotate_ccw = left;
      if (right) p.command = CMD_DOWN;
      break;
    case 3:
      if (left) p.command = CMD_DOWN;
      rotate_ccw = right;
      break;
    default: break;
  }
  // Each rotation fires once a press.
  if (rotate_ccw) {
    if (ctx->mouse_latch_a == 0) {
      ctx->mouse_latch_a = 1;
      p.rotate_command = CMD_ROTATE_CCW;
    }
  } else if (rotate_cw) {
    if (ctx->mouse_latch_b == 0) {
      ctx->mouse_latch_b = 1;
      p.rotate_command = CMD_ROTATE_CW;
    }
  } else {
    ctx->mouse_latch_a = 0;
    ctx->mouse_latch_b = 0;
  }

  if (!ctx->mouse_moved) return 0;
  ctx->mouse_moved = 0;
  // A pivot slot outside the blob table (no falling pair) gives no move.
  if (x >= base + 31 && x <= base + 223 && p.pivot_slot >= 0 && p.pivot_slot < kBlobSlots) {
    const int32_t column = (x - base - 31) / 32;
    const int32_t pivot_column = p.blobs[p.pivot_slot].column;
    if (pivot_column > column && p.mouse_last_move != CMD_LEFT) {
      p.command = CMD_LEFT;
    } else if (pivot_column < column && p.mouse_last_move != CMD_RIGHT) {
      p.command = CMD_RIGHT;
    }
  }
  // Two mouse-moved steps in a row never give the same move twice.
  p.mouse_last_move = p.command;
  return 0;
}

int32_t InputReadMouseButtons(GameContext* ctx) {
  const PlayerRecord& p1 = ctx->players[0];
  const PlayerRecord& p2 = ctx->players[1];
  // In play the buttons belong to the mouse steering (except in the demo, where nobody plays).
  if (ctx->scene != SCENE_DEMO && ((p1.gaming && !IsTwoPersonMode(ctx->game_mode)) || p2.gaming)) {
    ctx->menu_command_prev = 0;
    return 0;
  }
  if (ctx->scene_phase != PHASE_RUN || ctx->paused) {
    ctx->menu_command_prev = 0;
    return 0;
  }
  ctx->menu_command_prev = g_menu_button_state;
  int32_t state = CMD_NONE;
  if (plat::KeyAsyncDown(plat::kVkEscape)) {
    state = CMD_ESCAPE;
  } else if (plat::KeyAsyncDown(plat::kVkLButton) && ctx->mouse_pos[1] < 420) {
    state = CMD_DECIDE;  // not over the toolbar strip
  } else if (plat::KeyAsyncDown(plat::kVkRButton) || ctx->joysticks[0].button_latch == 2 ||
             ctx->joysticks[1].button_latch == 2) {
    state = CMD_CANCEL;
  }
  g_menu_button_state = state;
  ctx->menu_command = (state >= CMD_DECIDE && state <= CMD_ESCAPE && state != ctx->menu_command_prev) ? state : 0;
  return ctx->menu_command != 0 ? 1 : 0;
}

int32_t InputPollOnePlayer(GameContext* ctx, int32_t player_index) {
  if (ctx->paused) return 0;
  ctx->menu_command = CMD_NONE;
  if (InputReadMouseButtons(ctx)) return 1;  // the player's words keep what they held
  if (InputReadKeyboard(ctx, player_index)) {
    ctx->mouse_moved = 0;
  } else if (ctx->options.mouse_control != 0 && ctx->players[player_index].state != PSTATE_GIVE_UP) {
    if (ctx->scene == SCENE_STORY || ctx->scene == SCENE_PUZZLE_PLAY) InputReadMouseControl(ctx, player_index);
  }
  return 1;
}

int32_t InputPollTwoPlayers(GameContext* ctx) {
  if (ctx->paused) return 0;
  ctx->menu_command = CMD_NONE;
  if (InputReadMouseButtons(ctx)) return 1;
  InputReadKeyboard(ctx, 0);
  if (InputReadKeyboard(ctx, 1)) {
    ctx->mouse_moved = 0;
  } else if (ctx->options.mouse_control != 0) {
    InputReadMouseControl(ctx, 1);
  }
  return 1;
}

int32_t InputResetKeyboard(GameContext* ctx) {
  // The poll sets the latches of every button key held now, so it does not fire again until
  // released; its commands are thrown away below.
  InputPollTwoPlayers(ctx);
  plat::GetKeyTable(g_key_down);
  static const struct {
    const KeyBinding* table;
    int32_t count;
  } kTables[] = {
      {g_keys_letters_play, 9}, {g_keys_letters_menu, 6}, {g_keys_keypad_play, 17}, {g_keys_keypad_menu, 5},
      {g_keys_arrows_play, 16}, {g_keys_arrows_menu, 5},  {g_keys_keypad_both, 11}, {g_keys_arrows_both, 11},
  };
  for (const auto& t : kTables) {
    for (int32_t i = 0; i < t.count; ++i) g_key_down[t.table[i].vk] = 0;
  }
  g_key_down[plat::kVkEscape] = 0;
  g_key_down[plat::kVkLButton] = 0;
  g_key_down[plat::kVkRButton] = 0;
  plat::SetKeyTable(g_key_down);
  ctx->menu_command_prev = 0;
  ctx->menu_command = 0;
  for (PlayerRecord& p : ctx->players) {
    p.command = CMD_NONE;
    p.rotate_command = CMD_NO_ROTATE;
  }
  return 1;
}

bool InputMouseOverText(const GameContext* ctx, const char* text, int32_t char_width, int32_t char_height, int32_t x,
                        int32_t y) {
  if (text == nullptr) return false;
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  const int32_t left = x, top = y + 20;  // the play area starts 20 pixels down the screen
  const int32_t right = x + length * char_width, bottom = y + 20 + char_height;
  const int32_t px = ctx->mouse_pos[0], py = ctx->mouse_pos[1];
  return px >= left && px < right && py >= top && py < bottom;
}
