/*
 * Fits the play area into a window and maps window pixels back to it.
 */
#include "viewport.h"

#include <algorithm>

namespace plat::detail {

Viewport ComputeViewport(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
  Viewport v;
  if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return v;
  // Compares the aspects by cross-multiplying in 64 bits, without rounding or overflow. For
  // 1920x1080 and 640x480, 921600 exceeds 691200, so the height limits: 1440x1080 at x = 240.
  if (static_cast<int64_t>(windowWidth) * logicalHeight <= static_cast<int64_t>(windowHeight) * logicalWidth) {
    v.width = windowWidth;
    v.height = static_cast<int>(static_cast<int64_t>(windowWidth) * logicalHeight / logicalWidth);
  } else {
    v.height = windowHeight;
    v.width = static_cast<int>(static_cast<int64_t>(windowHeight) * logicalWidth / logicalHeight);
  }
  v.x = (windowWidth - v.width) / 2;
  v.y = (windowHeight - v.height) / 2;
  return v;
}

int WholeFactor(const Viewport& v, int logicalWidth, int logicalHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0) return 1;
  return std::max(1, std::min(v.width / logicalWidth, v.height / logicalHeight));
}

// The logical sizes must be at least 1, or clamp gets a reversed range. With that viewport, wx =
// 960 gives (960 - 240) * 640 / 1440 = 320.
void WindowToLogical(const Viewport& v, int logicalWidth, int logicalHeight, int wx, int wy, int* lx, int* ly) {
  int x = 0, y = 0;
  if (v.width > 0 && v.height > 0) {
    x = static_cast<int>((static_cast<int64_t>(wx) - v.x) * logicalWidth / v.width);
    y = static_cast<int>((static_cast<int64_t>(wy) - v.y) * logicalHeight / v.height);
    if (wx < v.x) x = 0;
    if (wy < v.y) y = 0;
  }
  *lx = std::clamp(x, 0, logicalWidth - 1);
  *ly = std::clamp(y, 0, logicalHeight - 1);
}

}  // namespace plat::detail
