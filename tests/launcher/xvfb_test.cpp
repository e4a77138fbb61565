// The real launcher on a private X server, from a scratch disc: its window as seen on the
// screen, a real click that copies the run-time files and starts the game from DAT2, a second
// launcher that goes away at once, and the close button.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "game_on_screen.h"
#include "launcher_support.h"
#include "xvfb.h"

namespace {

using launcher_test::ScratchFolder;

const char kTitle[] = "ざぼざぼセレクタ";
// How the SDL backend writes a box of the launcher's title to standard error.
const std::string kBoxLine = std::string("zavosel: ") + kTitle + ": " + "ディスクに次のものが見つかりません。";

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

class Screen {
 public:
  explicit Screen(const std::string& display) : display_(display) {}

  std::string Run(const std::string& command) const { return zavo_test::RunOn(display_, command); }

  /// The window's pixels, 390 x 480 RGB, through a screenshot.
  bool Shoot(const std::string& window, const std::string& folder, std::vector<uint8_t>* rgb) const {
    const std::string png = folder + "/shot.png", raw = folder + "/shot.rgb";
    Run("import -window " + window + " " + png);
    if (std::system(("convert " + png + " -depth 8 rgb:" + raw).c_str()) != 0) return false;
    *rgb = launcher_test::ReadBytes(raw);
    return rgb->size() == 390u * 480u * 3u;
  }

 private:
  std::string display_;
};

Rgb At(const std::vector<uint8_t>& rgb, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * 390 + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

bool AnyIn(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1, const Rgb& c) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (At(rgb, x, y) == c) return true;
    }
  }
  return false;
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  for (int i = 0; i < ms / 20; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& env, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::freopen(log.c_str(), "a", stdout);
    std::freopen(log.c_str(), "a", stderr);
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
  }
  return pid;
}

// The exit status when the process ends within ms, else -1.
int ExitWithin(pid_t pid, int ms) {
  int status = 0;
  if (!zavo_test::WaitForExit(pid, &status, ms)) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(LauncherOnScreen, ClickStartsTheGameFromItsFolder) {
  for (const char* tool : {"xdotool", "import", "convert"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  zavo_test::Xvfb x("800x600x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const Screen screen(x.display());

  // A disc of our own: the launcher, a game that says where it was started, the packed
  // run-time and the DirectX folder, and the disc's other parts as empty stand-ins.
  ScratchFolder disc, sys, work;
  const std::string bin = ZAVO_BIN_DIR;
  std::filesystem::copy_file(bin + "/ZAVOSEL", disc / "ZAVOSEL");
  for (const char* part : {"DAT2/libzavoplatform.so", "DAT2/libzavomidi.so", "DAT2/SETUP.EXE", "DAT1/ZAVO.EXE",
                           "DAT1/WING/WING.DLL", "ZAINSCD.EXE"}) {
    launcher_test::WriteText(disc / part, "");
  }
  const std::string report = work / "game.txt";
  launcher_test::WriteText(disc / "DAT2/ZAVO95.EXE",
                           "#!/bin/sh\necho \"cwd $(pwd -P) argc $#\" > \"$ZAVO_TEST_REPORT\"\n");
  ::chmod((disc / "DAT2/ZAVO95.EXE").c_str(), 0755);
  launcher_test::WriteBytes(disc / "DAT2/MSVCRT40.DLL",
                            launcher_test::ReadBytes(launcher_test::FixturePath("text.txt.szdd")));
  launcher_test::WriteText(disc / "DAT2/DIRECTX/DDRAW.DLL", "ddraw");
  const std::vector<std::string> env = {"DISPLAY=" + x.display(), "ZAVO_SYSTEM_DIR=" + sys.path(),
                                        "ZAVO_TEST_REPORT=" + report, "SDL_AUDIODRIVER=dummy"};
  const std::string log = work / "launcher.log";

  const pid_t launcher = Spawn(disc / "ZAVOSEL", env, log);
  ASSERT_GT(launcher, 0);
  std::string window;
  WaitFor(
      [&] {
        window = screen.Run("xdotool search --classname '^ZAVOSEL$'");
        return !window.empty();
      },
      10000);
  if (window.empty()) {
    ::kill(launcher, SIGTERM);
    ::waitpid(launcher, nullptr, 0);
    FAIL() << "no launcher window; log:\n" << launcher_test::ReadText(log);
  }
  window = window.substr(0, window.find('\n'));
  EXPECT_NE(screen.Run("xdotool getwindowgeometry " + window).find("Geometry: 390x480"), std::string::npos);

  // As drawn: white around the picture, the buttons' grey faces with black borders.
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(WaitFor(
      [&] {
        return screen.Shoot(window, work.path(), &rgb) && At(rgb, 5, 5) == Rgb{255, 255, 255};
      },
      5000))
      << launcher_test::ReadText(log);
  EXPECT_TRUE(At(rgb, 15, 330) == (Rgb{0, 0, 0}));
  EXPECT_TRUE(At(rgb, 20, 334) == (Rgb{192, 192, 192}));
  EXPECT_TRUE(At(rgb, 20, 484 - 30) == (Rgb{192, 192, 192}));
  // The pointer over the second button marks its caption.
  screen.Run("xdotool mousemove --window " + window + " 100 372");
  EXPECT_TRUE(WaitFor(
      [&] {
        return screen.Shoot(window, work.path(), &rgb) && AnyIn(rgb, 30, 362, 360, 383, {0, 0, 128});
      },
      5000));
  std::filesystem::copy_file(work / "shot.png", std::string(ZAVO_BIN_DIR) + "/../launcher-screenshot.png",
                             std::filesystem::copy_options::overwrite_existing);

  // A second launcher leaves at once and the first stays.
  const pid_t second = Spawn(disc / "ZAVOSEL", env, log);
  EXPECT_EQ(ExitWithin(second, 10000), 0);
  EXPECT_EQ(::waitpid(launcher, nullptr, WNOHANG), 0);

  // The first button: the run-time copied and expanded, DirectX installed, the game started in DAT2.
  screen.Run("xdotool mousemove --window " + window + " 100 342 click 1");
  ASSERT_TRUE(WaitFor([&] { return launcher_test::Exists(report); }, 10000)) << launcher_test::ReadText(log);
  WaitFor([&] { return launcher_test::ReadText(report).find('\n') != std::string::npos; }, 2000);
  EXPECT_EQ(launcher_test::ReadText(report), "cwd " + std::filesystem::canonical(disc / "DAT2").string() + " argc 0\n");
  EXPECT_EQ(launcher_test::ReadBytes(sys / "MSVCRT40.DLL"),
            launcher_test::ReadBytes(launcher_test::FixturePath("text.txt")));
  EXPECT_EQ(launcher_test::ReadText(sys / "DDRAW.DLL"), "ddraw");

  // The last button closes it.
  screen.Run("xdotool mousemove --window " + window + " 100 462 click 1");
  const int code = ExitWithin(launcher, 10000);
  if (code == -1) {
    ::kill(launcher, SIGTERM);
    ::waitpid(launcher, nullptr, 0);
  }
  EXPECT_EQ(code, 0) << launcher_test::ReadText(log);
}

TEST(LauncherOnScreen, StartsWithoutItsDataFolderAndSaysWhatIsMissing) {
  zavo_test::Xvfb x("800x600x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  if (!zavo_test::ProgramExists("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const Screen screen(x.display());
  // The launcher alone: no DAT2 (and so no platform library of the game's) and no DAT1.
  ScratchFolder disc, sys, work;
  std::filesystem::copy_file(std::string(ZAVO_BIN_DIR) + "/ZAVOSEL", disc / "ZAVOSEL");
  const std::string log = work / "launcher.log";
  const pid_t launcher = Spawn(
      disc / "ZAVOSEL", {"DISPLAY=" + x.display(), "ZAVO_SYSTEM_DIR=" + sys.path(), "SDL_AUDIODRIVER=dummy"}, log);
  ASSERT_GT(launcher, 0);
  // The box is written to standard error as it opens.
  const bool said = WaitFor([&] { return launcher_test::ReadText(log).find(kBoxLine) != std::string::npos; }, 10000);
  // And it is on the screen: a window of the launcher's title beside the launcher's own 390 x 480.
  std::string window, box;
  auto look = [&] {
    window.clear();
    box.clear();
    std::istringstream ids(screen.Run("xdotool search --classname '^ZAVOSEL$'"));
    for (std::string id; std::getline(ids, id);) {
      if (screen.Run("xdotool getwindowname " + id) != std::string(kTitle) + "\n") continue;
      const bool main = screen.Run("xdotool getwindowgeometry " + id).find("Geometry: 390x480") != std::string::npos;
      (main ? window : box) = id;
    }
    return !window.empty() && !box.empty();
  };
  const bool shown = said && WaitFor(look, 10000);
  int black = 0;
  if (shown && zavo_test::ProgramExists("import") && zavo_test::ProgramExists("convert")) {
    // Its text drawn in black on the grey face.
    const std::string png = work / "box.png", raw = work / "box.rgb";
    WaitFor(
        [&] {
          screen.Run("import -window " + box + " " + png);
          black = 0;
          if (std::system(("convert " + png + " -depth 8 rgb:" + raw).c_str()) != 0) return false;
          const std::vector<uint8_t> rgb = launcher_test::ReadBytes(raw);
          for (size_t i = 0; i + 2 < rgb.size(); i += 3) black += rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0;
          return black > 200;
        },
        5000);
    EXPECT_GT(black, 200);
  }
  // Return answers it: the box goes and the launcher stays.
  bool gone = false;
  if (shown) {
    WaitFor([&] { return screen.Run("xdotool getwindowfocus") == box + "\n"; }, 5000);
    screen.Run("xdotool key Return");
    gone = WaitFor([&] { return !look() && !window.empty() && box.empty(); }, 5000);
  }
  const bool alive = ::waitpid(launcher, nullptr, WNOHANG) == 0;
  ::kill(launcher, SIGTERM);
  ::waitpid(launcher, nullptr, 0);
  const std::string text = launcher_test::ReadText(log);
  ASSERT_TRUE(said) << text;
  ASSERT_TRUE(shown) << "no box on the screen; log:\n" << text;
  EXPECT_TRUE(gone) << text;
  EXPECT_TRUE(alive) << text;
  for (const char* part : {"DAT2\\ZAVO95.EXE", "DAT2\\libzavoplatform.so", "DAT1\\ZAVO.EXE", "ZAINSCD.EXE"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
  }
}

TEST(LauncherOnScreen, WithoutADisplayItEndsWithAFailure) {
  ScratchFolder work;
  const std::string log = work / "launcher.log";
  // A display that does not exist: no invisible stand-in driver is taken instead.
  const pid_t launcher = Spawn(std::string(ZAVO_BIN_DIR) + "/ZAVOSEL", {"DISPLAY=:4998", "SDL_AUDIODRIVER=dummy"}, log);
  EXPECT_EQ(ExitWithin(launcher, 20000), 1) << launcher_test::ReadText(log);
  EXPECT_NE(launcher_test::ReadText(log).find("cannot open the display"), std::string::npos)
      << launcher_test::ReadText(log);
}

}  // namespace
