// Writes 8-bit BMP files: file header, 40-byte info header, the full 256-entry colour table,
// bottom-up rows padded to four bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace pm {

// Little-endian fields of the file formats.
inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x & 0xFF));
  v.push_back(static_cast<uint8_t>((x >> 8) & 0xFF));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

bool WriteBmp8(const std::string& path, const Indexed& img);

}  // namespace pm
