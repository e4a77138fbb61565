/*
 * Enters the title and main menu routines into the shared scene table, then calls the installers
 * of the story, mode, puzzle and options scenes to add theirs.
 */
#include "scenes.h"

#include "options_screen.h"
#include "puzzle.h"
#include "scene_machine.h"
#include "story.h"
#include "title_menu.h"
#include "versus.h"

void ScenesInstall() {
  SceneHooks& h = g_scene_hooks;
  h.scenes[SCENE_TITLE] = SceneRoutines{SceneTitleInit, SceneTitleRun, SceneTitleDraw, nullptr};
  h.scenes[SCENE_MAIN_MENU] =
      SceneRoutines{SceneMainMenuInit, SceneMainMenuRun, SceneMainMenuDraw, SceneMainMenuMouseHit};
  ScenesInstallStory();
  ScenesInstallModes();
  ScenesInstallPuzzle();
  ScenesInstallOptions();
}
