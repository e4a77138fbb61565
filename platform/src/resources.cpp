/*
 * Looks up data blocks by type and name in tables that other code registers. Tables are searched
 * in the order they were registered, and the first match wins.
 */
#include "platform/resources.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "ascii_fold.h"

namespace plat {
namespace {

struct Table {
  const ResourceEntry* entries;
  size_t count;
};

// Created on first use, so tables can be registered during static initialisation.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::vector<Table>& Tables() {
  static std::vector<Table> t;
  return t;
}

}  // namespace

// Only the pointer is kept, so the entries must outlive later lookups.
void RegisterResources(const ResourceEntry* entries, size_t count) {
  std::lock_guard<std::mutex> lock(Lock());
  Tables().push_back({entries, count});
}

ResourceData FindResource(const char* type, const char* name) {
  if (type == nullptr || name == nullptr) return {};
  std::lock_guard<std::mutex> lock(Lock());
  for (const Table& t : Tables()) {
    for (size_t i = 0; i < t.count; ++i) {
      const ResourceEntry& e = t.entries[i];
      if (detail::AsciiEqualFolded(e.type, type) && detail::AsciiEqualFolded(e.name, name)) return {e.data, e.size};
    }
  }
  return {};
}

// Number 12 is looked up as the name "12".
ResourceData FindResource(const char* type, int number) {
  char name[16];
  std::snprintf(name, sizeof(name), "%d", number);
  return FindResource(type, name);
}

}  // namespace plat
