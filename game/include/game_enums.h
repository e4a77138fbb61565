/// @file game_enums.h
/// The code spaces shared by the shell, the engine and the scenes: scenes, phases, modes,
/// command words, toolbar buttons and the game-wide sound bits.
#pragma once
#include <cstdint>

/// Values of `scene` and `next_scene` (0 in `next_scene`: keep the current scene).
enum SceneId : int32_t {
  SCENE_NONE = 0,
  SCENE_TITLE = 1,
  SCENE_MAIN_MENU = 2,
  SCENE_DEMO = 3,
  SCENE_STORY = 4,
  SCENE_PUZZLE_PLAY = 5,
  SCENE_COURSE_SELECT = 6,
  SCENE_STAGE_INTRO = 7,
  SCENE_TALK = 8,
  SCENE_RANKING = 9,
  SCENE_CONTINUE = 10,
  SCENE_PUZZLE_SELECT = 11,
  SCENE_LESSON_END = 12,
  SCENE_ENDING_PIC1 = 13,
  SCENE_ENDING_PIC2 = 14,
  SCENE_CAST_ROLL = 15,
  SCENE_STAFF_ROLL = 16,
  SCENE_PUZZLE_ENDING = 17,
  SCENE_VERSUS = 18,
  SCENE_TWO_PLAYER = 19,
  SCENE_PUZZLE_HINT = 20,
  SCENE_OPTIONS = 21,
  SCENE_NAME_ENTRY = 22,
};
constexpr int32_t kSceneCount = 22;

/// Values of `scene_phase`.
enum ScenePhase : int32_t {
  PHASE_NONE = 0,
  PHASE_ENTER = 1,
  PHASE_FADE_IN = 2,  // 12 steps
  PHASE_RUN = 3,
  PHASE_FADE_OUT = 4,  // 6 steps
  PHASE_LEAVE = 5,     // 6 steps
};

/// Values of `game_mode`.
enum GameMode : int32_t {
  MODE_STORY = 0,
  MODE_VERSUS = 1,
  MODE_TWO_PLAYER = 2,
  MODE_PUZZLE = 3,
  MODE_DEMO = 4,
};

/// One code space for the key tables, the move word, the rotate word and `menu_command`.
enum InputCommand : int32_t {
  CMD_NONE = 0,
  CMD_LEFT = 1,
  CMD_RIGHT = 2,
  CMD_ROTATE_CCW = 3,  // child turns counter-clockwise round the pivot (above becomes left)
  CMD_ROTATE_CW = 4,   // clockwise (above becomes right)
  CMD_DOWN = 5,
  CMD_ROTATE_CCW_KICK = 6,
  CMD_ROTATE_CW_KICK = 7,
  CMD_NO_ROTATE = 8,
  CMD_UP = 9,
  CMD_DECIDE = 10,
  CMD_CANCEL = 11,
  CMD_ESCAPE = 12,
};

/// Values of `toolbar_buttons` and of the toolbar table.
enum ToolbarButton : int32_t {
  BUTTON_NONE = 0,
  BUTTON_PAUSE = 1,
  BUTTON_GIVE_UP = 2,
  BUTTON_TITLE = 3,
  BUTTON_MINIMISE = 4,
  BUTTON_QUIT = 5,
};

/// Bit numbers of `sfx_global_bits`.
enum GlobalEffect : int32_t {
  GSFX_DECIDE = 0,
  GSFX_STAGE_INTRO = 1,
  GSFX_WIPE = 2,
  GSFX_CURSOR = 3,
  GSFX_BONUS_TICK = 4,
  GSFX_NO_BONUS = 5,
  GSFX_MASCOT = 6,
  GSFX_PAUSE = 7,  // never queued: the pause sound plays at once
};
