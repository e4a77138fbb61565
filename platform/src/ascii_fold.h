// The one rule for the names the platform matches without regard to case (files, settings
// keys, font families, resources): only A-Z fold to a-z, every other byte stands as it is.
#pragma once
#include <string_view>

namespace plat::detail {

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool AsciiEqualFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace plat::detail
