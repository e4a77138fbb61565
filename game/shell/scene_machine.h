/// @file scene_machine.h
/// The scene phase machine: one logic step drives the current scene through enter, fade-in,
/// run, fade-out and leave, with the music, the routines and the leave rule of its scene
/// table rows, and plays the sounds queued during the step.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "game_context.h"
#include "scene_hooks.h"

/// Step counter of the leave phase; 0 in every other phase.
extern int32_t g_leave_ticks;

constexpr int32_t kFadeInSteps = 12;
constexpr int32_t kFadeOutSteps = 6;
constexpr int32_t kLeaveSteps = 6;

/// The music call of a scene's enter step.
enum SceneMusicKind : int32_t {
  SCENE_MUSIC_KEEP = 0,    // no call: the previous scene's song goes on
  SCENE_MUSIC_SELECT = 1,  // select the file (loop or once), then start it when music is on
  SCENE_MUSIC_STOP = 2,    // stop and unload
};
struct SceneMusic {
  int32_t kind;      // SceneMusicKind
  const char* file;  // for SCENE_MUSIC_SELECT
  int32_t loop;
};
/// The music row of scene table A; scenes 4 and 8 choose by stage.
SceneMusic SceneMusicFor(int32_t scene, int32_t stage);
/// The looping tune of a story match at that stage (shared with the danger-tune switch).
const char* StoryStageTune(int32_t stage);

/// The fixed next scene that a scene's leave action sets (0 when its own choice stands);
/// scene 12's choice needs the ranking test and is made by the leave action itself.
int32_t SceneLeaveFixedNext(int32_t scene);
/// The surfaces a scene clears when it is left, in order; returns how many (at most 8).
int32_t SceneLeaveSurfaces(int32_t scene, plat::Surface** out[8]);

/// One logic step; always 1.
int32_t SceneManagerStep(GameContext* ctx);
/// The leave action of the current scene (the sixth leave step runs it).
void SceneLeaveAction(GameContext* ctx);
