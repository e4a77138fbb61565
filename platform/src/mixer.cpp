// The sound mixer: static PCM buffers and their voices, mixed with the MIDI synthesiser into
// one 44100 Hz stereo output.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "mixer_internal.h"
#include "platform/platform.h"
#include "platform/sound.h"

namespace plat {

namespace detail {
// Sample data shared through a shared_ptr: a duplicate voice plays the same bytes as its original,
// and the memory goes when the last voice holding it is deleted. The layout comes from
// SoundBufferCreate, which works out blockAlign itself and does not use the one in format.
struct SampleStore {
  std::vector<uint8_t> bytes;
  WaveFormat format;
  uint32_t blockAlign = 1;
  uint32_t frames = 0;
};
}  // namespace detail

// Only a token to show that the output was started. Releasing it neither stops the driver nor
// frees buffers.
struct SoundDevice {
  int unused = 0;
};

// One voice: its own position, pan and play state over a shared store. Every field is read and
// changed under MixerState::mutex, because the output thread advances pos and clears playing on
// its own.
struct SoundBuffer {
  std::shared_ptr<detail::SampleStore> samples;
  uint64_t pos = 0;   // frames, 32.32 fixed point
  uint64_t step = 0;  // source frames per output frame, 32.32
  bool playing = false;
  bool looping = false;
  // While this is set, Play, Lock and Duplicate refuse the buffer; SoundBufferRestore clears it.
  bool lost = false;
  bool releaseWhenDone = false;  // a loose file played by name frees itself
  int32_t pan = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
};

namespace {

// The limit also keeps the 32-bit byte sums and the 32.32 frame positions far from overflowing.
constexpr uint32_t kMaxBufferBytes = 64u << 20;

// Two locks split this state: mutex covers live, faults and the voices, while startMutex covers
// driver, started and shutdownHooked. startMutex can stay held for a whole AwaitPlayedOut, during
// which the render needs mutex, so don't take startMutex while holding mutex.
struct MixerState {
  std::mutex mutex;
  std::vector<SoundBuffer*> live;
  detail::MixerFaults faults;
  std::mutex startMutex;
  std::unique_ptr<detail::AudioDriver> driver;
  bool started = false;
  bool shutdownHooked = false;
  std::vector<float> mix;  // render scratch, used on the output thread only
};

// Never destroyed: the output thread may still render while the process exits.
MixerState& M() {
  static MixerState* state = new MixerState;
  return *state;
}

// The counter is the number of calls still to fail: at 2, two calls fail and the third goes
// through. The caller holds the mixer mutex.
bool TakeFault(int* counter) {
  if (*counter <= 0) return false;
  --*counter;
  return true;
}

// Compares addresses without reading through b, so a handle that was already released can be
// refused rather than dereferenced. The caller holds the mixer mutex, and has to keep it for as
// long as it uses b.
bool IsLive(const MixerState& m, const SoundBuffer* b) {
  return std::find(m.live.begin(), m.live.end(), b) != m.live.end();
}

// Brings both widths to the 16-bit scale. 8-bit samples are unsigned around 128, so 0 gives
// -32768, 128 gives 0 and 255 gives 32512; 16-bit ones are signed, low byte first. Mono data
// answers with its one channel for either side.
float SampleAt(const detail::SampleStore& s, uint32_t frame, int channel) {
  const uint32_t ch = s.format.channels == 2 ? static_cast<uint32_t>(channel) : 0u;
  const size_t at = static_cast<size_t>(frame) * s.blockAlign;
  if (s.format.bitsPerSample == 8) return (static_cast<float>(s.bytes[at + ch]) - 128.0f) * 256.0f;
  const size_t i = at + ch * 2u;
  return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(s.bytes[i] | (s.bytes[i + 1] << 8))));
}

// Adds one voice into the mix; stops and rewinds it at its end unless it loops.
void MixVoice(SoundBuffer* b, float* mix, uint32_t frames) {
  const detail::SampleStore& s = *b->samples;
  const uint64_t end = static_cast<uint64_t>(s.frames) << 32;
  for (uint32_t i = 0; i < frames; ++i) {
    if (b->pos >= end) {
      if (!b->looping) break;
      // The remainder keeps the overshoot, fraction included, so a loop does not drift in pitch.
      // The end is never 0 here, as SoundBufferCreate demands at least one whole frame.
      b->pos %= end;
    }
    const uint32_t idx = static_cast<uint32_t>(b->pos >> 32);
    const float frac = static_cast<float>(b->pos & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
    uint32_t next = idx + 1;
    // The last frame blends towards the first one when looping; otherwise it blends with itself,
    // which holds the level and avoids reading past the data.
    if (next >= s.frames) next = b->looping ? 0 : idx;
    for (int c = 0; c < 2; ++c) {
      const float a = SampleAt(s, idx, c);
      const float v = a + (SampleAt(s, next, c) - a) * frac;
      mix[2 * i + static_cast<uint32_t>(c)] += v * (c == 0 ? b->gainLeft : b->gainRight);
    }
    b->pos += b->step;
  }
  // Checked again after the loop, so a voice that ends exactly with this block is already stopped
  // when MixerRender decides whether to free it.
  if (b->pos >= end && !b->looping) {
    b->playing = false;
    b->pos = 0;
  }
}

SoundBuffer* MakeVoice(std::shared_ptr<detail::SampleStore> store) {
  auto* b = new SoundBuffer;
  // The shift needs 64 bits. At a 44100 Hz output, a 22050 Hz source gives 2^31, half a frame per
  // output frame, so every second output sample is interpolated.
  b->step = (static_cast<uint64_t>(store->format.samplesPerSec) << 32) / kMixerRate;
  b->samples = std::move(store);
  return b;
}

}  // namespace

namespace detail {

std::mutex& MixerMutex() { return M().mutex; }
// The functions ending in Locked take no lock themselves; the caller holds MixerMutex(). It is not
// recursive, so calling a SoundBuffer function while holding it would deadlock.
MixerFaults& MixerFaultsLocked() { return M().faults; }
int MixerLiveBuffersLocked() { return static_cast<int>(M().live.size()); }
void MixerLoseAllLocked() {
  for (SoundBuffer* b : M().live) {
    b->lost = true;
    b->playing = false;
  }
}

// A failed start leaves started false and no driver, so the next call tries again. The exit hook
// is registered once per process, even if the output is shut down and started anew.
bool MixerEnsureStarted() {
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.startMutex);
  if (m.started) return true;
  m.driver.reset(CurrentBackend() == BackendKind::Sdl ? MakeSdlAudioDriver() : MakeHeadlessAudioDriver());
  if (!m.driver->Start()) {
    m.driver.reset();
    return false;
  }
  m.started = true;
  if (!m.shutdownHooked) {
    // The output thread must stop before the rest of the process goes away.
    m.shutdownHooked = true;
    std::atexit([] { SoundShutdown(); });
  }
  return true;
}

void MixerRender(int16_t* out, uint32_t frames) {
  MixerState& m = M();
  std::vector<float>& mix = m.mix;
  mix.assign(static_cast<size_t>(frames) * 2, 0.0f);
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    for (size_t i = 0; i < m.live.size();) {
      SoundBuffer* b = m.live[i];
      if (b->playing) MixVoice(b, mix.data(), frames);
      // This also frees a self-releasing voice that was stopped early, not just one that reached
      // its end. After the erase the next voice sits at index i, so i must not advance.
      if (b->releaseWhenDone && !b->playing) {
        m.live.erase(m.live.begin() + static_cast<std::ptrdiff_t>(i));
        delete b;
        continue;
      }
      ++i;
    }
  }
  // Runs after the mixer mutex is released, so callers of the buffer functions don't wait for the
  // synthesiser.
  MidiEngineRender(mix.data(), frames);
  for (size_t i = 0; i < mix.size(); ++i) {
    // Loud voices can sum beyond 16 bits; without the clamp the narrowing cast would wrap them
    // into loud clicks.
    const float v = std::clamp(mix[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(v));
  }
}

}  // namespace detail

// Reads the fields byte by byte, low byte first, so d needs no alignment: 44 AC 00 00 at offset 4
// gives 44100. It checks only the length; SoundBufferCreate decides whether the format can be
// played.
bool WaveFormatFromChunk(const uint8_t* d, size_t size, WaveFormat* out) {
  if (d == nullptr || size < 14 || out == nullptr) return false;
  auto u16 = [&](size_t i) { return static_cast<uint16_t>(d[i] | (d[i + 1] << 8)); };
  WaveFormat f;
  f.formatTag = u16(0);
  f.channels = u16(2);
  f.samplesPerSec = static_cast<uint32_t>(u16(4)) | (static_cast<uint32_t>(u16(6)) << 16);
  f.avgBytesPerSec = static_cast<uint32_t>(u16(8)) | (static_cast<uint32_t>(u16(10)) << 16);
  f.blockAlign = u16(12);
  // The 14-byte form has no sample width: it is the 8-bit kind.
  f.bitsPerSample = size >= 16 ? u16(14) : 8;
  *out = f;
  return true;
}

SoundDevice* SoundDeviceCreate() {
  {
    std::lock_guard<std::mutex> lock(detail::MixerMutex());
    if (detail::MixerFaultsLocked().noDevice) return nullptr;
  }
  // The mixer mutex is already released here, because the output being started renders under that
  // same mutex.
  if (!detail::MixerEnsureStarted()) return nullptr;
  return new SoundDevice;
}

void SoundDeviceRelease(SoundDevice* device) { delete device; }

bool SoundDeviceSetCooperative(SoundDevice* device, WindowHandle) {
  std::lock_guard<std::mutex> lock(detail::MixerMutex());
  return device != nullptr && !detail::MixerFaultsLocked().refuseCooperative;
}

SoundBuffer* SoundBufferCreate(SoundDevice* device, const WaveFormat& f, uint32_t bytes) {
  if (device == nullptr) return nullptr;
  if (f.formatTag != 1 || (f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
      f.samplesPerSec < 100 || f.samplesPerSec > 200000)
    return nullptr;
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame. A 10-byte buffer then has 2 playable frames,
  // though its size stays 10.
  const uint32_t align = static_cast<uint32_t>(f.channels) * f.bitsPerSample / 8u;
  if (bytes < align || bytes > kMaxBufferBytes) return nullptr;
  MixerState& m = M();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    // createsBeforeFailure counts down first: with 2 there and failCreates at 1, two creations
    // succeed, the third fails and later ones succeed again.
    if (m.faults.failCreates > 0 && m.faults.createsBeforeFailure-- <= 0) {
      --m.faults.failCreates;
      return nullptr;
    }
  }
  auto store = std::make_shared<detail::SampleStore>();
  store->format = f;
  store->blockAlign = align;
  store->frames = bytes / align;
  // Silence is 0x80 in unsigned 8-bit data and zero in 16-bit data.
  store->bytes.assign(bytes, f.bitsPerSample == 8 ? 0x80 : 0x00);
  SoundBuffer* b = MakeVoice(std::move(store));
  std::lock_guard<std::mutex> lock(m.mutex);
  m.live.push_back(b);
  return b;
}

SoundBuffer* SoundBufferDuplicate(SoundDevice* device, SoundBuffer* original) {
  if (device == nullptr || original == nullptr) return nullptr;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, original) || original->lost) return nullptr;
  if (TakeFault(&m.faults.failDuplicates)) return nullptr;
  // The copy shares the samples but not the state: it starts stopped, at frame 0, with centred
  // pan.
  SoundBuffer* b = MakeVoice(original->samples);
  m.live.push_back(b);
  return b;
}

void SoundBufferRelease(SoundBuffer* buffer) {
  if (buffer == nullptr) return;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  auto it = std::find(m.live.begin(), m.live.end(), buffer);
  if (it == m.live.end()) return;
  m.live.erase(it);
  delete buffer;
}

bool SoundBufferLock(SoundBuffer* b, uint32_t offset, uint32_t bytes, void** r1, uint32_t* n1, void** r2,
                     uint32_t* n2) {
  if (r1 != nullptr) *r1 = nullptr;
  if (n1 != nullptr) *n1 = 0;
  if (r2 != nullptr) *r2 = nullptr;
  if (n2 != nullptr) *n2 = 0;
  if (b == nullptr || r1 == nullptr || n1 == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b) || b->lost || TakeFault(&m.faults.failLocks)) return false;
  std::vector<uint8_t>& data = b->samples->bytes;
  const uint32_t size = static_cast<uint32_t>(data.size());
  if (bytes == 0 || bytes > size || offset >= size) return false;
  // The region wraps at the buffer's end: with size 100, offset 80 and 50 bytes, the first part is
  // 20 bytes at 80 and the remaining 30 start at 0.
  uint32_t first = std::min(bytes, size - offset);
  if (m.faults.lockSplit != 0 && first > m.faults.lockSplit) first = m.faults.lockSplit;
  const uint32_t rest = bytes - first;
  if (rest != 0 && (r2 == nullptr || n2 == nullptr)) return false;
  *r1 = data.data() + offset;
  *n1 = first;
  if (rest != 0) {
    // A wrapped lock continues at the start; a split one right after the first region.
    const uint32_t at = offset + first < size ? offset + first : 0;
    *r2 = data.data() + at;
    *n2 = rest;
  }
  return true;
}

bool SoundBufferUnlock(SoundBuffer* b, void*, uint32_t, void*, uint32_t) {
  if (b == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  return IsLive(m, b);
}

// Playback goes on from the current position, so a stopped voice resumes unless
// SoundBufferSetPosition rewinds it. On a playing voice only the looping flag changes.
bool SoundBufferPlay(SoundBuffer* b, uint32_t flags) {
  if (b == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b) || b->lost) return false;
  b->looping = (flags & kSoundPlayLooping) != 0;
  b->playing = true;
  return true;
}

bool SoundBufferStop(SoundBuffer* b) {
  if (b == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b)) return false;
  b->playing = false;
  return true;
}

bool SoundBufferSetPosition(SoundBuffer* b, uint32_t byteOffset) {
  if (b == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b) || byteOffset > b->samples->bytes.size()) return false;
  // Rounds down to a whole frame: with 4-byte frames, offset 10 becomes frame 2, which
  // SoundBufferGetPosition reports as 8.
  b->pos = static_cast<uint64_t>(byteOffset / b->samples->blockAlign) << 32;
  return true;
}

bool SoundBufferGetPosition(SoundBuffer* b, uint32_t* byteOffset) {
  if (b == nullptr || byteOffset == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b)) return false;
  *byteOffset = static_cast<uint32_t>(b->pos >> 32) * b->samples->blockAlign;
  return true;
}

bool SoundBufferGetStatus(SoundBuffer* b, uint32_t* status) {
  if (status != nullptr) *status = 0;
  if (b == nullptr || status == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b) || TakeFault(&m.faults.failStatus)) return false;
  uint32_t s = 0;
  if (b->playing) s |= kSoundStatusPlaying;
  if (b->playing && b->looping) s |= kSoundStatusLooping;
  if (b->lost) s |= kSoundStatusLost;
  *status = s;
  return true;
}

bool SoundBufferSetPan(SoundBuffer* b, int32_t pan) {
  if (b == nullptr || pan < -10000 || pan > 10000) return false;
  // Hundredths of a decibel on the far channel; the near one keeps its full level.
  const float far = std::pow(10.0f, -static_cast<float>(pan < 0 ? -pan : pan) / 2000.0f);
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b)) return false;
  b->pan = pan;
  // A positive pan moves the sound right by lowering the left: 600 is 6 dB, a left gain of about
  // 0.5 with the right at 1.
  b->gainLeft = pan > 0 ? far : 1.0f;
  b->gainRight = pan < 0 ? far : 1.0f;
  return true;
}

bool SoundBufferGetPan(SoundBuffer* b, int32_t* pan) {
  if (b == nullptr || pan == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b)) return false;
  *pan = b->pan;
  return true;
}

bool SoundBufferRestore(SoundBuffer* b) {
  if (b == nullptr) return false;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b) || TakeFault(&m.faults.failRestores)) return false;
  if (b->lost) {
    detail::SampleStore& s = *b->samples;
    // Restoring brings back the buffer but not its sound: the contents become silence and the
    // caller has to write them again.
    std::fill(s.bytes.begin(), s.bytes.end(), s.format.bitsPerSample == 8 ? 0x80 : 0x00);
    b->lost = false;
    b->pos = 0;
  }
  return true;
}

uint32_t SoundBufferSize(SoundBuffer* b) {
  if (b == nullptr) return 0;
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  return IsLive(m, b) ? static_cast<uint32_t>(b->samples->bytes.size()) : 0;
}

namespace detail {
namespace {
// The voice frees itself once it has played.
void MixerPlayAndForget(SoundBuffer* b) {
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (!IsLive(m, b)) return;
  b->releaseWhenDone = true;
  b->looping = false;
  b->playing = true;
}
}  // namespace
bool MixerIsLive(SoundBuffer* b) {
  MixerState& m = M();
  std::lock_guard<std::mutex> lock(m.mutex);
  return IsLive(m, b);
}
void MixerPlayAndAwait(SoundBuffer* b, uint32_t maxMs) {
  MixerState& m = M();
  // Must come before startMutex is taken. From here the output thread may delete b at any moment,
  // so it is not dereferenced in this function.
  MixerPlayAndForget(b);
  // The driver stays while it is asked (shutdown waits), and the voice frees itself meanwhile.
  std::lock_guard<std::mutex> lock(m.startMutex);
  if (m.driver) m.driver->AwaitPlayedOut(b, maxMs);
}
}  // namespace detail

// Takes the driver out under the lock but stops it outside, and ends the MIDI parts only after
// that, since the render calls into the MIDI engine. It can run twice, from PlatformShutdown and
// again from the exit hook; the second time there is no driver to stop, but both MIDI shutdowns
// are called again.
void SoundShutdown() {
  MixerState& m = M();
  std::unique_ptr<detail::AudioDriver> driver;
  {
    std::lock_guard<std::mutex> lock(m.startMutex);
    driver = std::move(m.driver);
    m.started = false;
  }
  if (driver) driver->Stop();
  detail::MidiNoticesShutdown();
  detail::MidiEngineShutdown();
}

}  // namespace plat
