// A private X server for tests that need a real window: started on a free display number and
// stopped when the object goes. Tests skip when Xvfb is not installed.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace zavo_test {

inline bool ProgramExists(const char* name) {
  std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

class Xvfb {
 public:
  /// screen: the X screen's size and depth, e.g. "640x480x24".
  explicit Xvfb(const char* screen = "1024x768x24") {
    if (!ProgramExists("Xvfb")) return;
    for (int n = 70 + static_cast<int>(getpid() % 50); n < 200; ++n) {
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      struct stat st;
      if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
      pid_t pid = fork();
      if (pid == 0) {
        std::string disp = ":" + std::to_string(n);
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        // -r: no key auto-repeat, so a key held by a test sends one press, as the test means.
        execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-r", nullptr);
        _exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (stat(sock.c_str(), &st) == 0) {
          pid_ = pid;
          display_ = ":" + std::to_string(n);
          return;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // lost a race for the number
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ok() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace zavo_test
