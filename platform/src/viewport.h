// Where the 640x480 play area sits in a window of any size: the largest area of its aspect that
// fits, centred, black margins around it.
#pragma once

namespace plat::detail {

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
};

Viewport ComputeViewport(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

/// The largest whole factor (at least 1) by which the play area fits the viewport: the sharp
/// first stage of scaling, before the smooth rest to the viewport's size.
int WholeFactor(const Viewport& v, int logicalWidth, int logicalHeight);

/// Maps a window pixel to a play-area pixel, clamped to the play area.
void WindowToLogical(const Viewport& v, int logicalWidth, int logicalHeight, int wx, int wy, int* lx, int* ly);

}  // namespace plat::detail
