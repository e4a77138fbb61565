// Preloaded into a program under measurement: the first time it presents a frame (through
// SDL's renderer or its window surface), the monotonic time in nanoseconds is written to the
// descriptor named by ZAVO_PROBE_FD. Nothing else changes.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static atomic_int stamped;

static void Stamp(void) {
  if (atomic_exchange(&stamped, 1) != 0) return;
  const char* fd = getenv("ZAVO_PROBE_FD");
  if (fd == NULL) return;
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  char line[32];
  const int n = snprintf(line, sizeof line, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
  if (n > 0) (void)!write(atoi(fd), line, (size_t)n);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (real == NULL) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  Stamp();
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int r = real(window);
  if (r == 0) Stamp();
  return r;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (real == NULL) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int r = real(window, rects, count);
  if (r == 0) Stamp();
  return r;
}
