// What the SDL halves of the services share: the native window behind a WindowHandle.
#pragma once
#include <SDL.h>

#include "platform/window.h"

namespace plat::sdl {

/// The SDL window of a live window, or null.
SDL_Window* NativeWindow(WindowHandle window);

/// The play area's size in window pixels is the drawable size; the display calls this after it
/// changes how it presents, so that mouse positions map the same way it draws.
void SetLogicalSize(WindowHandle window, int width, int height);

/// True once after the system asked for the window's content to be drawn again (it was
/// uncovered, resized or restored); the display then presents even an unchanged frame.
bool TakeWindowExposed(WindowHandle window);

}  // namespace plat::sdl

namespace plat::detail {

/// The desktop window's SDL half (sdl_desktop.cpp), reached through the event backend.
bool SdlMakeFixedDesktopWindow(WindowHandle window, int width, int height);
bool SdlSetWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height);

}  // namespace plat::detail
