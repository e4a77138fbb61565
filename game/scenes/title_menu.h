/// @file title_menu.h
/// The title (scene 1) with its animated figure and blinking prompt, and the main menu
/// (scene 2) with the five game modes.
#pragma once
#include <cstdint>

#include "game_context.h"

int32_t SceneTitleInit(GameContext* ctx);
/// 0 on decide (next scene the main menu) or after 101 ticks of more than 100 ms (the ranking).
int32_t SceneTitleRun(GameContext* ctx);
int32_t SceneTitleDraw(GameContext* ctx);
/// Polls player 1; 0 when the menu command or player 1's move word is decide, else 1.
int32_t TitleWaitDecide(GameContext* ctx);
/// Steps title animation k and places the eyes (1) and mouth (2) by the figure's frame.
int32_t TitleAnimStep(GameContext* ctx, int32_t k);

int32_t SceneMainMenuInit(GameContext* ctx);
int32_t SceneMainMenuRun(GameContext* ctx);
int32_t SceneMainMenuDraw(GameContext* ctx);
/// The item under the pointer becomes the cursor, on moves that change the pointer's y.
int32_t SceneMainMenuMouseHit(GameContext* ctx);

/// The next scene of each main menu item.
constexpr int32_t kMainMenuItems = 5;
extern const int32_t g_main_menu_next[kMainMenuItems];

/// The draw routines' animation time stamps back to 0, as at program start (tests).
void TitleMenuResetStamps();
