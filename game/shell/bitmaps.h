/// @file bitmaps.h
/// Filling surfaces from the program's bitmap resources, and colour keys given as colours.
#pragma once
#include <cstdint>

#include "platform/display.h"
#include "platform/gdi.h"

struct GameContext;

constexpr uint32_t kColourInvalid = 0xFFFFFFFFu;  // CLR_INVALID

/// The bitmap resource of that number, decoded; false (and a line on standard error for a
/// damaged one) when there is none or it cannot be read.
bool BitmapLoadResource(int32_t bitmap_id, plat::Bitmap* out);

/// Copies the whole bitmap to the surface's top-left corner (cut at the surface's edges),
/// after writing the target palette into the display palette. 1, or 0 when there is no such
/// bitmap (then nothing changes).
int32_t SurfaceLoadBitmap(GameContext* ctx, plat::Surface* surface, int32_t bitmap_id);
/// Copies width x height from (src_x, src_y) of the bitmap to (dst_x, dst_y); checker 1
/// blackens the pixels whose column and row within the rectangle add up to an even number.
int32_t SurfaceLoadBitmapRegion(GameContext* ctx, plat::Surface* surface, int32_t bitmap_id, int32_t dst_x,
                                int32_t dst_y, int32_t width, int32_t height, int32_t src_x, int32_t src_y,
                                int32_t checker);
/// 0 on success, the display's error when the surface cannot be drawn on, kDDErrGeneric when
/// the surface or the bitmap is missing.
uint32_t BitmapCopyToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int32_t src_x, int32_t src_y);
uint32_t BitmapCopyRegionToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int32_t dst_x, int32_t dst_y,
                                   int32_t width, int32_t height, int32_t src_x, int32_t src_y, int32_t checker);

/// The surface's pixel value for a colour (0x00BBGGRR) under the palette of this moment, or
/// kColourInvalid when colour is kColourInvalid or the surface cannot be read.
uint32_t SurfaceColourMatch(plat::Surface* surface, uint32_t colour);
/// Sets the source colour key to SurfaceColourMatch(surface, colour); kDDOk or the error.
uint32_t SurfaceSetColourKey(plat::Surface* surface, uint32_t colour);
