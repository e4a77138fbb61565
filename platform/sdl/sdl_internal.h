// What the SDL halves of the services share: the native window behind a WindowHandle.
#pragma once
#include <SDL.h>

#include <functional>

#include "platform/window.h"
#include "viewport.h"

namespace plat::sdl {

/// The SDL window of a live window, or null.
SDL_Window* NativeWindow(WindowHandle window);

/// The play area's size in window pixels is the drawable size; the display calls this after it
/// changes how it presents, so that mouse positions map the same way it draws.
void SetLogicalSize(WindowHandle window, int width, int height);

/// Where the display last put the play area, in the window's real pixels: mouse positions map
/// through the same place. Until the first present they map through the window's size.
void SetPresentedViewport(WindowHandle window, const detail::Viewport& viewport);

/// The window's drawable size as the system has it now. SDL's own idea of the size can be
/// wrong: a full-screen request that no window manager granted leaves SDL believing it got the
/// whole screen while the window kept its first size.
void RealDrawableSize(SDL_Window* window, int* width, int* height);

/// True once after the system asked for the window's content to be drawn again (it was
/// uncovered, resized or restored); the display then presents even an unchanged frame.
bool TakeWindowExposed(WindowHandle window);

/// Shows the platform's own modal box (sdl_message_box.cpp), centred on owner (or the screen
/// when null, or the owner's display when it has just left full screen), and runs its event loop until it is answered.
/// Events that belong to neither the box nor the keyboard and mouse go to other; when that returns true the box ends
/// with its escape answer. False when the box cannot be made (no video, no font, no window).
bool RunMessageBox(SDL_Window* owner, bool ownerLeftFullScreen, const char* text, const char* caption,
                   MessageBoxStyle style, const std::function<bool(const SDL_Event&)>& other, MessageBoxResult* answer);

}  // namespace plat::sdl

namespace plat::detail {

/// The desktop window's SDL half (sdl_desktop.cpp), reached through the event backend.
bool SdlMakeFixedDesktopWindow(WindowHandle window, int width, int height);
bool SdlSetWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height);

}  // namespace plat::detail
