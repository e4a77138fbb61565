// The master palette shared by every bitmap of the game: one 256-entry table, so that a sheet
// loaded under another scene's palette maps index for index.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace pal {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const Rgb&) const = default;
};

// Fixed entries. 0-9 and 246-255 are the twenty static colours of a 256-colour display.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 252;   // blue key; the staff roll fills with this index
inline constexpr int kWhite = 255;  // white key of the puzzle-select digits
int CyanIndex();                    // cyan (0, 248, 248), the blob sheet's key

const std::array<Rgb, 256>& Master();

// A named ramp of our own entries, darkest first.
struct Ramp {
  std::string_view name;
  int first;
  int count;
};
// The ramp called name, or a ramp with count 0.
Ramp FindRamp(std::string_view name);
// Shade t (0 darkest .. 1 lightest) of a ramp, as its colour.
Rgb Shade(std::string_view ramp, double t);
// Entry i of a ramp, clamped.
int RampIndex(std::string_view ramp, int i);

}  // namespace pal
