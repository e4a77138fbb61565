/*
 * Keeps the table of calls from the shell into the scenes and looks up a scene's routines by
 * number.
 */
#include "scene_hooks.h"

#include "zavomidi.h"

#include "sound_control.h"

SceneHooks g_scene_hooks;

void SceneHooksReset() {
  // This also nulls the scene routines, so installed scenes must be installed again afterwards.
  g_scene_hooks = SceneHooks{};
  g_scene_hooks.MusicSelect = AppKTSDMusicSelect;
  g_scene_hooks.MusicStop = AppKTSDMusicStop;
  g_scene_hooks.MusicStart = SoundMusicStart;
}

namespace {

// The music entries must be usable before anyone calls SceneHooksReset.
struct HooksInit {
  HooksInit() { SceneHooksReset(); }
} g_hooks_init;

const SceneRoutines kNoRoutines{};

}  // namespace

const SceneRoutines& SceneRoutinesOf(int32_t scene) {
  return scene >= 1 && scene <= kSceneCount ? g_scene_hooks.scenes[scene] : kNoRoutines;
}
