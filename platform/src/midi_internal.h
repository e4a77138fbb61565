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

/// A preset of the SoundFont, as FluidSynth chose it for a channel.
struct MidiPreset {
  int bank = 0;
  int program = 0;
  bool operator<(const MidiPreset& o) const { return bank != o.bank ? bank < o.bank : program < o.program; }
};

/// The synthesiser behind the stream: FluidSynth with a General MIDI SoundFont, or silence.
/// The first five calls are the live synthesiser's (under the engine's lock); Follow, FollowReset,
/// PinAhead and UnpinAhead belong to the loader thread alone.
class MidiSynth {
 public:
  virtual ~MidiSynth() = default;
  virtual void ShortMessage(uint32_t message) = 0;
  virtual void AllNotesOff() = 0;
  virtual void SystemReset() = 0;
  /// Adds `frames` frames of interleaved stereo at the mixer's rate, scaled to 16-bit, to mix.
  virtual void RenderAdd(float* mix, uint32_t frames) = 0;
  /// Pins (or lets go of) a preset's samples on the live synthesiser; cheap once PinAhead read them.
  virtual void PinLive(const MidiPreset& preset) = 0;
  virtual void UnpinLive(const MidiPreset& preset) = 0;

  /// Feeds a bank select or program change to the silent follower; true with the preset it
  /// chose for a program change. Reads that preset's samples from the disc when needed.
  virtual bool Follow(uint32_t message, MidiPreset* chosen) = 0;
  virtual void FollowReset() = 0;
  virtual void PinAhead(const MidiPreset& preset) = 0;
  virtual void UnpinAhead(const MidiPreset& preset) = 0;
};
/// Finds the SoundFont and loads it (slow: the loader thread calls it); a silent synthesiser
/// (with one line on standard error) when none can be had.
MidiSynth* MakeMidiSynth();

/// The display tells the music when the program's first frame is on screen: the SoundFont is
/// loaded only after it, so it never delays the start.
void MidiNoteDisplayMade();
void MidiNoteFramePresented();

}  // namespace plat::detail
