// The real game on a private X server, for the tests that play it with real key presses: runs
// commands against the display, starts the built game from its disc folder and finds its window.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wait.h"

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

/// The game's window as the tests see it: pictures read straight from the X server and
/// scaled back to the game's 640 x 480 (whatever size the window has), and keys given through
/// the server's test extension, as a keyboard gives them. Both are quick, so a key can be let
/// go within a step or two of the game showing that it read it.
class GameScreen {
 public:
  GameScreen(std::string display, std::string window, std::filesystem::path folder)
      : display_(std::move(display)), window_(std::move(window)), folder_(std::move(folder)) {
    x_ = XOpenDisplay(display_.c_str());
    id_ = std::strtoul(window_.c_str(), nullptr, 0);
    if (void* xtst = ::dlopen("libXtst.so.6", RTLD_NOW)) {
      fake_key_ = reinterpret_cast<FakeKey>(::dlsym(xtst, "XTestFakeKeyEvent"));
    }
  }
  ~GameScreen() {
    Keep("last.png");  // what the test saw last, for a person to look at when it failed
    if (x_ != nullptr) XCloseDisplay(x_);
  }
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  /// The window's picture as 640 x 480 RGB; false when it could not be read. Quick (a few ms
  /// even in a sanitizer build), so a press can be let go soon after its effect shows.
  bool Shot(std::vector<uint8_t>* rgb) const {
    rgb->clear();
    if (x_ == nullptr || id_ == 0) return false;
    XWindowAttributes a;
    if (XGetWindowAttributes(x_, id_, &a) == 0 || a.width <= 0 || a.height <= 0) return false;
    XImage* im =
        XGetImage(x_, id_, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (im == nullptr) return false;
    rgb->resize(640u * 480u * 3u);
    // The usual true-colour layout (32 bits a pixel, 8 bits a channel, in this machine's byte
    // order) is read straight from the image's memory; any other through XGetPixel.
    const bool plain = im->bits_per_pixel == 32 && im->red_mask == 0xff0000u && im->green_mask == 0xff00u &&
                       im->blue_mask == 0xffu && im->byte_order == (kLittleEndian ? LSBFirst : MSBFirst);
    uint8_t* o = rgb->data();
    for (int y = 0; y < 480; ++y) {
      const int sy = y * a.height / 480;
      const char* line = im->data + static_cast<size_t>(sy) * static_cast<size_t>(im->bytes_per_line);
      for (int x = 0; x < 640; ++x, o += 3) {
        const int sx = x * a.width / 640;
        uint32_t p = 0;
        if (plain) {
          std::memcpy(&p, line + 4 * sx, 4);
        } else {
          const unsigned long v = XGetPixel(im, sx, sy);
          p = static_cast<uint32_t>(((v & im->red_mask) >> Shift(im->red_mask)) << 16 |
                                    ((v & im->green_mask) >> Shift(im->green_mask)) << 8 |
                                    ((v & im->blue_mask) >> Shift(im->blue_mask)));
        }
        o[0] = static_cast<uint8_t>(p >> 16);
        o[1] = static_cast<uint8_t>(p >> 8);
        o[2] = static_cast<uint8_t>(p);
      }
    }
    XDestroyImage(im);
    last_ = *rgb;
    return true;
  }
  /// Keeps the last picture under name (a .png) in the folder, for a person to look at.
  void Keep(const std::string& name) const {
    if (last_.size() != 640u * 480u * 3u) return;
    const std::string ppm = (folder_ / "shot.ppm").string();
    {
      std::ofstream out(ppm, std::ios::binary);
      out << "P6\n640 480\n255\n";
      out.write(reinterpret_cast<const char*>(last_.data()), static_cast<std::streamsize>(last_.size()));
    }
    RunOn(display_, "convert " + ppm + " " + (folder_ / name).string());
  }

  /// A key goes down (true) or up, as the keyboard sends it (no auto-repeat on the test server),
  /// sent to the server at once.
  void Key(const std::string& key, bool down) const {
    const KeyCode code = x_ != nullptr ? XKeysymToKeycode(x_, XStringToKeysym(key.c_str())) : 0;
    if (fake_key_ != nullptr && code != 0) {
      fake_key_(x_, code, down ? True : False, 0);
      XSync(x_, False);
    } else {
      RunOn(display_, std::string("xdotool ") + (down ? "keydown " : "keyup ") + key);
    }
  }
  /// A press whose effect shows, as a person presses: the key goes down and up again as soon
  /// as done() holds for the window's picture or the game has drawn two new pictures (so it
  /// stepped with the key down), whichever comes first; then, if the effect has not shown yet
  /// (a cursor that blinks shows its row only in part of its blink), it is waited for; then
  /// the key stays up until the game has drawn twice more, so the next press is a new one.
  /// False when the effect never showed within ms.
  ///
  /// The game reads its keys once a step: a press that comes and goes between two steps is
  /// not seen, and one held into the menus' repeat (the tenth step of a hold) moves twice. Two
  /// new pictures are two to six steps; the polls are a few ms apart. Each press writes when
  /// the key went up and when its effect showed to the test's output, so a failure says how
  /// long a press was held. A press whose effect does not follow within forty of the game's
  /// pictures (or 3 s of a still screen) was not read (a game busy elsewhere) and is given
  /// anew.
  bool Press(const std::string& key, const std::function<bool(const std::vector<uint8_t>&)>& done,
             int ms = 30000) const {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
      return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
    };
    std::vector<uint8_t> now, last;
    const auto start = Clock::now();
    bool seen = false;
    for (int attempt = 1; !seen && since(start) < ms; ++attempt) {
      Shot(&last);
      const auto down = Clock::now();
      Key(key, true);
      int changes = 0;
      long polls = 0;
      while (!seen && changes < 2 && since(down) < 2000) {
        ++polls;
        if (!Shot(&now)) continue;
        seen = done(now);
        if (now != last) {
          ++changes;
          last.swap(now);
        }
        if (!seen && changes < 2) Sleep(1);  // the X server and the game get their turn
      }
      Key(key, false);
      const long up_ms = since(down);
      // Not shown yet: wait for it while the game draws on.
      changes = 0;
      auto still = Clock::now();
      while (!seen && changes < 40 && since(still) < 3000) {
        Sleep(2);
        if (!Shot(&now)) continue;
        seen = done(now);
        if (now != last) {
          ++changes;
          last.swap(now);
          still = Clock::now();
        }
      }
      std::printf("[press %s] up after %ld ms (%ld polls), effect %s after %ld ms%s\n", key.c_str(), up_ms, polls,
                  seen ? "seen" : "not seen", since(down), attempt > 1 ? " (pressed anew)" : "");
      std::fflush(stdout);
      Settle();
    }
    return seen;
  }
  /// A key held down until done() holds, for a move the game repeats while the key is held
  /// (a pair pushed down in play), then let go and kept up until the game has drawn twice.
  bool Hold(const std::string& key, const std::function<bool(const std::vector<uint8_t>&)>& done,
            int ms = 30000) const {
    std::vector<uint8_t> now;
    const auto down = std::chrono::steady_clock::now();
    Key(key, true);
    const bool seen = WaitFor([&] { return Shot(&now) && done(now); }, ms);
    Key(key, false);
    std::printf(
        "[hold %s] up after %ld ms, effect %s\n", key.c_str(),
        static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - down).count()),
        seen ? "seen" : "not seen");
    std::fflush(stdout);
    Settle();
    return seen;
  }
  /// Waits, after a key went up, until the game has drawn two new pictures (it stepped with the
  /// key up), at least 50 ms; a screen that stands still lets it go after 400 ms.
  void Settle() const {
    std::vector<uint8_t> last, now;
    const auto start = std::chrono::steady_clock::now();
    Shot(&last);
    int changes = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
      Sleep(5);
      if (Shot(&now) && now != last) {
        ++changes;
        last.swap(now);
      }
      if (changes >= 2 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(50)) break;
    }
  }
  /// A key held for hold_ms and let go, for input whose effect the test does not look at (the
  /// pairs pushed down until the field tops out): 100 ms is at most six steps, shorter than any
  /// repeat, so it moves things once however the press lands.
  void Tap(const std::string& key, int hold_ms = 100) const {
    const auto down = std::chrono::steady_clock::now();
    Key(key, true);
    Sleep(hold_ms);
    Key(key, false);
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - down);
    if (held.count() > hold_ms + 50) {
      std::printf("[tap %s] held %ld ms instead of %d\n", key.c_str(), static_cast<long>(held.count()), hold_ms);
      std::fflush(stdout);
    }
  }
  void Click(int x, int y) const {
    RunOn(display_,
          "xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
  void MovePointer(int x, int y) const {
    RunOn(display_, "xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
  }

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
  /// How many pixels of the box [x0, x1) x [y0, y1) are bright (some channel above 140): text,
  /// markers and blobs on the game's dark fields, whatever colour they blink in.
  static int Ink(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 640 + x) * 3;
        if (std::max({p[0], p[1], p[2]}) > 140) ++n;
      }
    return n;
  }
  /// The share of pixels in a box that differ clearly between two pictures.
  static double ChangedIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1,
                          int y1) {
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t differ = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int{a[i + c]} - int{b[i + c]}));
        if (d > 8) ++differ;
      }
    return static_cast<double>(differ) / ((x1 - x0) * (y1 - y0));
  }
  /// The main menu's highlighted row (0 to 4, 40 pixels apart), or -1.
  static int MenuRow(const std::vector<uint8_t>& rgb) {
    for (int k = 0; k < 5; ++k) {
      const uint8_t* p = rgb.data() + (static_cast<size_t>(147 + 40 * k) * 640 + 445) * 3;
      if (p[0] > 200 && p[2] < 150) return k;
    }
    return -1;
  }
  /// Leaves a screen with a press: the key goes up as soon as the fade-out has begun, so it is
  /// never held into the next screen, which then stands faded in (its picture in *now).
  bool Leave(const std::string& key, std::vector<uint8_t>* now, int ms = 30000) const {
    const std::vector<uint8_t> before = *now;
    if (!Press(
            key, [&](const std::vector<uint8_t>& p) { return Changed(before, p) > 0.3; }, ms))
      return false;
    return WaitForNextScreen(before, now, ms);
  }
  /// Moves the main menu's highlight to row by single presses of the keypad's 2, each one
  /// waited for.
  bool MenuTo(int row, std::vector<uint8_t>* now, int ms = 30000) const {
    for (int i = 0; i < 5 && Shot(now) && MenuRow(*now) != row; ++i) {
      const int from = MenuRow(*now);
      if (from < 0) return false;
      if (!Press(
              "KP_2", [&](const std::vector<uint8_t>& p) { return MenuRow(p) == (from + 1) % 5; }, ms))
        return false;
    }
    return Shot(now) && MenuRow(*now) == row;
  }
  static bool Near(const std::vector<uint8_t>& rgb, int x, int y, int r, int g, int b) {
    const size_t i = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
    return std::abs(rgb[i] - r) <= 4 && std::abs(rgb[i + 1] - g) <= 4 && std::abs(rgb[i + 2] - b) <= 4;
  }

  /// Waits for the first screen, standing faded in (see WaitForNextScreen); its picture in *now.
  bool WaitForFirstScreen(std::vector<uint8_t>* now, int ms) const {
    return WaitForStanding([](const std::vector<uint8_t>& p) { return FadedIn(p); }, now, ms);
  }
  /// Waits until another screen than `before` stands fully faded in (the scene runs and reads
  /// keys from then on); its picture in *now. Animation within a screen changes far less than
  /// a third of it.
  bool WaitForNextScreen(const std::vector<uint8_t>& before, std::vector<uint8_t>* now, int ms) const {
    return WaitForStanding([&](const std::vector<uint8_t>& p) { return FadedIn(p) && Changed(before, p) > 0.3; }, now,
                           ms);
  }

 private:
  /// A scene's first frame is drawn once in full colour before its fade-in starts from black,
  /// so a picture that shows the screen counts only when the game's next picture shows it too
  /// (or nothing changes for a second: a still screen).
  bool WaitForStanding(const std::function<bool(const std::vector<uint8_t>&)>& shows, std::vector<uint8_t>* now,
                       int ms) const {
    std::vector<uint8_t> candidate;
    auto since = std::chrono::steady_clock::now();
    return WaitFor(
        [&] {
          if (!Shot(now)) return false;
          if (!shows(*now)) {
            candidate.clear();
            return false;
          }
          if (candidate.empty()) {
            candidate = *now;
            since = std::chrono::steady_clock::now();
            return false;
          }
          return *now != candidate || std::chrono::steady_clock::now() - since > std::chrono::seconds(1);
        },
        ms);
  }
  using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
  static constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  static int Shift(unsigned long mask) {
    int n = 0;
    while (mask != 0 && (mask & 1u) == 0) {
      mask >>= 1;
      ++n;
    }
    return n;
  }
  std::string display_, window_;
  std::filesystem::path folder_;
  Display* x_ = nullptr;
  Window id_ = 0;
  FakeKey fake_key_ = nullptr;
  mutable std::vector<uint8_t> last_;
};

}  // namespace zavo_test
