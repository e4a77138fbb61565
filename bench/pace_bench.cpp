// Measures the 60 Hz pacing of an empty loop: achieved steps a second over a stretch of real
// time and the CPU time spent, as a share of one core. Usage: pace_bench [seconds]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/platform.h"

namespace {

double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  // The pacer needs the real clock but no window: without a display use SDL's dummy video.
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) {
    std::fprintf(stderr, "pace_bench: platform start failed\n");
    return 1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const double c0 = CpuSeconds();
  long steps = 0;
  double elapsed = 0;
  do {
    plat::PaceFrame();
    ++steps;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  } while (elapsed < seconds);
  const double cpu = CpuSeconds() - c0;
  std::printf("steps: %ld in %.3f s\n", steps, elapsed);
  std::printf("step rate: %.3f steps/s (goal 60 +- 0.5)\n", static_cast<double>(steps) / elapsed);
  std::printf("cpu while pacing: %.3f %% of one core (goal under 2 %%)\n", 100.0 * cpu / elapsed);
  plat::PlatformShutdown();
  return 0;
}
