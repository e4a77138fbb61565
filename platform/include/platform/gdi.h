/// @file gdi.h
/// Pictures and text on 8-bit surfaces: decoding 8-bit BMP (DIB) data, copying a bitmap onto
/// a surface with every colour matched to the nearest entry of the palette in force, single
/// pixels by colour, and text in a named face rendered without anti-aliasing.
///
/// Unlike CopyRect (display.h), these calls clip at the surface's edges.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"

namespace plat {

/// A colour as 0x00BBGGRR.
using ColourRef = uint32_t;
constexpr ColourRef kInvalidColour = 0xFFFFFFFFu;
constexpr ColourRef MakeColourRef(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<ColourRef>(red) | (static_cast<ColourRef>(green) << 8) | (static_cast<ColourRef>(blue) << 16);
}
constexpr uint8_t ColourRed(ColourRef c) { return static_cast<uint8_t>(c & 0xFFu); }
constexpr uint8_t ColourGreen(ColourRef c) { return static_cast<uint8_t>((c >> 8) & 0xFFu); }
constexpr uint8_t ColourBlue(ColourRef c) { return static_cast<uint8_t>((c >> 16) & 0xFFu); }

// ---- Bitmaps -------------------------------------------------------------------------------

/// A decoded 8-bit bitmap: top row first, width bytes a row, each an index into colours.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  int colourCount = 0;                      // entries of colours that the data gives (<= 256)
  PaletteEntry colours[kPaletteSize] = {};  // {red, green, blue, 0}; entries past the count are black
  std::vector<uint8_t> pixels;
};

/// Decodes 8-bit uncompressed BMP data, with or without the 14-byte file header: bottom-up or
/// top-down rows, 4-byte row stride, a colour table of the used-colours count (0: 256),
/// clamped to 256 and to the bytes present. Anything else (other depths, compression, a
/// header or pixel data cut short, absurd sizes) is refused with a reason.
bool DecodeBitmap(const uint8_t* data, size_t size, Bitmap* out, std::string* whyNot = nullptr);

/// Reads only the colour table of DIB data (info header first; no file header) into out, as
/// {red, green, blue, 0}, and returns how many entries it wrote: 0 when the header is shorter
/// than 40 bytes or has 9 or more bits a pixel, else the used-colours count (0: 2 to the bit
/// count), clamped to 256 and to the entries present. Entries from the count on are untouched.
int ReadBitmapColourTable(const uint8_t* data, size_t size, PaletteEntry out[kPaletteSize]);

/// The index of the entry nearest to colour: an exact match first, else the least squared RGB
/// distance, ties to the lower index.
uint8_t NearestPaletteIndex(const PaletteEntry palette[kPaletteSize], ColourRef colour);

/// The entries of the palette in force for a surface (SurfacePalette); all black when none.
void SurfacePaletteEntries(const Surface* surface, PaletteEntry out[kPaletteSize]);

/// Copies width x height from (srcX, srcY) of the bitmap to (dstX, dstY) of the surface,
/// mapping each colour to the nearest entry of the surface's palette, clipped at the edges of
/// both. SurfaceLost when the surface is lost (nothing drawn).
DisplayResult GdiCopyBitmap(Surface* dst, const Bitmap& bitmap, int32_t dstX, int32_t dstY, int32_t width,
                            int32_t height, int32_t srcX, int32_t srcY);

/// One pixel by colour (the nearest entry); outside the surface nothing happens.
DisplayResult GdiSetPixel(Surface* surface, int32_t x, int32_t y, ColourRef colour);
/// The colour of a pixel under the surface's palette; kInvalidColour outside or when lost.
ColourRef GdiGetPixel(Surface* surface, int32_t x, int32_t y);
/// The pixel value the surface would get for colour (the nearest entry). SurfaceLost when the
/// surface cannot be read.
DisplayResult GdiNearestIndex(Surface* surface, ColourRef colour, uint32_t* index);

// ---- Text ----------------------------------------------------------------------------------

struct TextStyle {
  std::string face;          // a face name as the program knows it, e.g. "新細明體"
  int pixelHeight = 16;      // character (em) height in pixels
  ColourRef textColour = 0;  // drawn with the nearest entry
  ColourRef backColour = MakeColourRef(255, 255, 255);
  bool opaque = true;    // fill each character cell with the background colour first
  std::string language;  // "zh-tw", "ja", "en"...; empty: guessed from the text
};

/// The box a string occupies: its cells' width and the font's ascent + descent.
struct TextExtent {
  int32_t width = 0;
  int32_t height = 0;
};

/// Draws UTF-8 text with the top-left of its first cell at (x, y), glyphs without
/// anti-aliasing, clipped at the surface's edges. A face that is not installed falls back to
/// an installed font for the text's language (Traditional Chinese: AR PL UMing TW; Japanese:
/// a Japanese font; else DejaVu Sans). Failed when no font at all can be had.
DisplayResult GdiDrawText(Surface* surface, int32_t x, int32_t y, std::string_view utf8, const TextStyle& style,
                          TextExtent* extent = nullptr);
bool GdiMeasureText(std::string_view utf8, const TextStyle& style, TextExtent* extent);

/// The font file (and face index) that a face name and language resolve to; empty when none.
std::string ResolveFontFile(const std::string& face, const std::string& language, int* faceIndex = nullptr);

}  // namespace plat
