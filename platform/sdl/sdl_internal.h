// What the SDL halves of the services share: the native window behind a WindowHandle.
#pragma once
#include <SDL.h>

#include <functional>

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

/// Shows the platform's own modal box (sdl_message_box.cpp), centred on owner (or the screen
/// when null, or the owner's display when it has just left full screen), and runs its event loop until it is answered. Events that belong to neither
/// the box nor the keyboard and mouse go to other; when that returns true the box ends with
/// its escape answer. False when the box cannot be made (no video, no font, no window).
bool RunMessageBox(SDL_Window* owner, bool ownerLeftFullScreen, const char* text, const char* caption,
                   MessageBoxStyle style, const std::function<bool(const SDL_Event&)>& other, MessageBoxResult* answer);

}  // namespace plat::sdl

namespace plat::detail {

/// The desktop window's SDL half (sdl_desktop.cpp), reached through the event backend.
bool SdlMakeFixedDesktopWindow(WindowHandle window, int width, int height);
bool SdlSetWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height);

}  // namespace plat::detail
