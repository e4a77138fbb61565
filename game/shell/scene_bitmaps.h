/// @file scene_bitmaps.h
/// The scene bitmap plans: which bitmaps fill which offscreen surfaces in each scene, the
/// scene's palette, its composed background and colour keys, and the toolbar row.
#pragma once
#include <cstdint>

#include "game_context.h"

// Colour keys as colours (0x00BBGGRR); the loaders turn them into palette indices.
constexpr uint32_t kKeyBlue = 0x00FF0000u;
constexpr uint32_t kKeyCyan = 0x00F8F800u;
constexpr uint32_t kKeyWhite = 0x00FFFFFFu;
constexpr uint32_t kKeyBlack = 0x00000000u;

/// The previous opponent's cut-out in portrait bitmap 1000 + k (stage intro, k = stage - 1).
struct StageIntroCutout {
  int32_t x, y, width, height;
};
extern const StageIntroCutout g_stage_intro_cutouts[16];

/// Where a cast member's sprite lies on the scenery surface of the cast roll, and where it is
/// cut from its talk sheet (bitmap 1020 + i).
struct CastSprite {
  int32_t target_x, target_y, source_x, source_y, width, height;
};
constexpr int32_t kCastCount = 17;
extern const CastSprite g_cast_sprites[kCastCount];

/// Loads the current scene's palette, background, sheets, keys, pointer and toolbar. Also run
/// after a surface restore, so repeating it gives the same result. Always 1.
int32_t SceneLoadBitmaps(GameContext* ctx);
