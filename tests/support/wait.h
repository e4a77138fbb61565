// Waiting on what a test can observe (a file's text, a process's end, a picture), with a bound
// for a program that is stuck: never a fixed sleep in place of the thing waited for.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace zavo_test {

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

/// Waits until the child ends; its status in *status. False when it is still running after ms.
inline bool WaitForExit(pid_t child, int* status, int ms) {
  return WaitFor([&] { return ::waitpid(child, status, WNOHANG) == child; }, ms);
}

}  // namespace zavo_test
