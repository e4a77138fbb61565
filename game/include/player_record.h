/// @file player_record.h
/// One player of a match: field grids, blob table, falling pair, state machine, score,
/// garbage, speed, input latches, menus, the computer's work area and the portrait.
#pragma once
#include <cstdint>

#include "com_profile.h"
#include "sprite_anim.h"

struct GameContext;

// Field geometry. Row 0 is hidden above the visible rows 1..12; blobs move in half-rows.
constexpr int32_t kFieldColumns = 6;
constexpr int32_t kFieldRows = 13;
constexpr int32_t kFieldHalfRows = 26;
constexpr int32_t kFieldCells = kFieldColumns * kFieldRows;  // 78
constexpr int32_t kBlobSlots = kFieldCells;                  // one record for each cell
constexpr int32_t kFloorHalfRow = 24;                        // a blob at 24 or more stands on the floor
constexpr int32_t kSpawnColumn = 2;
constexpr int32_t kSpawnHalfRow = 2;
constexpr int32_t kPairQueueLength = 256;
constexpr int32_t kNoSlot = -1;
constexpr int32_t kNoState = -1;

enum BlobColour : int32_t {
  COLOUR_NONE = 0,
  COLOUR_RED = 1,
  COLOUR_BLUE = 2,
  COLOUR_YELLOW = 3,
  COLOUR_GREEN = 4,
  COLOUR_PURPLE = 5,  // absent from the four-colour pair list
  COLOUR_GARBAGE = 6,
  COLOUR_DIGGER = 7,
  COLOUR_DRILL = 8,
};

enum BlobKind : int32_t {
  BLOB_FREE = 0,
  BLOB_PREVIEW = 1,
  BLOB_FALLING = 2,
  BLOB_LANDED = 3,
  BLOB_VANISHING = 4,
  BLOB_SETTLED = 5,
  BLOB_LOCKED = 6,
  BLOB_DRILL_PARTNER = 7,
};

/// Values 12 and 24 are not states.
enum PlayerState : int32_t {
  PSTATE_SPAWN = 0,
  PSTATE_FALLING = 1,
  PSTATE_LANDED = 2,
  PSTATE_POP = 3,
  PSTATE_GRAVITY = 4,
  PSTATE_GARBAGE_DROP = 5,
  PSTATE_TURN_WAIT = 6,
  PSTATE_SETTLE = 7,
  PSTATE_LOSE_FALL = 8,
  PSTATE_WIN_WAIT = 9,
  PSTATE_RESULT = 10,
  PSTATE_PRE_SPAWN = 11,
  PSTATE_CHAIN_CHECK = 13,
  PSTATE_LEVEL_SELECT = 14,
  PSTATE_VERSUS_RESULT = 15,
  PSTATE_PRESS_START = 16,
  PSTATE_GIVE_UP = 17,
  PSTATE_NAME_ENTRY = 18,
  PSTATE_DRILL_FALLING = 19,
  PSTATE_DRILL_LANDED = 20,
  PSTATE_DRILL_SINK = 21,
  PSTATE_DRILL_FINISH = 22,
  PSTATE_GAME_OVER = 23,
  PSTATE_DIGGER_FALLING = 25,
  PSTATE_DIGGER_LANDED = 26,
  PSTATE_DIGGER_DIG = 27,
  PSTATE_DIGGER_FINISH = 28,
  PSTATE_MASCOT_INTRO = 97,
  PSTATE_ROUND_START = 98,
  PSTATE_LEAVE = 99,
};

enum PieceKind : int32_t {
  PIECE_PAIR = 0,
  PIECE_DRILL = 1,
  PIECE_DIGGER = 2,
};

/// Where the child sits relative to the pivot.
enum Orientation : int32_t {
  ORIENT_UP = 0,
  ORIENT_RIGHT = 1,
  ORIENT_DOWN = 2,
  ORIENT_LEFT = 3,
};
/// Any turn count as one of the four orientations.
constexpr int32_t OrientationOf(int32_t turns) { return turns & 3; }

/// A player's effect n is queued as bit 8 + n of `sfx_bits`.
enum PlayerEffect : int32_t {
  SFX_LAND = 0,
  SFX_GARBAGE_LAND = 1,
  SFX_TOP_OUT = 2,
  SFX_ROTATE = 3,
  SFX_MOVE = 4,
  SFX_LEVEL_UP = 5,
  SFX_DRILL_CRUSH = 6,
  SFX_DRILL_FLOOR = 7,
  SFX_DIGGER_EAT = 8,
};

enum DigDir : int32_t {
  DIG_DOWN = 0,
  DIG_LEFT = 1,
  DIG_RIGHT = 2,
};

enum PortraitSet : int32_t {
  PORTRAIT_NORMAL = 0,
  PORTRAIT_AHEAD = 1,
  PORTRAIT_DANGER = 2,
  PORTRAIT_LOST = 3,
  PORTRAIT_VERSUS_LOST = 4,
};

/// Link bits of `BlobSprite::links`.
constexpr int32_t kLinkUp = 0x1000;
constexpr int32_t kLinkRight = 0x100;
constexpr int32_t kLinkDown = 0x10;
constexpr int32_t kLinkLeft = 0x1;

/// One entry of a pair list or pair queue. A pivot of 7 makes it a digger, 8 a drill.
struct ColourPair {
  int32_t pivot;
  int32_t child;
};

/// One blob on a field.
struct BlobSprite {
  int32_t countdown;  // animation counter (drawing)
  int32_t phase;      // animation phase (drawing)
  int32_t kind;       // BlobKind; 0 free
  int32_t column;     // 0..5
  int32_t row;        // upper half-row 0..24
  int32_t colour;     // BlobColour
  int32_t links;      // kLinkUp | kLinkRight | kLinkDown | kLinkLeft
  int32_t pair_flag;  // on the falling pivot: both blobs of the pair fall (drawn joined)
  int32_t recolour_mark;
};

struct PlayerRecord {
  // Computer opponent.
  ComProfile com;
  int32_t com_rotate_cmd;
  int32_t com_template_active;
  int32_t com_template;
  int32_t com_template_step;
  int32_t com_template_column;
  int32_t com_template_row;
  int32_t com_colour_map[5];
  int32_t com_reserved[kFieldRows][kFieldColumns];
  int32_t com_scratch[kFieldRows][kFieldColumns];
  int32_t group_cells[5][kFieldCells];  // per colour 1..5: cells of the last group searched
  int32_t group_size[5];
  int32_t com_score;
  int32_t com_erased;
  int32_t com_groups;
  int32_t com_touches_reserved;
  int32_t com_template_shape;
  int32_t com_template_steps;
  int32_t com_target_orientation;
  int32_t com_target_row;
  int32_t com_target_row2;
  int32_t com_target_column;
  int32_t com_other_colours[4];

  // Links.
  PlayerRecord* opponent;
  GameContext* context;

  // Turn control.
  int32_t controls_on;
  int32_t garbage_phase;
  int32_t field_dirty;
  int32_t garbage_dirty;
  int32_t split_fall;

  // Items and level.
  int32_t item_countdown;
  int32_t item_digger_given;
  int32_t item_drill_given;
  int32_t level_choice;
  int32_t level;

  // Time and identity.
  int32_t play_seconds;
  int32_t clear_seconds;
  int32_t player_index;
  int32_t character;

  // State machine.
  int32_t state;       // PlayerState
  int32_t next_state;  // PlayerState or kNoState
  int32_t saved_state;
  int32_t saved_gaming;
  int32_t saved_controls;

  // Garbage.
  int32_t garbage_pending;
  int32_t garbage_dropped;
  int32_t com_last_row;

  // Chain counters.
  int32_t chain;
  int32_t erased_total;
  int32_t erased_quota;

  // Falling pair and commands.
  int32_t pair_current;
  int32_t pair_pos;
  int32_t orientation;     // Orientation
  int32_t command;         // move word: InputCommand
  int32_t rotate_command;  // rotate word: InputCommand
  int32_t mouse_last_move;

  // Grids, [row][column]; handle_grid is in half-rows.
  int32_t erase_grid[kFieldRows][kFieldColumns];
  int32_t colour_grid[kFieldRows][kFieldColumns];
  int32_t handle_grid[kFieldHalfRows][kFieldColumns];

  // Pairs and score.
  ColourPair pair_queue[kPairQueueLength];
  int32_t erased_by_colour[5];
  int32_t score;
  int32_t chain_points;
  int32_t chain_rate;
  int32_t time_bonus;
  int32_t bonus_left;
  int32_t wins;
  int32_t rank_slot;

  // Clocks (tick-counter milliseconds).
  uint32_t now_tick;
  uint32_t step_tick;
  uint32_t round_start_tick;
  int32_t wait_frames;
  int32_t attack_points;

  // The pieces in play.
  int32_t pivot_slot;
  int32_t child_slot;
  BlobSprite next_blobs[2];
  BlobSprite blobs[kBlobSlots];
  int32_t blob_count;

  // Portrait.
  int32_t portrait_set;  // PortraitSet
  SpriteAnim portrait_anims[4][7];
  int32_t portrait_rect[4];

  // Queued sounds.
  int32_t sfx_bits;    // bits 0..5 chain sound, 8 + n PlayerEffect n
  int32_t voice_bits;  // bits 0..3 attack voice, 4..7 hit voice

  // Flags.
  int32_t fall_speed_step;
  int32_t chain_active;
  int32_t start_pending;
  int32_t danger_music;
  int32_t round_won;
  int32_t gaming;
  int32_t piece_kind;  // PieceKind

  // Input latches.
  int32_t key_latch;
  int32_t key_last_dir;
  int32_t key_repeat_delay;

  // Speed.
  int32_t speed_step;
  int32_t fall_interval;  // ms a half-row
  int32_t lock_delay;     // state runs
  int32_t step_quota;
  int32_t next_pair_delay;  // state runs

  // Counters of the current state.
  int32_t state_frames;
  int32_t result_frames;

  // Input latches.
  int32_t key_repeat;
  int32_t joy_repeat;

  // Menus.
  int32_t menu_cursor;
  int32_t menu_cursor_prev;
  int32_t name_letter;

  // Digger.
  int32_t digger_colour;
  int32_t recolour_pending;
  int32_t digger_dir;  // DigDir
  int32_t special_hits;
};
