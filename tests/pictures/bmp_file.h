// A small, strict reader of the generated BMP files, independent of the program that writes
// them: 8-bit files with the 40-byte header, and 32-bit icons with the version 5 header.
#pragma once
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "palette.h"

namespace bmptest {

// Loads a whole file into memory, checks its header fields in order and stops at the first
// mismatch, leaving the reason in error. Fields read before a failure keep their values, but px
// stays empty, so callers test error before reading pixels. On success the rows are unpadded and
// stored top first.
struct Bmp8 {
  std::string error;  // empty when the file is a well-formed 8-bit BMP
  int w = 0, h = 0;
  uint32_t data_offset = 0, colours_used = 0;
  bool bottom_up = false;
  std::array<pal::Rgb, 256> table{};
  std::vector<uint8_t> px;  // top row first
  // Unchecked: x must be in 0..w-1 and y in 0..h-1.
  uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

inline uint32_t U16(const std::vector<uint8_t>& d, size_t o) { return filebytes::Le16(&d[o]); }
inline uint32_t U32(const std::vector<uint8_t>& d, size_t o) { return filebytes::Le32(&d[o]); }

// A file that cannot be opened gives an empty vector, which ReadBmp8 reports as too short.
inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline Bmp8 ReadBmp8(const std::string& path) {
  Bmp8 b;
  std::vector<uint8_t> d = ReadAll(path);
  // 14 + 40 header bytes, so the fixed-offset header reads below stay inside d.
  if (d.size() < 54) return b.error = "missing or too short", b;
  if (d[0] != 'B' || d[1] != 'M') return b.error = "no BM signature", b;
  if (U32(d, 2) != d.size()) return b.error = "file size field wrong", b;
  b.data_offset = U32(d, 10);
  if (U32(d, 14) != 40) return b.error = "info header is not 40 bytes", b;
  int32_t w = static_cast<int32_t>(U32(d, 18)), h = static_cast<int32_t>(U32(d, 22));
  if (U16(d, 26) != 1 || U16(d, 28) != 8) return b.error = "not 8 bits a pixel", b;
  if (U32(d, 30) != 0) return b.error = "compressed", b;
  b.colours_used = U32(d, 46);
  if (w <= 0 || h == 0) return b.error = "bad size", b;
  // A negative height marks rows stored top first.
  b.bottom_up = h > 0;
  b.w = w;
  b.h = h < 0 ? -h : h;
  if (b.data_offset != 14 + 40 + 1024) return b.error = "pixel data does not follow a full table", b;
  // Entries are stored blue, green, red, unused; entry 1 takes red from byte 60.
  for (int i = 0; i < 256; ++i) b.table[i] = {d[54 + 4 * i + 2], d[54 + 4 * i + 1], d[54 + 4 * i]};
  // Rows are padded to four bytes: width 79 gives 82 & ~3 = 80.
  size_t stride = (static_cast<size_t>(b.w) + 3) & ~size_t{3};
  if (d.size() != b.data_offset + stride * b.h) return b.error = "pixel data size wrong", b;
  b.px.resize(static_cast<size_t>(b.w) * b.h);
  for (int y = 0; y < b.h; ++y) {
    // With height 112 stored bottom-up, y 0 comes from row 111.
    size_t row = b.bottom_up ? b.h - 1 - y : y;
    for (int x = 0; x < b.w; ++x) b.px[static_cast<size_t>(y) * b.w + x] = d[b.data_offset + row * stride + x];
  }
  return b;
}

}  // namespace bmptest
