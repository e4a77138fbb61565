// The platform's core services on the headless backend: generator, clock, pacing, files,
// resources, viewport mapping, key state.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "backend.h"
#include "platform/clock.h"
#include "platform/crt.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "viewport.h"

namespace {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::Reset();
  }
};

TEST(Crt, GeneratorMatchesTheRunTimeRule) {
  struct Case {
    uint32_t seed;
    std::vector<int32_t> expect;
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}},
      {0, {38, 7719, 21238, 2437, 8855}},
  };
  for (const Case& c : cases) {
    plat::CrtSrand(c.seed);
    for (int32_t e : c.expect) EXPECT_EQ(plat::CrtRand(), e) << "seed " << c.seed;
  }
  // The state is one global and the result never leaves 0..32767.
  plat::CrtSrand(12345);
  for (int i = 0; i < 10000; ++i) {
    int32_t r = plat::CrtRand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, plat::kCrtRandMax);
  }
}

TEST(Crt, FormatTextNeverOverruns) {
  char buf[8];
  std::memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(plat::FormatText(buf, 6, "%d-%s", 1234, "abcdef"), 5);
  EXPECT_STREQ(buf, "1234-");
  EXPECT_EQ(buf[6], 'x');
  EXPECT_EQ(plat::FormatText(buf, sizeof(buf), "%05d", 42), 5);
  EXPECT_STREQ(buf, "00042");
}

TEST_F(Headless, ClockStartsAtOffsetAndWraps) {
  EXPECT_EQ(plat::TickCount(), plat::kTickCountStart);
  // A zeroed stamp is long past: "more than N ms since stamp 0" holds at once.
  EXPECT_GT(plat::TickCount() - 0u, 100000u);
  plat::headless::AdvanceClock(250);
  EXPECT_EQ(plat::TickCount(), plat::kTickCountStart + 250);
  plat::headless::SetTickCount(0xFFFFFFF0u);
  const uint32_t before = plat::TickCount();
  plat::headless::AdvanceClock(0x20);
  const uint32_t after = plat::TickCount();
  EXPECT_EQ(after, 0x10u);
  EXPECT_EQ(after - before, 0x20u);  // intervals survive the wrap in unsigned arithmetic
}

TEST_F(Headless, ClockMovesOnlyWhenTold) {
  const uint32_t t = plat::TickCount();
  const uint32_t s = plat::TimeSeconds();
  usleep(20000);
  EXPECT_EQ(plat::TickCount(), t);
  EXPECT_EQ(plat::TimeSeconds(), s);
  plat::headless::AdvanceClock(3000);
  EXPECT_EQ(plat::TimeSeconds(), s + 3);
}

TEST_F(Headless, PacedStepsAdvanceBySixtiethsWithRemainderCarried) {
  const uint32_t start = plat::TickCount();
  std::vector<uint32_t> stamps;
  for (int i = 0; i < 60; ++i) {
    plat::PaceFrame();
    stamps.push_back(plat::TickCount() - start);
  }
  EXPECT_EQ(stamps[0], 16u);
  EXPECT_EQ(stamps[1], 33u);
  EXPECT_EQ(stamps[2], 50u);
  EXPECT_EQ(stamps[59], 1000u);  // sixty steps are one second exactly
  for (int i = 1; i < 60; ++i) {
    const uint32_t d = stamps[i] - stamps[i - 1];
    EXPECT_TRUE(d == 16 || d == 17) << i;
  }
}

TEST_F(Headless, KeyLatchRemembersAPressUntilQueried) {
  using plat::KeyAsyncDown;
  // Pressed and released between two queries still reads as down once.
  plat::headless::KeyDown(plat::kVkA);
  plat::headless::KeyUp(plat::kVkA);
  EXPECT_TRUE(KeyAsyncDown(plat::kVkA));
  EXPECT_FALSE(KeyAsyncDown(plat::kVkA));
  // Held: down on every query.
  plat::headless::KeyDown(plat::kVkEscape);
  EXPECT_TRUE(KeyAsyncDown(plat::kVkEscape));
  EXPECT_TRUE(KeyAsyncDown(plat::kVkEscape));
  plat::headless::KeyUp(plat::kVkEscape);
  EXPECT_FALSE(KeyAsyncDown(plat::kVkEscape));
  // The latch is per key: querying one does not clear another.
  plat::headless::KeyDown((plat::kVkA + 18));
  plat::headless::KeyUp((plat::kVkA + 18));
  EXPECT_FALSE(KeyAsyncDown(plat::kVkA));
  EXPECT_TRUE(KeyAsyncDown((plat::kVkA + 18)));
  // Mouse buttons are keys too.
  plat::headless::MouseButton(plat::kVkLButton, true);
  plat::headless::MouseButton(plat::kVkLButton, false);
  EXPECT_TRUE(KeyAsyncDown(plat::kVkLButton));
  EXPECT_FALSE(KeyAsyncDown(plat::kVkRButton));
  // Out of range keys are never down.
  EXPECT_FALSE(KeyAsyncDown(0));
  EXPECT_FALSE(KeyAsyncDown(256));
  EXPECT_FALSE(KeyAsyncDown(-3));
}

TEST_F(Headless, KeyTableFollowsKeysAndCanBeOverridden) {
  uint8_t table[256];
  plat::headless::KeyDown(plat::kVkLeft);
  plat::GetKeyTable(table);
  EXPECT_EQ(table[plat::kVkLeft], 0x80);
  uint8_t cleared[256] = {};
  plat::SetKeyTable(cleared);
  plat::GetKeyTable(table);
  EXPECT_EQ(table[plat::kVkLeft], 0);
  // The async test still sees the key held.
  EXPECT_TRUE(plat::KeyAsyncDown(plat::kVkLeft));
}

TEST(Viewport, PlayAreaFillsTheLargestAreaOfItsAspectCentred) {
  struct Case {
    int w, h;
    plat::detail::Viewport expect;
    int whole;  // the sharp factor before the smooth rest
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}, 1},       {1280, 960, {0, 0, 1280, 960}, 2},
      {960, 720, {0, 0, 960, 720}, 1},       {1024, 768, {0, 0, 1024, 768}, 1},
      {1920, 1080, {240, 0, 1440, 1080}, 2},  // wide screen: margins left and right
      {1000, 700, {33, 0, 933, 700}, 1},     {2560, 1440, {320, 0, 1920, 1440}, 3},
      {1280, 1024, {0, 32, 1280, 960}, 2},  // tall screen: margins above and below
      {320, 240, {0, 0, 320, 240}, 1},      // smaller than the play area: shrunk, aspect kept
      {400, 480, {0, 90, 400, 300}, 1},
  };
  for (const Case& c : cases) {
    auto v = plat::detail::ComputeViewport(c.w, c.h, 640, 480);
    EXPECT_EQ(v.x, c.expect.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.expect.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.width, c.expect.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.expect.height) << c.w << "x" << c.h;
    EXPECT_EQ(plat::detail::WholeFactor(v, 640, 480), c.whole) << c.w << "x" << c.h;
  }
}

TEST(Viewport, MousePositionsMapToPlayAreaPixels) {
  auto v = plat::detail::ComputeViewport(1920, 1080, 640, 480);  // 2.25x at (240, 0)
  struct Case {
    int wx, wy, x, y;
  };
  const Case cases[] = {
      {240, 0, 0, 0},         {242, 2, 0, 0},       {243, 3, 1, 1},      {1679, 1079, 639, 479}, {0, 0, 0, 0},
      {1919, 1079, 639, 479}, {960, 540, 320, 240}, {250, 1079, 4, 479}, {1392, 1023, 512, 454},  // on the quit button
                                                                                                  // of the toolbar
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    plat::detail::WindowToLogical(v, 640, 480, c.wx, c.wy, &x, &y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
  }
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zavo-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_TRUE(plat::MakeFolders(dir_ + "/DAT2/DirectX"));
    Write(dir_ + "/DAT2/Title.MID", "song");
    Write(dir_ + "/DAT2/DirectX/dsetup.dll", "x");
    Write(dir_ + "/DAT2/046.WAV", "wav");
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  static void Write(const std::string& p, const std::string& text) { std::ofstream(p) << text; }
  std::string dir_;
};

TEST_F(Files, NamesAreFoundWithoutRegardToCaseAndBackslashesAreFolders) {
  struct Case {
    std::string name, expect;
  };
  const Case cases[] = {
      {"/DAT2/Title.MID", "/DAT2/Title.MID"},  // exact
      {"/dat2/title.mid", "/DAT2/Title.MID"},  // folded, every component
      {"\\DAT2\\DIRECTX\\DSETUP.DLL", "/DAT2/DirectX/dsetup.dll"},
      {"/DAT2/046.wav", "/DAT2/046.WAV"},
      {"/dat2/missing/New.txt", "/DAT2/missing/New.txt"},  // the rest kept as given
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    for (char& ch : name) {
      if (ch == '\\') ch = '/';
    }
    std::string given = dir_ + c.name;
    if (c.name[0] == '\\') {
      given = dir_;
      for (char ch : c.name) given += ch;
    }
    EXPECT_EQ(plat::ResolvePath(given), dir_ + c.expect) << c.name;
  }
  // Relative names are taken from the current directory.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(chdir((dir_ + "/DAT2").c_str()), 0);
  EXPECT_EQ(plat::ResolvePath("title.mid"), "Title.MID");
  EXPECT_TRUE(plat::FileExists("TITLE.mid"));
  EXPECT_FALSE(plat::FileExists("directx"));  // a folder is not a file
  ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(Files, ExactNameWinsOverAFoldedMatch) {
  Write(dir_ + "/DAT2/title.mid", "other");
  EXPECT_EQ(plat::ResolvePath(dir_ + "/DAT2/title.mid"), dir_ + "/DAT2/title.mid");
  EXPECT_EQ(plat::ResolvePath(dir_ + "/DAT2/Title.MID"), dir_ + "/DAT2/Title.MID");
}

TEST_F(Files, ReadsAndWritesWholeFilesAtomically) {
  std::vector<uint8_t> data;
  EXPECT_TRUE(plat::ReadWholeFile(dir_ + "/dat2/title.mid", &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "song");
  EXPECT_FALSE(plat::ReadWholeFile(dir_ + "/nothing", &data));
  EXPECT_FALSE(plat::ReadWholeFile(dir_ + "/DAT2/Title.MID", &data, 3));  // larger than allowed
  const std::string target = dir_ + "/store.reg";
  ASSERT_TRUE(plat::WriteFileAtomic(target, "one", 3));
  ASSERT_TRUE(plat::WriteFileAtomic(target, "second", 6));
  EXPECT_TRUE(plat::ReadWholeFile(target, &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "second");
  // A write that cannot happen leaves the target alone and no temporary file behind.
  EXPECT_FALSE(plat::WriteFileAtomic(dir_ + "/no/such/folder/x", "x", 1));
  chmod(dir_.c_str(), 0500);
  if (geteuid() != 0) {
    EXPECT_FALSE(plat::WriteFileAtomic(target, "third", 5));
    EXPECT_TRUE(plat::ReadWholeFile(target, &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "second");
  }
  chmod(dir_.c_str(), 0700);
}

TEST(Resources, LookupByTypeAndNameOrNumber) {
  auto text = plat::FindResource("TEXT", "GREETING");
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data), text.size), "hello resource");
  EXPECT_TRUE(plat::FindResource("text", "greeting"));  // names and types without case
  auto bmp = plat::FindResource("BITMAP", 2030);
  ASSERT_TRUE(bmp);
  ASSERT_EQ(bmp.size, 3u);
  EXPECT_EQ(bmp.data[2], 3);
  EXPECT_TRUE(plat::FindResource("WAV", "IDW_01"));
  EXPECT_FALSE(plat::FindResource("WAV", "IDW_02"));
  EXPECT_FALSE(plat::FindResource("BITMAP", 2031));
  EXPECT_FALSE(plat::FindResource("WAV", 2030));  // the type must match
  EXPECT_FALSE(plat::FindResource(nullptr, "x"));
}

}  // namespace
