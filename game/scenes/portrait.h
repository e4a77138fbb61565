/// @file portrait.h
/// The opponent's portrait panel (story match and demo), the versus result picture and the
/// mascot between the fields.
#pragma once
#include <cstdint>

#include "game_context.h"
#include "mascot_frames.h"

constexpr int32_t kPortraitGroups = 4;
constexpr int32_t kPortraitAnimsPerGroup = 7;
constexpr int32_t kPortraitPanelX = 240;
constexpr int32_t kPortraitPanelY = 180;

/// Builds a player's portrait animations for character 0..16 (the caller clears the records
/// first) and sets the defeated picture's rectangle. Characters above 15 have no animations; a
/// character outside 0..16 changes nothing. Returns 1.
int32_t PortraitLoadAnims(PlayerRecord* player, int32_t character);
/// Draws player i's panel by its portrait set and steps its animations; 0 when the base blit
/// failed, else 1.
int32_t PortraitPanelDraw(GameContext* ctx, int32_t player_index);
/// One step of the portrait rule on one record, then its current frame from the picture surface.
int32_t PortraitAnimStep(GameContext* ctx, SpriteAnim* anim);
/// The rule without the drawing (tests).
int32_t PortraitAnimAdvance(SpriteAnim* anim);

int32_t ResultPortraitChoose(GameContext* ctx);
int32_t ResultPortraitDraw(GameContext* ctx);
int32_t ResultPortraitDrawLost(GameContext* ctx);

/// Every more than 200 ms advances the mascot; every call draws it. 1 when the blit succeeded.
int32_t MascotDraw(GameContext* ctx);
/// One step of the versus round intro; the frame's width minus 32.
int32_t MascotStepIntro(GameContext* ctx);
/// One step of the idle sequences; the frame's width minus 32, or 0.
int32_t MascotStepIdle(GameContext* ctx);

/// A portrait script checked against the picture sheet: every animation has 1..10 frames, at
/// most 7 animations, every frame inside the 640x128 sheet and inside the panel after its
/// offset, no duration code of -50 or outside -69..51. Empty string when sound, else the fault.
const char* PortraitScriptFault(const int32_t* script);
/// Script of group g for character k (0..15), or null.
const int32_t* PortraitScript(int32_t group, int32_t character);

using MascotCell = zavo::mascot::Cell;
constexpr int32_t kMascotFrames = zavo::mascot::kFrameCount;
constexpr int32_t kMascotSequences = 19;
inline constexpr const MascotCell (&g_mascot_frames)[kMascotFrames] = zavo::mascot::kFrames;
/// Frame lists, each ended by -1.
extern const int32_t* const g_mascot_sequences[kMascotSequences];
/// The defeated picture's rectangle {left, top, width, height} by character.
extern const int32_t g_defeated_rects[17][4];

/// The mascot's and the portraits' draw time stamps back to 0, as at program start (tests).
void PortraitResetStamps();

/// Puts the portrait, result picture and mascot draws into the shell's hooks.
void ScenesInstallPortraits();
