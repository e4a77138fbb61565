/// @file game_context.h
/// The one record of the running game, zeroed at start-up and alive until exit.
#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/window.h"

#include "game_enums.h"
#include "input_types.h"
#include "options.h"
#include "player_record.h"
#include "puzzle_state.h"
#include "sprite_anim.h"
#include "talk.h"

/// In the layout the display palette takes: red, green, blue, flags.
struct PaletteEntry {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flags;
};

struct GameContext {
  // Window and scene clock.
  plat::WindowHandle hwnd;
  PaletteEntry target_palette[256];
  void* music_handle;  // opaque music player handle
  int32_t scene_ticks;
  int32_t show_cmd;

  // Pair lists.
  ColourPair pair_list4[kPairQueueLength];
  ColourPair pair_list5[kPairQueueLength];

  // Toolbar state.
  int32_t toolbar_hover_prev;
  int32_t toolbar_hover;
  int32_t toolbar_pressed;

  // Scene machine.
  int32_t scene_phase;  // ScenePhase
  int32_t scene;        // SceneId
  int32_t next_scene;   // SceneId or 0
  int32_t result_picture;
  int32_t result_picture_ready;
  int32_t paused;

  // Players: [0] player 1 (left), [1] player 2 (right).
  PlayerRecord players[2];

  // Stage, scene timing and menus.
  int32_t stage;
  int32_t scene_limit;
  int32_t talk_event_pos;
  uint32_t scene_tick_time;
  int32_t menu_cursor_prev;
  int32_t menu_cursor;
  int32_t menu_command;  // InputCommand 0, 10, 11 or 12
  int32_t menu_command_prev;

  // Queued sounds.
  int32_t sfx_global_bits;       // bit n: GlobalEffect n
  int32_t sfx_stage_voice_bits;  // bit n: the stage voice of opponent n

  // Redraw and sound state.
  int32_t redraw_static;
  int32_t sound_ready;

  // Mouse and toolbar clicks.
  int32_t mouse_latch_a;
  int32_t mouse_latch_b;
  int32_t toolbar_clicked;
  int32_t toolbar_buttons[4];  // ToolbarButton
  int32_t mouse_prev[2];       // x, y
  int32_t mouse_pos[2];        // x, y
  int32_t pointer_size[2];     // width, height
  int32_t mouse_moved;

  // Mode and carried score.
  int32_t game_mode;  // GameMode
  int32_t carried_cleared;
  int32_t carried_score;

  // Embedded records.
  OptionBlock options;
  SpriteAnim anims[10];
  TalkEvent talk_events[kTalkEventCount];
  JoystickState joysticks[2];
  RankingTable records[2];  // RankingTableIndex
  PuzzleState puzzle;
};

// The record is zeroed with memset and copied as a whole; keep it plain.
static_assert(std::is_trivially_copyable_v<GameContext>);
static_assert(std::is_standard_layout_v<GameContext>);
