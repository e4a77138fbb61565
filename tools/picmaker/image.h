// Pictures in the making: Cairo surfaces for drawing, 8-bit index images for the result.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "palette.h"

namespace pm {

// An owned Cairo ARGB32 surface with its context.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&& o) noexcept;
  Canvas& operator=(Canvas&& o) noexcept;

  int w() const { return w_; }
  int h() const { return h_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surf_; }
  // Premultiplied ARGB pixel (after flushing the context).
  uint32_t Pixel(int x, int y) const;
  void Flush() const { cairo_surface_flush(surf_); }

 private:
  int w_ = 0, h_ = 0;
  cairo_surface_t* surf_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// The finished 8-bit picture: one palette index a pixel, top row first.
struct Indexed {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  Indexed() = default;
  Indexed(int w_, int h_, uint8_t fill) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, fill) {}
  uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  uint8_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  Indexed Crop(int x, int y, int cw, int ch) const;
  // Copies src (all of it) to (x, y); pixels equal to skip are left alone unless skip < 0.
  void Paste(const Indexed& src, int x, int y, int skip = -1);
  void Fill(int x, int y, int fw, int fh, uint8_t index);
};

struct QuantOptions {
  int key = -1;            // index for transparent pixels (alpha below half); -1 for opaque pictures
  bool dither = false;     // ordered dither on gradients; flat areas never get noise
  std::vector<int> avoid;  // indices the drawing may not use (besides the key and the sheet keys)
  int pinholes = 0;        // enclosed specks of key up to this many pixels are filled (sprites)
};

inline QuantOptions Keyed(int key) {
  QuantOptions o;
  o.key = key;
  return o;
}
inline QuantOptions Sprites(int key) {
  QuantOptions o;
  o.key = key;
  o.pinholes = 8;
  return o;
}
inline QuantOptions Dithered() {
  QuantOptions o;
  o.dither = true;
  return o;
}

// Maps a drawing onto the master palette. Cyan and pure blue are never chosen for drawn pixels
// (they are keys), nor the key of the picture itself.
Indexed Quantise(const Canvas& c, const QuantOptions& o);

// Draws the canvas (its non-transparent pixels, blended over what dst shows) onto dst at (x, y),
// choosing the nearest colours, without dithering.
void Overlay(Indexed& dst, const Canvas& c, int x, int y, const QuantOptions& o = {});

// The nearest allowed index of a colour.
int Nearest(pal::Rgb c, const QuantOptions& o);

// Puts an index image back on a canvas (through the master palette), for previews and reuse.
void Unpack(const Indexed& img, Canvas& c, int x, int y, int key = -1);

}  // namespace pm
