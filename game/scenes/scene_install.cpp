#include "scenes.h"

#include "options_screen.h"
#include "puzzle.h"
#include "scene_machine.h"
#include "story.h"
#include "title_menu.h"
#include "versus.h"

int32_t SceneNotBuiltRun(GameContext* ctx) {
  // Scenes whose leave rule names no next scene would be entered again and again; send the
  // player back to where such a scene is chosen from.
  if (ctx->next_scene == 0 && SceneLeaveFixedNext(ctx->scene) == 0 && ctx->scene != SCENE_LESSON_END) {
    switch (ctx->scene) {
      case SCENE_COURSE_SELECT:
      case SCENE_PUZZLE_SELECT:
      case SCENE_PUZZLE_HINT:
      case SCENE_PUZZLE_PLAY:
      case SCENE_VERSUS:
      case SCENE_TWO_PLAYER:
      case SCENE_OPTIONS: ctx->next_scene = SCENE_MAIN_MENU; break;
      default: ctx->next_scene = SCENE_TITLE; break;
    }
  }
  return 0;
}

void ScenesInstall() {
  SceneHooks& h = g_scene_hooks;
  for (int32_t s = 1; s <= kSceneCount; ++s) h.scenes[s] = SceneRoutines{nullptr, SceneNotBuiltRun, nullptr, nullptr};
  h.scenes[SCENE_TITLE] = SceneRoutines{SceneTitleInit, SceneTitleRun, SceneTitleDraw, nullptr};
  h.scenes[SCENE_MAIN_MENU] =
      SceneRoutines{SceneMainMenuInit, SceneMainMenuRun, SceneMainMenuDraw, SceneMainMenuMouseHit};
  ScenesInstallStory();
  ScenesInstallModes();
  ScenesInstallPuzzle();
  ScenesInstallOptions();
}
