// The SDL backend with a real X server: a window opens, real key presses and pointer moves
// (sent with xdotool through XTEST) arrive as the right messages, and a post from another thread
// wakes the waiting loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "game_on_screen.h"
#include "xvfb.h"

namespace {

using zavo_test::ReadAll;

bool WaitFor(const std::string& path, const std::string& text, int ms) {
  return zavo_test::WaitForText(path, text, ms);
}

TEST(SdlWindow, RealKeysAndPointerArriveAsMessages) {
  if (!zavo_test::ProgramExists("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  zavo_test::Xvfb x;
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const std::string out = "/tmp/zavo-probe-" + std::to_string(getpid()) + ".txt";
  pid_t probe = fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) {
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("ZAVO_WINDOWED", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    freopen(out.c_str(), "w", stdout);
    std::string exe = std::string(ZAVO_BIN_DIR) + "/sdl_probe";
    execl(exe.c_str(), exe.c_str(), nullptr);
    _exit(127);
  }
  ASSERT_TRUE(WaitFor(out, "ready", 10000)) << ReadAll(out);
  // The post from the other thread wakes the loop, which then finds it.
  ASSERT_TRUE(WaitFor(out, "posted 7 after", 60000)) << ReadAll(out);
  const std::string env = "DISPLAY=" + x.display() + " ";
  const std::string win = "$(" + env + "xdotool search --sync --name '^probe$' | head -1)";
  ASSERT_EQ(std::system((env + "xdotool windowfocus --sync " + win + " 2>/dev/null").c_str()), 0);
  ASSERT_EQ(std::system((env + "xdotool key a Left Up Right Down KP_4 KP_8 Return space "
                               "shift ctrl Escape period slash KP_Enter")
                            .c_str()),
            0);
  ASSERT_EQ(std::system((env + "xdotool mousemove --window " + win + " 100 200").c_str()), 0);
  ASSERT_TRUE(WaitFor(out, "mouse 100 200", 5000)) << ReadAll(out);
  std::string all = ReadAll(out);
  // Each key as its virtual-key number, down then up, in order.
  const int expected[] = {0x41, 0x25, 0x26, 0x27, 0x28, 0x64, 0x68, 0x0D, 0x20, 0x10, 0x11, 0x1B, 0xBE, 0xBF, 0x0D};
  size_t pos = 0;
  for (int vk : expected) {
    std::string down = "keydown " + std::to_string(vk) + " 0";
    std::string up = "keyup " + std::to_string(vk);
    size_t d = all.find(down, pos);
    ASSERT_NE(d, std::string::npos) << "no " << down << " after " << pos << " in\n" << all;
    size_t u = all.find(up, d);
    ASSERT_NE(u, std::string::npos) << "no " << up << "\n" << all;
    pos = d + 1;
  }
  EXPECT_NE(all.find("activate 1"), std::string::npos) << all;
  // A close request from the system (SIGTERM here) destroys the window and ends the loop.
  kill(probe, SIGTERM);
  int status = 0;
  waitpid(probe, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(ReadAll(out).find("destroy"), std::string::npos);
  unlink(out.c_str());
}

}  // namespace
