// ZSELWING: the launcher's palette and its picture.
//
// The palette is an identity palette: the picture's own entries 10 to 245 and the twenty
// static colours around them, so every pixel value of the picture keeps its colour. There is
// no shared system palette here to clear or to realise: the palette is simply the one the
// window is shown through.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/gdi.h"
#include "platform/log.h"
#include "zavosel.h"

namespace {

constexpr plat::PaletteEntry kStaticColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

}  // namespace

void BuildIdentityPalette(const plat::PaletteEntry* table, int count, _pal* out) {
  out->Version = 0x300;
  out->NumberOfEntries = plat::kPaletteSize;
  for (int i = 0; i < 10; ++i) {
    out->palPalEntry[i] = kStaticColours[i];
    out->palPalEntry[246 + i] = kStaticColours[10 + i];
  }
  for (int i = 10; i < 246; ++i) {
    plat::PaletteEntry e{0, 0, 0, kPcNoCollapse};
    if (table != nullptr && i < count) e = {table[i].red, table[i].green, table[i].blue, kPcNoCollapse};
    out->palPalEntry[i] = e;
  }
}

int32_t AppZAVOWinGInit(_SelecterInfo* info) {
  plat::PaletteEntry table[plat::kPaletteSize] = {};
  int count = 0;
  // Without the picture the palette has the static colours alone (the picture area stays blank).
  if (const plat::ResourceData dib = DibOpenFile(info->hisKTMain, kPictureId)) {
    count = plat::ReadBitmapColourTable(dib.data, dib.size, table);
  }
  BuildIdentityPalette(table, count, &info->LogicalPalette);
  // Built again when the record is bound: the earlier palette goes rather than leaking.
  plat::Palette* old = info->hPalette;
  info->hPalette = plat::CreatePalette(info->spDisplay, info->LogicalPalette.palPalEntry);
  if (info->hPalette != nullptr && info->spPrimary != nullptr) plat::AttachPalette(info->spPrimary, info->hPalette);
  plat::ReleasePalette(old);
  return 1;
}

int32_t AppZAVOWinGTerm(_SelecterInfo* info) {
  if (info->hPalette != nullptr) {
    plat::ReleasePalette(info->hPalette);
    info->hPalette = nullptr;
  }
  return 1;
}

uint8_t SelColourIndex(const _SelecterInfo* info, uint8_t red, uint8_t green, uint8_t blue) {
  return plat::NearestPaletteIndex(info->LogicalPalette.palPalEntry, plat::MakeColourRef(red, green, blue));
}

plat::Surface* AppZAVOLoadBitmap(_SelecterInfo* info, int32_t number) {
  const plat::ResourceData dib = DibOpenFile(info->hisKTMain, number);
  if (!dib) {
    plat::LogLine("picture %d is missing; its area stays blank", number);
    return nullptr;
  }
  plat::Bitmap bitmap;
  std::string why;
  if (!plat::DecodeBitmap(dib.data, dib.size, &bitmap, &why)) {
    plat::LogLine("picture %d cannot be read (%s); its area stays blank", number, why.c_str());
    return nullptr;
  }
  plat::Surface* surface = plat::CreateOffscreenSurface(info->spDisplay, bitmap.width, bitmap.height);
  if (surface == nullptr) return nullptr;
  // Through the palette in force, as a device bitmap is made: with the identity palette every
  // colour finds its own entry.
  if (plat::GdiCopyBitmap(surface, bitmap, 0, 0, bitmap.width, bitmap.height, 0, 0) != plat::DisplayResult::Ok) {
    plat::ReleaseSurface(surface);
    return nullptr;
  }
  return surface;
}

int32_t AppZAVODataLoad(_SelecterInfo* info) {
  info->bmpField = AppZAVOLoadBitmap(info, kPictureId);
  return 1;
}

int32_t AppZAVODataUnLoad(_SelecterInfo* info) {
  plat::ReleaseSurface(info->bmpField);
  info->bmpField = nullptr;
  return 1;
}
