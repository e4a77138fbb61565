#include "scenes.h"

#include "scene_machine.h"
#include "title_menu.h"

int32_t SceneNotBuiltRun(GameContext*) { return 0; }

void ScenesInstall() {
  SceneHooks& h = g_scene_hooks;
  for (int32_t s = 1; s <= kSceneCount; ++s) h.scenes[s] = SceneRoutines{nullptr, SceneNotBuiltRun, nullptr, nullptr};
  h.scenes[SCENE_TITLE] = SceneRoutines{SceneTitleInit, SceneTitleRun, SceneTitleDraw, nullptr};
  h.scenes[SCENE_MAIN_MENU] =
      SceneRoutines{SceneMainMenuInit, SceneMainMenuRun, SceneMainMenuDraw, SceneMainMenuMouseHit};
}
