/// @file fonts.h
/// Texts from bitmap fonts (one keyed copy a glyph), the framed tile box, and the fixed
/// captions of the match screens. y is in play-area coordinates (the screen's y minus 20)
/// unless a routine says otherwise; every routine returns 1.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "game_context.h"

constexpr int32_t kPlayAreaTop = 20;  // screen y of play-area y 0
constexpr int32_t kSideShift = 384;   // x shift of the right player's half

/// The glyph cell of a character in the 16-pixel fonts: "0".."9" 0..9, "A".."Z" 10..35, "["
/// (the cursor arrow) 36, ":" 37, "." 38, "?" 39; -1 for anything else (nothing is drawn, but
/// the pen still moves).
int32_t FontCellOf(uint8_t c);

/// Font 0: 16x16 from spSurfFont; font 1: 16x32 from spSurfFontLarge; font 2: 32x32 digits
/// and the marker "P" from the blob sheet in spSurfSprites. Character i goes to
/// (384 side + x + 16 i, y + 20).
int32_t TextDraw(GameContext* ctx, plat::Surface* dst, int32_t font, int32_t side, int32_t x, int32_t y,
                 const char* text);
/// 16x16 cells from colour row `row` of a 640x128 eight-colour sheet; a line feed starts a
/// new line 16 pixels lower and 16 further right.
int32_t TextDrawColoured(GameContext* ctx, plat::Surface* dst, plat::Surface* sheet, int32_t row, int32_t x, int32_t y,
                         const char* text);
/// 32x32 capitals ("A".."Z", and "[" as cell 26) from band `band` of a sheet whose bands of
/// three rows of 13 cells start at y 64.
int32_t TextDrawBigLetters(GameContext* ctx, plat::Surface* dst, plat::Surface* sheet, int32_t band, int32_t x,
                           int32_t y, const char* text);
/// A framed box of (columns + 2) x (rows + 2) 16-pixel tiles on the back buffer, top-left at
/// (x, y + 20): frame tiles keyed, the fill opaque.
int32_t WindowFrameDraw(GameContext* ctx, plat::Surface* sheet, int32_t columns, int32_t rows, int32_t x, int32_t y);

// Captions of the match screens, on the back buffer.
int32_t TwoPlayerDrawLevels(GameContext* ctx);
/// Also lets the pointer choose the right player's level.
int32_t LevelSelectDraw(GameContext* ctx, int32_t side);
int32_t StoryDrawResult(GameContext* ctx);
int32_t VersusDrawResult(GameContext* ctx, int32_t side);
/// Blinks by 700 ms halves of `scene_tick_time`, which it restarts.
int32_t PressStartDraw(GameContext* ctx, int32_t side);
int32_t GiveUpDraw(GameContext* ctx);

// Onto the background surface.
/// "LESSON n" or "STAGE n" in colour row 5 of the sheet in spSurfSprites.
int32_t StageTitleDraw(GameContext* ctx);
/// The stage caption and the two fighter labels, in plain surface coordinates.
int32_t StageBannerDraw(GameContext* ctx, int32_t stage);
/// Labels of up to four letters on the two name plates above the next-pair wells, centred.
int32_t FighterLabelsDraw(GameContext* ctx, const char* left, const char* right);

/// The four-letter fighter labels: [0] the player's character, [1 + k] the opponent of stage k.
extern const char* const g_fighter_labels[17];
