// The desktop window's backend-independent half: checks and icon decoding; the backend does the rest.
#include "platform/desktop.h"

#include <string>
#include <vector>

#include "backend.h"
#include "platform/byte_order.h"
#include "platform/gdi.h"

namespace plat {
namespace {

constexpr size_t kFileHeaderSize = 14;

// 32-bit pixels, top row first, as 0xAARRGGBB. Only what icons use: uncompressed or bit
// fields in the usual BGRA order.
bool DecodeIcon32(const uint8_t* data, size_t size, std::vector<uint32_t>* out, int* width, int* height) {
  size_t info = 0;
  if (size >= kFileHeaderSize && data[0] == 'B' && data[1] == 'M') info = kFileHeaderSize;
  if (size < info + 40) return false;
  const uint8_t* h = data + info;
  const uint32_t headerSize = Le32(h);
  const int32_t w = static_cast<int32_t>(Le32(h + 4));
  const int32_t hRaw = static_cast<int32_t>(Le32(h + 8));
  const uint16_t bits = Le16(h + 14);
  const uint32_t compression = Le32(h + 16);
  if (headerSize < 40 || headerSize > size - info || bits != 32 || (compression != 0 && compression != 3)) return false;
  if (w <= 0 || w > 1024 || hRaw == 0 || hRaw < -1024 || hRaw > 1024) return false;
  const int ht = hRaw < 0 ? -hRaw : hRaw;
  size_t pixels = info + headerSize;
  if (compression == 3 && headerSize == 40) pixels += 12;  // the masks follow a short header
  // A version 4 or 5 header says whether there is alpha; older 32-bit data is opaque.
  const bool alpha = headerSize >= 56 && Le32(h + 52) != 0;
  const uint64_t need = static_cast<uint64_t>(w) * static_cast<uint64_t>(ht) * 4u;
  if (info != 0) {
    const uint32_t offset = Le32(data + 10);
    if (offset >= pixels && offset <= size) pixels = offset;
  }
  if (pixels > size || size - pixels < need) return false;
  out->assign(static_cast<size_t>(w) * static_cast<size_t>(ht), 0);
  for (int y = 0; y < ht; ++y) {
    const int row = hRaw > 0 ? ht - 1 - y : y;  // bottom-up unless the height is negative
    const uint8_t* p = data + pixels + static_cast<size_t>(row) * static_cast<size_t>(w) * 4u;
    for (int x = 0; x < w; ++x, p += 4) {
      const uint32_t a = alpha ? p[3] : 0xFFu;
      (*out)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (a << 24) | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
  *width = w;
  *height = ht;
  return true;
}

}  // namespace

bool MakeFixedDesktopWindow(WindowHandle window, int width, int height) {
  if (!IsWindowAlive(window) || width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
  return detail::Events().MakeFixedWindow(window, width, height);
}

bool SetDesktopWindowIcon(WindowHandle window, const uint8_t* bmp, size_t size) {
  if (bmp == nullptr || !IsWindowAlive(window)) return false;
  std::vector<uint32_t> argb;
  int w = 0, h = 0;
  if (!DecodeIcon32(bmp, size, &argb, &w, &h)) {
    Bitmap b;
    if (!DecodeBitmap(bmp, size, &b)) return false;
    w = b.width;
    h = b.height;
    argb.resize(b.pixels.size());
    for (size_t i = 0; i < b.pixels.size(); ++i) {
      const PaletteEntry& c = b.colours[b.pixels[i]];
      argb[i] = 0xFF000000u | (static_cast<uint32_t>(c.red) << 16) | (static_cast<uint32_t>(c.green) << 8) | c.blue;
    }
  }
  return detail::Events().SetNativeWindowIcon(window, argb.data(), w, h);
}

}  // namespace plat
