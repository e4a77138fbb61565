// Measures the game program's own cost on the title and the main menu: the CPU time of one
// logic step (SceneManagerStep) and of one frame (SceneDrawFrame, with the flip's conversion
// and present but not its wait for the next 1/60 s slot), then the whole program's CPU use
// while it runs at 60 Hz with its music (goal: under 5 % of one core).
// Usage: shell_bench [seconds of the 60 Hz run, default 10]. Without DISPLAY it draws into
// SDL's offscreen video driver; without SDL_AUDIODRIVER the audio goes to the dummy driver.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/platform.h"
#include "platform/window.h"

#include "app.h"
#include "display.h"
#include "frame.h"
#include "scene_machine.h"
#include "scenes.h"

namespace {

double CpuMicros(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DrainMessages() {
  plat::Message m;
  while (plat::PeekAppMessage(&m, false)) {
    if (!plat::GetAppMessage(&m)) return;
    plat::DispatchAppMessage(m);
  }
}

// Steps (and draws) until the scene runs.
void EnterScene(GameContext* ctx, int32_t scene) {
  ctx->next_scene = scene;
  ctx->scene_phase = PHASE_ENTER;
  for (int i = 0; i < 40 && !(ctx->scene == scene && ctx->scene_phase == PHASE_RUN); ++i) {
    DrainMessages();
    SceneManagerStep(ctx);
    SceneDrawFrame(ctx);
  }
}

struct Stats {
  double median = 0, mean = 0, worst = 0;
};
Stats Summarise(std::vector<double> v) {
  Stats s;
  if (v.empty()) return s;
  s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  std::sort(v.begin(), v.end());
  s.median = v[v.size() / 2];
  s.worst = v.back();
  return s;
}

void MeasureScene(GameContext* ctx, int32_t scene, const char* name, int passes) {
  EnterScene(ctx, scene);
  std::vector<double> steps, frames;
  for (int i = 0; i < passes && ctx->scene == scene && ctx->scene_phase == PHASE_RUN; ++i) {
    DrainMessages();
    double t0 = CpuMicros(CLOCK_THREAD_CPUTIME_ID);
    SceneManagerStep(ctx);
    double t1 = CpuMicros(CLOCK_THREAD_CPUTIME_ID);
    SceneDrawFrame(ctx);
    double t2 = CpuMicros(CLOCK_THREAD_CPUTIME_ID);
    steps.push_back(t1 - t0);
    frames.push_back(t2 - t1);
  }
  // The same frame without its flip: what the scene's own drawing costs.
  std::vector<double> draws;
  const SceneRoutines& routines = SceneRoutinesOf(scene);
  for (int i = 0; i < passes / 2 && routines.draw != nullptr; ++i) {
    double t0 = CpuMicros(CLOCK_THREAD_CPUTIME_ID);
    SurfaceClear(ctx, spSurfBack);
    routines.draw(ctx);
    ToolbarRun(ctx);
    draws.push_back(CpuMicros(CLOCK_THREAD_CPUTIME_ID) - t0);
  }
  const Stats s = Summarise(steps);
  const Stats f = Summarise(frames);
  const Stats d = Summarise(draws);
  std::printf("%-10s %4zu passes  logic step: median %7.1f us, mean %7.1f us, worst %8.1f us\n", name, steps.size(),
              s.median, s.mean, s.worst);
  std::printf("%-10s %4s          frame:      median %7.1f us, mean %7.1f us, worst %8.1f us\n", name, "", f.median,
              f.mean, f.worst);
  std::printf("%-10s %4s          no flip:    median %7.1f us, mean %7.1f us, worst %8.1f us\n", name, "", d.median,
              d.mean, d.worst);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::max(2.0, std::atof(argv[1])) : 10.0;
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ZAVO_WINDOWED", "1", 0);
  // The songs lie in the disc image's game folder, opened by bare name.
  if (chdir(ZAVO_DISC_DAT2) != 0) std::fprintf(stderr, "shell_bench: no disc folder %s: no music\n", ZAVO_DISC_DAT2);
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) {
    std::fprintf(stderr, "shell_bench: platform start failed\n");
    return 1;
  }
  ScenesInstall();
  g_app_class_name = "ZAVO for Windows 95 (bench)";  // never meets a running game
  auto owned = std::make_unique<GameContext>();
  GameContext* ctx = owned.get();
  std::memset(ctx, 0, sizeof(GameContext));
  if (AppZAVOStartUp(ctx, nullptr, 1) == 0) {
    std::fprintf(stderr, "shell_bench: the game did not start\n");
    return 1;
  }
  DrainMessages();  // binds the context, starts the title
  g_app_active = 1;

  std::printf("CPU time of the window thread (the flip's wait for the next slot excluded)\n");
  MeasureScene(ctx, SCENE_TITLE, "title", 600);
  MeasureScene(ctx, SCENE_MAIN_MENU, "main menu", 600);

  // The whole program, every thread (mixer, synthesiser, music stream), at its 60 Hz pace.
  for (int32_t scene : {SCENE_TITLE, SCENE_MAIN_MENU}) {
    EnterScene(ctx, scene);
    const double cpu0 = CpuMicros(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = WallSeconds();
    int passes = 0;
    int32_t code = 0;
    while (WallSeconds() - wall0 < seconds / 2 && AppZAVOLoopPass(ctx, &code) != 0) ++passes;
    const double wall = WallSeconds() - wall0;
    const double cpu = (CpuMicros(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1e6;
    std::printf("%-10s at 60 Hz for %.1f s: %d passes (%.1f a second), CPU %.2f %% of one core (goal < 5 %%)\n",
                scene == SCENE_TITLE ? "title" : "main menu", wall, passes, passes / wall, 100.0 * cpu / wall);
  }

  plat::PostAppMessage(ctx->hwnd, plat::kMsgClose, 0, 0);
  int32_t code = 0;
  while (AppZAVOLoopPass(ctx, &code) != 0) {}
  plat::PlatformShutdown();
  return 0;
}
