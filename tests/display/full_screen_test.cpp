// Full screen and resized windows under a private X server with no window manager: the picture
// fills the largest 4:3 area of the window as it really is (a full-screen request that nobody
// grants leaves the window at its first size while SDL believes it has the whole screen), and
// the mouse finds the scaled toolbar.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_on_screen.h"
#include "probe/probe_picture.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using zavo_test::RunOn;
using zavo_test::WaitFor;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Rect {
  int x, y, w, h;
};

// The window's place and size as the X server has them.
bool WindowGeometry(const std::string& display, const std::string& window, Rect* r) {
  const std::string out = RunOn(display, "xdotool getwindowgeometry --shell " + window);
  int got = 0;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    got += std::sscanf(line.c_str(), "X=%d", &r->x) + std::sscanf(line.c_str(), "Y=%d", &r->y) +
           std::sscanf(line.c_str(), "WIDTH=%d", &r->w) + std::sscanf(line.c_str(), "HEIGHT=%d", &r->h);
  }
  return got == 4;
}

// The whole X screen as RGB bytes.
bool Screenshot(const std::string& display, const std::string& png, std::vector<uint8_t>* rgb, int* w, int* h) {
  if (RunOn(display, "import -window root '" + png + "' && echo ok").find("ok") == std::string::npos) return false;
  const std::string size = RunOn(display, "identify -format '%w %h' '" + png + "'");
  std::istringstream(size) >> *w >> *h;
  const std::string raw = png + ".rgb";
  if (std::system(("convert '" + png + "' -depth 8 rgb:'" + raw + "'").c_str()) != 0) return false;
  const std::string bytes = ReadAll(raw);
  std::remove(raw.c_str());
  rgb->assign(bytes.begin(), bytes.end());
  return *w > 0 && rgb->size() == static_cast<size_t>(*w) * static_cast<size_t>(*h) * 3;
}

struct Match {
  int flat = 0;    // picture pixels whose neighbours share their colour, looked at
  int wrong = 0;   // of those, shown in another colour
  int margin = 0;  // screen pixels outside the picture that are not black
};

// The test picture expected at `at` on the screen. Where a picture pixel and its eight
// neighbours have one colour, the centre of its scaled place must show exactly that colour,
// whatever the scaling mixes at colour edges; everything outside `at` must be black.
Match Compare(const std::vector<uint8_t>& rgb, int w, int h, const Rect& at) {
  Match m;
  auto index = [](int x, int y) {
    return display_probe::PictureIndex(std::min(std::max(x, 0), 639), std::min(std::max(y, 0), 479));
  };
  for (int py = 0; py < 480; ++py) {
    for (int px = 0; px < 640; ++px) {
      const uint8_t i = index(px, py);
      bool flat = true;
      for (int dy = -1; dy <= 1 && flat; ++dy)
        for (int dx = -1; dx <= 1 && flat; ++dx) flat = index(px + dx, py + dy) == i;
      if (!flat) continue;
      const int sx = at.x + (2 * px + 1) * at.w / 1280, sy = at.y + (2 * py + 1) * at.h / 960;
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) {
        ++m.wrong;
        continue;
      }
      ++m.flat;
      uint8_t r, g, b;
      display_probe::PaletteEntryOf(i, &r, &g, &b);
      const uint8_t* p = &rgb[(static_cast<size_t>(sy) * w + sx) * 3];
      if (std::abs(p[0] - r) > 2 || std::abs(p[1] - g) > 2 || std::abs(p[2] - b) > 2) ++m.wrong;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x >= at.x && y >= at.y && x < at.x + at.w && y < at.y + at.h) continue;
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      if (p[0] > 2 || p[1] > 2 || p[2] > 2) ++m.margin;
    }
  }
  return m;
}

void Stop(pid_t pid) {
  int status = 0;
  if (!zavo_test::WaitForExit(pid, &status, 5000)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

// Both ways of showing a frame: the window's own pixels, scaled on the processor, and the
// renderer's textures.
class FullScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(FullScreen, WholePictureAtTheLargest4To3SizeOfTheRealWindow) {
  for (const char* tool : {"xdotool", "import", "convert", "identify"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  zavo_test::Xvfb x("1024x768x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const std::string& d = x.display();
  const std::string base = std::string(ZAVO_BIN_DIR) + "/full_screen_" + GetParam();
  const std::string out = base + ".txt";
  std::remove(out.c_str());  // not the word of an earlier run
  int toProbe[2];
  ASSERT_EQ(::pipe(toProbe), 0);
  std::fflush(stdout);
  const pid_t probe = ::fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) {
    ::dup2(toProbe[0], STDIN_FILENO);
    ::close(toProbe[0]);
    ::close(toProbe[1]);
    ::setenv("DISPLAY", d.c_str(), 1);
    ::unsetenv("ZAVO_WINDOWED");
    ::setenv("ZAVO_PRESENT", GetParam(), 1);
    // The software graphics driver keeps what it loaded past exit (see the present test).
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::freopen(out.c_str(), "w", stdout);
    const std::string exe = std::string(ZAVO_BIN_DIR) + "/display_probe";
    ::execl(exe.c_str(), exe.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(toProbe[0]);
  ASSERT_TRUE(WaitFor([&] { return ReadAll(out).find("ready") != std::string::npos; }, 15000)) << ReadAll(out);
  std::string window = RunOn(d, "xdotool search --name '^display probe$'");
  while (!window.empty() && window.back() == '\n') window.pop_back();
  ASSERT_FALSE(window.empty());

  // No window manager grants the full screen: the window keeps its first size and place, and
  // shows the picture whole in it. Then the window is resized from outside, as by hand.
  struct Case {
    const char* name;
    Rect window;  // x < 0: as it came
    Rect picture;
  };
  const Case cases[] = {
      {"as_started", {-1, 0, 0, 0}, {192, 144, 640, 480}},    {"960x720", {0, 0, 960, 720}, {0, 0, 960, 720}},
      {"1024x768", {0, 0, 1024, 768}, {0, 0, 1024, 768}},     {"1000x700", {0, 0, 1000, 700}, {33, 0, 933, 700}},
      {"700x700", {100, 20, 700, 700}, {100, 107, 700, 525}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.window.x >= 0) {
      RunOn(d, "xdotool windowmove " + window + " " + std::to_string(c.window.x) + " " + std::to_string(c.window.y) +
                   " windowsize " + window + " " + std::to_string(c.window.w) + " " + std::to_string(c.window.h));
      Rect now{};
      ASSERT_TRUE(
          WaitFor([&] { return WindowGeometry(d, window, &now) && now.w == c.window.w && now.h == c.window.h; }, 5000));
    }
    const std::string png = base + "_" + c.name + ".png";
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    Match m;
    // The resize reaches the program a little after the X server reports it.
    WaitFor(
        [&] {
          if (!Screenshot(d, png, &rgb, &w, &h)) return false;
          m = Compare(rgb, w, h, c.picture);
          return m.wrong == 0 && m.margin == 0;
        },
        5000);
    EXPECT_GT(m.flat, 20000) << "see " << png;
    EXPECT_EQ(m.wrong, 0) << "see " << png;
    EXPECT_EQ(m.margin, 0) << "see " << png;
  }
  ASSERT_EQ(::write(toProbe[1], "quit\n", 5), 5);
  ::close(toProbe[1]);
  Stop(probe);
}

INSTANTIATE_TEST_SUITE_P(Ways, FullScreen, ::testing::Values("window", "renderer"));

// The real game, started full screen: grown to the screen from outside (as a window manager
// does when it grants full screen late), a click on the scaled quit button ends it.
TEST(FullScreenGame, ClickOnTheScaledQuitButtonQuits) {
  for (const char* tool : {"xdotool", "import", "convert"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const fs::path game_dir = fs::path(ZAVO_BIN_DIR) / ".." / "disc" / "DAT2";
  ASSERT_TRUE(fs::exists(game_dir / "ZAVO95.EXE")) << "the game is not built";
  zavo_test::Xvfb x("1024x768x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const std::string& d = x.display();
  char tmpl[] = "/tmp/zavo_full_screen_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path cfg = tmpl;
  const std::string log = (cfg / "game.log").string();
  std::fflush(stdout);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(game_dir.c_str()) != 0) ::_exit(126);
    ::setenv("DISPLAY", d.c_str(), 1);
    ::unsetenv("ZAVO_WINDOWED");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ZAVO_CONFIG_DIR", cfg.c_str(), 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    std::freopen(log.c_str(), "a", stdout);
    std::freopen(log.c_str(), "a", stderr);
    ::execl("./ZAVO95.EXE", "ZAVO95.EXE", nullptr);
    ::_exit(127);
  }
  if (zavo_test::FindGameWindow(d, 15000).empty()) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "no game window";
  }
  // The first window gives way to one the renderer can draw into: look it up once the title
  // shows, then grow it to the whole screen.
  const std::string shot = std::string(ZAVO_BIN_DIR) + "/full_screen_game.png";
  auto lit = [&](int x, int y) {
    RunOn(d, "import -window root '" + shot + "'");
    const std::string v = RunOn(d, "convert '" + shot + "' -crop 80x80+" + std::to_string(x) + "+" + std::to_string(y) +
                                       " +repage -format '%[fx:maxima]' info:");
    return !v.empty() && std::atof(v.c_str()) > 0.1;
  };
  ASSERT_TRUE(WaitFor([&] { return lit(472, 344); }, 15000)) << "see " << shot;
  const std::string window = zavo_test::FindGameWindow(d, 5000);
  ASSERT_FALSE(window.empty());
  RunOn(d, "xdotool windowmove " + window + " 0 0 windowsize " + window + " 1024 768");
  Rect now{};
  ASSERT_TRUE(WaitFor([&] { return WindowGeometry(d, window, &now) && now.w == 1024 && now.h == 768; }, 5000));
  // The game draws into the grown window: the play area reaches where the first window did not.
  ASSERT_TRUE(WaitFor([&] { return lit(40, 300); }, 15000)) << "see " << shot;
  // The quit button's centre (512, 455) of the play area, scaled by 1.6.
  RunOn(d, "xdotool mousemove --window " + window + " 819 728 click 1");
  int status = 0;
  const bool ended = zavo_test::WaitForExit(pid, &status, 15000);
  const std::string png = std::string(ZAVO_BIN_DIR) + "/full_screen_game_not_ended.png";
  if (!ended) {
    RunOn(d, "import -window root '" + png + "'");
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(ended) << ReadAll(log) << "see " << png;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  fs::remove_all(cfg);
}

}  // namespace
