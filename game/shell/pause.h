/// @file pause.h
/// Pause and the give-up prompt: asked for by keys and the window (the program) and by the
/// toolbar (the frame).
#pragma once
#include <cstdint>

#include "game_context.h"

/// Clears the input state, plays the pause sound and sets `paused` (1 for a non-zero on).
int32_t GamePauseSet(GameContext* ctx, int32_t on);
/// Opens player 1's give-up prompt, or closes it back to the state it interrupted.
int32_t GiveUpToggle(GameContext* ctx);
/// Whether Escape or a restore toggles pause: a story, versus or (with a pause button)
/// two-player match in which a person plays.
bool PauseConditionHolds(const GameContext* ctx);
