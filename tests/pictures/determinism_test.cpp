// The picture build is deterministic: drawing pictures again gives the very bytes the build wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pictures_test.h"

namespace {

TEST(Determinism, RedrawingGivesTheSameFiles) {
  char tmpl[] = "/tmp/zavo_pictures_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // A sample across the groups: sheets, a scene with sheets cut from it, characters, the launcher.
  const std::string only = "2030,2062,2011,3000,1005,1025,100";
  const std::string cmd = std::string(ZAVO_BIN_DIR) + "/picmaker --out " + dir + " --only " + only;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (int id : {2030, 2062, 2011, 3000, 1005, 1025, 100}) {
    std::string built = id == 100 ? std::string(ZAVO_GEN_DIR) + "/launcher/100.bmp" : bmptest::GamePicture(id);
    std::vector<uint8_t> a = bmptest::ReadAll(built);
    std::vector<uint8_t> b = bmptest::ReadAll(dir + "/" + std::to_string(id) + ".bmp");
    EXPECT_FALSE(a.empty()) << built;
    EXPECT_EQ(a, b) << "picture " << id;
    std::remove((dir + "/" + std::to_string(id) + ".bmp").c_str());
  }
  std::remove((dir + "/icon1.bmp").c_str());
  std::remove((dir + "/icon200.bmp").c_str());
  rmdir(dir.c_str());
}

}  // namespace
