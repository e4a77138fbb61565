/// @file toolbar.h
/// The toolbar's layout: a row of four button slots under the play area, and which buttons
/// each scene's row holds.
#pragma once
#include <cstdint>

#include "game_context.h"

constexpr int32_t kToolbarSlots = 4;
constexpr int32_t kToolbarSlotLeft = 192;  // left edge of slot 0
constexpr int32_t kToolbarSlotPitch = 96;  // slot s starts at 192 + 96 s
constexpr int32_t kToolbarTop = 440;
constexpr int32_t kToolbarButtonWidth = 64;
constexpr int32_t kToolbarButtonHeight = 30;

/// The buttons of one scene's slots; scene 0 is the default row.
struct ToolbarRow {
  int32_t scene;
  int32_t button[kToolbarSlots];  // ToolbarButton
};
constexpr int32_t kToolbarRowCount = 14;
extern const ToolbarRow g_toolbar_rows[kToolbarRowCount];
/// The first of the 13 scene rows that names the scene, else the default row.
const ToolbarRow& ToolbarRowFor(int32_t scene);
