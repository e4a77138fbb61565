// The real game on a private X server, for the tests that play it with real key presses: runs
// commands against the display, starts the built game from its disc folder and finds its window.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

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

/// Polls done() every 50 ms for up to ms milliseconds.
inline bool WaitFor(const std::function<bool()>& done, int ms) {
  for (int i = 0; i < ms / 50; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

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

}  // namespace zavo_test
