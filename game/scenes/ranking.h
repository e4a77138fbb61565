/// @file ranking.h
/// The ranking tables in play: placing a score, the name entry (in a match and as a scene of
/// its own), the ranking scene of the attract loop and the drawing of a whole table.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "game_context.h"

/// Screen pixels of the wipe that raises the story table over the two-player one, by step.
constexpr int32_t kWipeSteps = 50;
extern const int32_t g_wipe_heights[kWipeSteps];

/// 1 when the player's score ranks: `rank_slot` set and the rows below moved down.
int32_t RankingFindSlot(PlayerRecord* player);
/// Prepares the row `rank_slot` of the player: "AAA", score and cleared count.
int32_t NameEntryBegin(GameContext* ctx, int32_t player_index);
/// One step of the entry; 0 once the third letter is decided.
int32_t NameEntryStep(GameContext* ctx, int32_t player_index);
/// The in-match overlay on the player's side of the screen.
int32_t NameEntryDrawOverlay(GameContext* ctx, int32_t player_index);
int32_t SceneNameEntryDraw(GameContext* ctx);

int32_t SceneRankingInit(GameContext* ctx);
int32_t SceneRankingRun(GameContext* ctx);
int32_t SceneRankingDraw(GameContext* ctx);
/// 0 on a decide (left click or player 1's decide key), else 1.
int32_t RankingWaitDecide(GameContext* ctx);
/// The whole table `table` with its caption onto `dst` (the scene plans of scenes 9 and 22).
int32_t RankingDrawTable(GameContext* ctx, plat::Surface* dst, int32_t table);

void ScenesInstallRanking();
