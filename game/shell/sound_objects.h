// Sound objects: one effect from a WAV resource with several voices that can sound at once.
// Each play takes the next voice in turn; when every voice is busy the oldest is cut off.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound.h"

struct SoundObj {
  const uint8_t* wave_data = nullptr;       // first sample of the resource's "data" chunk (not owned)
  uint32_t wave_size = 0;                   // its length in bytes
  int32_t voice_count = 0;                  // at least 1
  int32_t current_voice = 0;                // the voice handed out last
  std::vector<plat::SoundBuffer*> buffers;  // voice 0 first; owned
};

// Finds the "fmt " and "data" chunks of a RIFF WAVE image of image_size bytes. Each out
// argument may be null; those given are cleared first. format points at the "fmt " chunk's
// data (its length is the 32-bit word just before it). 1 found, 0 not.
int32_t WaveParseRiff(const uint8_t* image, size_t image_size, const uint8_t** format, const uint8_t** data,
                      uint32_t* size);
// The same for the program's resource of type "WAV" with that name.
int32_t WaveResourceFind(const char* name, const uint8_t** format, const uint8_t** data, uint32_t* size);
// Copies size bytes of samples into the buffer from its start. 1 done, 0 not.
int32_t SoundBufferFill(plat::SoundBuffer* buffer, const uint8_t* data, uint32_t size);
// A new buffer filled with the named resource's samples, or null.
plat::SoundBuffer* SoundBufferLoadWave(plat::SoundDevice* device, const char* name);
// A new object with `voices` voices (below 1 counts as 1) over the named resource, or null.
SoundObj* SoundObjCreate(plat::SoundDevice* device, const char* name, int32_t voices);
// Releases every voice and frees the object; null is ignored.
void SoundObjDestroy(SoundObj* obj);
// The voice to play the next sound on, or null when none can be used (skip the sound).
plat::SoundBuffer* SoundObjGetFreeBuffer(SoundObj* obj);
// Plays the next voice with the given flags (plat::kSoundPlayLooping only for a one-voice
// object). 1 started, 0 not.
int32_t SoundObjPlay(SoundObj* obj, uint32_t flags);
// Stops every voice and rewinds it. 1, or 0 for a null object.
int32_t SoundObjStop(SoundObj* obj);
// Restores a lost buffer and refills it from the named resource. 1 done, 0 not.
int32_t SoundBufferReloadWave(plat::SoundBuffer* buffer, const char* name);
