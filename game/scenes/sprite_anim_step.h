/// @file sprite_anim_step.h
/// The common stepping rule of the frame animations in `anims` (title, menus, continue, talk).
#pragma once
#include <cstdint>

#include "game_context.h"

/// One step of record k: 0 when its current frame holds for ever (duration 0), else 1. A
/// frame entered with duration -1 draws its length from a generator seeded with the previous
/// random length (then reseeds it with the clock); below -1 from the generator as it stands.
int32_t MenuAnimStep(GameContext* ctx, int32_t k);
/// The same rule, for the talk scenes.
int32_t TalkAnimStep(GameContext* ctx, int32_t k);
/// The rule on one record: 0 when the frame holds, else 1.
int32_t SpriteAnimStep(SpriteAnim* anim);
