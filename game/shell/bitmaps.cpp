// Filling surfaces from the program's bitmap resources, and colour keys given as colours.
#include "bitmaps.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "display.h"
#include "game_context.h"
#include "platform/log.h"
#include "platform/resources.h"

static_assert(sizeof(PaletteEntry) == sizeof(plat::PaletteEntry) && offsetof(PaletteEntry, flags) == 3,
              "the target palette is written into the display palette as it is");

namespace {

// Every load first shows the scene's full colours (the fades then take them from there).
void WriteTargetPalette(const GameContext* ctx) {
  plat::PaletteEntry entries[plat::kPaletteSize];
  std::memcpy(entries, ctx->target_palette, sizeof entries);
  plat::SetPaletteEntries(spDDPalette, 0, plat::kPaletteSize, entries);  // a refusal changes nothing
}

}  // namespace

bool BitmapLoadResource(int32_t bitmap_id, plat::Bitmap* out) {
  // Bitmaps are the program's resources only: an identifier is never taken as a file name.
  const plat::ResourceData data = plat::FindResource("BITMAP", bitmap_id);
  if (!data) return false;
  std::string why;
  if (!plat::DecodeBitmap(data.data, data.size, out, &why)) {
    plat::LogLine("bitmap %d cannot be read: %s", static_cast<int>(bitmap_id), why.c_str());
    return false;
  }
  return true;
}

int32_t SurfaceLoadBitmap(GameContext* ctx, plat::Surface* surface, int32_t bitmap_id) {
  plat::Bitmap bitmap;
  if (!BitmapLoadResource(bitmap_id, &bitmap)) return 0;
  WriteTargetPalette(ctx);
  BitmapCopyToSurface(surface, &bitmap, 0, 0);
  return 1;
}

int32_t SurfaceLoadBitmapRegion(GameContext* ctx, plat::Surface* surface, int32_t bitmap_id, int32_t dst_x,
                                int32_t dst_y, int32_t width, int32_t height, int32_t src_x, int32_t src_y,
                                int32_t checker) {
  plat::Bitmap bitmap;
  if (!BitmapLoadResource(bitmap_id, &bitmap)) return 0;
  WriteTargetPalette(ctx);
  BitmapCopyRegionToSurface(surface, &bitmap, dst_x, dst_y, width, height, src_x, src_y, checker);
  return 1;
}

uint32_t BitmapCopyToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int32_t src_x, int32_t src_y) {
  if (surface == nullptr || bitmap == nullptr) return kDDErrGeneric;
  plat::RestoreSurface(surface);  // a lost surface gets its memory back before it is refilled
  const plat::DisplayResult r =
      plat::GdiCopyBitmap(surface, *bitmap, 0, 0, bitmap->width, bitmap->height, src_x, src_y);
  return r == plat::DisplayResult::Ok ? kDDOk : DisplayErrorCode(r);
}

uint32_t BitmapCopyRegionToSurface(plat::Surface* surface, const plat::Bitmap* bitmap, int32_t dst_x, int32_t dst_y,
                                   int32_t width, int32_t height, int32_t src_x, int32_t src_y, int32_t checker) {
  if (surface == nullptr || bitmap == nullptr) return kDDErrGeneric;
  plat::RestoreSurface(surface);
  const plat::DisplayResult r = plat::GdiCopyBitmap(surface, *bitmap, dst_x, dst_y, width, height, src_x, src_y);
  if (r != plat::DisplayResult::Ok) return DisplayErrorCode(r);
  if (checker == 1) {
    // Black where column + row (within the rectangle) is even; only the part on the surface,
    // so a rectangle that reaches past an edge writes nothing outside it.
    const int64_t i0 = std::max<int64_t>(0, -static_cast<int64_t>(dst_x));
    const int64_t j0 = std::max<int64_t>(0, -static_cast<int64_t>(dst_y));
    const int64_t i1 = std::min<int64_t>(width, static_cast<int64_t>(plat::SurfaceWidth(surface)) - dst_x);
    const int64_t j1 = std::min<int64_t>(height, static_cast<int64_t>(plat::SurfaceHeight(surface)) - dst_y);
    for (int64_t j = j0; j < j1; ++j) {
      for (int64_t i = i0 + ((i0 + j) & 1); i < i1; i += 2) {
        plat::GdiSetPixel(surface, static_cast<int32_t>(dst_x + i), static_cast<int32_t>(dst_y + j),
                          plat::MakeColourRef(0, 0, 0));
      }
    }
  }
  return kDDOk;
}

uint32_t SurfaceColourMatch(plat::Surface* surface, uint32_t colour) {
  if (colour == kColourInvalid || surface == nullptr) return kColourInvalid;
  // The value that a pixel set to this colour would get, asked for directly instead of set on
  // pixel (0, 0) and read back: the same value, and the pixel keeps its index even where the
  // palette holds its colour twice.
  plat::SurfaceLock lock;
  plat::DisplayResult r;
  do {
    r = plat::LockSurface(surface, &lock);
  } while (r == plat::DisplayResult::StillDrawing);
  if (r != plat::DisplayResult::Ok) return kColourInvalid;
  uint32_t value = kColourInvalid;
  if (plat::GdiNearestIndex(surface, colour, &value) != plat::DisplayResult::Ok) value = kColourInvalid;
  plat::UnlockSurface(surface);
  return value;
}

uint32_t SurfaceSetColourKey(plat::Surface* surface, uint32_t colour) {
  if (surface == nullptr) return kDDErrGeneric;
  const uint32_t value = SurfaceColourMatch(surface, colour);
  plat::SetColourKey(surface, value, value);
  return kDDOk;
}
