// The SDL half of the display: every flip converts the back buffer through the palette into the
// window. Where the picture is shown at its own size (a 640x480 screen or window) the indices
// go straight into the window's own pixels, which costs one conversion and nothing else; where
// it is scaled, a renderer scales a streaming texture (on the graphics card when there is one).
// ZAVO_PRESENT=window or =renderer picks one way whatever the size (for tests and comparison).
#include <cstdio>

#include "platform/log.h"
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display_internal.h"
#include "sdl_internal.h"
#include "viewport.h"

namespace plat::detail {
namespace {

bool WindowStillOurs(WindowHandle window, SDL_Window* native) { return sdl::NativeWindow(window) == native; }

// Straight into the window's pixels; scaled on the processor when the window is not 640x480
// (the window of development, resized by hand).
class WindowSurfacePresenter final : public Presenter {
 public:
  WindowSurfacePresenter(WindowHandle window, SDL_Window* native, int width, int height)
      : window_(window), native_(native), width_(width), height_(height) {}

  void Present(const uint8_t* indices, int width, int height, const PaletteEntry* palette) override {
    if (!WindowStillOurs(window_, native_) || width != width_ || height != height_) return;
    SDL_Surface* ws = SDL_GetWindowSurface(native_);
    if (ws == nullptr || ws->format->BytesPerPixel != 4) return;
    uint32_t lut[kPaletteSize];
    for (int i = 0; i < kPaletteSize; ++i) lut[i] = SDL_MapRGB(ws->format, palette[i].red, palette[i].green, palette[i].blue);
    const Viewport v = ComputeViewport(ws->w, ws->h, width_, height_);
    if (v.width <= 0 || v.height <= 0) return;
    const bool fresh = ws != lastSurface_ || ws->w != lastW_ || ws->h != lastH_;
    if (fresh) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));  // the margins, once
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;
    auto* base = static_cast<uint8_t*>(ws->pixels);
    auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * ws->pitch) + v.x; };
    if (v.width == width_ && v.height == height_) {
      for (int y = 0; y < height_; ++y) MapIndices(indices + static_cast<size_t>(y) * width_, width_, lut, rowAt(v.y + y));
    } else {
      if (static_cast<int>(xmap_.size()) != v.width) {
        xmap_.resize(static_cast<size_t>(v.width));
        for (int x = 0; x < v.width; ++x) xmap_[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * width_ / v.width);
      }
      int lastSource = -1;
      for (int y = 0; y < v.height; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * height_ / v.height);
        uint32_t* out = rowAt(v.y + y);
        if (sy == lastSource) {
          std::memcpy(out, rowAt(v.y + y - 1), static_cast<size_t>(v.width) * 4);
          continue;
        }
        const uint8_t* in = indices + static_cast<size_t>(sy) * width_;
        for (int x = 0; x < v.width; ++x) out[x] = lut[in[xmap_[static_cast<size_t>(x)]]];
        lastSource = sy;
      }
    }
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
    if (fresh) {
      SDL_UpdateWindowSurface(native_);
    } else {
      const SDL_Rect r{v.x, v.y, v.width, v.height};
      SDL_UpdateWindowSurfaceRects(native_, &r, 1);
    }
    lastSurface_ = ws;
    lastW_ = ws->w;
    lastH_ = ws->h;
  }

 private:
  WindowHandle window_;
  SDL_Window* native_;
  int width_, height_;
  SDL_Surface* lastSurface_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  std::vector<int> xmap_;
};

// A streaming texture scaled by the renderer, sharp pixels at any factor.
class RendererPresenter final : public Presenter {
 public:
  RendererPresenter(WindowHandle window, SDL_Window* native, SDL_Renderer* renderer, SDL_Texture* texture, int width,
                    int height)
      : window_(window), native_(native), renderer_(renderer), texture_(texture), width_(width), height_(height) {}

  ~RendererPresenter() override {
    // When the window has gone first, SDL has taken its renderer with it.
    if (WindowStillOurs(window_, native_)) {
      SDL_DestroyTexture(texture_);
      SDL_DestroyRenderer(renderer_);
    }
  }

  void Present(const uint8_t* indices, int width, int height, const PaletteEntry* palette) override {
    if (!WindowStillOurs(window_, native_) || width != width_ || height != height_) return;
    uint32_t lut[kPaletteSize];
    MakeArgbLut(palette, lut);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < height; ++y) {
      MapIndices(indices + static_cast<size_t>(y) * width, width, lut,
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

// Most frames of a menu or a still repeat the one before: an unchanged frame (same indices, same
// palette) is not converted and sent again, unless the system lost the window's content or a
// second has passed (in case an uncovering went unreported).
class SkipUnchanged final : public Presenter {
 public:
  SkipUnchanged(WindowHandle window, std::unique_ptr<Presenter> inner) : window_(window), inner_(std::move(inner)) {}

  void Present(const uint8_t* indices, int width, int height, const PaletteEntry* palette) override {
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    const bool exposed = sdl::TakeWindowExposed(window_);
    const bool same = !exposed && skipped_ < kMaxSkipped && last_.size() == n &&
                      std::memcmp(last_.data(), indices, n) == 0 &&
                      std::memcmp(lastPalette_, palette, sizeof lastPalette_) == 0;
    if (same) {
      ++skipped_;
      return;
    }
    skipped_ = 0;
    last_.assign(indices, indices + n);
    std::memcpy(lastPalette_, palette, sizeof lastPalette_);
    inner_->Present(indices, width, height, palette);
  }

 private:
  static constexpr int kMaxSkipped = 60;
  WindowHandle window_;
  std::unique_ptr<Presenter> inner_;
  std::vector<uint8_t> last_;
  PaletteEntry lastPalette_[kPaletteSize] = {};
  int skipped_ = 0;
};

std::unique_ptr<Presenter> MakeRendererPresenter(WindowHandle window, SDL_Window* native, int width, int height) {
  // No vsync: the flip paces the loop itself, and vsync at another rate would fight it.
  SDL_Renderer* renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    plat::LogLine("cannot draw into the window: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) {
    plat::LogLine("cannot make the screen texture: %s", SDL_GetError());
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return std::make_unique<RendererPresenter>(window, native, renderer, texture, width, height);
}

}  // namespace

std::unique_ptr<Presenter> MakeDirectOrScaledPresenter(WindowHandle window, int width, int height) {
  SDL_Window* native = sdl::NativeWindow(window);
  if (native == nullptr) {
    plat::LogLine("the display needs the game's window");
    return nullptr;
  }
  sdl::SetLogicalSize(window, width, height);
  const char* choice = std::getenv("ZAVO_PRESENT");
  bool direct = false;
  if (choice != nullptr && std::strcmp(choice, "window") == 0) {
    direct = true;
  } else if (choice != nullptr && std::strcmp(choice, "renderer") == 0) {
    direct = false;
  } else {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(native, &ww, &wh);
    direct = ComputeViewport(ww, wh, width, height).width == width;
  }
  if (direct) {
    // The system's own window pixels (shared memory under X), not a texture that SDL would
    // otherwise put behind them: the whole point here is one copy less.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* ws = SDL_GetWindowSurface(native);
    if (ws != nullptr && ws->format->BytesPerPixel == 4) {
      return std::make_unique<WindowSurfacePresenter>(window, native, width, height);
    }
  }
  return MakeRendererPresenter(window, native, width, height);
}

std::unique_ptr<Presenter> MakeSdlPresenter(WindowHandle window, int width, int height) {
  std::unique_ptr<Presenter> inner = MakeDirectOrScaledPresenter(window, width, height);
  if (!inner) return nullptr;
  return std::make_unique<SkipUnchanged>(window, std::move(inner));
}

}  // namespace plat::detail
