/// @file headless_sound.h
/// Controls of the headless mixer for tests: audio is rendered only when a test asks, MIDI
/// events are recorded with the frame at which they played, and buffer faults can be injected.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace plat::headless {

/// Renders `frames` frames of mixed output (interleaved stereo 16-bit) in slices of the SDL
/// device's period; after each slice the MIDI notices raised in it are delivered (so refills
/// happen as in real time). out may be null.
void RenderAudio(uint32_t frames, std::vector<int16_t>* out);
/// Frames rendered since the backend started (or the last Reset).
uint64_t AudioFramesRendered();
/// Waits until the callback thread has delivered every notice raised so far.
void WaitMidiNotices();

/// One MIDI event as the synthesiser received it: the frame it played at, and a short message
/// (status | data1 << 8 | data2 << 16) or kMidiTempoRecord | tempo.
struct MidiRecord {
  uint64_t frame = 0;
  uint32_t message = 0;
};
constexpr uint32_t kMidiTempoRecord = 0x01000000u;
std::vector<MidiRecord> TakeMidiEvents();

/// Buffer faults.
void FailSoundBufferCreates(int count, int after = 0);  // `count` creates fail after `after` more
void FailSoundBufferDuplicates(int count);              // the next `count` duplicates fail
void FailSoundStatusQueries(int count);                 // the next `count` status reads fail
void FailSoundBufferRestores(int count);                // the next `count` restores fail
void FailSoundBufferLocks(int count);
/// Start-up faults of the device, kept until ResetSound.
enum class SoundStartUpFault { None, NoDevice, CooperativeRefused };
void FailSoundStartUp(SoundStartUpFault fault);
/// Every live buffer is lost (as when the device was taken); restores zero the samples.
void LoseAllSoundBuffers();
/// Locks give at most this many bytes in the first region, the rest in a second one
/// (0: normal behaviour).
void SetSoundLockSplit(uint32_t firstRegionBytes);
/// Number of live buffers (voices).
int LiveSoundBuffers();

/// Clears the faults and the recorded events and sets the frame count back to 0.
/// Streams and buffers still open are not touched.
void ResetSound();

}  // namespace plat::headless
