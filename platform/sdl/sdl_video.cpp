// The SDL half of the display: every flip converts the back buffer through the palette into the
// window. The picture fills the largest 4:3 area of the window as it really is at that moment,
// centred. Where that is its own size (a 640x480 screen or window) the indices go straight into
// the window's own pixels, which costs one conversion and nothing else; where it is scaled, a
// renderer scales a streaming texture (on the graphics card when there is one).
// ZAVO_PRESENT=window or =renderer picks one way whatever the size (for tests and comparison).
#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/log.h"

#include "display_internal.h"
#include "sdl_internal.h"
#include "viewport.h"

namespace plat::detail {
namespace {

bool WindowStillOurs(WindowHandle window, SDL_Window* native) { return sdl::NativeWindow(window) == native; }

// The part of the window that can be drawn and is seen: what SDL draws into (its idea of the
// size) cut to what the window really is. `drawTop` is where that part starts in SDL's drawing
// coordinates, `realTop` where it starts in the window; they differ only when an OpenGL
// drawable (anchored at its bottom left) is not the size SDL believes.
struct Area {
  int width = 0, height = 0, drawTop = 0, realTop = 0;
};

Area VisibleArea(SDL_Window* native, int drawWidth, int drawHeight, bool anchoredAtBottom) {
  int rw = drawWidth, rh = drawHeight;
  sdl::RealDrawableSize(native, &rw, &rh);
  Area a;
  a.width = std::min(rw, drawWidth);
  a.height = std::min(rh, drawHeight);
  if (anchoredAtBottom) {
    a.drawTop = drawHeight - a.height;
    a.realTop = rh - a.height;
  }
  return a;
}

// Sharp, then smooth: for each output column (or row), the two source pixels and the weight
// (0..256 of the second) that sampling the picture enlarged `whole` times with nearest pixels,
// then bilinearly to `outSize`, gives. At a whole factor the weights are all 0.
struct Taps {
  std::vector<int> first, second, weight;
};

void MakeTaps(int sourceSize, int whole, int outSize, Taps* t) {
  t->first.resize(static_cast<size_t>(outSize));
  t->second.resize(static_cast<size_t>(outSize));
  t->weight.resize(static_cast<size_t>(outSize));
  const int64_t big = static_cast<int64_t>(sourceSize) * whole;
  for (int i = 0; i < outSize; ++i) {
    // The centre of output pixel i in the enlarged picture's pixels, in 1/256.
    int64_t u = ((2 * i + 1) * big * 256) / (2 * static_cast<int64_t>(outSize)) - 128;
    if (u < 0) u = 0;
    int64_t i0 = u >> 8;
    int w = static_cast<int>(u & 255);
    if (i0 >= big - 1) {
      i0 = big - 1;
      w = 0;
    }
    const int a = static_cast<int>(i0 / whole), b = static_cast<int>((i0 + (w != 0 ? 1 : 0)) / whole);
    t->first[static_cast<size_t>(i)] = a;
    t->second[static_cast<size_t>(i)] = b;
    t->weight[static_cast<size_t>(i)] = a == b ? 0 : w;
  }
}

// Weighted mean of two pixels, each of the four bytes on its own (whatever their order).
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  if (w == 0 || a == b) return a;
  const uint32_t lo = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t hi = ((((a >> 8) & 0xFF00FFu) * (256 - w) + ((b >> 8) & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  return lo | (hi << 8);
}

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
    for (int i = 0; i < kPaletteSize; ++i)
      lut[i] = SDL_MapRGB(ws->format, palette[i].red, palette[i].green, palette[i].blue);
    const Area area = VisibleArea(native_, ws->w, ws->h, false);
    const Viewport v = ComputeViewport(area.width, area.height, width_, height_);
    if (v.width <= 0 || v.height <= 0) return;
    sdl::SetPresentedViewport(window_, v);
    const bool fresh = ws != lastSurface_ || ws->w != lastW_ || ws->h != lastH_ || v.width != lastV_.width ||
                       v.height != lastV_.height || v.x != lastV_.x || v.y != lastV_.y;
    if (fresh) SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));  // the margins, once
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;
    auto* base = static_cast<uint8_t*>(ws->pixels);
    auto rowAt = [&](int y) { return reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * ws->pitch) + v.x; };
    if (v.width == width_ && v.height == height_) {
      for (int y = 0; y < height_; ++y)
        MapIndices(indices + static_cast<size_t>(y) * width_, width_, lut, rowAt(v.y + y));
    } else {
      if (tapsFor_.width != v.width || tapsFor_.height != v.height) {
        const int whole = WholeFactor(v, width_, height_);
        MakeTaps(width_, whole, v.width, &columns_);
        MakeTaps(height_, whole, v.height, &rows_);
        tapsFor_ = v;
      }
      ScaleInto(indices, lut, v, rowAt);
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
    lastV_ = v;
  }

 private:
  template <typename RowAt>
  void ScaleInto(const uint8_t* indices, const uint32_t* lut, const Viewport& v, RowAt rowAt) {
    row0_.resize(static_cast<size_t>(v.width));
    row1_.resize(static_cast<size_t>(v.width));
    int have0 = -1, have1 = -1;
    // One source row scaled across: nearest within a block, mixed at the block's edge.
    auto across = [&](int sy, std::vector<uint32_t>& out) {
      const uint8_t* in = indices + static_cast<size_t>(sy) * width_;
      for (int x = 0; x < v.width; ++x) {
        const size_t i = static_cast<size_t>(x);
        out[i] =
            Mix(lut[in[columns_.first[i]]], lut[in[columns_.second[i]]], static_cast<uint32_t>(columns_.weight[i]));
      }
    };
    for (int y = 0; y < v.height; ++y) {
      const size_t j = static_cast<size_t>(y);
      const int a = rows_.first[j], b = rows_.second[j];
      if (have0 != a) {
        if (have1 == a) {
          std::swap(row0_, row1_);
          std::swap(have0, have1);
        } else {
          across(a, row0_);
          have0 = a;
        }
      }
      uint32_t* out = rowAt(v.y + y);
      const uint32_t w = static_cast<uint32_t>(rows_.weight[j]);
      if (w == 0) {
        std::memcpy(out, row0_.data(), static_cast<size_t>(v.width) * 4);
        continue;
      }
      if (have1 != b) {
        across(b, row1_);
        have1 = b;
      }
      for (int x = 0; x < v.width; ++x) out[x] = Mix(row0_[static_cast<size_t>(x)], row1_[static_cast<size_t>(x)], w);
    }
  }

  WindowHandle window_;
  SDL_Window* native_;
  int width_, height_;
  SDL_Surface* lastSurface_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  Viewport lastV_, tapsFor_;
  Taps columns_, rows_;
  std::vector<uint32_t> row0_, row1_;
};

// A streaming texture scaled by the renderer (on the graphics card when there is one): first by
// the largest whole factor into a target texture with nearest pixels, then smoothly to the final
// size, so pixels stay sharp and no row or column is drawn thicker than its neighbours.
class RendererPresenter final : public Presenter {
 public:
  RendererPresenter(WindowHandle window, SDL_Window* native, SDL_Renderer* renderer, SDL_Texture* texture, int width,
                    int height)
      : window_(window), native_(native), renderer_(renderer), texture_(texture), width_(width), height_(height) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
      anchoredAtBottom_ = info.name != nullptr && std::strcmp(info.name, "software") != 0;
    }
  }

  ~RendererPresenter() override {
    // When the window has gone first, SDL has taken its renderer with it.
    if (WindowStillOurs(window_, native_)) {
      if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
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
    const Area area = VisibleArea(native_, ow, oh, anchoredAtBottom_);
    const Viewport v = ComputeViewport(area.width, area.height, width_, height_);
    Viewport seen = v;
    seen.y += area.realTop;
    sdl::SetPresentedViewport(window_, seen);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dst{v.x, v.y + area.drawTop, v.width, v.height};
    SDL_Texture* source = texture_;
    const int whole = WholeFactor(v, width_, height_);
    const bool exact = v.width == width_ * whole && v.height == height_ * whole;
    if (!exact && whole > 1 && targets_ && Enlarged(whole)) {
      SDL_SetRenderTarget(renderer_, enlarged_);
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = enlarged_;
    } else {
      SDL_SetTextureScaleMode(texture_, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    SDL_RenderCopy(renderer_, source, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  }

 private:
  bool Enlarged(int whole) {
    if (enlarged_ != nullptr && enlargedWhole_ == whole) return true;
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_ * whole,
                                  height_ * whole);
    enlargedWhole_ = enlarged_ != nullptr ? whole : 0;
    if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    return enlarged_ != nullptr;
  }

  WindowHandle window_;
  SDL_Window* native_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  SDL_Texture* enlarged_ = nullptr;
  int enlargedWhole_ = 0;
  int width_, height_;
  bool targets_ = false;
  bool anchoredAtBottom_ = false;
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
