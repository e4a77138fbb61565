// The SDL half of the desktop window: an ordinary window of fixed size, its icon, and the
// uncover and pointer-leave events turned into messages (an event watch, so the event side of
// the backend needs to know nothing about it).
#include <SDL.h>

#include <map>
#include <mutex>

#include "backend.h"
#include "platform/desktop.h"
#include "sdl_internal.h"

namespace plat::detail {
namespace {

std::mutex gMutex;
std::map<uint32_t, WindowHandle> gDesktopWindows;  // SDL window id -> handle
bool gWatching = false;

int Watch(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  const uint8_t what = e->window.event;
  if (what != SDL_WINDOWEVENT_EXPOSED && what != SDL_WINDOWEVENT_LEAVE) return 1;
  WindowHandle window = 0;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gDesktopWindows.find(e->window.windowID);
    if (it == gDesktopWindows.end()) return 1;
    window = it->second;
  }
  // Inside the event pump, on the window's thread: queue without waking ourselves.
  const uint32_t id =
      what == SDL_WINDOWEVENT_EXPOSED ? static_cast<uint32_t>(kMsgPaint) : static_cast<uint32_t>(kMsgMouseLeave);
  QueueMessage(window, id, 0, 0);
  return 1;
}

}  // namespace

bool SdlMakeFixedDesktopWindow(WindowHandle window, int width, int height) {
  SDL_Window* w = sdl::NativeWindow(window);
  if (w == nullptr) return false;
  if (SDL_SetWindowFullscreen(w, 0) != 0) return false;
  SDL_SetWindowResizable(w, SDL_FALSE);
  SDL_SetWindowSize(w, width, height);
  SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  sdl::SetLogicalSize(window, width, height);
  std::lock_guard<std::mutex> lock(gMutex);
  // Window ids are never reused within a run, so a stale entry cannot name another window.
  gDesktopWindows[SDL_GetWindowID(w)] = window;
  if (!gWatching) {
    SDL_AddEventWatch(Watch, nullptr);
    gWatching = true;
  }
  return true;
}

bool SdlSetWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height) {
  SDL_Window* w = sdl::NativeWindow(window);
  if (w == nullptr) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return false;
  SDL_SetWindowIcon(w, s);
  SDL_FreeSurface(s);
  return true;
}

}  // namespace plat::detail
