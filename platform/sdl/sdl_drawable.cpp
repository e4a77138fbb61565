// The window's size as the X server has it. SDL takes a full-screen request as granted and
// reports the screen's size from then on; with no window manager, or one that refuses, the
// window keeps its first size, and drawing for the size SDL reports leaves most of the picture
// outside the window. Kept apart because the X headers define macros (None, Status, ...) that
// would collide with the rest of the backend.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "sdl_internal.h"

namespace plat::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL loads the X library at run time; ask the same library, so the backend links nothing more.
using GetGeometryFn = int (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);

GetGeometryFn XGetGeometryFunction() {
  static GetGeometryFn fn = [] {
    void* lib = SDL_LoadObject("libX11.so.6");
    return lib == nullptr ? nullptr : reinterpret_cast<GetGeometryFn>(SDL_LoadFunction(lib, "XGetGeometry"));
  }();
  return fn;
}

bool X11Size(SDL_Window* window, int* width, int* height) {
  SDL_SysWMinfo info;
  std::memset(&info, 0, sizeof info);
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  GetGeometryFn get = XGetGeometryFunction();
  if (get == nullptr) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (get(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) == 0) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return w > 0 && h > 0;
}
#endif

}  // namespace

void RealDrawableSize(SDL_Window* window, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (X11Size(window, width, height)) return;
#endif
  SDL_GetWindowSizeInPixels(window, width, height);
}

}  // namespace plat::sdl
