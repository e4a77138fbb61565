#include "sprite_anim_step.h"

#include "platform/clock.h"
#include "platform/crt.h"

int32_t SpriteAnimStep(SpriteAnim* a) {
  if (a->frame < 0 || a->frame >= kSpriteAnimFrames) return 0;
  const int32_t d = a->dur[a->frame];
  if (d == 0) return 0;
  const int32_t length = d > 0 ? d : a->rand_dur;
  a->tick += 1;
  if (a->tick < length) return 1;
  a->frame += 1;
  if (a->frame >= a->count || a->frame >= kSpriteAnimFrames) a->frame = 0;
  a->tick = 0;
  const int32_t nd = a->dur[a->frame];
  if (nd == -1) {
    // Each -1 length is drawn from a generator seeded with the one before, so a record's
    // lengths form a fixed sequence.
    plat::CrtSrand(static_cast<uint32_t>(a->rand_dur));
    a->rand_dur = (plat::CrtRand() % 49) * 5;
    plat::CrtSrand(plat::TimeSeconds());
  } else if (nd < -1) {
    a->rand_dur = (plat::CrtRand() % -nd) * 5;
  }
  return 1;
}

int32_t MenuAnimStep(GameContext* ctx, int32_t k) {
  if (k < 0 || k >= 10) return 0;
  return SpriteAnimStep(&ctx->anims[k]);
}

int32_t TalkAnimStep(GameContext* ctx, int32_t k) { return MenuAnimStep(ctx, k); }
