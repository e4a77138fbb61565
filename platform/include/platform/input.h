/// @file input.h
/// Keyboard state by virtual-key number, mouse buttons, and joysticks.
#pragma once
#include <cstdint>

namespace plat {

// Virtual-key numbers the game uses (positional: letters and '.' '/' by where the key is on a
// US keyboard; keypad keys are always the numeric-keypad codes, whatever Num Lock says).
// clang-format off
enum : int {
  kVkLButton = 0x01, kVkRButton = 0x02, kVkMButton = 0x04,
  kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12,
  kVkPause = 0x13, kVkEscape = 0x1B, kVkSpace = 0x20,
  kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
  kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
  kVkInsert = 0x2D, kVkDelete = 0x2E,
  kVk0 = 0x30,  // '0'..'9' are 0x30..0x39
  kVkA = 0x41,  // 'A'..'Z' are 0x41..0x5A
  kVkNumpad0 = 0x60,  // keypad 0..9 are 0x60..0x69
  kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F,
  kVkF1 = 0x70,  // F1..F12 are 0x70..0x7B
  kVkF10 = 0x79,
  kVkOemSemicolon = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD,
  kVkOemPeriod = 0xBE, kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC,
  kVkOem6 = 0xDD, kVkOem7 = 0xDE,
};
// clang-format on

/// Down now, or pressed since the last query of that key (the latch is cleared by the
/// query). Shift and Control mean either side. kVkLButton and kVkRButton are the mouse buttons.
bool KeyAsyncDown(int vk);
/// Down now (no latch).
bool KeyIsDown(int vk);
/// The key table: bit 7 of entry vk set while the key is down.
void GetKeyTable(uint8_t out[256]);
/// Overrides the key table as later GetKeyTable calls see it; the async test is unaffected.
void SetKeyTable(const uint8_t in[256]);

/// Joysticks by index (0 and 1), probed at start-up; no hot-plug afterwards.
struct JoystickCaps {
  uint32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  uint32_t buttonCount = 0;
};
struct JoystickPosition {
  uint32_t x = 0, y = 0;  // 0..65535, 32767 or so at rest
  uint32_t buttons = 0;   // bit 0 button 1, bit 1 button 2, ...
};
bool JoystickGetCaps(int index, JoystickCaps* out);
bool JoystickGetPosition(int index, JoystickPosition* out);

}  // namespace plat
