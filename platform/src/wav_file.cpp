// Loose WAV files played by name, as the system's simple sound call does it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "mixer_internal.h"
#include "platform/byte_order.h"
#include "platform/files.h"
#include "platform/sound.h"

namespace plat {
namespace {

// Finds "fmt " and "data" inside the image; every chunk must lie within the bytes present
// (a data chunk that claims more is cut to what is there).
bool FindChunks(const std::vector<uint8_t>& f, WaveFormat* format, const uint8_t** data, uint32_t* size) {
  if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0) return false;
  const uint64_t end = std::min<uint64_t>(8ull + Le32(f.data() + 4), f.size());
  bool haveFormat = false, haveData = false;
  uint64_t at = 12;
  while (at + 8 <= end && !(haveFormat && haveData)) {
    const uint8_t* h = f.data() + at;
    const uint64_t len = Le32(h + 4);
    const uint64_t body = at + 8;
    const uint64_t avail = std::min<uint64_t>(len, end - body);
    if (!haveFormat && std::memcmp(h, "fmt ", 4) == 0) {
      if (avail < len || !WaveFormatFromChunk(h + 8, static_cast<size_t>(len), format)) return false;
      haveFormat = true;
    } else if (!haveData && std::memcmp(h, "data", 4) == 0) {
      *data = h + 8;
      *size = static_cast<uint32_t>(avail);
      haveData = true;
    }
    at = body + len + (len & 1u);
  }
  return haveFormat && haveData && *size > 0;
}

}  // namespace

bool PlayWaveFile(const char* name) {
  if (name == nullptr) return false;
  std::vector<uint8_t> file;
  if (!ReadWholeFile(name, &file, 16u << 20)) return false;
  WaveFormat format;
  const uint8_t* samples = nullptr;
  uint32_t size = 0;
  if (!FindChunks(file, &format, &samples, &size)) return false;
  SoundDevice* device = SoundDeviceCreate();
  if (device == nullptr) return false;
  SoundBuffer* b = SoundBufferCreate(device, format, size);
  SoundDeviceRelease(device);
  if (b == nullptr) return false;
  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (!SoundBufferLock(b, 0, size, &r1, &n1, &r2, &n2)) {
    SoundBufferRelease(b);
    return false;
  }
  std::memcpy(r1, samples, n1);
  if (r2 != nullptr) std::memcpy(r2, samples + n1, n2);
  SoundBufferUnlock(b, r1, n1, r2, n2);
  const uint64_t frames = size / (static_cast<uint64_t>(format.channels) * format.bitsPerSample / 8u);
  // The call returns when the sound has played (or half a second past its length).
  detail::MixerPlayAndAwait(b, static_cast<uint32_t>(frames * 1000 / format.samplesPerSec + 500));
  return true;
}

}  // namespace plat
