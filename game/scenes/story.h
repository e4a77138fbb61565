/// @file story.h
/// The story course: the course select (scene 6), the stage intro (scene 7), the story match
/// (scene 4) with its danger tune, and the continue countdown (scene 10).
#pragma once
#include <cstdint>

#include "game_context.h"

int32_t SceneCourseSelectInit(GameContext* ctx);
int32_t SceneCourseSelectRun(GameContext* ctx);
int32_t SceneCourseSelectMouseHit(GameContext* ctx);
int32_t SceneCourseSelectDraw(GameContext* ctx);

int32_t SceneStageIntroInit(GameContext* ctx);
int32_t SceneStageIntroRun(GameContext* ctx);
int32_t SceneStageIntroDraw(GameContext* ctx);
/// Polls player 1; 0 when a decide came, else 1.
int32_t StageIntroWaitDecide(GameContext* ctx);

int32_t SceneStoryInit(GameContext* ctx);
int32_t SceneStoryRun(GameContext* ctx);
int32_t SceneStoryLeave(GameContext* ctx);
/// The danger-tune switch; acts for player index 0 only (any other returns 0).
int32_t MusicUpdateDanger(GameContext* ctx, int32_t player_index);

int32_t SceneContinueInit(GameContext* ctx);
int32_t SceneContinueRun(GameContext* ctx);
int32_t SceneContinueDraw(GameContext* ctx);
/// Polls player 1; 0 on a decide, shortens the countdown on a cancel, else 1.
int32_t ContinueWaitDecide(GameContext* ctx);

/// The first stage of each course.
constexpr int32_t kCourseCount = 3;
extern const int32_t g_course_first_stage[kCourseCount];
/// The countdown interval in milliseconds: 1000, or 250 after a cancel.
extern uint32_t g_continue_step_ms;

/// The draw routines' animation time stamps back to 0, as at program start (tests).
void StoryResetStamps();

/// Installs the story scenes (4, 6, 7, 10), the talk scenes (8, 12) and the portraits.
void ScenesInstallStory();
