/// @file sprite_anim.h
/// A looping animation of up to ten frames.
#pragma once
#include <cstdint>

/// Right and bottom are exclusive.
struct RectI32 {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct PointI32 {
  int32_t x;
  int32_t y;
};

constexpr int32_t kSpriteAnimFrames = 10;

/// Durations: > 0 that many steps; 0 holds for ever; -1 a random length; below -1 a random
/// length from 0 to 5 * (-d - 1) in steps of 5.
struct SpriteAnim {
  RectI32 rect[kSpriteAnimFrames];
  PointI32 pos[kSpriteAnimFrames];
  int32_t dur[kSpriteAnimFrames];
  int32_t count;
  int32_t tick;
  int32_t frame;
  int32_t rand_dur;
};
