// The test picture and palette that the display probe shows and the screenshot test expects.
#pragma once
#include <cstdint>

namespace display_probe {

/// Colour bands, single-pixel lines and a checkerboard, so that any scaling or shift shows.
inline uint8_t PictureIndex(int x, int y) {
  if (y < 20 || y >= 460) return 0;  // the black band above and below
  if (x == 0 || y == 20 || x == 639 || y == 459) return 255;
  if (y < 120) return static_cast<uint8_t>(1 + x / 3);  // bands of 213 colours
  if (y < 240) return ((x + y) & 1) != 0 ? 250 : 251;   // a fine checkerboard
  return static_cast<uint8_t>((x * 7 + y * 3) & 0xFF);
}

inline void PaletteEntryOf(int i, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (i == 0) {
    *r = *g = *b = 0;
    return;
  }
  if (i == 255) {
    *r = *g = *b = 255;
    return;
  }
  if (i == 250) {
    *r = 255;
    *g = 200;
    *b = 0;
    return;
  }
  if (i == 251) {
    *r = 0;
    *g = 60;
    *b = 220;
    return;
  }
  *r = static_cast<uint8_t>(i * 37);
  *g = static_cast<uint8_t>(255 - i);
  *b = static_cast<uint8_t>(i * 11 + 60);
}

}  // namespace display_probe
