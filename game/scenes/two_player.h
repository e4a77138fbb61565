/// @file two_player.h
/// Two-player mode: each side joins with its decide key, chooses level 1, 3 or 5 and plays an
/// endless game on its own field; a ranked score asks for a name on that side.
#pragma once
#include <cstdint>

#include "game_context.h"

int32_t SceneTwoPlayerInit(GameContext* ctx);
int32_t SceneTwoPlayerRun(GameContext* ctx);
/// State 16 (two-player mode and puzzle play): 0 when the scene is to be left.
int32_t PressStartInput(PlayerRecord* player);
