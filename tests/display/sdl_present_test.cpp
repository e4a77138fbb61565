// The SDL display in a real X server: a screenshot equals the test picture converted through
// its palette, pixel for pixel, and one fade-out step shows the darker palette with no redraw.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_on_screen.h"
#include "probe/probe_picture.h"
#include "xvfb.h"

namespace {

using zavo_test::ReadAll;

bool WaitFor(const std::string& path, const std::string& text, int ms) {
  return zavo_test::WaitForText(path, text, ms);
}

// The whole X screen as RGB bytes, through ImageMagick's import.
bool Screenshot(const std::string& display, const std::string& png, std::vector<uint8_t>* rgb, int* w, int* h) {
  const std::string cmd = "DISPLAY=" + display + " import -window root '" + png + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return false;
  const std::string raw = png + ".rgb";
  const std::string size = png + ".size";
  if (std::system(("convert '" + png + "' -depth 8 rgb:'" + raw + "' && identify -format '%w %h' '" + png + "' > '" +
                   size + "'")
                      .c_str()) != 0) {
    return false;
  }
  std::istringstream(ReadAll(size)) >> *w >> *h;
  const std::string bytes = ReadAll(raw);
  std::remove(raw.c_str());
  std::remove(size.c_str());
  rgb->assign(bytes.begin(), bytes.end());
  return rgb->size() == static_cast<size_t>(*w) * static_cast<size_t>(*h) * 3;
}

// Counts pixels of the screen that differ from the picture (at its place, dimmed by `drop` a
// channel), and of the margins that are not black.
void Compare(const std::vector<uint8_t>& rgb, int w, int h, int drop, int* pictureBad, int* marginBad) {
  const int ox = (w - 640) / 2, oy = (h - 480) / 2;
  *pictureBad = *marginBad = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      const int px = x - ox, py = y - oy;
      if (px < 0 || py < 0 || px >= 640 || py >= 480) {
        if (p[0] != 0 || p[1] != 0 || p[2] != 0) ++*marginBad;
        continue;
      }
      uint8_t r, g, b;
      display_probe::PaletteEntryOf(display_probe::PictureIndex(px, py), &r, &g, &b);
      auto dim = [drop](uint8_t v) { return v > drop ? v - drop : 0; };
      if (p[0] != dim(r) || p[1] != dim(g) || p[2] != dim(b)) ++*pictureBad;
    }
  }
}

// A new window's first frames may reach the X server a little later than the probe's word:
// look again for a while before calling a difference a failure.
bool ShotUntil(const std::string& display, const std::string& png, int drop, int* bad, int* margin) {
  bool shot = true;
  zavo_test::WaitFor(
      [&] {
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        shot = Screenshot(display, png, &rgb, &w, &h) && w >= 640 && h >= 480;
        if (!shot) return true;
        Compare(rgb, w, h, drop, bad, margin);
        return *bad == 0 && *margin == 0;
      },
      10000);
  return shot;
}

// Both ways of showing a frame: straight into the window's pixels (what a 640x480 screen gets)
// and through the renderer's scaled texture (what larger screens get), here at scale 1.
class SdlPresent : public ::testing::TestWithParam<const char*> {};

TEST_P(SdlPresent, ScreenshotEqualsThePictureThroughItsPalette) {
  if (!zavo_test::ProgramExists("import")) GTEST_SKIP() << "ImageMagick is not installed";
  // A 640 x 480 screen: the borderless full-screen window shows the picture at scale 1 (a bare
  // X server has no window manager to resize a full-screen window to any other size).
  zavo_test::Xvfb x("640x480x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  // The screenshots stay in the build folder for a person to look at.
  const std::string base = std::string(ZAVO_BIN_DIR) + "/display_present_" + GetParam();
  const std::string out = base + ".txt";
  int toProbe[2];
  ASSERT_EQ(pipe(toProbe), 0);
  std::fflush(stdout);
  pid_t probe = fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) {
    dup2(toProbe[0], STDIN_FILENO);
    close(toProbe[0]);
    close(toProbe[1]);
    setenv("DISPLAY", x.display().c_str(), 1);
    unsetenv("ZAVO_WINDOWED");  // the real thing: borderless full screen
    setenv("ZAVO_PRESENT", GetParam(), 1);
    if (std::strcmp(GetParam(), "renderer") == 0) {
      // The software graphics driver behind the renderer is unloaded at exit with what it keeps,
      // which the leak checker then cannot name; our own objects are checked by the other tests.
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    freopen(out.c_str(), "w", stdout);
    const std::string exe = std::string(ZAVO_BIN_DIR) + "/display_probe";
    execl(exe.c_str(), exe.c_str(), nullptr);
    _exit(127);
  }
  close(toProbe[0]);
  auto say = [&](const char* s) {
    ASSERT_EQ(write(toProbe[1], s, std::strlen(s)), static_cast<ssize_t>(std::strlen(s)));
  };

  ASSERT_TRUE(WaitFor(out, "ready", 15000)) << ReadAll(out);
  int bad = 0, margin = 0;
  ASSERT_TRUE(ShotUntil(x.display(), base + "_full.png", 0, &bad, &margin));
  EXPECT_EQ(bad, 0) << "see " << base << "_full.png";
  EXPECT_EQ(margin, 0);

  say("fade\n");
  ASSERT_TRUE(WaitFor(out, "faded", 10000)) << ReadAll(out);
  ASSERT_TRUE(ShotUntil(x.display(), base + "_faded.png", 50, &bad, &margin));
  EXPECT_EQ(bad, 0) << "see " << base << "_faded.png";
  EXPECT_EQ(margin, 0);

  say("quit\n");
  close(toProbe[1]);
  int status = 0;
  if (!zavo_test::WaitForExit(probe, &status, 5000)) {
    kill(probe, SIGKILL);
    waitpid(probe, &status, 0);
    ADD_FAILURE() << "the probe did not end";
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, SdlPresent, ::testing::Values("window", "renderer"));

}  // namespace
