// Where the 640x480 play area sits in a window of any size: aspect kept, whole-number
// factors when they fit (sharp pixels), black margins around it.
#pragma once

namespace plat::detail {

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
};

Viewport ComputeViewport(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

/// Maps a window pixel to a play-area pixel, clamped to the play area.
void WindowToLogical(const Viewport& v, int logicalWidth, int logicalHeight, int wx, int wy, int* lx, int* ly);

}  // namespace plat::detail
