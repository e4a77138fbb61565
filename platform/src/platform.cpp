#include "platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "backend.h"
#include "platform/sound.h"

namespace plat {
namespace {

std::mutex gInitMutex;
bool gStarted = false;
BackendKind gKind = BackendKind::Headless;
std::unique_ptr<detail::EventBackend> gEvents;

}  // namespace

BackendKind BackendFromEnvironment() {
  const char* v = std::getenv("ZAVO_BACKEND");
  if (v != nullptr && std::strcmp(v, "headless") == 0) return BackendKind::Headless;
  return BackendKind::Sdl;
}

bool PlatformInit(BackendKind kind) {
  std::lock_guard<std::mutex> lock(gInitMutex);
  if (gStarted) return kind == gKind;
  gKind = kind;
  gEvents.reset(kind == BackendKind::Sdl ? detail::MakeSdlEventBackend() : detail::MakeHeadlessEventBackend());
  if (!gEvents->Init()) {
    gEvents.reset();
    return false;
  }
  gStarted = true;
  return true;
}

void PlatformShutdown() {
  std::lock_guard<std::mutex> lock(gInitMutex);
  if (!gStarted) return;
  SoundShutdown();  // the mixer's device and threads go before the backend under them
  gEvents->Shutdown();
  gEvents.reset();
  gStarted = false;
}

BackendKind CurrentBackend() { return gKind; }
bool PlatformIsHeadless() { return gKind == BackendKind::Headless; }

namespace detail {

EventBackend& Events() {
  // Services used before start-up (a test that forgot PlatformInit) get the headless backend
  // rather than a null dereference.
  if (!gEvents) PlatformInit(BackendKind::Headless);
  return *gEvents;
}

}  // namespace detail
}  // namespace plat
