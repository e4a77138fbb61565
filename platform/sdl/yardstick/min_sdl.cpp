// The yardstick of the start-up benchmark: the least an SDL program does to show a 640x480
// frame at 60 Hz (a window and its own surface in shared memory, one update a frame).
#include <SDL.h>

#include <cstdint>

int main(int, char**) {
  // The window's pixels themselves, not a GPU texture behind them (whose set-up would be most
  // of the time measured).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("min_sdl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
  if (w == nullptr) return 1;
  for (uint32_t frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return 0;
    }
    SDL_Surface* s = SDL_GetWindowSurface(w);
    if (s == nullptr) return 1;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 32, 48, static_cast<uint8_t>(frame)));
    SDL_UpdateWindowSurface(w);
    SDL_Delay(16);
  }
}
