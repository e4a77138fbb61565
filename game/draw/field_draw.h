/// @file field_draw.h
/// Drawing a match: the blobs of both fields with their link, bounce and vanish frames, the
/// next-pair preview, the score or running chain, the waiting-garbage column, the versus win
/// icons, and the puzzle's goal and number.
///
/// Settled blobs and the garbage column live on the background surface and are redrawn only
/// when `field_dirty` / `garbage_dirty` ask for it; FieldRedrawBackground then copies the whole
/// background to the back buffer and the moving parts are drawn over it. Animation is counted
/// in drawn frames: each call that returns a frame steps that blob's counters once.
///
/// Every drawing routine returns 1, or 0 when a copy failed (the rest of that item is left
/// undrawn for this frame; a lost surface has been restored and the next frame draws again).
#pragma once
#include <cstdint>

#include "game_context.h"

// ---- Screen geometry ------------------------------------------------------------------------

constexpr int32_t kCellSize = 32;
constexpr int32_t kHalfRowSize = 16;
constexpr int32_t kFieldTop = 20;                           // screen y of the first visible row
constexpr int32_t kFieldWidth = kFieldColumns * kCellSize;  // 192
constexpr int32_t kFieldHeight = 12 * kCellSize;            // 384
constexpr int32_t kFieldLeft[2] = {31, 415};                // by side
constexpr int32_t kGarbageColumnX[2] = {0, 608};            // by side

// ---- Blob sheet (the sprites surface) -------------------------------------------------------

constexpr int32_t kFrameSquash = 16;
constexpr int32_t kFrameSquashMore = 17;
constexpr int32_t kFrameVanishLast = 18;
constexpr int32_t kFramePairBlink = 19;  // also the only frame of a garbage blob
constexpr int32_t kFrameHidden = -1;

/// The side (0 left, 1 right) a player is drawn on: its own index, except in story mode with
/// the play side reversed, where the two swap.
int32_t FieldDrawSide(const GameContext* ctx, int32_t player_index);

// ---- Animation steps ------------------------------------------------------------------------

/// Steps the blob's animation once and returns its sprite frame, kFrameHidden for hidden.
int32_t BlobAnimFrame(BlobSprite* blob);
/// The resting frame 0..15 of the blob's links (1 above + 2 left + 4 below + 8 right); 0 when
/// `links` holds any other bit.
int32_t BlobConnectFrame(const BlobSprite* blob);
/// Steps the digger's wobble once (kinds preview, falling and landed only) and returns its
/// frame 0..2.
int32_t DiggerWobbleFrame(BlobSprite* blob);

// ---- Fields -----------------------------------------------------------------------------------

/// One blob of a field's table to the back buffer: moving, landing and vanishing blobs; not
/// free, settled (it is on the background) or drill-partner records, nor the hidden row.
int32_t FieldDrawBlob(GameContext* ctx, BlobSprite* blob, int32_t player_index);
/// One settled blob onto the background surface; 0 for any other blob.
int32_t FieldDrawSettledBlob(GameContext* ctx, BlobSprite* blob, int32_t player_index);
/// Restores each dirty field from the scenery and draws its settled blobs onto the background,
/// then copies the whole background to the back buffer (that copy's result is returned).
int32_t FieldRedrawBackground(GameContext* ctx);
/// Covers the band under the player's field with a strip of the background (a losing field
/// falls out through it).
int32_t FieldMaskBottom(GameContext* ctx, int32_t player_index);

// ---- Status -----------------------------------------------------------------------------------

/// The next pair of the player's queue, blinking.
int32_t NextPairDraw(GameContext* ctx, int32_t player_index);
/// The nine-digit score, or during a chain the chain's points and rate.
int32_t ScoreDraw(GameContext* ctx, int32_t player_index);
/// Redraws the waiting-garbage column of each player whose column is dirty.
int32_t PendingGarbageDraw(GameContext* ctx);
/// Both players' versus win counts as icons.
int32_t VersusDrawWins(GameContext* ctx);
/// The puzzle's goal glyphs (up to 13, ended by -1) from the large-font surface.
int32_t PuzzleGoalDraw(GameContext* ctx);
/// The puzzle's number plus 1, up to three digits.
int32_t PuzzleNumberDraw(GameContext* ctx);

/// Puts the field and status routines into the shell's match draw hooks.
void FieldDrawInstallHooks();
