/// @file scene_hooks.h
/// The calls out of the shell into the scenes built on top of it, and each scene's routines.
/// The shell's modules call through these; none of them needs the scene machine for it.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "game_context.h"

/// The routines of one scene. Null entries are the stand-ins of scenes not built yet: no
/// enter, a run that ends at once (so the machine moves on by the leave rule), no draw.
struct SceneRoutines {
  int32_t (*enter)(GameContext* ctx);
  int32_t (*run)(GameContext* ctx);        // 0 ends the scene
  int32_t (*draw)(GameContext* ctx);       // the match scenes (3, 4, 18, 19) are drawn by the frame
  int32_t (*mouse_hit)(GameContext* ctx);  // hover test on each pointer move while it runs
};

/// Calls out of the shell into the scenes built on top of it. The scenes install the real
/// functions at start-up (ScenesInstall); null entries act as stand-ins.
struct SceneHooks {
  SceneRoutines scenes[kSceneCount + 1];                                             // by SceneId; [0] unused
  int32_t (*SceneStoryLeave)(GameContext* ctx);                                      // stand-in: nothing
  int32_t (*RankingDrawTable)(GameContext* ctx, plat::Surface* dst, int32_t table);  // nothing
  int32_t (*NameEntryDrawOverlay)(GameContext* ctx, int32_t player_index);           // nothing
  int32_t (*PortraitPanelDraw)(GameContext* ctx, int32_t player_index);              // 1
  int32_t (*ResultPortraitChoose)(GameContext* ctx);                                 // nothing
  int32_t (*ResultPortraitDraw)(GameContext* ctx);                                   // nothing
  int32_t (*ResultPortraitDrawLost)(GameContext* ctx);                               // nothing
  int32_t (*MascotDraw)(GameContext* ctx);                                           // nothing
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

/// The scene's routines, by number; the stand-ins for a number outside 1..22.
const SceneRoutines& SceneRoutinesOf(int32_t scene);
