/// @file input.h
/// Keyboard, joysticks and mouse turned into the command words: each player's `command` and
/// `rotate_command`, and the game-wide `menu_command`. Input is polled once a logic step; the
/// window procedure only keeps `g_key_down` and the pointer position. Every delay and repeat
/// counts logic steps.
#pragma once
#include <cstdint>

#include "game_context.h"

/// The key-down table by virtual-key code, non-zero while the key is down: written by the
/// window procedure (key down and up) and by InputResetKeyboard.
extern uint8_t g_key_down[256];

/// The raw menu button state of the last run-phase read (0, 10, 11 or 12).
extern int32_t g_menu_button_state;

/// The constant key tables, in their order (which decides which key wins).
extern const KeyBinding g_keys_letters_play[9];
extern const KeyBinding g_keys_letters_menu[6];
extern const KeyBinding g_keys_keypad_play[17];
extern const KeyBinding g_keys_keypad_menu[5];
extern const KeyBinding g_keys_arrows_play[16];
extern const KeyBinding g_keys_arrows_menu[5];
extern const KeyBinding g_keys_keypad_both[11];
extern const KeyBinding g_keys_arrows_both[11];

/// One player's poll (menu buttons, joystick and keyboard, mouse steering in the story and
/// puzzle matches). 0 while paused, else 1.
int32_t InputPollOnePlayer(GameContext* ctx, int32_t player_index);
/// Both players' poll; the mouse steers player 2 only. 0 while paused, else 1.
int32_t InputPollTwoPlayers(GameContext* ctx);
/// Joystick, then keyboard, for one player. 1 when a command fired.
int32_t InputReadKeyboard(GameContext* ctx, int32_t player_index);
/// Probes and calibrates joystick 1 (index 0) or 2 (index 1). 1 when calibrated; a joystick
/// that does not answer, or whose ranges cannot be read, is absent from then on.
int32_t InputInitJoystick(GameContext* ctx, int32_t joystick_index);
/// Reads the player's joystick. 1 when a command fired.
int32_t InputReadJoystick(GameContext* ctx, int32_t player_index);
/// Mouse steering of the player's falling pair. Always 0.
int32_t InputReadMouseControl(GameContext* ctx, int32_t player_index);
/// The menu command of this step from Esc, the mouse buttons and joystick button 2, issued
/// once in the step in which the state changes to it. 1 when one was issued.
int32_t InputReadMouseButtons(GameContext* ctx);
/// Forgets held keys and pending commands: a button key held across it does not fire again
/// until released. Always 1.
int32_t InputResetKeyboard(GameContext* ctx);
/// Whether the pointer lies over a text line drawn at (x, y) in play-area coordinates.
bool InputMouseOverText(const GameContext* ctx, const char* text, int32_t char_width, int32_t char_height, int32_t x,
                        int32_t y);
