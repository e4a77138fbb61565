/// @file scenes.h
/// Binds the scenes to the shell's scene table and to the engine's call-outs.
#pragma once
#include <cstdint>

#include "game_context.h"

/// Installs every scene's routines and the scenes' hooks. Call once before the program runs.
void ScenesInstall();

/// The run routine of a scene that is not built yet: it ends at once, so the machine moves on
/// by the scene's leave rule; where that rule names no next scene, back to the main menu (for
/// the scenes chosen there) or the title.
int32_t SceneNotBuiltRun(GameContext* ctx);
