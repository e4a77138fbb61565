/*
 * Drives the scenes one step at a time: SceneManagerStep switches on ctx->scene_phase, and each
 * phase hands over by changing it. The enter step takes up next_scene, loads the bitmaps, sets the
 * music and calls the scene's enter routine; fade-in, run and fade-out follow. The last leave step
 * calls SceneLeaveAction, which settles next_scene, clears the surfaces and returns to the enter
 * phase. The next scene can thus come from the run routine, the fixed column of kLeaveRows or the
 * special cases in SceneLeaveAction, the later overriding the earlier.
 */
#include "scene_machine.h"

#include "display.h"
#include "engine_hooks.h"
#include "palette.h"
#include "scene_bitmaps.h"
#include "sound_control.h"

int32_t g_leave_ticks = 0;

namespace {

struct LeaveRow {
  int32_t fixed_next;  // 0: the run routine's choice stands
  plat::Surface** clear[8];
};

// Scene table B: the leave column and the surfaces cleared, in their order.
const LeaveRow kLeaveRows[kSceneCount + 1] = {
    /* 0 */ {0, {}},
    /* 1 title */ {0, {&spSurfBackground, &spSurfScenery, &spSurfFont}},
    /* 2 main menu */ {0, {&spSurfBackground, &spSurfScenery}},
    /* 3 demo */
    {SCENE_TITLE, {&spSurfBackground, &spSurfPicture, &spSurfDigits, &spSurfSprites, &spSurfScenery, &spSurfFont}},
    /* 4 story */
    {0,
     {&spSurfBackground, &spSurfPicture, &spSurfDigits, &spSurfSprites, &spSurfScenery, &spSurfFont, &spSurfFontLarge,
      &spSurfExtra}},
    /* 5 puzzle play */
    {0,
     {&spSurfBackground, &spSurfDigits, &spSurfSprites, &spSurfScenery, &spSurfFont, &spSurfFontLarge, &spSurfMascot}},
    /* 6 course select */ {0, {&spSurfBackground, &spSurfScenery}},
    /* 7 stage intro */ {SCENE_TALK, {&spSurfBackground, &spSurfSprites, &spSurfPicture, &spSurfFontLarge}},
    /* 8 talk */
    {SCENE_STORY, {&spSurfBackground, &spSurfScenery, &spSurfPicture, &spSurfDigits, &spSurfSprites, &spSurfFontLarge}},
    /* 9 ranking */ {0, {&spSurfBackground, &spSurfScenery, &spSurfSprites}},
    /* 10 continue */ {0, {&spSurfBackground, &spSurfScenery}},
    /* 11 puzzle select */ {0, {&spSurfBackground, &spSurfScenery, &spSurfPicture, &spSurfFontLarge}},
    /* 12 lesson end (next scene by the ranking test) */
    {0, {&spSurfBackground, &spSurfScenery, &spSurfPicture, &spSurfDigits, &spSurfSprites, &spSurfFontLarge}},
    /* 13 ending picture 1 */ {SCENE_ENDING_PIC2, {&spSurfBackground}},
    /* 14 ending picture 2 */ {SCENE_CAST_ROLL, {&spSurfBackground}},
    /* 15 cast roll */
    {SCENE_STAFF_ROLL, {&spSurfBackground, &spSurfScenery, &spSurfPicture, &spSurfDigits, &spSurfFontLarge}},
    /* 16 staff roll */ {SCENE_TITLE, {&spSurfBackground, &spSurfScenery, &spSurfFont}},
    /* 17 puzzle ending */
    {SCENE_TITLE, {&spSurfBackground, &spSurfScenery, &spSurfSprites, &spSurfFont, &spSurfFontLarge}},
    /* 18 versus */
    {0,
     {&spSurfBackground, &spSurfPicture, &spSurfDigits, &spSurfSprites, &spSurfScenery, &spSurfFont, &spSurfFontLarge,
      &spSurfMascot}},
    /* 19 two-player */
    {0,
     {&spSurfBackground, &spSurfPicture, &spSurfDigits, &spSurfSprites, &spSurfScenery, &spSurfFont, &spSurfFontLarge,
      &spSurfMascot}},
    /* 20 puzzle hint */ {0, {&spSurfBackground, &spSurfSprites, &spSurfFontLarge}},
    /* 21 options */ {0, {&spSurfBackground, &spSurfPicture, &spSurfDigits}},
    /* 22 name entry */ {SCENE_TITLE, {&spSurfBackground, &spSurfScenery, &spSurfSprites}},
};

bool ValidScene(int32_t scene) { return scene >= 1 && scene <= kSceneCount; }

void PlayMusic(GameContext* ctx, const SceneMusic& music) {
  switch (music.kind) {
    case SCENE_MUSIC_SELECT:
      // The result is not looked at, so the start call follows either way.
      if (g_scene_hooks.MusicSelect != nullptr) g_scene_hooks.MusicSelect(ctx->music_handle, music.file, music.loop);
      if (g_scene_hooks.MusicStart != nullptr) g_scene_hooks.MusicStart(ctx);
      break;
    case SCENE_MUSIC_STOP:
      if (g_scene_hooks.MusicStop != nullptr) g_scene_hooks.MusicStop(ctx->music_handle, 1);
      break;
    default: break;
  }
}

}  // namespace

const char* StoryStageTune(int32_t stage) {
  if (stage == 15) return "final.mid";
  if (stage >= 3 && stage <= 10) return "theme.mid";
  if (stage >= 11 && stage <= 14) return "sticker.mid";
  return "morning.mid";
}

SceneMusic SceneMusicFor(int32_t scene, int32_t stage) {
  auto select = [](const char* file, int32_t loop) { return SceneMusic{SCENE_MUSIC_SELECT, file, loop}; };
  constexpr SceneMusic kKeep{SCENE_MUSIC_KEEP, nullptr, 0};
  constexpr SceneMusic kStop{SCENE_MUSIC_STOP, nullptr, 0};
  switch (scene) {
    case SCENE_TITLE: return select("gg_zavo.mid", 1);
    case SCENE_MAIN_MENU: return select("cooking.mid", 1);
    case SCENE_DEMO: return kStop;
    case SCENE_STORY: return select(StoryStageTune(stage), 1);
    case SCENE_PUZZLE_PLAY: return kKeep;
    case SCENE_COURSE_SELECT: return kKeep;
    case SCENE_STAGE_INTRO: return kStop;
    case SCENE_TALK:
      if (stage == 15) return select("varsk.mid", 1);
      if (stage == 6) return select("felka.mid", 1);
      if (stage >= 11 && stage <= 14) return select("brave.mid", 1);
      return select("memories.mid", 1);
    case SCENE_RANKING: return select("cooking.mid", 1);
    case SCENE_CONTINUE: return select("sorrow.mid", 1);
    case SCENE_PUZZLE_SELECT: return kKeep;
    case SCENE_LESSON_END: return select("varsk.mid", 1);
    case SCENE_ENDING_PIC1: return select("victory.mid", 0);
    // The first ending picture starts its tune without looping, and that tune is left to play on
    // under this one.
    case SCENE_ENDING_PIC2: return kKeep;
    case SCENE_CAST_ROLL: return select("ondo.mid", 1);
    case SCENE_STAFF_ROLL: return select("sunset.mid", 1);
    case SCENE_PUZZLE_ENDING: return select("sunset.mid", 1);
    case SCENE_VERSUS: return select("toy.mid", 1);
    case SCENE_TWO_PLAYER: return select("morning.mid", 1);
    case SCENE_PUZZLE_HINT: return select("dwern.mid", 1);
    case SCENE_OPTIONS: return kStop;
    case SCENE_NAME_ENTRY: return kStop;
    default: return kKeep;
  }
}

int32_t SceneLeaveFixedNext(int32_t scene) { return ValidScene(scene) ? kLeaveRows[scene].fixed_next : 0; }

int32_t SceneLeaveSurfaces(int32_t scene, plat::Surface** out[8]) {
  if (!ValidScene(scene)) return 0;
  int32_t n = 0;
  for (plat::Surface** s : kLeaveRows[scene].clear) {
    if (s == nullptr) break;
    out[n++] = s;
  }
  return n;
}

void SceneLeaveAction(GameContext* ctx) {
  const int32_t scene = ctx->scene;
  // Called before next_scene and the surfaces are changed, so the hook still finds the run
  // routine's choice and the story's pictures.
  if (scene == SCENE_STORY && g_scene_hooks.SceneStoryLeave != nullptr) g_scene_hooks.SceneStoryLeave(ctx);
  // Set here and not in SceneManagerStep, so this action alone is enough to make the next step
  // enter a scene.
  ctx->scene_phase = PHASE_ENTER;
  const int32_t fixed = SceneLeaveFixedNext(scene);
  if (fixed != 0) ctx->next_scene = fixed;
  if (scene == SCENE_LESSON_END) {
    // Without the hook the test counts as failed and the title comes next. Only the first player
    // is looked up.
    const bool ranks =
        g_engine_hooks.RankingFindSlot != nullptr && g_engine_hooks.RankingFindSlot(&ctx->players[0]) == 1;
    ctx->next_scene = ranks ? SCENE_NAME_ENTRY : SCENE_TITLE;
  }
  plat::Surface** clear[8];
  const int32_t n = SceneLeaveSurfaces(scene, clear);
  for (int32_t i = 0; i < n; ++i) SurfaceClear(ctx, *clear[i]);
  // The stage advances only when the story is bound for another intro; any other exit keeps its
  // number here. Stage 2 becomes 3 and leads to the lesson end, 9 becomes 10 and the intro stands,
  // 15 becomes 16 and the ending starts.
  if (scene == SCENE_STORY && ctx->next_scene == SCENE_STAGE_INTRO) {
    ctx->stage += 1;
    if (ctx->stage == 3) {
      ctx->next_scene = SCENE_LESSON_END;
    } else if (ctx->stage > 15) {
      ctx->next_scene = SCENE_ENDING_PIC1;
    }
  }
  // Comes last so that it overrides the choice already made: number 50 leads to the ending, while
  // 49 goes where the run routine said.
  if (scene == SCENE_PUZZLE_PLAY && ctx->puzzle.number >= 50) ctx->next_scene = SCENE_PUZZLE_ENDING;
}

int32_t SceneManagerStep(GameContext* ctx) {
  // With next_scene at 0 the current scene is entered again. Zeroing it after use keeps an old
  // choice from lasting into the new scene's run.
  if (ctx->scene_phase == PHASE_ENTER && ctx->next_scene != 0) {
    ctx->scene = ctx->next_scene;
    ctx->next_scene = 0;
  }
  const SceneRoutines& routines = SceneRoutinesOf(ctx->scene);
  switch (ctx->scene_phase) {
    case PHASE_ENTER:
      SceneLoadBitmaps(ctx);
      // Has to come before the enter routine, or the sounds that routine queues would be dropped
      // as well.
      SoundClearQueued(ctx);
      PlayMusic(ctx, SceneMusicFor(ctx->scene, ctx->stage));
      if (routines.enter != nullptr) routines.enter(ctx);
      ctx->scene_phase = PHASE_FADE_IN;
      ctx->scene_ticks = 0;
      g_leave_ticks = 0;
      // Sounds the enter routine queued play after the first fade-in step.
      return 1;
    case PHASE_FADE_IN:
      PaletteFadeInStep(ctx);
      ctx->scene_ticks += 1;
      // The count is raised first, so with kFadeInSteps at 12 the twelfth fade step sets the run
      // phase, and the run routine is first called on the step after.
      if (ctx->scene_ticks > kFadeInSteps - 1) {
        ctx->scene_phase = PHASE_RUN;
        ctx->scene_ticks = 0;
      }
      break;
    case PHASE_RUN:
      // Called once a step until it returns 0. After that step come 6 fade-out and 6 leave steps,
      // and the 13th enters the next scene.
      if (routines.run == nullptr || routines.run(ctx) == 0) {
        ctx->scene_phase = PHASE_FADE_OUT;
        ctx->scene_ticks = 0;
        g_leave_ticks = 0;
      }
      break;
    case PHASE_FADE_OUT:
      PaletteFadeOutStep(ctx);
      ctx->scene_ticks += 1;
      if (ctx->scene_ticks > kFadeOutSteps - 1) {
        ctx->scene_phase = PHASE_LEAVE;
        ctx->scene_ticks = 0;
        g_leave_ticks = 0;
      }
      break;
    case PHASE_LEAVE:
      g_leave_ticks += 1;
      // The first five leave steps only count and flush sounds; the sixth does the work.
      if (g_leave_ticks > kLeaveSteps - 1) {
        SceneLeaveAction(ctx);
        g_leave_ticks = 0;
      }
      break;
    default:
      // Before the start message there is nothing to drive.
      break;
  }
  // Placed after the switch so that sounds queued by the run routine are flushed in the same step.
  SoundFlushVoices(ctx);
  SoundFlushEffects(ctx);
  return 1;
}
