// The MIDI engine's internals shared between its files.
#pragma once
#include <cstdint>

#include "platform/midi.h"

namespace plat::detail {

struct MidiNoticeItem {
  MidiStreamHandle stream = 0;
  MidiStreamCallback callback = nullptr;
  void* instance = nullptr;
  MidiNotice notice = MidiNotice::Done;
  MidiHeader* header = nullptr;
  uint32_t offset = 0;
};

/// Queues a notice for the callback thread (started on first use). Never blocks on a callback.
void MidiNoticePush(const MidiNoticeItem& item);
/// Drops the queued notices of the stream and waits until none of its notices is running.
/// False (and nothing dropped) when called from inside one of that stream's notices.
bool MidiNoticeForget(MidiStreamHandle stream);
/// Waits until every queued notice has been delivered.
void MidiNoticeDrain();

/// The synthesiser behind the stream: FluidSynth with a General MIDI SoundFont, or silence.
class MidiSynth {
 public:
  virtual ~MidiSynth() = default;
  virtual void ShortMessage(uint32_t message) = 0;
  virtual void AllNotesOff() = 0;
  virtual void SystemReset() = 0;
  /// Adds `frames` frames of interleaved stereo at the mixer's rate, scaled to 16-bit, to mix.
  virtual void RenderAdd(float* mix, uint32_t frames) = 0;
};
/// Finds the SoundFont and loads it; a silent synthesiser (with one line on standard error)
/// when none can be had.
MidiSynth* MakeMidiSynth();

}  // namespace plat::detail
