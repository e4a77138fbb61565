/// @file headless_display.h
/// Controls of the headless display for tests: fault injection at every step of setting the
/// display up, lost surfaces, a busy blitter, call counts, and the frames the flip presented.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"

namespace plat::headless {

/// The display operations a test can make fail.
enum class DisplayStep : uint8_t {
  CreateDisplay,
  SetOwner,
  SetMode,
  CreatePrimary,
  GetBackBuffer,
  CreatePalette,
  CreateSurface,  // offscreen surfaces
  Restore,        // RestoreSurface of a lost surface answers SurfaceLost (not in front)
  GetPalette,     // GetPaletteEntries
  SetPalette,     // SetPaletteEntries
};

/// The next calls of step fail: after letting `skip` calls through, `times` calls fail.
void FailDisplayStep(DisplayStep step, int skip = 0, int times = 1);
/// Every surface made so far becomes lost: the next copy, flip, lock or picture drawn on one
/// meets the loss, until it is restored.
void LoseSurfaces();
/// The next `times` copies, flips and locks answer StillDrawing (and do nothing).
void SetStillDrawing(int times);

/// How often each operation was asked for (also the refused ones).
struct DisplayCounts {
  uint32_t copies = 0;
  uint32_t fills = 0;
  uint32_t flips = 0;
  uint32_t restores = 0;  // RestoreSurface calls
  uint32_t paletteReads = 0;
  uint32_t paletteWrites = 0;
  uint32_t liveSurfaces = 0;  // surfaces (with back buffers) and palettes not yet released
  uint32_t livePalettes = 0;
  bool displayLive = false;
};
DisplayCounts GetDisplayCounts();

/// A frame as the flip showed it: the back buffer's indices and the palette in force.
struct PresentedFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // width * height, top row first
  std::array<PaletteEntry, kPaletteSize> palette{};
  /// FNV-1a 64 over the RGB of every pixel (what is seen, not which index).
  uint64_t Hash() const;
  /// Writes the frame as an RGB PNG.
  bool WritePng(const std::string& path) const;
};
/// The last frame presented; false before the first flip.
bool LastPresentedFrame(PresentedFrame* out);
uint32_t PresentedFrameCount();

/// Clears injections, counts and captured frames (the live objects stay).
void ResetDisplay();

}  // namespace plat::headless
