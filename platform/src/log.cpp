#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace plat {
namespace {
std::string g_log_name = "zavo";
}  // namespace

void SetLogName(const char* name) { g_log_name = name != nullptr ? name : "zavo"; }
const char* LogName() { return g_log_name.c_str(); }

void LogLine(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // One write for the whole line, so lines from two threads never interleave.
  std::string line = g_log_name + ": " + text + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace plat
