// Queueing of sounds as bits; the shell's play-out reads and clears them after each step.
#include "sound_queue.h"

#include <algorithm>

#include "game_context.h"

namespace {

// Bits outside the 32 of a word are ignored: a shift by 32 or more would be undefined and a
// stray effect number must not take another sound's bit.
void SetBit(int32_t* word, int32_t bit) {
  if (bit < 0 || bit > 31) return;
  *word = static_cast<int32_t>(static_cast<uint32_t>(*word) | (1u << bit));
}

}  // namespace

int32_t SoundQueueChain(PlayerRecord* player) {
  if (player->chain < 1) return 1;
  SetBit(&player->sfx_bits, std::min(player->chain - 1, 5));
  return 1;
}

int32_t SoundQueueGlobal(GameContext* ctx, int32_t n) {
  SetBit(&ctx->sfx_global_bits, n);
  return 1;
}

int32_t SoundQueueStageVoice(GameContext* ctx, int32_t n) {
  SetBit(&ctx->sfx_stage_voice_bits, n);
  return 1;
}

int32_t SoundQueuePlayer(PlayerRecord* player, int32_t n) {
  if (n < 0 || n > 23) return 1;
  SetBit(&player->sfx_bits, n + 8);
  return 1;
}

int32_t SoundQueueChainVoice(PlayerRecord* player) {
  if (player->chain < 2) return 0;
  const int32_t k = std::min(player->chain - 2, 3);
  SetBit(&player->voice_bits, k);
  if (player->opponent != nullptr) SetBit(&player->opponent->voice_bits, 4 + k);
  return 1;
}
