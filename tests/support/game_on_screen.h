// The real game on a private X server, for the tests that play it with real key presses: runs
// commands against the display, starts the built game from its disc folder and finds its window.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zavo_test {

/// Runs a shell command with DISPLAY set and returns what it printed.
inline std::string RunOn(const std::string& display, const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    ::pclose(p);
  }
  return out;
}

/// Polls done() until it holds or ms milliseconds have passed (a bound for a stuck program,
/// not a measurement: under load each poll may take long).
inline bool WaitFor(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Waits until the file holds the text.
inline bool WaitForText(const std::string& path, const std::string& text, int ms) {
  return WaitFor([&] { return ReadAll(path).find(text) != std::string::npos; }, ms);
}

/// Only for the shape of input (how long a key stays down), never to wait for the program.
inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

/// Starts DAT2/ZAVO95.EXE from its folder in a window on the display, with its settings in cfg
/// and its output appended to log. Returns the process, or -1.
inline pid_t StartGame(const std::filesystem::path& gameDir, const std::string& display,
                       const std::filesystem::path& cfg, const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(gameDir.c_str()) != 0) ::_exit(126);
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("ZAVO_WINDOWED", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ZAVO_CONFIG_DIR", cfg.c_str(), 1);
    std::freopen(log.c_str(), "a", stdout);
    std::freopen(log.c_str(), "a", stderr);
    ::execl("./ZAVO95.EXE", "ZAVO95.EXE", nullptr);
    ::_exit(127);
  }
  return pid;
}

/// The game's window id as xdotool names it, waiting up to ms; empty when it never came.
inline std::string FindGameWindow(const std::string& display, int ms) {
  std::string window;
  WaitFor(
      [&] {
        window = RunOn(display, "xdotool search --name '^ZAVO for Windows95$'");
        while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
        return !window.empty();
      },
      ms);
  return window;
}


/// The game's window as the tests see it: screenshots scaled back to the game's 640 x 480
/// (whatever size the window has), and keys given as a person gives them.
class GameScreen {
 public:
  GameScreen(std::string display, std::string window, std::filesystem::path folder)
      : display_(std::move(display)), window_(std::move(window)), folder_(std::move(folder)) {}

  /// The window's picture as 640 x 480 RGB; false when the screenshot failed.
  bool Shot(std::vector<uint8_t>* rgb) const {
    const std::string png = (folder_ / "shot.png").string(), raw = (folder_ / "shot.rgb").string();
    RunOn(display_, "import -window " + window_ + " " + png);
    RunOn(display_, "convert " + png + " -sample '640x480!' -depth 8 rgb:" + raw);
    const std::string bytes = ReadAll(raw);
    rgb->assign(bytes.begin(), bytes.end());
    return rgb->size() == 640u * 480u * 3u;
  }
  /// Keeps the last screenshot under name in the folder, for a person to look at.
  void Keep(const std::string& name) const {
    std::error_code ec;
    std::filesystem::copy_file(folder_ / "shot.png", folder_ / name, std::filesystem::copy_options::overwrite_existing, ec);
  }

  /// A key held for hold_ms and let go, then up for a while so that the next key is a new press.
  /// The game reads arrows and keypad digits once a step (sixty a second): a hold of 90 ms is a
  /// few steps, shorter than the menus' and the play's first repeat (11 and 8 steps); the key
  /// then stays up for 200 ms so that a stalled game still sees it up before the next press.
  void Tap(const std::string& key, int hold_ms = 90) const {
    RunOn(display_, "xdotool keydown " + key);
    Sleep(hold_ms);
    RunOn(display_, "xdotool keyup " + key);
    Sleep(200);
  }
  void Click(int x, int y) const { RunOn(display_, "xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " click 1"); }
  void MovePointer(int x, int y) const { RunOn(display_, "xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y)); }

  /// A screen fully faded in: every scene keeps the toolbar's light button face here, and it is
  /// only this light once the palette stands at its end.
  static bool FadedIn(const std::vector<uint8_t>& rgb) { return Near(rgb, 500, 447, 245, 245, 250); }
  /// The share of pixels above the toolbar that differ clearly between two pictures.
  static double Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < 640u * 440u * 3u; i += 3) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a[i + c]} - int{b[i + c]}));
      if (d > 8) ++differ;
    }
    return static_cast<double>(differ) / (640.0 * 440.0);
  }
  static bool Near(const std::vector<uint8_t>& rgb, int x, int y, int r, int g, int b) {
    const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
    return std::abs(rgb[i] - r) <= 4 && std::abs(rgb[i + 1] - g) <= 4 && std::abs(rgb[i + 2] - b) <= 4;
  }

  /// Waits for the first screen, faded in; its picture in *now.
  bool WaitForFirstScreen(std::vector<uint8_t>* now, int ms) const {
    return WaitFor([&] { return Shot(now) && FadedIn(*now); }, ms);
  }
  /// Waits until another screen than `before` stands fully faded in (the scene runs and reads
  /// keys from then on); its picture in *now. Animation within a screen changes far less than
  /// a third of it.
  bool WaitForNextScreen(const std::vector<uint8_t>& before, std::vector<uint8_t>* now, int ms) const {
    return WaitFor([&] { return Shot(now) && FadedIn(*now) && Changed(before, *now) > 0.3; }, ms);
  }

 private:
  std::string display_, window_;
  std::filesystem::path folder_;
};

}  // namespace zavo_test
