// Shared helpers of the picture tests: where the built files are, and cell checks.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bmp_file.h"

namespace bmptest {

struct Cell {
  int x, y, w, h;
};

inline std::string GamePicture(int id) {
  return std::string(ZAVO_GEN_DIR) + "/pictures/" + std::to_string(id) + ".bmp";
}

// Each file is read once for the whole test program.
inline const Bmp8& Load(int id) {
  static std::map<int, Bmp8> cache;
  auto it = cache.find(id);
  if (it != cache.end()) return it->second;
  std::string path = id == 100 ? std::string(ZAVO_GEN_DIR) + "/launcher/100.bmp" : GamePicture(id);
  return cache.emplace(id, ReadBmp8(path)).first->second;
}

inline int IndexOf(pal::Rgb c) {
  const auto& m = pal::Master();
  for (int i = 0; i < 256; ++i) {
    if (m[i] == c) return i;
  }
  return -1;
}

inline int Cyan() { return IndexOf({0, 248, 248}); }

// Key pixels of a cell that cannot be reached from the cell's border: holes a keyed copy would
// punch into the drawing.
inline int Holes(const Bmp8& b, const Cell& c, int key) {
  std::vector<uint8_t> seen(static_cast<size_t>(c.w) * c.h, 0);
  std::vector<std::pair<int, int>> stack;
  auto push = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    size_t i = static_cast<size_t>(y) * c.w + x;
    if (seen[i] || b.at(c.x + x, c.y + y) != key) return;
    seen[i] = 1;
    stack.push_back({x, y});
  };
  for (int x = 0; x < c.w; ++x) {
    push(x, 0);
    push(x, c.h - 1);
  }
  for (int y = 0; y < c.h; ++y) {
    push(0, y);
    push(c.w - 1, y);
  }
  while (!stack.empty()) {
    auto [x, y] = stack.back();
    stack.pop_back();
    push(x + 1, y);
    push(x - 1, y);
    push(x, y + 1);
    push(x, y - 1);
  }
  int holes = 0;
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      if (b.at(c.x + x, c.y + y) == key && !seen[static_cast<size_t>(y) * c.w + x]) ++holes;
    }
  }
  return holes;
}

// Drawn pixels of a sheet that lie in none of its cells.
inline int Strays(const Bmp8& b, const std::vector<Cell>& cells, int key) {
  int strays = 0;
  for (int y = 0; y < b.h; ++y) {
    for (int x = 0; x < b.w; ++x) {
      if (b.at(x, y) == key) continue;
      bool inside = false;
      for (const Cell& c : cells) {
        if (x >= c.x && y >= c.y && x < c.x + c.w && y < c.y + c.h) {
          inside = true;
          break;
        }
      }
      if (!inside) ++strays;
    }
  }
  return strays;
}

inline int CountIndex(const Bmp8& b, const Cell& c, int index) {
  int n = 0;
  for (int y = c.y; y < c.y + c.h; ++y) {
    for (int x = c.x; x < c.x + c.w; ++x) n += b.at(x, y) == index;
  }
  return n;
}

// True when every pixel of the region has one index (returned through out).
inline bool Flat(const Bmp8& b, const Cell& c, int* out = nullptr) {
  int v = b.at(c.x, c.y);
  for (int y = c.y; y < c.y + c.h; ++y) {
    for (int x = c.x; x < c.x + c.w; ++x) {
      if (b.at(x, y) != v) return false;
    }
  }
  if (out) *out = v;
  return true;
}

inline bool SameRegion(const Bmp8& a, const Cell& ca, const Bmp8& b, int bx, int by) {
  for (int y = 0; y < ca.h; ++y) {
    for (int x = 0; x < ca.w; ++x) {
      if (a.at(ca.x + x, ca.y + y) != b.at(bx + x, by + y)) return false;
    }
  }
  return true;
}

}  // namespace bmptest
