/// @file palette.h
/// The display palette: made black, loaded from a bitmap's colour table into the scene's
/// target palette, and faded in and out in counted steps.
#pragma once
#include <cstdint>

#include "platform/display.h"

struct GameContext;

constexpr int32_t kFadeInRise = 25;   // a channel's rise per fade-in step, up to its target
constexpr int32_t kFadeOutDrop = 50;  // a channel's drop per fade-out step, down to 0

/// A 256-entry palette, all black, or null when the display refuses it.
plat::Palette* PaletteCreateBlack(plat::Display* ddraw);
/// Reads the colour table of the bitmap into target_palette (entries past its count keep
/// their values). 1 when a table was read (even an empty one), 0 for id 0 or no such bitmap.
int32_t PaletteLoadFromBitmap(GameContext* ctx, int32_t bitmap_id);
/// One fade-in step: black when scene_ticks is 0, else every channel rises by 25 toward the
/// target. 1, or 0 when the display palette cannot be read or written.
int32_t PaletteFadeInStep(GameContext* ctx);
/// One fade-out step: every channel drops by 50, not below 0. 1, or 0 after the error sound
/// (046.WAV for a failed read, 047.WAV for a failed write).
int32_t PaletteFadeOutStep(GameContext* ctx);

/// Plays a loose WAV file by name to its end (the fade-out's error sounds).
extern bool (*g_palette_error_sound)(const char* file_name);
