// The SDL half of the display: a renderer on the game's window, one streaming texture, and
// the conversion of the back buffer through the palette at every flip.
#include <cstdio>

#include "display_internal.h"
#include "sdl_internal.h"
#include "viewport.h"

namespace plat::detail {
namespace {

class SdlPresenter final : public Presenter {
 public:
  SdlPresenter(WindowHandle window, SDL_Window* native, SDL_Renderer* renderer, SDL_Texture* texture, int width,
               int height)
      : window_(window), native_(native), renderer_(renderer), texture_(texture), width_(width), height_(height) {}

  ~SdlPresenter() override {
    // The window may be gone already (then SDL has taken its renderer with it).
    if (sdl::NativeWindow(window_) == native_) {
      SDL_DestroyTexture(texture_);
      SDL_DestroyRenderer(renderer_);
    }
  }

  void Present(const uint8_t* indices, int width, int height, const PaletteEntry* palette) override {
    if (sdl::NativeWindow(window_) != native_ || width != width_ || height != height_) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < height; ++y) {
      ConvertIndices(indices + static_cast<size_t>(y) * width, width, palette,
                     reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch));
    }
    SDL_UnlockTexture(texture_);

    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) SDL_GetWindowSize(native_, &ow, &oh);
    const Viewport v = ComputeViewport(ow, oh, width_, height_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{v.x, v.y, v.width, v.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

 private:
  WindowHandle window_;
  SDL_Window* native_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  int width_, height_;
};

}  // namespace

std::unique_ptr<Presenter> MakeSdlPresenter(WindowHandle window, int width, int height) {
  SDL_Window* native = sdl::NativeWindow(window);
  if (native == nullptr) {
    std::fprintf(stderr, "zavo95: the display needs the game's window\n");
    return nullptr;
  }
  // No vsync: the flip paces the loop itself, and vsync at another rate would fight it.
  SDL_Renderer* renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    std::fprintf(stderr, "zavo95: cannot draw into the window: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) {
    std::fprintf(stderr, "zavo95: cannot make the screen texture: %s\n", SDL_GetError());
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  // Sharp pixels at any factor.
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  sdl::SetLogicalSize(window, width, height);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  return std::make_unique<SdlPresenter>(window, native, renderer, texture, width, height);
}

}  // namespace plat::detail
