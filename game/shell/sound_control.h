/// @file sound_control.h
/// The game's sound layer: the effect, voice and stage-voice tables, the play-out of the
/// sounds queued as bits during a step, the pause sound, the option screen's sound test and
/// the start of the selected tune.
///
/// At start-up (after the display): AppZAVOInitSound. After every step of the scene machine
/// but a scene's enter step: SoundFlushVoices, then SoundFlushEffects. At every scene entry:
/// SoundClearQueued. At WM_DESTROY: AppZAVOTermSound.
#pragma once
#include <cstdint>

#include "game_context.h"
#include "platform/sound.h"
#include "sound_objects.h"
#include "sound_queue.h"

constexpr int32_t kSfxPlayerSlots = 32;      // by bit of PlayerRecord::sfx_bits
constexpr int32_t kSfxVoiceSlots = 32;       // by bit of PlayerRecord::voice_bits (8 used)
constexpr int32_t kSfxStageVoiceSlots = 16;  // by bit of GameContext::sfx_stage_voice_bits
constexpr int32_t kSfxGlobalSlots = 32;      // by bit of GameContext::sfx_global_bits (8 used)
constexpr int32_t kSfxTestSlots = 68;        // "IDW_01" to "IDW_68", while the option screen is open

/// A player's effects are panned toward its side, in hundredths of a decibel.
constexpr int32_t kPanLeft = -8000;
constexpr int32_t kPanRight = 8000;

/// Null when sound could not be set up, and after shut-down.
extern plat::SoundDevice* g_sound_device;
/// Empty slots are null; a bit whose slot is empty plays nothing.
extern SoundObj* g_sfx_player[kSfxPlayerSlots];
extern SoundObj* g_sfx_voice[kSfxVoiceSlots];
extern SoundObj* g_sfx_stage_voice[kSfxStageVoiceSlots];
extern SoundObj* g_sfx_global[kSfxGlobalSlots];
extern SoundObj* g_sfx_test[kSfxTestSlots];

/// Creates the music player for the main window, the sound device and the 49 in-game sound
/// objects (one that cannot be made leaves its slot empty). 1 ready, 0 when the device cannot
/// be set up (start-up then fails).
int32_t AppZAVOInitSound(GameContext* ctx);
/// Stops and ends the music, then releases every sound object and the device. 1 released,
/// 0 when sound was not ready.
int32_t AppZAVOTermSound(GameContext* ctx);

/// Forgets every queued bit. 1, or 0 (nothing changed) when sound is not ready.
int32_t SoundClearQueued(GameContext* ctx);
/// Plays the queued voices: in story and versus mode only, and only player 1's character.
/// 1 played, 0 not.
int32_t SoundFlushVoices(GameContext* ctx);
/// Plays the queued effects: the players' toward their sides, the game-wide ones centred.
/// 1 played, 0 not.
int32_t SoundFlushEffects(GameContext* ctx);
/// The pause sound, at once (when effects are on).
int32_t SoundPlayPause(GameContext* ctx);

/// The sound test's 68 objects, made at the option screen's entry. 1, 0 when sound is not ready.
int32_t SoundTestLoadAll(GameContext* ctx);
/// Plays "IDW_n" (n 1 to 68) at once; in the option screen also with effects switched off.
int32_t SoundTestPlay(GameContext* ctx, int32_t n);
/// Releases the sound test's objects when the option screen is left. 1, 0 when sound is not ready.
int32_t SoundTestFreeAll(GameContext* ctx);

/// Starts the selected tune when music is on, or in the option screen (its music test).
/// 1 asked to play, 0 not.
int32_t SoundMusicStart(GameContext* ctx);
