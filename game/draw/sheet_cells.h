// Cells of the blob sheet and the digit sheet, and the one keyed copy that may reach above the
// top of the screen. Shared by the field and the status drawing.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "field_draw.h"
#include "game_context.h"

namespace fielddraw {

inline plat::Rect CellRect(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect{x, y, x + w, y + h}; }

/// Frame f of colour c (1..6); an empty rectangle (nothing is drawn) for a colour or frame
/// outside the sheet, such as an unfilled pair-queue entry.
inline plat::Rect BlobCell(int32_t frame, int32_t colour) {
  if (colour < COLOUR_RED || colour > COLOUR_GARBAGE || frame < 0 || frame > kFramePairBlink) return plat::Rect{};
  return CellRect(kCellSize * frame, kCellSize * (colour - 1), kCellSize, kCellSize);
}

inline plat::Rect DiggerWobbleCell(int32_t frame) { return CellRect(kCellSize * frame, 160, kCellSize, kCellSize); }

/// The digger while it digs, by its last move (DigDir): the strip for down, left or right.
inline plat::Rect DiggerDigCell(int32_t dig_dir, int32_t frame) {
  const int32_t strip = dig_dir == DIG_LEFT ? 0 : dig_dir == DIG_RIGHT ? 192 : 96;
  return CellRect(strip + kCellSize * frame, 224, kCellSize, kCellSize);
}

/// Drill picture 0..2 (64 x 64).
inline plat::Rect DrillCell(int32_t picture) {
  if (picture < 0 || picture > 2) picture = 0;
  return CellRect(416 + 64 * picture, 192, 64, 64);
}

/// Digit d (0..9, 10 the multiplication sign) of the digit sheet, row 0 or 1.
inline plat::Rect DigitCell(int32_t digit, int32_t row) { return CellRect(16 * digit, 32 * row, 16, 32); }
constexpr int32_t kDigitTimes = 10;

/// A keyed copy whose top may lie above the screen: the part below y 0 is drawn. (The drill
/// is drawn a cell above its record, so at the top visible row it starts at y -12; an uncut
/// copy would be refused and the drill would vanish while it enters.)
int32_t BlitKeyedCutTop(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                        plat::Rect src_rect);

}  // namespace fielddraw
