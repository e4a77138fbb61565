// A private X server for tests that need a real window: started on a free display number and
// stopped when the object goes. Tests skip when Xvfb is not installed.
#pragma once
#include <poll.h>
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
    // The server picks a free display itself and writes its number once it takes connections
    // (-displayfd): no race with other servers started at the same time for the same number.
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(fds[0]);
      freopen("/dev/null", "w", stderr);
      freopen("/dev/null", "w", stdout);
      const std::string fd = std::to_string(fds[1]);
      // -r: no key auto-repeat, so a key held by a test sends one press, as the test means.
      // -noreset: the server does not start over each time its last client goes, which would
      // refuse a program that connects in that moment.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-r", "-noreset",
             nullptr);
      _exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return;
    }
    std::string number;
    char c = 0;
    // Bounded for a server that never comes up; it writes its number when ready, or exits.
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 60000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      return;
    }
    pid_ = pid;
    display_ = ":" + number;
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
