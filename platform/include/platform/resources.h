/// @file resources.h
/// Data embedded in a program by the resource compiler, looked up by type and name or number.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

struct ResourceEntry {
  const char* type;  // "BITMAP", "WAV", "ICON", ...; compared without case
  const char* name;  // a name, or the decimal number for numbered resources
  const uint8_t* data;
  size_t size;
};

struct ResourceData {
  const uint8_t* data = nullptr;
  size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

/// Called by the generated code of each compiled script (at static start-up).
void RegisterResources(const ResourceEntry* entries, size_t count);

/// Looks a resource up by name (names compare without case) or by number.
ResourceData FindResource(const char* type, const char* name);
ResourceData FindResource(const char* type, int number);

}  // namespace plat
