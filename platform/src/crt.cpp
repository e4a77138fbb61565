#include "platform/crt.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace plat {
namespace {

// The game is single-threaded, but an atomic keeps a stray call from another thread defined.
std::atomic<uint32_t> gState{1};

}  // namespace

void CrtSrand(uint32_t seed) { gState.store(seed, std::memory_order_relaxed); }

int32_t CrtRand() {
  const uint32_t next = gState.load(std::memory_order_relaxed) * 214013u + 2531011u;
  gState.store(next, std::memory_order_relaxed);
  return static_cast<int32_t>((next >> 16) & 0x7FFFu);
}

uint32_t CrtRandState() { return gState.load(std::memory_order_relaxed); }

int FormatText(char* out, size_t size, const char* fmt, ...) {
  if (out == nullptr || size == 0) return 0;
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(out, size, fmt, args);
  va_end(args);
  if (n < 0) {
    out[0] = '\0';
    return 0;
  }
  return n < static_cast<int>(size) ? n : static_cast<int>(size) - 1;
}

}  // namespace plat
