/// @file sound_queue.h
/// Queueing of sounds as bits during a step; the shell plays them out after the step.
/// These only set bits, so the engine and its tests link them without any sound device.
#pragma once
#include <cstdint>

struct GameContext;
struct PlayerRecord;

/// Bit min(chain - 1, 5) of the player's `sfx_bits`; a chain below 1 queues nothing.
int32_t SoundQueueChain(PlayerRecord* player);
/// Bit n of `sfx_global_bits` (a GlobalEffect); n outside 0..31 queues nothing.
int32_t SoundQueueGlobal(GameContext* ctx, int32_t n);
/// Bit n of `sfx_stage_voice_bits`; n outside 0..31 queues nothing.
int32_t SoundQueueStageVoice(GameContext* ctx, int32_t n);
/// Bit 8 + n of the player's `sfx_bits` (a PlayerEffect); a bit outside 0..31 queues nothing.
int32_t SoundQueuePlayer(PlayerRecord* player, int32_t n);
/// From chain 2 on: the attack voice min(chain - 2, 3) for this player and the hit voice
/// 4 + that for its opponent. 0 (nothing queued) for a chain below 2.
int32_t SoundQueueChainVoice(PlayerRecord* player);
