// The per-frame animation of a blob record: link frames, the preview and falling blinks, the
// landing bounce, the vanish flash and the digger's wobble.
#include "platform/crt.h"

#include "field_draw.h"

namespace {

constexpr int32_t kPreviewFrames[3] = {0, kFrameSquashMore, kFrameVanishLast};
constexpr int32_t kFallingFrames[2] = {0, kFramePairBlink};
constexpr int32_t kBounceFrames[6] = {kFrameSquash, kFrameSquashMore, 0, kFrameSquash, kFrameSquashMore, 0};
constexpr int32_t kDrillBounceFrames[6] = {1, 2, 0, 1, 2, 0};  // cells of the drill strip
constexpr int32_t kBounceLastPhase = 5;
constexpr int32_t kVanishFirstPhase = 13;
constexpr int32_t kWobbleFrames[4] = {0, 1, 0, 2};

// The vanish runs from phase 13 down to 0: the resting picture and nothing in turn, then the
// squashed frames; the last phase is long enough to outlast the pop that frees the blob.
int32_t VanishFrame(const BlobSprite* blob, int32_t phase) {
  switch (phase) {
    case 13:
    case 11:
    case 9:
    case 7: return BlobConnectFrame(blob);
    case 12:
    case 10:
    case 8:
    case 6: return kFrameHidden;
    case 5:
    case 2: return kFrameSquash;
    case 4:
    case 1: return kFrameSquashMore;
    default: return kFrameVanishLast;  // 3 and 0
  }
}

int32_t VanishPhaseLength(int32_t phase) {
  if (phase == 0) return 256;
  if (phase == 3) return 2;
  return 1;
}

// Counters come from records that the engine and the scene set-ups write; a phase outside the
// table is read as its first entry rather than past the end.
int32_t Wrap(int32_t phase, int32_t count) { return phase >= 0 && phase < count ? phase : 0; }

}  // namespace

int32_t BlobConnectFrame(const BlobSprite* blob) {
  const int32_t links = blob->links;
  if ((links & ~(kLinkUp | kLinkRight | kLinkDown | kLinkLeft)) != 0) return 0;
  return ((links & kLinkUp) ? 1 : 0) + ((links & kLinkLeft) ? 2 : 0) + ((links & kLinkDown) ? 4 : 0) +
         ((links & kLinkRight) ? 8 : 0);
}

int32_t BlobAnimFrame(BlobSprite* blob) {
  switch (blob->kind) {
    case BLOB_PREVIEW: {
      blob->countdown -= 1;
      if (blob->countdown < 1) {
        blob->phase = (Wrap(blob->phase, 3) + 1) % 3;
        blob->countdown = blob->phase == 0 ? 10 + plat::CrtRand() % 25 : 1 + (plat::CrtRand() & 1);
      }
      return kPreviewFrames[Wrap(blob->phase, 3)];
    }
    case BLOB_FALLING: {
      blob->countdown -= 1;
      if (blob->countdown < 1) {
        blob->phase = Wrap(blob->phase, 2) == 0 ? 1 : 0;
        blob->countdown = 4;
      }
      return kFallingFrames[Wrap(blob->phase, 2)];
    }
    case BLOB_LANDED:
    case BLOB_LOCKED: {
      if (blob->phase >= kBounceLastPhase || blob->phase < 0) return 0;
      if (blob->countdown < 0) {
        blob->phase += 1;
        blob->countdown = 2;
      }
      blob->countdown -= 1;
      const int32_t* frames = blob->colour == COLOUR_DRILL ? kDrillBounceFrames : kBounceFrames;
      return frames[blob->phase];
    }
    case BLOB_VANISHING: {
      blob->countdown -= 1;
      if (blob->countdown < 0) {
        blob->phase -= 1;
        if (blob->phase < 0 || blob->phase > kVanishFirstPhase) blob->phase = kVanishFirstPhase;
        blob->countdown = VanishPhaseLength(blob->phase);
      }
      return VanishFrame(blob, blob->phase);
    }
    default: return 0;
  }
}

int32_t DiggerWobbleFrame(BlobSprite* blob) {
  if (blob->kind != BLOB_PREVIEW && blob->kind != BLOB_FALLING && blob->kind != BLOB_LANDED) return 0;
  blob->countdown -= 1;
  if (blob->countdown < 1) {
    blob->phase = (Wrap(blob->phase, 4) + 1) % 4;
    blob->countdown = 5;
  }
  return kWobbleFrames[Wrap(blob->phase, 4)];
}
