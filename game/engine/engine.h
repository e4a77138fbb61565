/// @file engine.h
/// The match engine: blob table, player state machine, pair control, landing and gravity,
/// group search and scoring, garbage and round results, items, pair lists and speeds.
/// Everything works on a PlayerRecord (or the GameContext) and returns 1 unless stated.
#pragma once
#include <cstdint>

#include "game_context.h"
#include "player_record.h"

using FieldGrid = int32_t[kFieldRows][kFieldColumns];

// ---- Blob table ---------------------------------------------------------------------------

/// Lowest free record; returns the slot or -1 when all 78 are in use.
int32_t BlobSpawn(PlayerRecord* p, int32_t column, int32_t half_row, int32_t colour, int32_t kind);
int32_t BlobVanishMarked(PlayerRecord* p);
int32_t BlobSetPairFlag(PlayerRecord* p, int32_t slot, int32_t value);
int32_t BlobLockLanded(PlayerRecord* p, int32_t slot);
int32_t BlobFallingToLanded(PlayerRecord* p, int32_t slot);
int32_t BlobLandedToFalling(PlayerRecord* p, int32_t slot);
int32_t BlobReleaseToFalling(PlayerRecord* p, int32_t all);
int32_t BlobFreeVanished(PlayerRecord* p);
int32_t BlobFree(PlayerRecord* p, int32_t slot);
int32_t BlobSettleMoving(PlayerRecord* p);
int32_t FieldRebuildColours(PlayerRecord* p);
int32_t BlobTableClear(PlayerRecord* p);
int32_t BlobApplyRecolour(PlayerRecord* p, int32_t colour);
int32_t BlobRecolour(PlayerRecord* p, int32_t slot, int32_t colour);
int32_t BlobMarkRecolour(PlayerRecord* p, int32_t slot);
/// Colour of a live record, 0 for a free one (or a slot outside the table).
int32_t BlobGetColour(PlayerRecord* p, int32_t slot);
/// Round start of state 98 (versus, two-player, puzzle).
int32_t PlayerResetForRound(PlayerRecord* p);
/// A match scene's set-up of both records: zeroed, linked to each other and to the context, no
/// next state, no ranking slot, no pair in play, no rotation and an empty blob table.
int32_t PlayerRecordsSetUp(GameContext* ctx);

// ---- State machine and match step -----------------------------------------------------------

/// 1 to go on, 0 when the match scene is to end.
int32_t PlayerStep(PlayerRecord* p);
/// States 14..18 through the menu hooks; 1, or 0 when a handler ends the scene.
int32_t PlayerRunMenuState(PlayerRecord* p);
/// Pair flag for drawing, then the garbage hand-over from the opponent.
int32_t PlayerPostStep(PlayerRecord* p);
/// Player 2's portrait mood; called on every drawn frame of the demo, story and versus.
int32_t OpponentMoodUpdate(GameContext* ctx);

/// How a match scene runs the engine in one logic step (the canonical order).
struct MatchStepPlan {
  int32_t players;   // 2, or 1 for puzzle play (player 1 alone from the menu states on)
  int32_t com_mask;  // bit k: player k is driven by ComThink
  // 0: menu states not run (demo); 1: run, results ignored (story, puzzle);
  // 2: run, a 0 from either ends the step (versus, two-player)
  int32_t menu_states;
  int32_t danger_music;                    // 1: MusicUpdateDanger(ctx, 0) after the top-out test (story)
  int32_t (*input)(GameContext* ctx);      // the input poll, or null
  int32_t (*after_com)(GameContext* ctx);  // run after ComThink (demo: the mouse buttons), or null
};

/// GameCheckTopOut, danger music, input, ComThink, menu states, PairMoveOrDrop, PairRotate,
/// PlayerStep (a 0 returns 0 at once), PlayerPostStep. Returns 1 to go on, 0 to end the scene.
/// The round start of step 1 (`start_pending`) stays with each scene.
int32_t MatchStep(GameContext* ctx, const MatchStepPlan& plan);

// ---- Pair control ---------------------------------------------------------------------------

int32_t FieldCellIsFree(PlayerRecord* p, int32_t column, int32_t row);
int32_t PairCanMove(PlayerRecord* p);
/// 1 when the move word was handled, 0 when no piece was under control.
int32_t PairMoveOrDrop(PlayerRecord* p);
/// May turn rotate word 3 into 6 or 4 into 7 (the kick forms).
int32_t PairCanRotate(PlayerRecord* p);
/// 1 when the rotate word was handled, 0 when no pair was under control.
int32_t PairRotate(PlayerRecord* p);

// ---- Landing, gravity and chain check -------------------------------------------------------

int32_t BlobIsBlockedBelow(PlayerRecord* p, int32_t slot);
int32_t BlobIsAtBottom(PlayerRecord* p, int32_t slot);
int32_t BlobMoveDown(PlayerRecord* p, int32_t slot);
/// direction: DigDir (0 one half-row down, 1 one column left, 2 one column right).
int32_t BlobMoveDir(PlayerRecord* p, int32_t slot, int32_t direction);
int32_t BlobCheckSupported(PlayerRecord* p, int32_t slot);
/// 0 when the blob moved and is still falling, 1 otherwise.
int32_t BlobFallStep(PlayerRecord* p, int32_t slot);
/// 0 when the blob moved, 1 otherwise.
int32_t BlobFallOut(PlayerRecord* p, int32_t slot);
int32_t PlayerStateFalling(PlayerRecord* p);
int32_t PlayerStateLanded(PlayerRecord* p);
int32_t PlayerStateGravity(PlayerRecord* p);
int32_t PlayerStateChainCheck(PlayerRecord* p);
int32_t FieldUpdateLinks(PlayerRecord* p);

// ---- Garbage, top-out and round result ------------------------------------------------------

/// State 5: one step of the garbage drop.
int32_t PlayerStateGarbageDrop(PlayerRecord* p);
int32_t PlayerGarbageFallStep(PlayerRecord* p);
int32_t GameCheckTopOut(GameContext* ctx);
int32_t PlayerStateLoseFall(PlayerRecord* p);
int32_t PlayerStateResult(PlayerRecord* p);

// ---- Group search and scoring ---------------------------------------------------------------

extern const int32_t g_neighbour_dx[4];  // left, below, above, right
extern const int32_t g_neighbour_dy[4];

/// Flood from (column, row), which the caller has counted and marked in `visit` (78 entries).
/// Starting cells outside colours 1..5 add nothing. Returns 0.
int32_t FieldFloodGroup(PlayerRecord* p, const FieldGrid& grid, int32_t* visit, int32_t column, int32_t row,
                        int32_t* count);
/// Size of the group at the cell when 4 or more (marked, with the garbage beside it), else 0.
int32_t FieldMarkGroupAt(PlayerRecord* p, FieldGrid& erase, int32_t column, int32_t row);
int32_t FieldCellErases(PlayerRecord* p, FieldGrid& erase, int32_t column, int32_t row);
int32_t FieldEraseReset(PlayerRecord* p, FieldGrid& erase);
int32_t FieldMarkAboveHoles(PlayerRecord* p, FieldGrid& flags);
/// Lowest empty row of the column from row 12 up to min_row, -1 when none.
int32_t FieldLandingRow(const FieldGrid& grid, int32_t column, int32_t min_row);
int32_t FieldScoreStep(PlayerRecord* p);
int32_t StageTimeBonus(PlayerRecord* p);

// ---- Items ----------------------------------------------------------------------------------

int32_t DrillStateFalling(PlayerRecord* p);
int32_t DrillStateLanded(PlayerRecord* p);
int32_t DrillStateSink(PlayerRecord* p);
int32_t DrillStateFinish(PlayerRecord* p);
int32_t DrillCrushBelow(PlayerRecord* p, int32_t slot);
int32_t DiggerStateFalling(PlayerRecord* p);
int32_t DiggerStateLanded(PlayerRecord* p);
int32_t DiggerStateDig(PlayerRecord* p);
int32_t DiggerStateFinish(PlayerRecord* p);
int32_t DiggerTryEat(PlayerRecord* p, int32_t slot, int32_t direction);
int32_t DiggerEatBlob(PlayerRecord* p, int32_t slot, int32_t direction);

// ---- Pair lists, speeds and items -----------------------------------------------------------

int32_t PairListShuffle(GameContext* ctx);
int32_t PlayerTakePairList(PlayerRecord* p);
int32_t PlayerSpeedInit(GameContext* ctx, int32_t player_index);
int32_t PlayerSpeedAdvance(PlayerRecord* p, int32_t game_mode);
int32_t PlayerScheduleItem(PlayerRecord* p);
