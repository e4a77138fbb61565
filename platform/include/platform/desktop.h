/// @file desktop.h
/// A small program window on the desktop (the disc launcher's), as opposed to the game's
/// screen-filling one: a fixed client size, its own icon, and the messages such a window
/// needs to keep its picture and its pointer feedback right.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/window.h"

namespace plat {

enum : uint32_t {
  /// The pointer has left the window (no point in lParam).
  kMsgMouseLeave = 0x02A3,
};

/// Makes a window an ordinary desktop window, never full screen, whose client area is exactly
/// width x height and which the user cannot resize; centred on the screen. From then on the
/// window also receives kMsgPaint when the system has uncovered it and must be drawn again,
/// and kMsgMouseLeave when the pointer leaves it. Call before ShowAppWindow.
bool MakeFixedDesktopWindow(WindowHandle window, int width, int height);

/// Sets the window's icon from BMP data (with or without the file header): 32 bits a pixel
/// with alpha (a version 4 or 5 header, or plain 32-bit data taken as opaque), or 8 bits a pixel
/// with a colour table (opaque). False for anything else, or damaged data.
bool SetDesktopWindowIcon(WindowHandle window, const uint8_t* bmp, size_t size);

}  // namespace plat
