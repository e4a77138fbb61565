// Helpers of the sound tests: rendering, levels and small PCM buffers.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/headless_sound.h"
#include "platform/sound.h"

namespace soundtest {

// Renders headless audio as interleaved 16-bit stereo samples and measures it, and builds the
// sound buffers that feed it. Rms and PeakAbs read the vector that Render returns, while
// ConstantBuffer lays out its buffer with Format and IsPlaying asks a buffer for its state.
inline std::vector<int16_t> Render(uint32_t frames) {
  std::vector<int16_t> out;
  plat::headless::RenderAudio(frames, &out);
  return out;
}

// Root mean square of one channel (0 left, 1 right) over frames [from, to).
inline double Rms(const std::vector<int16_t>& s, int channel, size_t from = 0, size_t to = SIZE_MAX) {
  const size_t frames = s.size() / 2;
  if (to > frames) to = frames;
  // An empty range gives 0 instead of a division by zero.
  if (from >= to) return 0.0;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double v = s[2 * i + static_cast<size_t>(channel)];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

inline int PeakAbs(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

inline plat::WaveFormat Format(uint32_t rate, uint16_t channels, uint16_t bits) {
  plat::WaveFormat f;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  // 16-bit stereo at 22050 Hz gives 4 bytes a frame and 88200 bytes a second.
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

// A buffer of 8-bit mono samples all at one value (128 + level).
inline plat::SoundBuffer* ConstantBuffer(plat::SoundDevice* dev, uint32_t rate, uint32_t frames, int level) {
  plat::SoundBuffer* b = plat::SoundBufferCreate(dev, Format(rate, 1, 8), frames);
  if (b == nullptr) return nullptr;
  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // A frame is one byte here, so frames serves as the byte count. When the lock fails the buffer
  // is returned unfilled; nullptr only means that none was created.
  if (!plat::SoundBufferLock(b, 0, frames, &r1, &n1, &r2, &n2)) return b;
  std::memset(r1, 128 + level, n1);
  if (r2 != nullptr) std::memset(r2, 128 + level, n2);
  plat::SoundBufferUnlock(b, r1, n1, r2, n2);
  return b;
}

inline bool IsPlaying(plat::SoundBuffer* b) {
  uint32_t s = 0;
  return plat::SoundBufferGetStatus(b, &s) && (s & plat::kSoundStatusPlaying) != 0;
}

}  // namespace soundtest
