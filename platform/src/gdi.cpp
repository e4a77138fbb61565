// Pictures on 8-bit surfaces: BMP decoding, nearest-colour matching and the clipped copy.
#include "platform/gdi.h"

#include <algorithm>
#include <array>

#include "display_internal.h"
#include "platform/byte_order.h"

namespace plat {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoHeaderSize = 40;
constexpr int32_t kMaxBitmapSide = 16384;

// The length is tested before the two letters are read, so short data is answered with false; data
// itself must not be null, which both callers check first.
bool HasFileHeader(const uint8_t* data, size_t size) {
  // An info header starts with its own size (40 and up), never with "BM".
  return size >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M';
}

bool Refuse(std::string* whyNot, const char* reason) {
  if (whyNot != nullptr) *whyNot = reason;
  return false;
}

// Reads table entries (blue, green, red, reserved) as {red, green, blue, 0}.
int ReadTable(const uint8_t* table, size_t bytesPresent, uint32_t wanted, PaletteEntry* out) {
  // Whole entries only: a trailing piece of fewer than 4 bytes is dropped. Taking the least of
  // three counts in 64 bits keeps a huge claimed count from becoming a negative int, and entries
  // of out past the returned count are left untouched.
  const uint64_t present = bytesPresent / 4;
  const int count = static_cast<int>(std::min<uint64_t>({wanted, present, static_cast<uint64_t>(kPaletteSize)}));
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = table + static_cast<size_t>(i) * 4;
    out[i] = PaletteEntry{e[2], e[1], e[0], 0};
  }
  return count;
}

// The palette in force for a surface; all black when none is attached.
const PaletteEntry* PaletteOf(const Surface* surface) {
  // With all entries equal, each distance in NearestPaletteIndex is the same, so on a surface
  // without a palette any colour maps to index 0. The array is static, so the returned pointer
  // outlives the call.
  static const std::array<PaletteEntry, kPaletteSize> kBlack{};
  const Palette* p = SurfacePalette(surface);
  return p != nullptr ? p->entries.data() : kBlack.data();
}

}  // namespace

// Accepts a bitmap with or without the 14-byte file header, and gives it back with rows top to
// bottom and no padding. Checks run in the order the later arithmetic relies on, and out is
// written only after the last one has passed.
bool DecodeBitmap(const uint8_t* data, size_t size, Bitmap* out, std::string* whyNot) {
  if (data == nullptr || out == nullptr) return Refuse(whyNot, "no data");
  size_t info = 0;
  bool fileHeader = HasFileHeader(data, size);
  if (fileHeader) info = kFileHeaderSize;
  if (size < info + kMinInfoHeaderSize) return Refuse(whyNot, "header cut short");
  const uint8_t* h = data + info;
  const uint32_t headerSize = Le32(h);
  if (headerSize < kMinInfoHeaderSize) return Refuse(whyNot, "unsupported header");
  // Compared by subtraction, which cannot wrap because the check above left at least 40 bytes
  // after info; adding a huge headerSize to info could wrap where size_t has 32 bits.
  if (headerSize > size - info) return Refuse(whyNot, "header cut short");
  const int32_t width = static_cast<int32_t>(Le32(h + 4));
  const int32_t rawHeight = static_cast<int32_t>(Le32(h + 8));
  const uint16_t planes = Le16(h + 12);
  const uint16_t bits = Le16(h + 14);
  const uint32_t compression = Le32(h + 16);
  const uint32_t used = Le32(h + 32);
  if (planes != 1 || bits != 8) return Refuse(whyNot, "not 8 bits a pixel");
  if (compression != 0) return Refuse(whyNot, "compressed");
  // The limits come before the negation below, so the most negative 32-bit height, which has no
  // positive counterpart, is refused first.
  if (width <= 0 || width > kMaxBitmapSide || rawHeight == 0 || rawHeight < -kMaxBitmapSide ||
      rawHeight > kMaxBitmapSide) {
    return Refuse(whyNot, "bad size");
  }
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;

  const size_t tableStart = info + headerSize;
  // A count of 0 stands for the full 256 colours of an 8-bit bitmap.
  const uint32_t wanted = used == 0 ? 256u : used;
  size_t pixelStart = 0;
  size_t tableEnd = size;
  if (fileHeader) {
    pixelStart = Le32(data + 10);
    if (pixelStart < tableStart || pixelStart > size) return Refuse(whyNot, "bad pixel offset");
    // The table ends where the pixels begin, whatever count is claimed: with a 40-byte info header
    // and pixels at 118, the table has 118 - 54 = 64 bytes, so 16 entries are read even if 256 are
    // wanted.
    tableEnd = pixelStart;
  } else {
    // Without a file header the pixels follow the whole table, however long it claims to be.
    const uint64_t end = static_cast<uint64_t>(tableStart) + static_cast<uint64_t>(wanted) * 4;
    if (end > size) return Refuse(whyNot, "colour table cut short");
    pixelStart = static_cast<size_t>(end);
    tableEnd = pixelStart;
  }
  // Stored rows are padded to a multiple of 4 bytes: width 5 gives (5 + 3) & ~3 = 8, and width 8
  // stays 8.
  const size_t stride = (static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
  const size_t pixelBytes = stride * static_cast<size_t>(height);
  // Both branches above leave pixelStart no greater than size, so the subtraction cannot wrap.
  if (size - pixelStart < pixelBytes) return Refuse(whyNot, "pixel data cut short");

  Bitmap b;
  b.width = width;
  b.height = height;
  b.colourCount = ReadTable(data + tableStart, tableEnd - tableStart, wanted, b.colours);
  b.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first: with height 3, output row 0 is read
    // from stored row 2. The source steps by stride and the output by width, which drops the
    // padding.
    const int32_t row = topDown ? y : height - 1 - y;
    std::copy_n(data + pixelStart + static_cast<size_t>(row) * stride, width,
                b.pixels.begin() + static_cast<ptrdiff_t>(y) * width);
  }
  *out = std::move(b);
  return true;
}

// Reads just the colours, for depths up to 8 bits, and does not look at compression, size or
// pixels. A table cut short yields the entries that are there; a refusal returns 0 and leaves out
// untouched.
int ReadBitmapColourTable(const uint8_t* data, size_t size, PaletteEntry out[kPaletteSize]) {
  if (data == nullptr || out == nullptr) return 0;
  size_t info = HasFileHeader(data, size) ? kFileHeaderSize : 0;
  if (size < info + kMinInfoHeaderSize) return 0;
  const uint8_t* h = data + info;
  const uint32_t headerSize = Le32(h);
  const uint16_t bits = Le16(h + 14);
  const uint32_t used = Le32(h + 32);
  if (headerSize < kMinInfoHeaderSize || bits >= 9) return 0;
  if (headerSize > size - info) return 0;
  // Without a stated count the depth decides: 4 bits give 1 << 4 = 16 entries. Depths of 9 and
  // more were refused above, which also keeps the shift small.
  const uint32_t wanted = used != 0 ? used : (1u << bits);
  const size_t tableStart = info + headerSize;
  return ReadTable(data + tableStart, size - tableStart, wanted, out);
}

// Compares squared distances in red, green and blue, with no weighting. For (250, 0, 0), an entry
// (255, 0, 0) scores 25 and (128, 0, 0) scores 14884, so the first is taken.
uint8_t NearestPaletteIndex(const PaletteEntry palette[kPaletteSize], ColourRef colour) {
  const int r = ColourRed(colour), g = ColourGreen(colour), b = ColourBlue(colour);
  int best = 0;
  // Larger than any distance between 8-bit channels (3 * 255 * 255 = 195075), so entry 0 is taken
  // as the first candidate.
  int bestDistance = 1 << 30;
  for (int i = 0; i < kPaletteSize; ++i) {
    const int dr = palette[i].red - r, dg = palette[i].green - g, db = palette[i].blue - b;
    const int d = dr * dr + dg * dg + db * db;
    // Strictly less: an exact match wins at its lowest index, and ties go to the lower index.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

void SurfacePaletteEntries(const Surface* surface, PaletteEntry out[kPaletteSize]) {
  std::copy_n(PaletteOf(surface), kPaletteSize, out);
}

DisplayResult GdiCopyBitmap(Surface* dst, const Bitmap& bitmap, int32_t dstX, int32_t dstY, int32_t width,
                            int32_t height, int32_t srcX, int32_t srcY) {
  if (dst == nullptr) return DisplayResult::Refused;
  if (IsSurfaceLost(dst)) return DisplayResult::SurfaceLost;
  // The copy loop finds its rows from width and height alone, so a pixel buffer of another size
  // has to be refused here.
  if (bitmap.pixels.size() != static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height)) {
    return DisplayResult::Refused;
  }
  const PaletteEntry* pal = PaletteOf(dst);
  // Each bitmap colour is matched once and the pixels then go through this table, instead of a
  // palette search for each pixel. It covers all kPaletteSize entries, not just colourCount,
  // because a pixel may hold an index past the colours that were read.
  std::array<uint8_t, kPaletteSize> map{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const PaletteEntry& c = bitmap.colours[i];
    map[static_cast<size_t>(i)] = NearestPaletteIndex(pal, MakeColourRef(c.red, c.green, c.blue));
  }
  // Clip the rectangle against both the bitmap and the surface, in 64 bits.
  int64_t x0 = 0, y0 = 0, x1 = width, y1 = height;  // offsets within the rectangle
  // A negative source or destination start moves the first column right: with dstX -3, srcX 0,
  // width 10, a bitmap 8 wide and a surface 640 wide, x0 is 3 and x1 is min(10, 8, 643) = 8, so
  // bitmap columns 3 to 7 land on surface columns 0 to 4.
  x0 = std::max<int64_t>({x0, -static_cast<int64_t>(srcX), -static_cast<int64_t>(dstX)});
  y0 = std::max<int64_t>({y0, -static_cast<int64_t>(srcY), -static_cast<int64_t>(dstY)});
  x1 = std::min<int64_t>({x1, static_cast<int64_t>(bitmap.width) - srcX, static_cast<int64_t>(dst->width) - dstX});
  y1 = std::min<int64_t>({y1, static_cast<int64_t>(bitmap.height) - srcY, static_cast<int64_t>(dst->height) - dstY});
  for (int64_t j = y0; j < y1; ++j) {
    const uint8_t* s = &bitmap.pixels[static_cast<size_t>(srcY + j) * bitmap.width + static_cast<size_t>(srcX + x0)];
    uint8_t* d = &dst->pixels[static_cast<size_t>(dstY + j) * dst->width + static_cast<size_t>(dstX + x0)];
    for (int64_t i = x0; i < x1; ++i) *d++ = map[*s++];
  }
  return DisplayResult::Ok;
}

DisplayResult GdiSetPixel(Surface* surface, int32_t x, int32_t y, ColourRef colour) {
  if (surface == nullptr) return DisplayResult::Refused;
  if (IsSurfaceLost(surface)) return DisplayResult::SurfaceLost;
  // A point outside the surface is clipped like any other drawing, so it counts as success;
  // GdiGetPixel answers the same point with kInvalidColour.
  if (x < 0 || y < 0 || x >= surface->width || y >= surface->height) return DisplayResult::Ok;
  const PaletteEntry* pal = PaletteOf(surface);
  surface->pixels[static_cast<size_t>(y) * surface->width + x] = NearestPaletteIndex(pal, colour);
  return DisplayResult::Ok;
}

ColourRef GdiGetPixel(Surface* surface, int32_t x, int32_t y) {
  if (surface == nullptr || IsSurfaceLost(surface)) return kInvalidColour;
  if (x < 0 || y < 0 || x >= surface->width || y >= surface->height) return kInvalidColour;
  const PaletteEntry* pal = PaletteOf(surface);
  // The colour comes from the palette in force now, so it can differ from the one given to
  // GdiSetPixel: that stored only the index of the nearest entry.
  const PaletteEntry& e = pal[surface->pixels[static_cast<size_t>(y) * surface->width + x]];
  return MakeColourRef(e.red, e.green, e.blue);
}

// Uses the same search and palette as GdiSetPixel, so the index is the one that call would store
// for this colour.
DisplayResult GdiNearestIndex(Surface* surface, ColourRef colour, uint32_t* index) {
  if (surface == nullptr || index == nullptr) return DisplayResult::Refused;
  if (IsSurfaceLost(surface)) return DisplayResult::SurfaceLost;
  const PaletteEntry* pal = PaletteOf(surface);
  *index = NearestPaletteIndex(pal, colour);
  return DisplayResult::Ok;
}

}  // namespace plat
