#include "sound_control.h"

#include "platform/crt.h"
#include "zavomidi.h"

plat::SoundDevice* g_sound_device = nullptr;
SoundObj* g_sfx_player[kSfxPlayerSlots];
SoundObj* g_sfx_voice[kSfxVoiceSlots];
SoundObj* g_sfx_stage_voice[kSfxStageVoiceSlots];
SoundObj* g_sfx_global[kSfxGlobalSlots];
SoundObj* g_sfx_test[kSfxTestSlots];

namespace {

struct SlotSound {
  int32_t slot;
  int32_t resource;  // n of "IDW_nn"
  int32_t voices;
};

// Slot 6 is loaded although no chain link reaches it; slot 17 although nothing queues it.
constexpr SlotSound kPlayerChainSounds[] = {
    {0, 7, 2}, {1, 8, 2}, {2, 9, 2}, {3, 10, 2}, {4, 11, 2}, {5, 12, 2}, {6, 13, 2},
};
constexpr SlotSound kPlayerEffectSounds[] = {
    {8, 26, 2},  {9, 27, 2},  {10, 18, 2}, {11, 19, 2}, {12, 1, 4},
    {13, 14, 2}, {14, 19, 4}, {15, 16, 4}, {16, 15, 4}, {17, 29, 2},
};
// Attack voices on the own chain links 2..5+, then hit voices on the opponent's.
constexpr SlotSound kVoiceSounds[] = {
    {0, 45, 4}, {1, 46, 4}, {2, 47, 4}, {3, 48, 4}, {4, 49, 4}, {5, 50, 4}, {6, 51, 4}, {7, 52, 4},
};
constexpr SlotSound kGlobalSounds[] = {
    {GSFX_DECIDE, 3, 2},      {GSFX_STAGE_INTRO, 40, 2}, {GSFX_WIPE, 29, 2},  {GSFX_CURSOR, 2, 2},
    {GSFX_BONUS_TICK, 17, 5}, {GSFX_NO_BONUS, 35, 1},    {GSFX_MASCOT, 5, 1}, {GSFX_PAUSE, 41, 2},
};
constexpr int32_t kStageVoiceFirst = 53;
constexpr int32_t kStageVoiceVoices = 2;
constexpr int32_t kSoundTestVoices = 3;

SoundObj* LoadSound(int32_t resource, int32_t voices) {
  char name[16];
  plat::FormatText(name, sizeof name, "IDW_%02d", static_cast<int>(resource));
  return SoundObjCreate(g_sound_device, name, voices);
}

template <size_t N>
void LoadTable(SoundObj** slots, const SlotSound (&table)[N]) {
  for (const SlotSound& s : table) slots[s.slot] = LoadSound(s.resource, s.voices);
}

void Release(SoundObj** slot) {
  SoundObjDestroy(*slot);
  *slot = nullptr;
}

// Takes the object's next voice (none: the sound is skipped) and plays it once at the pan.
void PlayOnce(SoundObj* obj, int32_t pan) {
  plat::SoundBuffer* voice = SoundObjGetFreeBuffer(obj);
  if (voice == nullptr) return;
  plat::SoundBufferSetPan(voice, pan);
  plat::SoundBufferPlay(voice, 0);
}

// Plays the slot of every set bit, lowest first. Slots past the table (a stage voice bit
// above 15) play nothing.
void PlayBits(int32_t bits, SoundObj* const* slots, int32_t slot_count, int32_t pan) {
  const uint32_t u = static_cast<uint32_t>(bits);
  for (int32_t n = 0; n < 32 && n < slot_count; ++n) {
    if ((u >> n) & 1u) PlayOnce(slots[n], pan);
  }
}

void ClearEffectBits(GameContext* ctx) {
  ctx->sfx_global_bits = 0;
  ctx->players[0].sfx_bits = 0;
  ctx->players[1].sfx_bits = 0;
}

void FreeTestSet() {
  for (SoundObj*& obj : g_sfx_test) Release(&obj);
}

}  // namespace

int32_t AppZAVOInitSound(GameContext* ctx) {
  // A null music player only silences the music.
  ctx->music_handle = AppKTSDInitSoundManager(ctx->hwnd);
  g_sound_device = plat::SoundDeviceCreate();
  if (g_sound_device == nullptr) return 0;
  if (!plat::SoundDeviceSetCooperative(g_sound_device, ctx->hwnd)) {
    plat::SoundDeviceRelease(g_sound_device);
    g_sound_device = nullptr;
    ctx->sound_ready = 0;
    return 0;
  }
  LoadTable(g_sfx_player, kPlayerChainSounds);
  LoadTable(g_sfx_voice, kVoiceSounds);
  for (int32_t k = 0; k < kSfxStageVoiceSlots; ++k) {
    g_sfx_stage_voice[k] = LoadSound(kStageVoiceFirst + k, kStageVoiceVoices);
  }
  LoadTable(g_sfx_player, kPlayerEffectSounds);
  LoadTable(g_sfx_global, kGlobalSounds);
  ctx->sound_ready = 1;
  return 1;
}

int32_t AppZAVOTermSound(GameContext* ctx) {
  AppKTSDMusicStop(ctx->music_handle, 1);
  AppKTSDTermSoundManager(ctx->music_handle);
  // The player is gone; a later stop or start must not reach it.
  ctx->music_handle = nullptr;
  if (!ctx->sound_ready) return 0;
  ctx->sound_ready = 0;
  if (g_sound_device == nullptr) return 1;
  for (SoundObj*& obj : g_sfx_stage_voice) Release(&obj);
  for (int32_t i = 0; i < 32; ++i) {
    Release(&g_sfx_player[i]);
    Release(&g_sfx_voice[i]);
    Release(&g_sfx_global[i]);
  }
  // Quitting from the option screen leaves the sound test's objects; they go with the rest.
  FreeTestSet();
  plat::SoundDeviceRelease(g_sound_device);
  g_sound_device = nullptr;
  return 1;
}

int32_t SoundClearQueued(GameContext* ctx) {
  if (!ctx->sound_ready) return 0;
  for (PlayerRecord& p : ctx->players) {
    p.voice_bits = 0;
    p.sfx_bits = 0;
  }
  ctx->sfx_stage_voice_bits = 0;
  ctx->sfx_global_bits = 0;
  return 1;
}

int32_t SoundFlushVoices(GameContext* ctx) {
  if (!ctx->sound_ready || !ctx->options.sound_on) {
    ctx->players[0].voice_bits = 0;
    ctx->players[1].voice_bits = 0;
    ctx->sfx_stage_voice_bits = 0;
    return 0;
  }
  // Outside story and versus the bits wait for the next clearing at scene entry.
  if (ctx->game_mode != MODE_STORY && ctx->game_mode != MODE_VERSUS) return 0;
  // Only player 1's character speaks: its attack voice on its own chains, its hit voice on
  // the opponent's. Player 2's bits are left as they are.
  PlayBits(ctx->players[0].voice_bits, g_sfx_voice, kSfxVoiceSlots, 0);
  ctx->players[0].voice_bits = 0;
  PlayBits(ctx->sfx_stage_voice_bits, g_sfx_stage_voice, kSfxStageVoiceSlots, 0);
  ctx->sfx_stage_voice_bits = 0;
  return 1;
}

int32_t SoundFlushEffects(GameContext* ctx) {
  if (!ctx->sound_ready || !ctx->options.sound_on) {
    ClearEffectBits(ctx);
    return 0;
  }
  // With the play side reversed in story mode the fields swap sides, and the sound follows.
  const bool swapped = ctx->game_mode == MODE_STORY && ctx->options.reverse == 1;
  const int32_t pans[2] = {swapped ? kPanRight : kPanLeft, swapped ? kPanLeft : kPanRight};
  for (int32_t i = 0; i < 2; ++i) {
    PlayBits(ctx->players[i].sfx_bits, g_sfx_player, kSfxPlayerSlots, pans[i]);
    ctx->players[i].sfx_bits = 0;
  }
  PlayBits(ctx->sfx_global_bits, g_sfx_global, kSfxGlobalSlots, 0);
  ctx->sfx_global_bits = 0;
  return 1;
}

int32_t SoundPlayPause(GameContext* ctx) {
  if (!ctx->sound_ready || !ctx->options.sound_on) return 0;
  PlayOnce(g_sfx_global[GSFX_PAUSE], 0);
  return 1;
}

int32_t SoundTestLoadAll(GameContext* ctx) {
  if (!ctx->sound_ready) return 0;
  if (g_sound_device == nullptr) return 1;
  for (int32_t i = 0; i < kSfxTestSlots; ++i) {
    // Entering again without leaving keeps the objects already made.
    if (g_sfx_test[i] == nullptr) g_sfx_test[i] = LoadSound(i + 1, kSoundTestVoices);
  }
  return 1;
}

int32_t SoundTestPlay(GameContext* ctx, int32_t n) {
  if (ctx->sound_ready && (ctx->options.sound_on || ctx->scene == SCENE_OPTIONS)) {
    if (n < 1 || n > kSfxTestSlots) return 0;
    PlayOnce(g_sfx_test[n - 1], 0);
    return 1;
  }
  ClearEffectBits(ctx);
  return 0;
}

int32_t SoundTestFreeAll(GameContext* ctx) {
  if (!ctx->sound_ready) return 0;
  SoundClearQueued(ctx);
  if (g_sound_device == nullptr) return 1;
  FreeTestSet();
  return 1;
}

int32_t SoundMusicStart(GameContext* ctx) {
  // In the option screen the music test is heard with music switched off.
  if (ctx->options.bgm_on != 1 && ctx->scene != SCENE_OPTIONS) return 0;
  AppKTSDMusicPlay(ctx->music_handle);
  return 1;
}
