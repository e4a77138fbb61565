// The shared library shows exactly the five exports, with C names.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Runs nm over the built shared object and compares the set of defined function names with the
// expected five, so a missing export fails the test just as an extra one does.
TEST(Exports, TheLibraryShowsTheFiveFunctionsAndNothingElse) {
  const std::string lib = std::string(ZAVO_BIN_DIR) + "/libzavomidi.so";
  FILE* f = std::fopen(lib.c_str(), "rb");
  ASSERT_NE(f, nullptr) << lib << " is not built";
  std::fclose(f);
  FILE* nm = popen(("nm -D --defined-only " + lib).c_str(), "r");
  ASSERT_NE(nm, nullptr);
  std::set<std::string> functions;
  char line[512];
  while (std::fgets(line, sizeof line, nm) != nullptr) {
    char kind = 0;
    char name[400] = {};
    unsigned long long address = 0;
    // Kind T is code and W a weak symbol; other kinds, such as data, stay out of the comparison.
    if (std::sscanf(line, "%llx %c %399s", &address, &kind, name) == 3 && (kind == 'T' || kind == 'W'))
      functions.insert(name);
  }
  ASSERT_EQ(pclose(nm), 0);
  EXPECT_EQ(functions, (std::set<std::string>{"AppKTSDInitSoundManager", "AppKTSDMusicPlay", "AppKTSDMusicSelect",
                                              "AppKTSDMusicStop", "AppKTSDTermSoundManager"}));
}

}  // namespace
