/// @file midi.h
/// The MIDI stream: queued buffers of 12-byte events played by the mixer's synthesiser at
/// their exact sample times, and the notices that come back for them.
///
/// A stream opens paused at 500000 us a quarter note. Buffers are queued with MidiStreamOut
/// (also from inside the callback) and played in order once the stream runs; each comes back
/// through a kMidiDone notice after its last event has played. Stop and reset hand back every
/// queued buffer, in order; with nothing queued they raise no notice. After MidiStreamClose
/// returns, no notice for that stream runs. Notices are delivered one at a time, in order, on
/// one callback thread of the platform (never the caller's thread, never the audio thread).
///
/// Each event is three little-endian 32-bit words: delta ticks, stream id (ignored), event
/// word. Event word: type in bits 24 to 29 (0 a short message status | data1 << 8 | data2 << 16,
/// 1 a tempo in us a quarter note in the low 24 bits, 2 nothing), kMidiEventCallback to raise a
/// kMidiPosition notice once the event has played.
#pragma once
#include <cstdint>

namespace plat {

using MidiStreamHandle = uint32_t;             // 0 is no stream
constexpr uint32_t kMidiMapper = 0xFFFFFFFFu;  // the only device: the mixer's synthesiser

enum : uint32_t {
  kMidiOk = 0,
  kMidiErrBadDevice = 2,
  kMidiErrInvalidHandle = 5,
  kMidiErrInvalidFlag = 10,
  kMidiErrInvalidParam = 11,
  kMidiErrUnprepared = 64,
  kMidiErrStillPlaying = 65,
  kMidiErrWrongThread = 70,  // close from inside the stream's own notice
};

enum : uint32_t {
  kMidiEventShort = 0x00,
  kMidiEventTempo = 0x01,
  kMidiEventNop = 0x02,
  kMidiEventCallback = 0x40000000u,
  kMidiEventLong = 0x80000000u,  // not supported: refused by MidiStreamOut
};
constexpr uint32_t kMidiEventBytes = 12;
constexpr uint32_t kMidiDefaultTempo = 500000;

/// A buffer of events as the caller owns it; the stream keeps a pointer while it is queued.
struct MidiHeader {
  uint8_t* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;  // a multiple of 12, at most bufferLength
  uint32_t flags = 0;          // kMidiHeader*
  uint32_t offset = 0;         // the event of the last position notice
  void* user = nullptr;
};
enum : uint32_t { kMidiHeaderDone = 1, kMidiHeaderPrepared = 2, kMidiHeaderQueued = 4 };

enum class MidiNotice : uint32_t { Open, Close, Done, Position };
/// offset: for Position, the byte offset of the event that asked for it.
using MidiStreamCallback = void (*)(MidiStreamHandle stream, MidiNotice notice, void* instance, MidiHeader* header,
                                    uint32_t offset);

/// Every call returns kMidiOk or an error code; a null or closed handle gives
/// kMidiErrInvalidHandle. Opening sends the synthesiser a General MIDI reset.
uint32_t MidiStreamOpen(MidiStreamHandle* out, uint32_t device, MidiStreamCallback callback, void* instance);
/// Ticks a quarter note (1 to 0x7FFF); SMPTE divisions are refused.
uint32_t MidiStreamSetTimeDivision(MidiStreamHandle stream, uint32_t division);
uint32_t MidiStreamGetTimeDivision(MidiStreamHandle stream, uint32_t* division);
uint32_t MidiStreamPrepareHeader(MidiStreamHandle stream, MidiHeader* header);
/// Fails for a queued header; an unprepared one is left as it is.
uint32_t MidiStreamUnprepareHeader(MidiStreamHandle stream, MidiHeader* header);
/// Queues a prepared header (0 bytes is allowed: it comes back when it reaches the head).
uint32_t MidiStreamOut(MidiStreamHandle stream, MidiHeader* header);
/// Starts or resumes; harmless while running.
uint32_t MidiStreamRestart(MidiStreamHandle stream);
uint32_t MidiStreamPause(MidiStreamHandle stream);
/// Stops, turns every note off, rewinds the position and tempo and hands back every queued
/// buffer. Does not wait for the notices.
uint32_t MidiStreamStop(MidiStreamHandle stream);
/// Every note off on all channels; queued buffers are handed back as by a stop.
uint32_t MidiStreamReset(MidiStreamHandle stream);
/// Drops what is queued (no notices), waits for a notice of this stream that is running on
/// the callback thread, and frees the handle. Not allowed from inside the stream's own notice.
uint32_t MidiStreamClose(MidiStreamHandle stream);

/// An auto-reset event for the hand-over between a notice and a waiting caller: a signal
/// stays set until one wait takes it.
class AutoResetEvent {
 public:
  AutoResetEvent();
  ~AutoResetEvent();
  AutoResetEvent(const AutoResetEvent&) = delete;
  AutoResetEvent& operator=(const AutoResetEvent&) = delete;
  void Signal();
  void Clear();
  /// True when signalled within timeoutMs (the signal is taken); false on time-out.
  bool Wait(uint32_t timeoutMs);

 private:
  struct State;
  State* state_;
};

}  // namespace plat
