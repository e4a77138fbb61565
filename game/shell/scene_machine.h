/// @file scene_machine.h
/// The scene phase machine: one logic step drives the current scene through enter, fade-in,
/// run, fade-out and leave, with the music, the routines and the leave rule of its scene
/// table rows, and plays the sounds queued during the step.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "game_context.h"

/// The routines of one scene. Null entries are the stand-ins of scenes not built yet: no
/// enter, a run that ends at once (so the machine moves on by the leave rule), no draw.
struct SceneRoutines {
  int32_t (*enter)(GameContext* ctx);
  int32_t (*run)(GameContext* ctx);  // 0 ends the scene
  int32_t (*draw)(GameContext* ctx);  // the match scenes (3, 4, 18, 19) are drawn by the frame
  int32_t (*mouse_hit)(GameContext* ctx);  // hover test on each pointer move while it runs
};

/// Calls out of the shell into the scenes built on top of it. The scenes install the real
/// functions at start-up (ScenesInstall); null entries act as stand-ins.
struct SceneHooks {
  SceneRoutines scenes[kSceneCount + 1];  // by SceneId; [0] unused
  int32_t (*SceneStoryLeave)(GameContext* ctx);                                  // stand-in: nothing
  int32_t (*RankingDrawTable)(GameContext* ctx, plat::Surface* dst, int32_t table);  // nothing
  int32_t (*NameEntryDrawOverlay)(GameContext* ctx, int32_t player_index);       // nothing
  int32_t (*PortraitPanelDraw)(GameContext* ctx, int32_t player_index);          // 1
  int32_t (*ResultPortraitChoose)(GameContext* ctx);                             // nothing
  int32_t (*ResultPortraitDraw)(GameContext* ctx);                               // nothing
  int32_t (*ResultPortraitDrawLost)(GameContext* ctx);                           // nothing
  int32_t (*MascotDraw)(GameContext* ctx);                                       // nothing
  // The field and status drawing of the match draw blocks; stand-ins draw nothing.
  int32_t (*PendingGarbageDraw)(GameContext* ctx);
  int32_t (*FieldRedrawBackground)(GameContext* ctx);
  int32_t (*FieldDrawBlob)(GameContext* ctx, BlobSprite* blob, int32_t player_index);
  int32_t (*NextPairDraw)(GameContext* ctx, int32_t player_index);
  int32_t (*ScoreDraw)(GameContext* ctx, int32_t player_index);
  int32_t (*FieldMaskBottom)(GameContext* ctx, int32_t player_index);
  int32_t (*VersusDrawWins)(GameContext* ctx);
  // Music, by default the music library's exports and the shell's start.
  int32_t (*MusicSelect)(void* handle, const char* file_name, int32_t loop);
  int32_t (*MusicStop)(void* handle, int32_t flags);
  int32_t (*MusicStart)(GameContext* ctx);
};

extern SceneHooks g_scene_hooks;
/// Puts every entry back to its stand-in (the music entries to the real calls).
void SceneHooksReset();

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
/// The scene's routines, by number; the stand-ins for a number outside 1..22.
const SceneRoutines& SceneRoutinesOf(int32_t scene);
