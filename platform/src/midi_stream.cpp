// The MIDI stream engine. Streams hold queues of event buffers; the mixer's render call
// dispatches each event into the synthesiser at the frame its delta and the tempo put it on,
// and raises the notices for the callback thread.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "midi_internal.h"
#include "mixer_internal.h"
#include "platform/byte_order.h"
#include "platform/headless_sound.h"
#include "platform/midi.h"
#include "platform/sound.h"

namespace plat {
namespace detail {
bool MidiNoticeInside(MidiStreamHandle stream);

namespace {

constexpr uint32_t kMaxRecords = 1u << 20;

struct Stream {
  MidiStreamHandle handle = 0;
  MidiStreamCallback callback = nullptr;
  void* instance = nullptr;
  uint32_t division = 96;
  uint32_t tempo = kMidiDefaultTempo;
  bool running = false;
  std::vector<MidiHeader*> queue;  // head first
  uint32_t headPos = 0;            // byte offset of the next event in the head buffer
  // The next event plays at baseFrame + (acc + delta * tempo) / (division * 1e6) seconds:
  // an exact sum of ticks times microseconds, so no rounding drifts along a song.
  uint64_t baseFrame = 0;
  __int128 acc = 0;
  uint64_t pausedAt = 0;
  bool dry = false;  // the queue ran out while running
};

struct Engine {
  std::mutex mutex;
  std::map<MidiStreamHandle, std::unique_ptr<Stream>> streams;
  MidiStreamHandle nextHandle = 1;
  std::unique_ptr<MidiSynth> synth;
  uint64_t frame = 0;  // frames rendered
  bool capture = false;
  std::vector<headless::MidiRecord> records;
};

Engine& E() {
  static Engine* e = new Engine;
  return *e;
}

uint64_t FrameOf(const Stream& s, __int128 acc) {
  if (acc <= 0) return s.baseFrame;
  const __int128 frames = acc * kMixerRate / (static_cast<__int128>(s.division) * 1000000);
  return s.baseFrame + static_cast<uint64_t>(frames);
}

void Notify(Stream& s, MidiNotice notice, MidiHeader* header, uint32_t offset) {
  MidiNoticeItem item;
  item.stream = s.handle;
  item.callback = s.callback;
  item.instance = s.instance;
  item.notice = notice;
  item.header = header;
  item.offset = offset;
  MidiNoticePush(item);
}

void FinishHead(Stream& s) {
  MidiHeader* h = s.queue.front();
  s.queue.erase(s.queue.begin());
  s.headPos = 0;
  h->flags = (h->flags & ~kMidiHeaderQueued) | kMidiHeaderDone;
  Notify(s, MidiNotice::Done, h, 0);
}

void ReturnAll(Stream& s) {
  while (!s.queue.empty()) FinishHead(s);
}

// The frame of the stream's next event, handing back finished buffers on the way; false when
// nothing is queued.
bool Peek(Stream& s, uint64_t now, uint64_t* due) {
  for (;;) {
    if (s.queue.empty()) {
      s.dry = true;
      return false;
    }
    MidiHeader* h = s.queue.front();
    if (s.headPos + kMidiEventBytes > h->bytesRecorded) {
      FinishHead(s);
      continue;
    }
    const uint32_t delta = Le32(h->data + s.headPos);
    const __int128 next = s.acc + static_cast<__int128>(delta) * s.tempo;
    uint64_t at = FrameOf(s, next);
    if (s.dry) {
      // After an underrun the music goes on from now, without a burst of late events.
      if (at < now) {
        s.baseFrame = now;
        s.acc = -static_cast<__int128>(delta) * s.tempo;
        at = now;
      }
      s.dry = false;
    }
    *due = at;
    return true;
  }
}

void Record(Engine& e, uint64_t frame, uint32_t message) {
  if (!e.capture || e.records.size() >= kMaxRecords) return;
  e.records.push_back({frame, message});
}

void Dispatch(Engine& e, Stream& s, uint64_t frame) {
  MidiHeader* h = s.queue.front();
  const uint8_t* ev = h->data + s.headPos;
  const uint32_t delta = Le32(ev);
  const uint32_t word = Le32(ev + 8);
  s.acc += static_cast<__int128>(delta) * s.tempo;
  switch ((word >> 24) & 0x3F) {
    case kMidiEventShort: {
      const uint32_t msg = word & 0xFFFFFF;
      if ((msg & 0x80) != 0) {
        if (e.synth) e.synth->ShortMessage(msg);
        Record(e, frame, msg);
      }
      break;
    }
    case kMidiEventTempo: {
      const uint32_t t = word & 0xFFFFFF;
      if (t != 0) {
        s.tempo = t;
        Record(e, frame, headless::kMidiTempoRecord | t);
      }
      break;
    }
    default:
      break;
  }
  const uint32_t at = s.headPos;
  s.headPos += kMidiEventBytes;
  if ((word & kMidiEventCallback) != 0) Notify(s, MidiNotice::Position, h, at);
  if (s.headPos + kMidiEventBytes > h->bytesRecorded) FinishHead(s);
}

Stream* Find(Engine& e, MidiStreamHandle handle) {
  auto it = e.streams.find(handle);
  return it == e.streams.end() ? nullptr : it->second.get();
}

void EnsureSynth() {
  Engine& e = E();
  {
    std::lock_guard<std::mutex> lock(e.mutex);
    if (e.synth) return;
  }
  // Loading a SoundFont takes a while: not under the lock the audio thread needs.
  std::unique_ptr<MidiSynth> made(MakeMidiSynth());
  std::lock_guard<std::mutex> lock(e.mutex);
  if (!e.synth) e.synth = std::move(made);
}

}  // namespace

void MidiEngineRender(float* mix, uint32_t frames) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  const uint64_t start = e.frame;
  const uint64_t end = start + frames;
  uint32_t cursor = 0;
  for (;;) {
    Stream* best = nullptr;
    uint64_t bestDue = 0;
    for (auto& [handle, s] : e.streams) {
      if (!s->running) continue;
      uint64_t due = 0;
      if (Peek(*s, start + cursor, &due) && (best == nullptr || due < bestDue)) {
        best = s.get();
        bestDue = due;
      }
    }
    if (best == nullptr || bestDue >= end) break;
    const uint32_t at = static_cast<uint32_t>(std::max(bestDue, start + cursor) - start);
    if (at > cursor && e.synth) e.synth->RenderAdd(mix + static_cast<size_t>(cursor) * 2, at - cursor);
    cursor = at;
    Dispatch(e, *best, start + cursor);
  }
  if (cursor < frames && e.synth) e.synth->RenderAdd(mix + static_cast<size_t>(cursor) * 2, frames - cursor);
  e.frame = end;
}

void MidiEngineShutdown() {
  Engine& e = E();
  std::unique_ptr<MidiSynth> synth;
  {
    std::lock_guard<std::mutex> lock(e.mutex);
    synth = std::move(e.synth);
  }
}

void MidiEngineSetCapture(bool on) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  e.capture = on;
}

// Headless controls.
std::vector<headless::MidiRecord> MidiEngineTakeRecords() {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  std::vector<headless::MidiRecord> out;
  out.swap(e.records);
  return out;
}

uint64_t MidiEngineFrames() {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  return e.frame;
}

void MidiEngineResetFrames() {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  e.records.clear();
  // Streams keep their timing relative to the frame count.
  for (auto& [handle, s] : e.streams) {
    s->baseFrame -= std::min(s->baseFrame, e.frame);
    s->pausedAt -= std::min(s->pausedAt, e.frame);
  }
  e.frame = 0;
}

}  // namespace detail

using detail::E;
using detail::Engine;
using detail::Stream;

uint32_t MidiStreamOpen(MidiStreamHandle* out, uint32_t device, MidiStreamCallback callback, void* instance) {
  if (out == nullptr) return kMidiErrInvalidParam;
  *out = 0;
  if (device != kMidiMapper && device != 0) return kMidiErrBadDevice;
  if (!detail::MixerEnsureStarted()) return kMidiErrBadDevice;
  detail::EnsureSynth();
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  while (e.nextHandle == 0 || e.streams.count(e.nextHandle) != 0) ++e.nextHandle;
  auto s = std::make_unique<Stream>();
  s->handle = e.nextHandle++;
  s->callback = callback;
  s->instance = instance;
  s->baseFrame = e.frame;
  s->pausedAt = e.frame;
  // Every song starts from the same instruments and controllers.
  if (e.synth) {
    e.synth->AllNotesOff();
    e.synth->SystemReset();
  }
  *out = s->handle;
  e.streams[s->handle] = std::move(s);
  return kMidiOk;
}

uint32_t MidiStreamSetTimeDivision(MidiStreamHandle stream, uint32_t division) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  if (division == 0 || division > 0x7FFF) return kMidiErrInvalidParam;
  if (s->acc > 0) {
    s->baseFrame = detail::FrameOf(*s, s->acc);
    s->acc = 0;
  }
  s->division = division;
  return kMidiOk;
}

uint32_t MidiStreamGetTimeDivision(MidiStreamHandle stream, uint32_t* division) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  if (division == nullptr) return kMidiErrInvalidParam;
  *division = s->division;
  return kMidiOk;
}

uint32_t MidiStreamPrepareHeader(MidiStreamHandle stream, MidiHeader* header) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  if (detail::Find(e, stream) == nullptr) return kMidiErrInvalidHandle;
  if (header == nullptr || header->data == nullptr || header->bufferLength == 0) return kMidiErrInvalidParam;
  header->flags |= kMidiHeaderPrepared;
  return kMidiOk;
}

uint32_t MidiStreamUnprepareHeader(MidiStreamHandle stream, MidiHeader* header) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  if (detail::Find(e, stream) == nullptr) return kMidiErrInvalidHandle;
  if (header == nullptr) return kMidiErrInvalidParam;
  if ((header->flags & kMidiHeaderQueued) != 0) return kMidiErrStillPlaying;
  header->flags &= ~kMidiHeaderPrepared;
  return kMidiOk;
}

uint32_t MidiStreamOut(MidiStreamHandle stream, MidiHeader* header) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  if (header == nullptr) return kMidiErrInvalidParam;
  if ((header->flags & kMidiHeaderPrepared) == 0) return kMidiErrUnprepared;
  if ((header->flags & kMidiHeaderQueued) != 0) return kMidiErrStillPlaying;
  if (header->bytesRecorded > header->bufferLength || header->bytesRecorded % kMidiEventBytes != 0)
    return kMidiErrInvalidParam;
  for (uint32_t at = 0; at < header->bytesRecorded; at += kMidiEventBytes) {
    if ((Le32(header->data + at + 8) & kMidiEventLong) != 0) return kMidiErrInvalidFlag;
  }
  header->flags = (header->flags & ~kMidiHeaderDone) | kMidiHeaderQueued;
  header->offset = 0;
  s->queue.push_back(header);
  return kMidiOk;
}

uint32_t MidiStreamRestart(MidiStreamHandle stream) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  if (!s->running) {
    s->baseFrame += e.frame - s->pausedAt;
    s->running = true;
  }
  return kMidiOk;
}

uint32_t MidiStreamPause(MidiStreamHandle stream) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  if (s->running) {
    s->pausedAt = e.frame;
    s->running = false;
  }
  return kMidiOk;
}

uint32_t MidiStreamStop(MidiStreamHandle stream) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  s->running = false;
  detail::ReturnAll(*s);
  s->tempo = kMidiDefaultTempo;
  s->acc = 0;
  s->baseFrame = e.frame;
  s->pausedAt = e.frame;
  s->dry = false;
  if (e.synth) e.synth->AllNotesOff();
  return kMidiOk;
}

uint32_t MidiStreamReset(MidiStreamHandle stream) {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  Stream* s = detail::Find(e, stream);
  if (s == nullptr) return kMidiErrInvalidHandle;
  detail::ReturnAll(*s);
  if (s->running) s->dry = true;
  if (e.synth) e.synth->AllNotesOff();
  return kMidiOk;
}

uint32_t MidiStreamClose(MidiStreamHandle stream) {
  Engine& e = E();
  if (detail::MidiNoticeInside(stream)) return kMidiErrWrongThread;
  {
    std::lock_guard<std::mutex> lock(e.mutex);
    auto it = e.streams.find(stream);
    if (it == e.streams.end()) return kMidiErrInvalidHandle;
    for (MidiHeader* h : it->second->queue) h->flags &= ~kMidiHeaderQueued;
    if (it->second->running && e.synth) e.synth->AllNotesOff();
    e.streams.erase(it);
  }
  // Notices raised before the close are dropped; one that is running is waited for.
  detail::MidiNoticeForget(stream);
  return kMidiOk;
}

}  // namespace plat
