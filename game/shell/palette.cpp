// The display palette: made black, loaded from bitmaps into the target palette, faded.
#include "palette.h"

#include <algorithm>
#include <cstring>

#include "display.h"
#include "game_context.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/sound.h"

namespace {

bool PlayLooseWave(const char* file_name) { return plat::PlayWaveFile(file_name); }

}  // namespace

// Both failure paths of the fade-out test this for null before calling, so a null pointer silences
// the sound while the step still returns 0.
bool (*g_palette_error_sound)(const char* file_name) = PlayLooseWave;

plat::Palette* PaletteCreateBlack(plat::Display* ddraw) {
  const plat::PaletteEntry black[plat::kPaletteSize] = {};
  return plat::CreatePalette(ddraw, black);
}

int32_t PaletteLoadFromBitmap(GameContext* ctx, int32_t bitmap_id) {
  if (bitmap_id == 0) return 0;
  // Resources only: the identifier is never taken as a file name.
  const plat::ResourceData data = plat::FindResource("BITMAP", bitmap_id);
  if (!data) return 0;
  plat::PaletteEntry table[plat::kPaletteSize];
  // Clamped to 256 and to the entries present: a damaged count cannot write past the palette.
  const int count = plat::ReadBitmapColourTable(data.data, data.size, table);
  // Only the first `count` entries of `table` are read, as the rest may be unset. With a count of
  // 16, target entries 16 to 255 stay as they were.
  for (int i = 0; i < count; ++i) {
    ctx->target_palette[i] = PaletteEntry{table[i].red, table[i].green, table[i].blue, 0};
  }
  return 1;
}

// Each step starts from the colours the display holds now, so progress lives in the display
// palette itself. After the black step, a channel with target 255 reaches 250 in ten steps and 255
// in the eleventh.
int32_t PaletteFadeInStep(GameContext* ctx) {
  plat::PaletteEntry e[plat::kPaletteSize];
  if (plat::GetPaletteEntries(spDDPalette, 0, plat::kPaletteSize, e) != plat::DisplayResult::Ok) return 0;
  if (ctx->scene_ticks == 0) {
    for (plat::PaletteEntry& p : e) p.red = p.green = p.blue = 0;
  } else {
    // In int: a byte of 240 plus 25 would wrap.
    auto rise = [](uint8_t value, uint8_t target) {
      // A channel already above its target is left there; the fade-in never lowers one.
      if (value >= target) return value;
      return static_cast<uint8_t>(std::min<int>(value + kFadeInRise, target));
    };
    for (int i = 0; i < plat::kPaletteSize; ++i) {
      const PaletteEntry& t = ctx->target_palette[i];
      e[i].red = rise(e[i].red, t.red);
      e[i].green = rise(e[i].green, t.green);
      e[i].blue = rise(e[i].blue, t.blue);
    }
  }
  if (plat::SetPaletteEntries(spDDPalette, 0, plat::kPaletteSize, e) != plat::DisplayResult::Ok) return 0;
  return 1;
}

int32_t PaletteFadeOutStep(GameContext* ctx) {
  (void)ctx;
  plat::PaletteEntry e[plat::kPaletteSize];
  if (plat::GetPaletteEntries(spDDPalette, 0, plat::kPaletteSize, e) != plat::DisplayResult::Ok) {
    if (g_palette_error_sound != nullptr) g_palette_error_sound("046.WAV");
    return 0;
  }
  // Comparing before subtracting keeps a small value from wrapping round to a bright one. A
  // channel at 255 goes 205, 155, 105, 55, 5, 0, so six steps blacken any palette.
  auto drop = [](uint8_t value) { return static_cast<uint8_t>(value > kFadeOutDrop ? value - kFadeOutDrop : 0); };
  for (plat::PaletteEntry& p : e) {
    p.red = drop(p.red);
    p.green = drop(p.green);
    p.blue = drop(p.blue);
  }
  if (plat::SetPaletteEntries(spDDPalette, 0, plat::kPaletteSize, e) != plat::DisplayResult::Ok) {
    if (g_palette_error_sound != nullptr) g_palette_error_sound("047.WAV");
    return 0;
  }
  return 1;
}
