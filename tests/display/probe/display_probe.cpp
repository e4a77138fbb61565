// Shows the test picture through the game's display start-up in a real window (SDL backend),
// then takes commands on standard input: "fade" runs one fade-out step and flips without
// drawing anything new, "quit" ends. Prints "ready" and "faded" when the screen shows them.
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "display.h"
#include "game_context.h"
#include "palette.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "probe_picture.h"

namespace {

void Pump() {
  plat::Message m;
  while (plat::PeekAppMessage(&m, true)) plat::DispatchAppMessage(m);
}

// Some paced flips of the same back buffer, so the X server surely shows it.
void Show() {
  for (int i = 0; i < 20; ++i) {
    Pump();
    plat::Flip(spSurfPrimary);
  }
}

}  // namespace

int main() {
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) return 2;
  plat::RegisterWindowClass("ZavoDisplayProbe", plat::DefaultWindowProc, 0);
  auto ctx = std::make_unique<GameContext>();
  ctx->hwnd = plat::CreateAppWindow("ZavoDisplayProbe", "display probe", 640, 480);
  if (ctx->hwnd == 0) return 3;
  plat::ShowAppWindow(ctx->hwnd);
  if (AppZAVOInitDirectDraw(ctx.get()) == 0) {
    AppZAVODirectDrawFailed(ctx.get());
    return 4;
  }
  plat::PaletteEntry pal[256];
  for (int i = 0; i < 256; ++i) display_probe::PaletteEntryOf(i, &pal[i].red, &pal[i].green, &pal[i].blue);
  plat::SetPaletteEntries(spDDPalette, 0, 256, pal);
  plat::SurfaceLock lock;
  if (plat::LockSurface(spSurfBack, &lock) != plat::DisplayResult::Ok) return 5;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) lock.pixels[y * lock.pitch + x] = display_probe::PictureIndex(x, y);
  }
  plat::UnlockSurface(spSurfBack);
  Show();
  std::printf("ready\n");
  std::fflush(stdout);

  char line[64];
  while (plat::IsWindowAlive(ctx->hwnd)) {
    // Like the game, keep showing frames (paced by the flip) while nothing else happens.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) {
      Pump();
      plat::Flip(spSurfPrimary);
      continue;
    }
    if (std::fgets(line, sizeof line, stdin) == nullptr || std::strncmp(line, "quit", 4) == 0) break;
    if (std::strncmp(line, "fade", 4) == 0) {
      PaletteFadeOutStep(ctx.get());
      Show();
      std::printf("faded\n");
      std::fflush(stdout);
    }
  }
  AppZAVOTermDirectDraw(ctx.get());
  if (plat::IsWindowAlive(ctx->hwnd)) plat::DestroyAppWindow(ctx->hwnd);
  plat::PlatformShutdown();
  return 0;
}
