// The yardstick of the start-up benchmark: the least an SDL program does to show a 640x480
// frame at 60 Hz (a window, a renderer, a streaming texture, one present a frame).
#include <SDL.h>

#include <cstdint>
#include <vector>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("min_sdl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 480, 0);
  if (w == nullptr) return 1;
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  if (r == nullptr) return 1;
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
  std::vector<uint32_t> pixels(640 * 480, 0xFF203040u);
  for (uint32_t frame = 0;; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) return 0;
    }
    pixels[frame % pixels.size()] = 0xFFFFFFFFu;
    SDL_UpdateTexture(t, nullptr, pixels.data(), 640 * 4);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    SDL_Delay(16);
  }
}
