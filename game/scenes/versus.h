/// @file versus.h
/// Versus mode (two people, garbage both ways, rounds until the loser stops), the level select
/// shared with two-player mode, and the match set-up shared by the versus, two-player and demo
/// scenes.
#pragma once
#include <cstdint>

#include "game_context.h"

int32_t SceneVersusInit(GameContext* ctx);
int32_t SceneVersusRun(GameContext* ctx);
/// State 14 (versus and two-player): 0 when the scene is to be left (`next_scene` set).
int32_t LevelSelectInput(PlayerRecord* player);
/// State 15, the loser's YES/NO after a round. Always 1.
int32_t VersusContinueInput(PlayerRecord* player);

/// Both records zeroed and linked, pair lists shuffled with the first pair copied, empty
/// fields, player 1's character `stage` and player 2's `p2_character`. Seeds the generator.
void ModesMatchSetUp(GameContext* ctx, int32_t game_mode, int32_t p2_character);

/// Installs the versus, two-player, demo, ranking, name-entry and ending scenes and their
/// engine and drawing hooks.
void ScenesInstallModes();
