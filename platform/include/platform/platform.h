/// @file platform.h
/// Start-up and shut-down of the platform layer, and the choice of backend.
#pragma once

namespace plat {

enum class BackendKind {
  Sdl,       // real window, sound and input through SDL2
  Headless,  // tests: virtual clock, scripted input, captured frames and sound
};

/// The backend named by the environment (ZAVO_BACKEND=headless), else SDL.
BackendKind BackendFromEnvironment();

/// Starts the platform with the given backend. Safe to call once per process;
/// a second call with the same kind does nothing and succeeds.
bool PlatformInit(BackendKind kind);
void PlatformShutdown();
BackendKind CurrentBackend();
bool PlatformIsHeadless();

}  // namespace plat
