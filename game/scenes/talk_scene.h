/// @file talk_scene.h
/// The talk scenes: scripted figures and speech balloons before each story stage (scene 8)
/// and after the last lesson (scene 12).
#pragma once
#include <cstdint>

#include "game_context.h"

namespace zavo::story {
struct TalkText;
}

constexpr int32_t kTalkScripts = 17;
constexpr int32_t kTalkLessonEndScript = 16;
/// The glyph sheets: 512x256, 16 cells of 32x32 a row, at most 128 cells.
constexpr int32_t kTalkGlyphsPerRow = 16;
constexpr int32_t kTalkGlyphCells = 128;
constexpr int32_t kTalkBalloonMaxGlyphs = 128;

/// Script n (0..16), ended by an entry of delay -1; null outside 0..16.
const TalkScriptEntry* TalkScript(int32_t n);
/// Converts script n into the event list (at most 100 events); returns the script's length in
/// ticks. Entries that could not be run safely (a frame count outside 1..10 is clamped to 10 or
/// dropped below 1, a negative delay other than the end counts as 0) are mended here.
int32_t TalkLoadScript(TalkEvent* events, int32_t n);
/// The same over any script (tests).
int32_t TalkLoadEntries(TalkEvent* events, const TalkScriptEntry* script);

int32_t SceneTalkInit(GameContext* ctx);
int32_t SceneTalkRun(GameContext* ctx);
/// Polls player 1; 0 on a decide, else 1.
int32_t TalkWaitDecide(GameContext* ctx);
/// Advances the scene clock and runs the events due; 0 once the clock has passed the length.
int32_t TalkRunEvents(GameContext* ctx);
int32_t SceneTalkDraw(GameContext* ctx);
/// Draws record k's current frame from its sheet.
int32_t TalkAnimDraw(GameContext* ctx, int32_t k);
/// Composes a balloon from its seven numbers and glyphs onto the picture surface and makes
/// record 3 show it. A balloon that does not fit the picture surface is not drawn.
int32_t TalkBalloonRun(GameContext* ctx, const int32_t* data);

/// A script checked as built: empty when sound, else what is wrong. The sheet sizes are those
/// of the player's sheet (records 0..2) and the opponent's (records 4..8); glyph numbers must be
/// below glyph_cells.
struct TalkSheetSizes {
  int32_t player_w, player_h, opponent_w, opponent_h, glyph_cells;
};
const char* TalkScriptFault(const TalkScriptEntry* script, const TalkSheetSizes& sizes);
/// The sheet sizes of script n's scene.
TalkSheetSizes TalkSheetSizesOf(int32_t n);

/// Builds script n's entries from any dialogue into a scratch script, as the game builds its
/// own: empty when it fits, else why it is refused (a dialogue too long for the script's
/// entries or data words).
const char* TalkScriptBuildCheck(int32_t n, const zavo::story::TalkText& text);

/// The draw's animation time stamp back to 0 (tests).
void TalkResetStamps();
