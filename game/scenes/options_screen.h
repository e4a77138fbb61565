/// @file options_screen.h
/// The option screen (scene 21): the stored options, the music and sound tests, the ranking
/// reset and the hidden stage select, edited on a working copy that is kept only when the
/// player leaves by START BUTTON TO MENU.
#pragma once
#include <cstdint>

#include "game_context.h"

constexpr int32_t kOptionItems = 11;
constexpr int32_t kBgmTestEntries = 20;
constexpr int32_t kSoundTestEntries = 68;
constexpr int32_t kStageSelectNone = 16;

struct BgmTestEntry {
  char title[32];  // shown; '\n' breaks the line
  char stem[32];   // the song file's stem
};
extern const BgmTestEntry g_bgm_test_list[kBgmTestEntries];
/// Titles of sound test entries 44..67 (the voice clips).
extern const char g_voice_clip_titles[24][24];
/// The stage select's opponent names, by stage, then "NON".
extern const char g_stage_select_names[17][14];

/// Module state (the working copy and the dialog).
extern OptionBlock g_option_edit;
extern int32_t g_stage_select;
extern int32_t g_confirm_open;
extern int32_t g_confirm_choice;
extern int32_t g_confirm_choice_prev;
/// The sound test's play call (SoundTestPlay; tests record the numbers).
extern int32_t (*g_options_sound_play)(GameContext* ctx, int32_t n);

int32_t SceneOptionsInit(GameContext* ctx);
int32_t SceneOptionsRun(GameContext* ctx);
int32_t SceneOptionsDraw(GameContext* ctx);
int32_t SceneOptionsMouseHit(GameContext* ctx);
int32_t OptionsConfirmRun(GameContext* ctx);

/// The value text item i shows for the working copy (into buf); null for an item not shown.
const char* OptionsValueText(int32_t item, char* buf, int32_t size);
/// Where item i's value is drawn (play-area coordinates).
int32_t OptionsValueX(int32_t item);
int32_t OptionsValueY(int32_t item);

void ScenesInstallOptions();
