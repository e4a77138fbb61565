// Measures the display's cost per frame: the flip (conversion of the 640x480 back buffer through
// the palette, upload and present) and the copies of a typical match frame (one full-screen
// opaque copy, 150 keyed 32x32 sprites, 40 keyed 16x16 glyphs). Goal: both under 1 ms together.
// Usage: display_bench [frames]. Without DISPLAY it draws into SDL's offscreen video driver.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

// Counts only the calling thread: time slept is not in it, nor is work that a library does on
// other threads. 2 s and 500000 ns give 2000500 us.
double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 300 samples give sorted element 150.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // At least 10 frames; text that is not a number reads as 0 and so also gives 10.
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  // SDL reads the driver name when its video starts, so this must come before PlatformInit. The
  // final 0 keeps a value the user has already set.
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ZAVO_WINDOWED", "1", 0);
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) {
    std::fprintf(stderr, "display_bench: platform start failed\n");
    return 1;
  }
  plat::RegisterWindowClass("ZavoDisplayBench", plat::DefaultWindowProc, 0);
  const plat::WindowHandle window = plat::CreateAppWindow("ZavoDisplayBench", "display bench", 640, 480);
  plat::ShowAppWindow(window);
  plat::Display* display = plat::CreateDisplay();
  if (window == 0 || display == nullptr || plat::SetDisplayOwner(display, window) != plat::DisplayResult::Ok ||
      plat::SetDisplayMode(display, 640, 480, 8) != plat::DisplayResult::Ok) {
    std::fprintf(stderr, "display_bench: no display\n");
    return 1;
  }
  plat::Surface* primary = plat::CreatePrimarySurface(display, 1, false);
  plat::Surface* back = plat::GetBackBuffer(primary);
  plat::Surface* background = plat::CreateOffscreenSurface(display, 640, 480);
  plat::Surface* sprites = plat::CreateOffscreenSurface(display, 640, 256);
  plat::Surface* font = plat::CreateOffscreenSurface(display, 640, 16);
  plat::PaletteEntry pal[256];
  for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128, 0};
  plat::Palette* palette = plat::CreatePalette(display, pal);
  plat::AttachPalette(primary, palette);
  plat::SurfaceLock lock;
  for (plat::Surface* s : {background, sprites, font}) {
    plat::LockSurface(s, &lock);
    // 7 is odd, so the pattern runs through all 256 indices before it repeats; index 3, the colour
    // key below, first comes at byte 37 (37 * 7 = 259). About one pixel in 256 is therefore keyed
    // out.
    for (int i = 0; i < lock.pitch * lock.height; ++i) lock.pixels[i] = static_cast<uint8_t>(i * 7);
    plat::UnlockSurface(s);
  }
  plat::SetColourKey(sprites, 3, 3);
  plat::SetColourKey(font, 3, 3);

  std::vector<double> copyUs, flipCpuUs;
  for (int f = 0; f < frames; ++f) {
    const double t0 = ThreadCpuMicros();
    plat::CopyRect(back, 0, 0, background, {0, 0, 640, 480}, false);
    for (int i = 0; i < 150; ++i) {
      // The sheet holds 20 sprites across and 8 down: i = 45 takes column 5, row 2, so sx = 160
      // and sy = 64.
      const int sx = (i % 20) * 32, sy = (i / 20 % 8) * 32;
      // 608 is 640 - 32 and 448 is 480 - 32, so each sprite lies wholly inside the back buffer and
      // its full 32x32 area is copied.
      plat::CopyRect(back, (i * 37) % 608, (i * 53) % 448, sprites, {sx, sy, sx + 32, sy + 32}, true);
    }
    for (int i = 0; i < 40; ++i) {
      const int sx = (i % 40) * 16;
      // 38 glyphs fit on a line here; the last two wrap to x = 0 and 16 at y = 316.
      plat::CopyRect(back, 16 * (i % 38), 300 + 16 * (i / 38), font, {sx, 0, sx + 16, 16}, true);
    }
    copyUs.push_back(ThreadCpuMicros() - t0);
    const double c0 = ThreadCpuMicros();  // CPU time leaves out the pacer's sleep
    plat::Flip(primary);
    flipCpuUs.push_back(ThreadCpuMicros() - c0);
    // Messages are handled outside both timed spans, so their cost enters neither figure.
    plat::Message m;
    while (plat::PeekAppMessage(&m, true)) plat::DispatchAppMessage(m);
  }
  // Each median is taken by itself, so the "together" figure is a sum of medians, not the median
  // of whole frames.
  const double copies = Median(copyUs), flip = Median(flipCpuUs);
  std::printf("display_bench: %d frames (%s)\n", frames, std::getenv("DISPLAY") ? "X display" : "offscreen video");
  std::printf("  match frame copies: %.1f us of CPU (1 full screen, 150 keyed 32x32, 40 keyed glyphs)\n", copies);
  std::printf("  flip (convert 640x480, upload, present): %.1f us of CPU (the pacer's sleep left out)\n", flip);
  std::printf("  together: %.1f us  (goal: under 1000 us)\n", copies + flip);
  // Release runs from the surfaces back to the platform; back was fetched from primary, not
  // created, and gets no release of its own.
  plat::ReleaseSurface(primary);
  plat::ReleaseSurface(background);
  plat::ReleaseSurface(sprites);
  plat::ReleaseSurface(font);
  plat::ReleasePalette(palette);
  plat::ReleaseDisplay(display);
  plat::DestroyAppWindow(window);
  plat::PlatformShutdown();
  return 0;
}
