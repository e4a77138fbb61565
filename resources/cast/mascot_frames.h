// The mascot's frames on its sheet (bitmap 2062, 640 x 128): the game cuts them out and the
// picture maker draws into them, so both take them from this one table.
//
// Plain constexpr data, usable from the game and from the build-time tools alike.
#pragma once
#include <cstdint>

namespace zavo::mascot {

struct Cell {
  int32_t width, height, x, y;
};

constexpr int32_t kFrameCount = 60;

// The frame table, {width, height, x, y} of each frame.
inline constexpr Cell kFrames[kFrameCount] = {
    {32, 32, 0, 0},    {32, 32, 32, 0},   {32, 32, 64, 0},   {32, 32, 96, 0},   {32, 32, 128, 0},  {32, 32, 160, 0},
    {32, 32, 192, 0},  {32, 32, 256, 0},  {32, 32, 288, 0},  {64, 32, 224, 0},  {48, 32, 0, 96},   {48, 32, 48, 96},
    {48, 32, 96, 96},  {48, 32, 144, 96}, {48, 32, 192, 96}, {64, 32, 240, 96}, {64, 32, 304, 96}, {32, 32, 368, 96},
    {32, 32, 400, 96}, {32, 32, 320, 0},  {32, 32, 352, 0},  {32, 32, 384, 0},  {32, 32, 416, 0},  {30, 32, 448, 0},
    {32, 32, 478, 0},  {33, 32, 510, 0},  {32, 32, 543, 0},  {33, 32, 575, 0},  {32, 32, 608, 0},  {48, 32, 320, 64},
    {48, 32, 368, 64}, {32, 32, 576, 32}, {32, 32, 0, 32},   {32, 32, 32, 32},  {32, 31, 64, 32},  {32, 32, 96, 32},
    {32, 32, 160, 64}, {32, 32, 192, 64}, {48, 32, 224, 64}, {48, 32, 272, 64}, {32, 32, 0, 64},   {32, 32, 32, 64},
    {32, 32, 64, 64},  {32, 32, 96, 64},  {32, 32, 128, 64}, {32, 32, 288, 32}, {32, 32, 320, 32}, {32, 32, 352, 32},
    {32, 32, 384, 32}, {32, 32, 416, 32}, {32, 32, 448, 32}, {32, 32, 480, 32}, {32, 32, 512, 32}, {32, 32, 544, 32},
    {48, 32, 448, 64}, {48, 32, 496, 64}, {50, 32, 544, 64}, {46, 32, 594, 64}, {32, 32, 608, 32}, {32, 32, 416, 64},
};

// The cast roll's tumbling frames, besides frame 45: drawn on the sheet, unused by the matches.
inline constexpr Cell kCastFall[3] = {{32, 32, 128, 32}, {32, 32, 192, 32}, {32, 32, 256, 32}};

}  // namespace zavo::mascot
