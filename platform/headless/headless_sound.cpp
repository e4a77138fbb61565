// The headless mixer output: nothing plays until a test renders frames, and the MIDI events
// played are recorded with their frames.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "midi_internal.h"
#include "mixer_internal.h"
#include "platform/headless_sound.h"

namespace plat::detail {
std::vector<headless::MidiRecord> MidiEngineTakeRecords();
uint64_t MidiEngineFrames();
void MidiEngineResetFrames();

namespace {

class HeadlessAudioDriver : public AudioDriver {
 public:
  bool Start() override {
    MidiEngineSetCapture(true);
    return true;
  }
  void Stop() override {}
  // Nothing plays until a test renders, so waiting here would never end: the voice stays
  // queued and plays (and frees itself) in the next renders.
  void AwaitPlayedOut(SoundBuffer*, uint32_t) override {}
};

std::mutex gRenderMutex;  // one render at a time, as a device would

}  // namespace

AudioDriver* MakeHeadlessAudioDriver() { return new HeadlessAudioDriver; }

}  // namespace plat::detail

namespace plat::headless {

void RenderAudio(uint32_t frames, std::vector<int16_t>* out) {
  detail::MixerEnsureStarted();
  std::vector<int16_t> slice(static_cast<size_t>(detail::kMixerPeriodFrames) * 2);
  if (out != nullptr) {
    // Grown by at least half again: a reserve of exactly the new size would copy the whole
    // recording on every call.
    const size_t need = out->size() + static_cast<size_t>(frames) * 2;
    if (need > out->capacity()) out->reserve(std::max(need, out->capacity() + out->capacity() / 2));
  }
  while (frames > 0) {
    const uint32_t n = std::min(frames, detail::kMixerPeriodFrames);
    {
      std::lock_guard<std::mutex> lock(detail::gRenderMutex);
      detail::MixerRender(slice.data(), n);
    }
    if (out != nullptr) out->insert(out->end(), slice.begin(), slice.begin() + static_cast<std::ptrdiff_t>(n) * 2);
    // Refills happen between periods, as they would in real time.
    detail::MidiNoticeDrain();
    frames -= n;
  }
}

uint64_t AudioFramesRendered() { return detail::MidiEngineFrames(); }

void WaitMidiNotices() { detail::MidiNoticeDrain(); }

std::vector<MidiRecord> TakeMidiEvents() { return detail::MidiEngineTakeRecords(); }

namespace {
template <typename F>
void WithFaults(F f) {
  std::lock_guard<std::mutex> lock(detail::MixerMutex());
  f(detail::MixerFaultsLocked());
}
}  // namespace

void FailSoundBufferCreates(int count, int after) {
  WithFaults([&](detail::MixerFaults& f) {
    f.failCreates = count;
    f.createsBeforeFailure = after;
  });
}
void FailSoundBufferDuplicates(int count) {
  WithFaults([&](detail::MixerFaults& f) { f.failDuplicates = count; });
}
void FailSoundStatusQueries(int count) {
  WithFaults([&](detail::MixerFaults& f) { f.failStatus = count; });
}
void FailSoundBufferRestores(int count) {
  WithFaults([&](detail::MixerFaults& f) { f.failRestores = count; });
}
void FailSoundStartUp(SoundStartUpFault fault) {
  WithFaults([&](detail::MixerFaults& f) {
    f.noDevice = fault == SoundStartUpFault::NoDevice;
    f.refuseCooperative = fault == SoundStartUpFault::CooperativeRefused;
  });
}
void FailSoundBufferLocks(int count) {
  WithFaults([&](detail::MixerFaults& f) { f.failLocks = count; });
}
void SetSoundLockSplit(uint32_t firstRegionBytes) {
  WithFaults([&](detail::MixerFaults& f) { f.lockSplit = firstRegionBytes; });
}

void LoseAllSoundBuffers() {
  std::lock_guard<std::mutex> lock(detail::MixerMutex());
  detail::MixerLoseAllLocked();
}

int LiveSoundBuffers() {
  std::lock_guard<std::mutex> lock(detail::MixerMutex());
  return detail::MixerLiveBuffersLocked();
}

void ResetSound() {
  WithFaults([](detail::MixerFaults& f) { f = detail::MixerFaults{}; });
  detail::MidiNoticeDrain();
  detail::MidiEngineResetFrames();
}

}  // namespace plat::headless
