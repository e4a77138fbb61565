/*
 * Builds one 256-colour table on first use and answers look-ups of colours by ramp name and shade.
 * Build spreads the anchor colours of kRamps over the middle entries and puts fixed colours around
 * them; Get keeps the result for the life of the process. The public functions read that shared
 * table, with Shade going through RampIndex and both relying on FindRamp. The order and counts in
 * kRamps determine the indices, so editing one ramp's count moves those after it.
 */
#include "palette.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace pal {
namespace {

// Entries 0-9 and 246-255: the static colours every 256-colour display reserves.
constexpr Rgb kStaticLow[10] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
constexpr Rgb kStaticHigh[10] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                                 {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// Close to the static cyan at entry 254, which is 0, 255, 255, but a separate colour with its own
// fixed entry straight after the ramps.
constexpr Rgb kCyan = {0, 248, 248};
constexpr int kCyanIndex = 245;

// A ramp needs at least two anchors, because Build always blends a pair. The counts of all ramps
// must add up to 235.
struct RampDef {
  const char* name;
  int count;
  std::initializer_list<Rgb> anchors;  // darkest to lightest, spread evenly over the ramp
};

// Entries 10-244, darkest shade first in every ramp so that the quantiser steps smoothly.
const RampDef kRamps[] = {
    {"red", 10, {{70, 8, 20}, {150, 18, 30}, {220, 45, 50}, {250, 110, 100}, {255, 205, 195}}},
    {"blue", 10, {{10, 18, 80}, {24, 60, 170}, {50, 120, 240}, {130, 185, 255}, {215, 235, 255}}},
    {"yellow", 10, {{90, 50, 0}, {180, 120, 0}, {245, 200, 20}, {255, 235, 90}, {255, 252, 210}}},
    {"green", 10, {{8, 55, 20}, {20, 120, 40}, {60, 190, 60}, {140, 230, 110}, {220, 252, 200}}},
    {"purple", 10, {{45, 10, 75}, {100, 30, 150}, {160, 75, 220}, {205, 150, 250}, {240, 220, 255}}},
    {"grey", 14, {{20, 20, 28}, {90, 92, 104}, {170, 172, 182}, {245, 245, 250}}},
    {"skin", 8, {{110, 55, 40}, {180, 100, 70}, {230, 160, 120}, {248, 200, 165}, {255, 232, 212}}},
    {"brown", 10, {{35, 18, 10}, {80, 45, 20}, {140, 85, 40}, {200, 140, 80}, {240, 205, 160}}},
    {"orange", 8, {{100, 35, 0}, {200, 80, 10}, {250, 140, 30}, {255, 190, 100}, {255, 230, 190}}},
    {"pink", 8, {{100, 15, 55}, {190, 50, 120}, {240, 110, 170}, {255, 175, 210}, {255, 230, 242}}},
    {"teal", 8, {{0, 50, 60}, {10, 110, 120}, {40, 170, 165}, {120, 220, 205}, {210, 250, 240}}},
    {"sky", 10, {{40, 80, 170}, {70, 130, 220}, {110, 175, 240}, {165, 210, 250}, {225, 243, 255}}},
    {"night", 10, {{6, 6, 24}, {16, 18, 52}, {30, 34, 90}, {50, 55, 130}, {90, 95, 175}}},
    {"gold", 10, {{60, 32, 0}, {140, 80, 0}, {220, 150, 10}, {250, 205, 50}, {255, 245, 180}}},
    {"grass", 8, {{25, 55, 10}, {60, 110, 20}, {110, 160, 35}, {170, 205, 70}, {225, 240, 150}}},
    {"stone", 8, {{60, 52, 46}, {110, 98, 86}, {160, 146, 126}, {205, 192, 170}, {242, 235, 220}}},
    {"dusk", 8, {{55, 35, 85}, {110, 65, 130}, {170, 110, 170}, {225, 160, 180}, {250, 215, 215}}},
    {"sunset", 8, {{120, 30, 40}, {200, 70, 50}, {245, 130, 60}, {255, 185, 110}, {255, 230, 170}}},
    {"ice", 8, {{40, 70, 110}, {80, 130, 170}, {140, 190, 220}, {195, 228, 245}, {235, 250, 255}}},
    {"wine", 6, {{50, 5, 25}, {100, 15, 45}, {150, 30, 70}, {190, 70, 100}}},
    {"mint", 6, {{30, 90, 70}, {80, 170, 130}, {150, 225, 185}, {215, 250, 230}}},
    {"indigo", 8, {{25, 15, 70}, {50, 35, 130}, {85, 70, 190}, {140, 130, 230}, {200, 195, 250}}},
    {"olive", 6, {{40, 40, 10}, {85, 85, 25}, {135, 130, 50}, {190, 185, 110}}},
    {"peach", 6, {{190, 110, 90}, {230, 150, 120}, {250, 190, 160}, {255, 222, 200}}},
    {"sand", 6, {{140, 110, 60}, {190, 160, 100}, {230, 205, 145}, {250, 235, 195}}},
    {"rose", 6, {{120, 20, 40}, {170, 40, 60}, {210, 80, 90}, {240, 140, 140}, {255, 200, 195}}},
    {"coal", 6, {{26, 18, 22}, {40, 28, 34}, {54, 38, 48}, {70, 52, 64}}},
    {"cream", 5, {{240, 225, 190}, {250, 240, 215}, {255, 250, 235}}},
    {"azure", 4, {{0, 40, 140}, {0, 70, 200}, {40, 110, 235}}},
};

struct Built {
  std::array<Rgb, 256> colours{};
  std::vector<Ramp> ramps;
};

// Blends each channel separately and rounds to nearest. t has to stay within 0 to 1, since the
// result is narrowed to a byte without clamping.
Rgb Lerp(Rgb a, Rgb b, double t) {
  auto ch = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

Built Build() {
  Built b;
  for (int i = 0; i < 10; ++i) {
    b.colours[i] = kStaticLow[i];
    b.colours[246 + i] = kStaticHigh[i];
  }
  int next = 10;
  for (const RampDef& r : kRamps) {
    std::vector<Rgb> a(r.anchors);
    b.ramps.push_back({r.name, next, r.count});
    for (int i = 0; i < r.count; ++i) {
      // Maps the entry to a position along the anchors. For red, 10 entries over 5 anchors, i = 3
      // gives 3 * 4 / 9 = 1.33: a third of the way from the second anchor to the third, or 173,
      // 27, 37. A single-entry ramp is handled apart to avoid dividing by zero.
      double pos = r.count == 1 ? 0.0 : static_cast<double>(i) * (a.size() - 1) / (r.count - 1);
      // The last entry lands exactly on the last anchor, so the segment is held one back and the
      // blend reaches 1 instead of reading past the end.
      size_t seg = std::min(static_cast<size_t>(pos), a.size() - 2);
      b.colours[next++] = Lerp(a[seg], a[seg + 1], pos - seg);
    }
  }
  // Stops the program when the counts in kRamps do not end exactly at the cyan entry, since a gap
  // or overlap would misplace colours.
  if (next != kCyanIndex) {
    std::fprintf(stderr, "palette: ramps fill %d entries, want %d\n", next - 10, kCyanIndex - 10);
    std::abort();
  }
  b.colours[kCyanIndex] = kCyan;
  return b;
}

const Built& Get() {
  static const Built b = Build();
  return b;
}

}  // namespace

int CyanIndex() { return kCyanIndex; }

const std::array<Rgb, 256>& Master() { return Get().colours; }

// An unknown name is not an error here: it gives a count of 0, which callers must check.
Ramp FindRamp(std::string_view name) {
  for (const Ramp& r : Get().ramps) {
    if (r.name == name) return r;
  }
  return {name, 0, 0};
}

// Clamps the shade to the ramp but aborts on an unknown name. Grey starts at 60 with 14 entries,
// so shade 20 gives 73.
int RampIndex(std::string_view ramp, int i) {
  Ramp r = FindRamp(ramp);
  if (r.count == 0) {
    std::fprintf(stderr, "palette: no ramp %.*s\n", static_cast<int>(ramp.size()), ramp.data());
    std::abort();
  }
  if (i < 0) i = 0;
  if (i >= r.count) i = r.count - 1;
  return r.first + i;
}

// t runs from 0, darkest, to 1, lightest. For grey, 0.5 gives 6.5, rounded to shade 7. Values
// outside the range are clamped by RampIndex, which also catches unknown names.
Rgb Shade(std::string_view ramp, double t) {
  Ramp r = FindRamp(ramp);
  int i = static_cast<int>(std::lround(t * (r.count - 1)));
  return Master()[RampIndex(ramp, i)];
}

}  // namespace pal
