/// @file scenes.h
/// Binds the scenes to the shell's scene table and to the engine's call-outs.
#pragma once
#include <cstdint>

#include "game_context.h"

/// Installs every scene's routines and the scenes' hooks. Call once before the program runs.
void ScenesInstall();
