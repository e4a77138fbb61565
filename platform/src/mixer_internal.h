// What the mixer shares with its output drivers and with the MIDI engine.
#pragma once
#include <cstdint>

namespace plat {
struct SoundBuffer;
}

namespace plat::detail {

/// Where mixed audio goes: a real device, a silent timer, or (headless) nowhere until a test
/// pulls frames.
class AudioDriver {
 public:
  virtual ~AudioDriver() = default;
  /// False only when no output at all can be made (not even the silent timer).
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  /// Returns once a voice that frees itself when done (the loose-file player's) has played
  /// out, or after at most maxMs.
  virtual void AwaitPlayedOut(SoundBuffer* voice, uint32_t maxMs) = 0;
};

AudioDriver* MakeSdlAudioDriver();
AudioDriver* MakeHeadlessAudioDriver();

/// Starts the output the first time it is asked for (effects or music, whichever comes
/// first). Thread-safe.
bool MixerEnsureStarted();

/// Whether a buffer is still alive (not yet released, by its owner or by itself).
bool MixerIsLive(SoundBuffer* b);
/// Starts a voice that frees itself once played and waits on the output as its driver waits.
void MixerPlayAndAwait(SoundBuffer* b, uint32_t maxMs);

/// Mixes `frames` frames of interleaved stereo 16-bit into out: the sound buffers, then the
/// MIDI synthesiser. Called on the output's thread (or the test's, headless).
void MixerRender(int16_t* out, uint32_t frames);

/// The device's period in frames (the size of one render call on a real device).
constexpr uint32_t kMixerPeriodFrames = 441;  // 10 ms

// The MIDI engine's part of a render: dispatches the events due in the next `frames` frames at
// their frame offsets and adds the synthesiser's output to mix (interleaved stereo float).
void MidiEngineRender(float* mix, uint32_t frames);
void MidiEngineShutdown();
/// Whether the engine records the events it plays (the headless backend does).
void MidiEngineSetCapture(bool on);

// The callback thread's part.
void MidiNoticesShutdown();

}  // namespace plat::detail

#include <mutex>

namespace plat::detail {

// Injected faults of the headless backend; read and written under MixerMutex().
struct MixerFaults {
  int failCreates = 0;
  int createsBeforeFailure = 0;
  int failDuplicates = 0;
  int failStatus = 0;
  int failRestores = 0;
  int failLocks = 0;
  uint32_t lockSplit = 0;
  bool noDevice = false;           // creating the device fails
  bool refuseCooperative = false;  // setting the cooperative level fails
};
std::mutex& MixerMutex();
MixerFaults& MixerFaultsLocked();
int MixerLiveBuffersLocked();
void MixerLoseAllLocked();

}  // namespace plat::detail
