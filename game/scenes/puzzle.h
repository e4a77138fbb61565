/// @file puzzle.h
/// Puzzle mode: the puzzle select (scene 11), the hint (scene 20) and puzzle play (scene 5),
/// the puzzle tables, loading a puzzle, its pair queue, the goal test and the GIVE UP? box.
#pragma once
#include <cstdint>

#include "game_context.h"

// ---- Puzzle tables ----------------------------------------------------------------------------

constexpr int32_t kPuzzleColourSlots = 15;
constexpr int32_t kPuzzlePairWords = 20;  // up to 10 pairs {child, pivot}
constexpr int32_t kPuzzleHintSlot = 120;  // UTF-8, NUL-terminated

extern const int32_t g_puzzle_goals[kPuzzleCount][2];  // {PuzzleGoal, value}
extern const char g_puzzle_hints[kPuzzleCount][kPuzzleHintSlot];
extern const int32_t g_puzzle_colours[kPuzzleCount][kPuzzleColourSlots];  // ended by 0
extern const int32_t g_puzzle_pairs[kPuzzleCount][kPuzzlePairWords];      // ended by a child <= 0
extern const int32_t (&g_puzzle_fields)[kPuzzleCount][kFieldCells];       // row 0 first, 6 a garbage blob

/// The puzzles whose start field is not at rest (the engine settles it after the first pair);
/// defined once, beside the landing rule that reads it.
extern const int32_t g_puzzle_start_settle[];
extern const int32_t g_puzzle_start_settle_count;

// ---- Puzzle logic -----------------------------------------------------------------------------

/// The goal as glyph numbers of the goal glyph sheet, ended by -1 (at most 13 entries with
/// the end). Unknown kinds give an empty sentence.
int32_t PuzzleGoalGlyphs(int32_t kind, int32_t value, int32_t out[kPuzzleGoalGlyphs]);
/// Puzzle n's hint, goal glyphs and start field (settled blobs). n is clamped to 0..49.
int32_t PuzzleLoad(PlayerRecord* p, PuzzleState* puzzle, int32_t n);
/// The 256-entry pair queue of puzzle n: random pairs of its colours, then its opening pairs.
int32_t PuzzleBuildPairList(PlayerRecord* p, PuzzleState* puzzle, int32_t n);
/// 1 when puzzle n's goal holds on the player's record.
int32_t PuzzleGoalReached(PlayerRecord* p, int32_t n);
/// The distinct colours of puzzle n's colour list in the order of their first appearance;
/// returns how many (at most 5).
int32_t PuzzleDistinctColours(int32_t n, int32_t out[5]);

// ---- Scenes -----------------------------------------------------------------------------------

int32_t ScenePuzzleSelectInit(GameContext* ctx);
int32_t ScenePuzzleSelectRun(GameContext* ctx);
int32_t ScenePuzzleSelectDraw(GameContext* ctx);
int32_t ScenePuzzleSelectMouseHit(GameContext* ctx);

int32_t ScenePuzzleHintInit(GameContext* ctx);
int32_t ScenePuzzleHintRun(GameContext* ctx);
int32_t ScenePuzzleHintDraw(GameContext* ctx);

int32_t ScenePuzzlePlayInit(GameContext* ctx);
int32_t ScenePuzzlePlayRun(GameContext* ctx);
int32_t ScenePuzzlePlayDraw(GameContext* ctx);
/// One step of puzzle play with the given input poll (the scene passes the one-player poll).
int32_t PuzzlePlayStep(GameContext* ctx, int32_t (*input)(GameContext* ctx));

/// The handler of player state 17 (the GIVE UP? box).
int32_t GiveUpInput(PlayerRecord* p);

/// The select scene's remembered values back to their start (tests).
void PuzzleSelectResetMemory();

/// Installs the three puzzle scenes and the engine's puzzle hooks.
void ScenesInstallPuzzle();
