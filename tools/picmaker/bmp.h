// Writes 8-bit BMP files: file header, 40-byte info header, the full 256-entry colour table,
// bottom-up rows padded to four bytes.
#pragma once
#include <string>

#include "image.h"

namespace pm {

bool WriteBmp8(const std::string& path, const Indexed& img);

}  // namespace pm
