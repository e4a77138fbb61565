// Plays a Standard MIDI File through the music library and the sound output, once (reporting
// when the song has ended) or in a loop until the given time has passed or Ctrl+C.
// Usage: zavomidi-play [--loop] [--seconds N] song.mid
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "zavomidi.h"

namespace {

std::atomic<bool> gInterrupted{false};
void* gPlayer = nullptr;
bool gEnded = false;

intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == zavomidi::kMsgMusicNotify) {
    if (wParam == 0) {
      std::printf("song ended\n");
      std::fflush(stdout);
      gEnded = true;
    }
    AppKTSDMusicStop(gPlayer, static_cast<int32_t>(wParam));
    return 0;
  }
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

int Usage() {
  std::fprintf(stderr, "usage: zavomidi-play [--loop] [--seconds N] song.mid\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool loop = false;
  double seconds = 0;  // 0: until the end (once) or Ctrl+C (loop)
  const char* song = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--loop") == 0) {
      loop = true;
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (argv[i][0] == '-' || song != nullptr) {
      return Usage();
    } else {
      song = argv[i];
    }
  }
  if (song == nullptr) return Usage();
  // The player needs a window for its messages but no display: without one, SDL's dummy video.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) {
    std::fprintf(stderr, "zavomidi-play: the platform did not start\n");
    return 1;
  }
  std::signal(SIGINT, [](int) { gInterrupted = true; });
  plat::RegisterWindowClass("zavomidi-play", Proc, 1);
  const plat::WindowHandle window = plat::CreateAppWindow("zavomidi-play", "zavomidi-play", 64, 64);
  gPlayer = AppKTSDInitSoundManager(window);
  if (gPlayer == nullptr) {
    std::fprintf(stderr, "zavomidi-play: no music player\n");
    return 1;
  }
  int rc = 0;
  if (AppKTSDMusicSelect(gPlayer, song, loop ? 1 : 0) != 1 || AppKTSDMusicPlay(gPlayer) != 1) {
    std::fprintf(stderr, "zavomidi-play: %s cannot be played\n", song);
    rc = 1;
  } else {
    std::printf("playing %s%s\n", song, loop ? " in a loop" : "");
    std::fflush(stdout);
    const uint32_t start = plat::TickCount();
    while (!gInterrupted && !gEnded && (seconds <= 0 || plat::TickCount() - start < seconds * 1000)) {
      plat::Message m;
      while (plat::PeekAppMessage(&m, true)) plat::DispatchAppMessage(m);
      plat::SleepMillis(10);
    }
  }
  AppKTSDMusicStop(gPlayer, 1);
  AppKTSDTermSoundManager(gPlayer);
  plat::Message m;
  while (plat::PeekAppMessage(&m, true)) {}
  plat::DestroyAppWindow(window);
  plat::PlatformShutdown();
  return rc;
}
