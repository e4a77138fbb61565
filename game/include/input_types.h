/// @file input_types.h
/// Key tables and joystick calibration.
#pragma once
#include <cstdint>

/// One entry of a key table: a virtual-key code and the `InputCommand` it gives.
struct KeyBinding {
  uint8_t vk;
  int32_t command;
};

/// Directions as the virtual-key codes of the arrow keys.
enum InputDirection : int32_t {
  DIR_NONE = 0,
  DIR_LEFT = 37,
  DIR_UP = 38,
  DIR_RIGHT = 39,
  DIR_DOWN = 40,
};

/// One joystick, probed and calibrated at start-up.
struct JoystickState {
  int32_t present;
  int32_t x_min;
  int32_t x_range;
  int32_t y_min;
  int32_t y_range;
  int32_t button_latch;  // 0 none held at the last read, 1 button 1, 2 button 2
  int32_t last_dir;      // InputDirection
  int32_t repeat_delay;  // 0..7
  int32_t dead_x;        // x_range / 4
  int32_t dead_y;        // y_range / 4
};
