/// @file com.h
/// The computer player: sixteen opponent profiles, the choice of a plan for each pair
/// (chain templates, placement by weights, chain search, fixed columns) and the steering of
/// the falling pair through the same command words as the keyboard.
///
/// A match scene sets each computer player up with ComOpponentSetup and lets the match step
/// call ComThink (through g_engine_hooks, installed by ComInstallHooks) once a logic step,
/// before the pair control and the state machine of that step.
#pragma once
#include <cstdint>

#include "engine.h"

// ---- Installation and per-step entry --------------------------------------------------------

/// Puts ComThink into g_engine_hooks. Call once at start-up (and again after a hooks reset).
void ComInstallHooks();

/// Writes profile 0..15 into the player's ComProfile; another number writes no profile values.
int32_t ComOpponentSetup(PlayerRecord* p, int32_t profile, int32_t side);
int32_t ComResetForPiece(PlayerRecord* p);
/// Steering in the falling and landed states, planning in the pre-spawn state.
int32_t ComThink(PlayerRecord* p);

// ---- Plans ----------------------------------------------------------------------------------

int32_t ComPlanDefault(PlayerRecord* p, ComProfile* profile);
int32_t ComPlanByWeights(PlayerRecord* p, ComProfile* profile);
int32_t ComPlanStackEmptiest(PlayerRecord* p, ComProfile* profile);
int32_t ComPlanSideColumns(PlayerRecord* p, ComProfile* profile);
int32_t ComPlanChainSearch(PlayerRecord* p, ComProfile* profile);
int32_t ComPlanTemplate(PlayerRecord* p, ComProfile* profile);

// ---- Placement by weights -------------------------------------------------------------------

constexpr int32_t kComPlacements = 22;
// Index of {3, 1} in g_com_placements: from there on every placement lies right of the spawn column.
constexpr int32_t kComFirstPlacementRightOfSpawn = 14;
struct ComPlacement {
  int32_t column;       // the pivot's column
  int32_t orientation;  // where the child stands: 0 up, 1 right, 2 down, 3 left
};
extern const ComPlacement g_com_placements[kComPlacements];
extern const int32_t g_child_dx[4];
extern const int32_t g_position_weight[kFieldRows][kFieldColumns];
extern const int32_t g_group_weight_a[25];  // [other][own], both capped at 4
extern const int32_t g_group_weight_b[25];

/// Size of the group the colour would form at the cell (the cell's own value is put back).
int32_t ComGroupSizeIfPlaced(PlayerRecord* p, FieldGrid& grid, int32_t colour, int32_t column, int32_t row);
/// The first of the three rows below `row` whose value differs from the value at `row`; 0 when
/// they all hold the same value (or for row 12 and below).
int32_t ComFindColourBreak(const FieldGrid& grid, int32_t column, int32_t row);
int32_t ComWeightLookup(uint8_t mask, int32_t column, int32_t index);

/// The rows a placement's pivot and child come to rest in on the player's colour grid, and
/// whether the placement is allowed there.
struct ComPlacementRows {
  int32_t child_column;
  int32_t pivot_row;
  int32_t child_row;
  bool valid;
};
ComPlacementRows ComPlacementRowsFor(const PlayerRecord* p, int32_t column, int32_t orientation);
/// The first index of g_com_placements worth trying on the player's field (0, 3 or 7).
int32_t ComPlacementStart(const PlayerRecord* p);

/// Weight score of one valid placement of the upcoming pair (for the plan and for tests).
int32_t ComScoreByWeights(PlayerRecord* p, const ComProfile* profile, int32_t column, int32_t orientation);

// ---- Chain search ---------------------------------------------------------------------------

/// Plays one valid placement of the upcoming pair out in `com_scratch`; returns `com_score`.
int32_t ComScoreChainSearch(PlayerRecord* p, int32_t column, int32_t orientation);
/// which: 0 the pivot, 1 the child.
int32_t ComEvalBlob(PlayerRecord* p, int32_t which, int32_t pivot_column, int32_t pivot_row, int32_t child_column,
                    int32_t child_row);
/// colour_index: colour - 1 (0..4).
int32_t ComGroupHasRoom(PlayerRecord* p, int32_t colour_index);
int32_t ComScratchGravity(PlayerRecord* p);
int32_t ComScratchErase(PlayerRecord* p);

// ---- Chain templates ------------------------------------------------------------------------

constexpr int32_t kChainTemplates = 18;
constexpr int32_t kTemplateEndMark = 254;
/// One prepared chain: a rectangle and the pairs (in colour symbols 1..5) that fill it. Pair s
/// goes to step s; the pair after the last step is handed over when the template ends.
struct ChainTemplate {
  const int32_t* shape;  // width, height, then a (pivot symbol, child symbol) pair a step and one more
  const int32_t* steps;  // (column offset, orientation) a step, then kTemplateEndMark
};
extern const ChainTemplate g_chain_templates[kChainTemplates];
/// The step count of a template (the pairs in its shape are one more).
int32_t ComTemplateStepCount(int32_t index);

int32_t ComTemplateReset(PlayerRecord* p);
/// 1 with `com_template_column` and `com_template_row` set when a flat spot was found.
int32_t ComTemplateFindSpot(PlayerRecord* p);

// ---- Steering -------------------------------------------------------------------------------

int32_t ComSteer(PlayerRecord* p);
