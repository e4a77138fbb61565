// Writes 8-bit BMP files: file header, 40-byte info header, the full 256-entry colour table,
// bottom-up rows padded to four bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "image.h"

namespace pm {

// Little-endian fields of the file formats.
inline void Put16(std::vector<uint8_t>& v, uint32_t x) { filebytes::PutLe16(&v, x); }
inline void Put32(std::vector<uint8_t>& v, uint32_t x) { filebytes::PutLe32(&v, x); }

bool WriteBmp8(const std::string& path, const Indexed& img);

}  // namespace pm
