// Shared helpers of the display tests: the headless platform, fixture files, resources.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/platform.h"
#include "platform/resources.h"

namespace display_test {

inline std::string FixturePath(const std::string& name) { return std::string(ZAVO_TEST_FIXTURES) + "/display/" + name; }

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Lines of whitespace-separated numbers.
inline std::vector<std::vector<int>> ReadNumbers(const std::string& name) {
  std::ifstream in(FixturePath(name));
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::vector<int>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<int> row;
    int v = 0;
    const char* p = line.c_str();
    int n = 0;
    while (std::sscanf(p, "%d%n", &v, &n) == 1) {
      row.push_back(v);
      p += n;
    }
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

/// Registers data as the bitmap resource of that number (numbers are unique per test program:
/// the first registration of a number wins).
inline void RegisterBitmap(int number, std::vector<uint8_t> data) {
  static std::deque<std::vector<uint8_t>> blobs;
  static std::deque<std::string> names;
  static std::deque<plat::ResourceEntry> entries;
  blobs.push_back(std::move(data));
  names.push_back(std::to_string(number));
  entries.push_back({"BITMAP", names.back().c_str(), blobs.back().data(), blobs.back().size()});
  plat::RegisterResources(&entries.back(), 1);
}

/// A minimal 8-bit DIB (no file header) for tests that damage fields: rows bottom-up.
struct DibSpec {
  int32_t width = 2, height = 2;
  uint16_t bits = 8;
  uint32_t compression = 0;
  uint32_t headerSize = 40;
  uint32_t used = 0;          // written into the header
  int tableEntries = 256;     // entries actually written
  std::vector<uint8_t> rows;  // stride-padded, as stored; empty: zeros
};

inline void Put32(std::vector<uint8_t>* v, size_t at, uint32_t x) { plat::PutLe32(&(*v)[at], x); }

inline std::vector<uint8_t> MakeDib(const DibSpec& s) {
  std::vector<uint8_t> v(s.headerSize, 0);
  Put32(&v, 0, s.headerSize);
  if (s.headerSize >= 40) {
    Put32(&v, 4, static_cast<uint32_t>(s.width));
    Put32(&v, 8, static_cast<uint32_t>(s.height));
    v[12] = 1;
    v[14] = static_cast<uint8_t>(s.bits);
    v[15] = static_cast<uint8_t>(s.bits >> 8);
    Put32(&v, 16, s.compression);
    Put32(&v, 32, s.used);
  }
  for (int i = 0; i < s.tableEntries; ++i) {
    // blue, green, red, reserved: entry i is (red i, green 255 - i, blue i / 2)
    v.push_back(static_cast<uint8_t>(i / 2));
    v.push_back(static_cast<uint8_t>(255 - i));
    v.push_back(static_cast<uint8_t>(i));
    v.push_back(0x5A);
  }
  if (!s.rows.empty()) {
    v.insert(v.end(), s.rows.begin(), s.rows.end());
  } else {
    const size_t stride = (static_cast<size_t>(s.width) + 3) & ~size_t{3};
    v.resize(v.size() + stride * static_cast<size_t>(s.height < 0 ? -s.height : s.height), 0);
  }
  return v;
}

/// Starts the headless platform once and gives every test a clean display state.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::ResetDisplay();
  }
  void TearDown() override { plat::headless::ResetDisplay(); }
};

}  // namespace display_test
