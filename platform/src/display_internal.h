// What the display's halves share: the objects behind the opaque handles of display.h, the
// presenter that each backend supplies, and the headless fault injection.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/headless_display.h"

namespace plat::detail {

/// Shows finished frames; one per display, made when the display mode is set.
class Presenter {
 public:
  virtual ~Presenter() = default;
  /// indices: width * height bytes, top row first; palette: 256 entries.
  virtual void Present(const uint8_t* indices, int width, int height, const PaletteEntry* palette) = 0;
};
std::unique_ptr<Presenter> MakeSdlPresenter(WindowHandle window, int width, int height);
std::unique_ptr<Presenter> MakeHeadlessPresenter(int width, int height);

/// The state a display shares with the surfaces and palettes made from it, which may outlive
/// the display object itself.
struct DisplayCore {
  bool released = false;
  WindowHandle owner = 0;
  int modeWidth = 0, modeHeight = 0;
  Surface* primary = nullptr;
  std::unique_ptr<Presenter> presenter;
};

}  // namespace plat::detail

namespace plat {

class Display {
 public:
  std::shared_ptr<detail::DisplayCore> core = std::make_shared<detail::DisplayCore>();
};

class Palette {
 public:
  std::shared_ptr<detail::DisplayCore> core;
  std::array<PaletteEntry, kPaletteSize> entries{};
};

class Surface {
 public:
  std::shared_ptr<detail::DisplayCore> core;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height, top row first
  bool hasKey = false;
  uint32_t keyLow = 0, keyHigh = 0;
  bool lost = false;
  bool locked = false;
  bool isPrimary = false;
  Surface* backBuffer = nullptr;  // of a primary
  Surface* owner = nullptr;       // of a back buffer: its primary
  Palette* palette = nullptr;     // of a primary: the attached one
};

}  // namespace plat

namespace plat::detail {

/// Fault injection and counts (set by the headless controls; harmless when never set).
struct DisplayFaults {
  struct Plan {
    int skip = 0;
    int times = 0;
  };
  std::array<Plan, 10> plans{};
  int stillDrawing = 0;
  headless::DisplayCounts counts;
  std::vector<Surface*> surfaces;  // live, for LoseSurfaces
  std::vector<Palette*> palettes;
  /// True when this call of step is to fail (consumes the plan).
  bool ShouldFail(headless::DisplayStep step);
  /// True when this call is to answer StillDrawing (consumes one).
  bool TakeStillDrawing();
};
DisplayFaults& Faults();

/// The frames the headless presenter captured.
struct CaptureStore {
  bool any = false;
  uint32_t count = 0;
  headless::PresentedFrame last;
};
CaptureStore& Captures();

/// The 256 colours of a palette as opaque 0xAARRGGBB pixels.
void MakeArgbLut(const PaletteEntry* palette, uint32_t* lut);
/// Converts count indices into 32-bit pixels through a table of 256.
void MapIndices(const uint8_t* indices, int count, const uint32_t* lut, uint32_t* out);

}  // namespace plat::detail
