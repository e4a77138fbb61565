/// @file demo.h
/// The demo of the attract loop: two computer players meet until a real input or the end of
/// the match.
#pragma once
#include <cstdint>

#include "game_context.h"

/// The computer profile that plays player 1 (player 2 plays the stage's own).
constexpr int32_t kDemoPlayer1Profile = 12;

int32_t SceneDemoInit(GameContext* ctx);
int32_t SceneDemoRun(GameContext* ctx);
