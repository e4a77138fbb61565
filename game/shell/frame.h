/// @file frame.h
/// One frame: the scene's picture on the back buffer, the toolbar and the pointer while the
/// scene runs, then the flip. The toolbar is a row of four button slots under the play area.
#pragma once
#include <cstdint>

#include "game_context.h"
#include "toolbar.h"

/// Sets `toolbar_hover` from the pointer: the slot (1..4) under it that holds a button, else
/// 0. Always 1.
int32_t ToolbarMouseHit(GameContext* ctx);
/// Highlights the hovered slot and performs a waiting click on it; 1 when the pointer is over
/// a slot, else 0.
int32_t ToolbarRun(GameContext* ctx);

/// Draws and shows one frame.
void SceneDrawFrame(GameContext* ctx);

/// The three match draw blocks; 0 when the frame is to end at once (the portrait panel met
/// lost surfaces), else 1.
int32_t StoryMatchDraw(GameContext* ctx);
int32_t VersusMatchDraw(GameContext* ctx);
int32_t TwoPlayerMatchDraw(GameContext* ctx);
