// The SDL backend's own message box on a private X server: it opens as a window of its own with
// the caption as its title, centred on its owner, with the text drawn; real keys and clicks
// (xdotool, through XTEST) answer it, the box goes and the call returns that answer, and the
// owner is sent none of the input given meanwhile.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_on_screen.h"
#include "xvfb.h"

namespace {

using zavo_test::ReadAll;
using zavo_test::WaitFor;

class Screen {
 public:
  explicit Screen(const std::string& display) : display_(display) {}
  std::string Run(const std::string& command) const { return zavo_test::RunOn(display_, command); }
  // The first window whose title is exactly name, or "". The titles are compared here: the
  // search's own pattern does not match every UTF-8 title.
  std::string Find(const std::string& name) const {
    std::istringstream ids(Run("xdotool search --name ."));
    for (std::string id; std::getline(ids, id);) {
      if (Run("xdotool getwindowname " + id) == name + "\n") return id;
    }
    return {};
  }

 private:
  std::string display_;
};

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

Geometry GeometryOf(const Screen& screen, const std::string& window) {
  Geometry g;
  const std::string s = screen.Run("xdotool getwindowgeometry " + window);
  std::sscanf(s.c_str() + s.find("Position: ") + 10, "%d,%d", &g.x, &g.y);
  std::sscanf(s.c_str() + s.find("Geometry: ") + 10, "%dx%d", &g.w, &g.h);
  return g;
}

// The window's pixels as RGB through a screenshot.
std::vector<uint8_t> Shoot(const Screen& screen, const std::string& window, const std::string& stem) {
  screen.Run("import -window " + window + " " + stem + ".png");
  if (std::system(("convert " + stem + ".png -depth 8 rgb:" + stem + ".rgb").c_str()) != 0) return {};
  const std::string raw = ReadAll(stem + ".rgb");
  return {raw.begin(), raw.end()};
}

enum class Act { Keys, Click, Terminate };

struct Case {
  const char* name;
  const char* style;
  const char* caption;
  const char* text;
  bool owner;
  Act act;
  const char* keys;  // for Keys
  int button;        // for Click: which button, from the left
  int answer;
};

// Return is the first button and Escape the second (or the only one), whatever has the focus;
// Space presses the focused one.
const Case kCases[] = {
    {"japanese-ok-return", "ok", "ざぼざぼセレクタ",
     "ディスクに次のものが見つかりません。ディスクの内容を確かめてください。\nDAT2\\ZAVO95.EXE\nDAT1\\ZAVO.EXE", true,
     Act::Keys, "Return", 0, 1},
    {"chinese-yesno-escape", "yesno", "錯誤", "找不到音樂檔案，請確認光碟中的資料夾是否完整，然後再試一次。", true,
     Act::Keys, "Escape", 0, 7},
    {"chinese-okcancel-right-space", "okcancel", "VARDEL MIDI ERROR", "無法開啟 MIDI 裝置。", false, Act::Keys,
     "Right space", 0, 2},
    {"japanese-okcancel-tab-keypad-enter", "okcancel", "ざぼざぼセレクタ", "プログラムを起動できませんでした。", false,
     Act::Keys, "Tab KP_Enter", 0, 1},
    {"japanese-yesno-click-second", "yesno", "ざぼざぼセレクタ", "もう一度起動しますか？", true, Act::Click, "", 1, 7},
    {"chinese-ok-click", "ok", "錯誤", "DirectDraw Init FAILED", false, Act::Click, "", 0, 1},
    // Asked to end while the box is up: the box gives way with its escape answer, the program ends.
    {"japanese-okcancel-terminated", "okcancel", "ざぼざぼセレクタ", "インストールの必要はありません。", true,
     Act::Terminate, "", 0, 2},
};

TEST(SdlMessageBox, ShownAnsweredAndGoneWithTheAnswer) {
  for (const char* tool : {"xdotool", "import", "convert"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  zavo_test::Xvfb x("1024x768x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const Screen screen(x.display());
  const std::string stem = "/tmp/zavo-box-" + std::to_string(getpid());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string log = stem + ".log";
    std::remove(log.c_str());
    const pid_t probe = fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) {
      setenv("DISPLAY", x.display().c_str(), 1);
      setenv("ZAVO_WINDOWED", "1", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      freopen(log.c_str(), "w", stdout);
      dup2(fileno(stdout), fileno(stderr));
      const std::string exe = std::string(ZAVO_BIN_DIR) + "/sdl_probe";
      execl(exe.c_str(), exe.c_str(), "box", c.style, c.caption, c.text, c.owner ? "owner" : "", nullptr);
      _exit(127);
    }
    auto stop = [&] {
      ::kill(probe, SIGKILL);
      ::waitpid(probe, nullptr, 0);
    };
    std::string box;
    if (!WaitFor([&] { return !(box = screen.Find(c.caption)).empty(); }, 10000)) {
      stop();
      FAIL() << "no box; log:\n" << ReadAll(log);
    }
    // It takes the keyboard (there is no window manager to hand it over).
    EXPECT_TRUE(WaitFor([&] { return screen.Run("xdotool getwindowfocus") == box + "\n"; }, 5000));
    const Geometry g = GeometryOf(screen, box);
    ASSERT_GT(g.w, 0);
    std::string owner;
    if (c.owner) {
      owner = screen.Find("probe");
      ASSERT_FALSE(owner.empty());
      const Geometry o = GeometryOf(screen, owner);
      EXPECT_NEAR(g.x + g.w / 2, o.x + o.w / 2, 1);
      EXPECT_NEAR(g.y + g.h / 2, o.y + o.h / 2, 1);
    }
    // The face grey all round, and the text in black above the buttons.
    std::vector<uint8_t> rgb;
    auto grey = [&](int px, int py) {
      const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(g.w) + static_cast<size_t>(px)) * 3;
      return rgb[i] == 192 && rgb[i + 1] == 192 && rgb[i + 2] == 192;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
          rgb = Shoot(screen, box, stem);
          return rgb.size() == static_cast<size_t>(g.w) * static_cast<size_t>(g.h) * 3 && grey(2, 2) &&
                 grey(g.w - 3, g.h - 3);
        },
        5000));
    int black = 0;
    for (int py = 0; py < g.h - 44; ++py) {
      for (int px = 0; px < g.w; ++px) {
        const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(g.w) + static_cast<size_t>(px)) * 3;
        black += rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0 ? 1 : 0;
      }
    }
    EXPECT_GT(black, 60);
    // A click on the owner while the box is up reaches nobody.
    if (c.owner) screen.Run("xdotool mousemove --window " + owner + " 5 5 click 1");
    switch (c.act) {
      case Act::Keys: screen.Run(std::string("xdotool key ") + c.keys); break;
      case Act::Click: {
        const int n = std::string(c.style) == "ok" ? 1 : 2;
        const int bx = n == 1 ? g.w / 2 : g.w / 2 + (c.button == 0 ? -44 : 44);
        screen.Run("xdotool mousemove --window " + box + " " + std::to_string(bx) + " " + std::to_string(g.h - 22) +
                   " click 1");
        break;
      }
      case Act::Terminate: ::kill(probe, SIGTERM); break;
    }
    const std::string answer = "answer " + std::to_string(c.answer) + "\n";
    if (!WaitFor([&] { return ReadAll(log).find("answer ") != std::string::npos; }, 10000)) {
      stop();
      FAIL() << "no answer; log:\n" << ReadAll(log);
    }
    EXPECT_TRUE(WaitFor([&] { return screen.Find(c.caption).empty(); }, 5000)) << "the box stays";
    if (c.owner && c.act != Act::Terminate) {
      EXPECT_FALSE(screen.Find("probe").empty());  // the owner lives on after its box
      ::kill(probe, SIGTERM);
    }
    int status = 0;
    if (!zavo_test::WaitForExit(probe, &status, 10000)) {
      stop();
      FAIL() << "the probe does not end; log:\n" << ReadAll(log);
    }
    const std::string all = ReadAll(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;
    EXPECT_NE(all.find(answer), std::string::npos) << all;
    EXPECT_EQ(all.find("lbutton"), std::string::npos) << all;
    // Standard error has it too, for where no display is.
    EXPECT_NE(all.find(std::string("zavo95: ") + c.caption + ": " + c.text + "\n"), std::string::npos) << all;
    if (c.owner) {
      EXPECT_NE(all.find("destroy"), std::string::npos) << all;
    }
  }
  for (const char* ext : {".log", ".png", ".rgb"}) std::remove((stem + ext).c_str());
}

}  // namespace
