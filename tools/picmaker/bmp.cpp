/*
 * Builds the whole BMP in memory and then writes it with one call, so the returned bool covers a
 * failed open, a short write and a failed close alike.
 */
#include "bmp.h"

#include <cstdio>
#include <vector>

namespace pm {
namespace {}  // namespace

bool WriteBmp8(const std::string& path, const Indexed& img) {
  // Rounds the width up to a multiple of four: 5 becomes 8, while 640 stays 640.
  const uint32_t stride = (static_cast<uint32_t>(img.w) + 3u) & ~3u;
  const uint32_t tableBytes = 256 * 4;
  const uint32_t dataOffset = 14 + 40 + tableBytes;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(img.h);
  std::vector<uint8_t> out;
  out.reserve(dataOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, dataOffset + imageBytes);
  Put32(out, 0);
  Put32(out, dataOffset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(img.w));
  Put32(out, static_cast<uint32_t>(img.h));  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 256);
  Put32(out, 0);
  for (const pal::Rgb& c : pal::Master()) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) out.push_back(img.at(x, y));
    // Adds stride - w zero bytes, so a width of 5 gets three and a multiple of four gets none.
    for (uint32_t p = static_cast<uint32_t>(img.w); p < stride; ++p) out.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose stands first so the file is closed even after a short write, and an error while
  // flushing still counts.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace pm
