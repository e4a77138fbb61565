// Sound objects over the program's WAV resources.
#include "sound_objects.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/resources.h"

namespace {

using plat::Le32;

// Besides the answer, the status word goes back to the caller, which tests the lost bit in it
// without asking the buffer a second time.
bool IsPlaying(plat::SoundBuffer* b, uint32_t* status) {
  // A status that cannot be read counts as neither playing nor lost.
  if (!plat::SoundBufferGetStatus(b, status)) *status = 0;
  return (*status & plat::kSoundStatusPlaying) != 0;
}

}  // namespace

// Walks the chunks in file order and returns as soon as everything asked for is found, so "fmt "
// and "data" may come in either order and the first of each counts. After a 0 an out argument may
// still hold a chunk found before the walk failed; check the result before using them.
int32_t WaveParseRiff(const uint8_t* image, size_t image_size, const uint8_t** format, const uint8_t** data,
                      uint32_t* size) {
  if (format != nullptr) *format = nullptr;
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (image == nullptr || image_size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
      std::memcmp(image + 8, "WAVE", 4) != 0)
    return 0;
  const bool wantFormat = format != nullptr;
  const bool wantData = data != nullptr || size != nullptr;
  bool haveFormat = false;
  bool haveData = false;
  // The walk ends at the RIFF length or at the image's real end, whichever comes first: a
  // length field larger than the image would otherwise read past it.
  const uint64_t end = std::min<uint64_t>(8ull + Le32(image + 4), image_size);
  uint64_t at = 12;
  while (at + 8 <= end) {
    const uint8_t* chunk = image + at;
    const uint64_t length = Le32(chunk + 4);
    const uint64_t body = at + 8;
    if (wantFormat && !haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
      // A format chunk has to lie whole inside the image, because callers read it by its stated
      // length. A data chunk that is cut short is accepted below with a reduced size.
      if (length < 14 || body + length > end) return 0;
      *format = chunk + 8;
      haveFormat = true;
      if (!wantData || haveData) return 1;
    } else if (wantData && !haveData && std::memcmp(chunk, "data", 4) == 0) {
      if (data != nullptr) *data = chunk + 8;
      // Samples claimed beyond the image are not there to be copied.
      if (size != nullptr) *size = static_cast<uint32_t>(std::min<uint64_t>(length, end - body));
      haveData = true;
      if (!wantFormat || haveFormat) return 1;
    }
    // RIFF chunks are padded to an even length, and the pad byte is not counted in the length
    // field. A chunk at 12 with length 5 has its body at 20, and the next header is at 26.
    at = body + length + (length & 1u);
  }
  return 0;
}

int32_t WaveResourceFind(const char* name, const uint8_t** format, const uint8_t** data, uint32_t* size) {
  // The two returns below leave before the parser could clear these.
  if (format != nullptr) *format = nullptr;
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (name == nullptr) return 0;
  const plat::ResourceData res = plat::FindResource("WAV", name);
  if (!res) return 0;
  return WaveParseRiff(res.data, res.size, format, data, size);
}

// Zero bytes count as a failure, so a wave with an empty data chunk never becomes a buffer.
int32_t SoundBufferFill(plat::SoundBuffer* buffer, const uint8_t* data, uint32_t size) {
  if (buffer == nullptr || data == nullptr || size == 0) return 0;
  void* first = nullptr;
  void* second = nullptr;
  uint32_t firstSize = 0;
  uint32_t secondSize = 0;
  if (!plat::SoundBufferLock(buffer, 0, size, &first, &firstSize, &second, &secondSize)) return 0;
  std::memcpy(first, data, firstSize);
  // The lock can hand out the range in two pieces; the second continues the samples where the
  // first ended.
  if (second != nullptr) std::memcpy(second, data + firstSize, secondSize);
  plat::SoundBufferUnlock(buffer, first, firstSize, second, secondSize);
  return 1;
}

plat::SoundBuffer* SoundBufferLoadWave(plat::SoundDevice* device, const char* name) {
  const uint8_t* fmt = nullptr;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (WaveResourceFind(name, &fmt, &data, &size) == 0) return nullptr;
  // The chunk's length is the word before its data (the parser checked it lies in the image).
  plat::WaveFormat format;
  if (!plat::WaveFormatFromChunk(fmt, Le32(fmt - 4), &format)) return nullptr;
  plat::SoundBuffer* buffer = plat::SoundBufferCreate(device, format, size);
  if (buffer == nullptr) return nullptr;
  if (SoundBufferFill(buffer, data, size) == 0) {
    plat::SoundBufferRelease(buffer);
    return nullptr;
  }
  return buffer;
}

SoundObj* SoundObjCreate(plat::SoundDevice* device, const char* name, int32_t voices) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (WaveResourceFind(name, nullptr, &data, &size) == 0) return nullptr;
  if (voices < 1) voices = 1;
  auto* obj = new SoundObj;
  obj->buffers.assign(static_cast<size_t>(voices), nullptr);
  obj->voice_count = voices;
  // Kept so that a lost voice can be refilled later without another resource lookup.
  obj->wave_data = data;
  obj->wave_size = size;
  obj->current_voice = 0;
  obj->buffers[0] = SoundBufferLoadWave(device, name);
  // Without voice 0 there is nothing to duplicate and no voice would ever be handed out.
  if (obj->buffers[0] == nullptr) {
    SoundObjDestroy(obj);
    return nullptr;
  }
  // All or nothing: each further voice is a duplicate of voice 0 or, failing that, a separate
  // load, and if both fail the voices already made are released with the object.
  for (int32_t i = 1; i < voices; ++i) {
    plat::SoundBuffer* b = plat::SoundBufferDuplicate(device, obj->buffers[0]);
    if (b == nullptr) b = SoundBufferLoadWave(device, name);
    if (b == nullptr) {
      SoundObjDestroy(obj);
      return nullptr;
    }
    obj->buffers[static_cast<size_t>(i)] = b;
  }
  return obj;
}

void SoundObjDestroy(SoundObj* obj) {
  if (obj == nullptr) return;
  for (plat::SoundBuffer*& b : obj->buffers) {
    plat::SoundBufferRelease(b);
    b = nullptr;
  }
  delete obj;
}

// An idle current voice is used again; the index moves only when that voice is still playing. All
// voices hold the same samples and are taken in turn, so the one after the current is the oldest.
// With 2 voices and voice 0 playing, voice 1 is taken, and stopped and rewound first if it is busy
// too.
plat::SoundBuffer* SoundObjGetFreeBuffer(SoundObj* obj) {
  if (obj == nullptr || obj->buffers.empty()) return nullptr;
  plat::SoundBuffer* b = obj->buffers[static_cast<size_t>(obj->current_voice)];
  if (b == nullptr) return nullptr;
  uint32_t status = 0;
  if (IsPlaying(b, &status)) {
    // A single voice is never cut off: the new sound is skipped until the old one ends.
    if (obj->voice_count == 1) return nullptr;
    obj->current_voice = (obj->current_voice + 1) % obj->voice_count;
    b = obj->buffers[static_cast<size_t>(obj->current_voice)];
    if (b == nullptr) return nullptr;
    if (IsPlaying(b, &status)) {
      // Every voice is busy: the oldest sound is cut off.
      plat::SoundBufferStop(b);
      plat::SoundBufferSetPosition(b, 0);
    }
  }
  // The status is that of the voice chosen above, since the second query overwrote the first.
  // Restoring brings back the buffer but not its samples, so they are copied in again.
  if ((status & plat::kSoundStatusLost) != 0) {
    if (!plat::SoundBufferRestore(b)) return nullptr;
    if (SoundBufferFill(b, obj->wave_data, obj->wave_size) == 0) return nullptr;
  }
  return b;
}

int32_t SoundObjPlay(SoundObj* obj, uint32_t flags) {
  if (obj == nullptr) return 0;
  // A looping voice does not end by itself and would upset the turn order of several voices. For a
  // one-voice object already playing, the call returns 0 and the sound runs on.
  if ((flags & plat::kSoundPlayLooping) != 0 && obj->voice_count != 1) return 0;
  plat::SoundBuffer* b = SoundObjGetFreeBuffer(obj);
  if (b == nullptr) return 0;
  return plat::SoundBufferPlay(b, flags) ? 1 : 0;
}

// The current index stays, so the next play starts on the voice handed out last, now idle.
int32_t SoundObjStop(SoundObj* obj) {
  if (obj == nullptr) return 0;
  for (plat::SoundBuffer* b : obj->buffers) {
    if (b == nullptr) continue;
    plat::SoundBufferStop(b);
    plat::SoundBufferSetPosition(b, 0);
  }
  return 1;
}

// The name should be that of the wave the buffer was made from, because the lengths are not
// compared here.
int32_t SoundBufferReloadWave(plat::SoundBuffer* buffer, const char* name) {
  if (buffer == nullptr || !plat::SoundBufferRestore(buffer)) return 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (WaveResourceFind(name, nullptr, &data, &size) == 0) return 0;
  return SoundBufferFill(buffer, data, size);
}
