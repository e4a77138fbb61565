/// @file headless.h
/// Controls of the headless backend for tests: the virtual clock, scripted input and the
/// message boxes that would have been shown. Other services add their own headless_*.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/window.h"

namespace plat::headless {

/// The virtual clock moves only through these (and PaceFrame / SleepMillis).
void AdvanceClock(uint32_t ms);
void SetTickCount(uint32_t ticks);
void SetTimeSeconds(uint32_t seconds);

/// Input as the system would deliver it to the game's window (queued in order).
void KeyDown(int vk, bool repeat = false);
void KeyUp(int vk);
void SysKeyDown(int vk);
void MouseMove(int x, int y);         // play-area pixels
void MouseButton(int vk, bool down);  // kVkLButton or kVkRButton
void SetActive(bool active);          // focus gained or lost
void Minimise();
void Restore();
void RequestClose();

/// The answer every message box gets, and the boxes "shown" so far (oldest first).
struct RecordedMessageBox {
  std::string text;
  std::string caption;
  MessageBoxStyle style = MessageBoxStyle::Ok;
};
void SetMessageBoxAnswer(MessageBoxResult answer);
std::vector<RecordedMessageBox> TakeMessageBoxes();

/// What the desktop-window calls (desktop.h) did to a window: its fixed client size (0 x 0
/// until made fixed) and its icon as 0xAARRGGBB, top row first (empty until set).
struct DesktopWindowRecord {
  int fixedWidth = 0;
  int fixedHeight = 0;
  int iconWidth = 0;
  int iconHeight = 0;
  std::vector<uint32_t> icon;
};
DesktopWindowRecord DesktopWindow(WindowHandle window);
/// The system pointer's hide (false) and show (true) requests so far, oldest first.
std::vector<bool> TakePointerCalls();

/// A scripted joystick; index 0 or 1. Absent until set.
void SetJoystick(int index, bool present, const JoystickCaps& caps, const JoystickPosition& position);
/// Makes the next capability reads of a joystick fail.
void SetJoystickCapsFail(int index, bool fail);

/// Puts the backend back to its start: no windows' native state, clock at its start offset,
/// no keys down, no scripted joysticks, no recorded boxes, desktop windows or pointer
/// requests. The message queue is emptied.
void Reset();

}  // namespace plat::headless
