// The MIDI stream engine. Streams hold queues of event buffers; the mixer's render call
// dispatches each event into the synthesiser at the frame its delta and the tempo put it on,
// and raises the notices for the callback thread.
//
// The synthesiser is made on a loader thread of its own, only once music is asked for (a
// stream starts, or the game says music is on) and only after the first frame is on screen.
// That thread also reads ahead the samples of every program a queued buffer selects. A stream
// whose next buffer is not ready yet waits, without moving on, and starts from where it stood.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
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
// After the last stream stops, the synthesiser renders this long for the notes' release and
// the reverb's tail, then nothing until music plays again.
constexpr uint64_t kTailFrames = 2 * kMixerRate;

struct Stream {
  MidiStreamHandle handle = 0;
  MidiStreamCallback callback = nullptr;
  void* instance = nullptr;
  uint32_t division = 96;
  uint32_t tempo = kMidiDefaultTempo;
  bool running = false;
  std::vector<MidiHeader*> queue;  // head first
  std::vector<uint64_t> queueJob;  // per queued buffer: the loader job that readies it (0: none)
  uint32_t headPos = 0;            // byte offset of the next event in the head buffer
  // The next event plays at baseFrame + (acc + delta * tempo) / (division * 1e6) seconds:
  // an exact sum of ticks times microseconds, so no rounding drifts along a song.
  uint64_t baseFrame = 0;
  __int128 acc = 0;
  uint64_t pausedAt = 0;
  bool dry = false;  // the queue ran out while running
};

// Work for the loader thread, done in order.
struct LoaderJob {
  enum Kind { Follow, Reset, Unpin };
  Kind kind = Follow;
  uint64_t seq = 0;
  MidiStreamHandle stream = 0;
  std::vector<uint32_t> messages;  // Follow: bank selects and program changes, in song order
};

struct Engine {
  std::mutex mutex;
  std::condition_variable changed;  // jobs, loads, frames: the loader and headless renders wait on it
  std::map<MidiStreamHandle, std::unique_ptr<Stream>> streams;
  MidiStreamHandle nextHandle = 1;
  std::unique_ptr<MidiSynth> synth;
  uint64_t frame = 0;  // frames rendered
  bool capture = false;
  std::vector<headless::MidiRecord> records;

  std::thread loader;
  bool stopping = false;
  std::deque<LoaderJob> jobs;
  uint64_t nextJob = 1;
  uint64_t jobsDone = 0;
  bool displayMade = false;
  bool framePresented = false;
  uint64_t renderUntil = 0;  // the synthesiser renders until this frame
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
  s.queueJob.erase(s.queueJob.begin());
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
    default: break;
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

// A running stream waits while the synthesiser is not made or its next buffer's programs are
// not read yet.
bool Held(const Engine& e, const Stream& s) {
  return !e.synth || (!s.queueJob.empty() && s.queueJob.front() > e.jobsDone);
}

bool AnyHeld(const Engine& e) {
  for (const auto& [handle, s] : e.streams) {
    if (s->running && !s->queue.empty() && Held(e, *s)) return true;
  }
  return false;
}

uint64_t PushJob(Engine& e, LoaderJob job) {
  job.seq = e.nextJob++;
  const uint64_t seq = job.seq;
  e.jobs.push_back(std::move(job));
  e.changed.notify_all();
  return seq;
}

// Presets a reset gives the channels: kept for as long as the synthesiser lives.
constexpr MidiPreset kResetPresets[] = {{0, 0}, {128, 0}};

bool IsResetPreset(const MidiPreset& p) {
  for (const MidiPreset& r : kResetPresets) {
    if (!(p < r) && !(r < p)) return true;
  }
  return false;
}

void LoaderMain() {
  Engine& e = E();
  std::unique_lock<std::mutex> lock(e.mutex);
  // The tests' headless output has no screen to wait for.
  e.changed.wait(lock, [&] { return e.stopping || e.capture || !e.displayMade || e.framePresented; });
  if (e.stopping) return;
  lock.unlock();
  std::unique_ptr<MidiSynth> made(MakeMidiSynth());
  for (const MidiPreset& p : kResetPresets) {
    made->PinAhead(p);
    made->PinLive(p);
  }
  MidiSynth* synth = made.get();
  lock.lock();
  // Streams opened before now start from the fresh synthesiser's reset state, as a reset
  // at their open would have left it.
  e.synth = std::move(made);
  e.changed.notify_all();
  std::set<MidiPreset> pinned(std::begin(kResetPresets), std::end(kResetPresets));
  // The last song's presets, kept until the next song's first programs are known: what the
  // two share is not read again between them.
  std::set<MidiPreset> previous;
  for (;;) {
    e.changed.wait(lock, [&] { return e.stopping || !e.jobs.empty(); });
    if (e.stopping) return;
    LoaderJob job = std::move(e.jobs.front());
    e.jobs.pop_front();
    lock.unlock();
    std::vector<MidiPreset> pins, unpins;
    if (job.kind == LoaderJob::Reset) {
      synth->FollowReset();
    } else if (job.kind == LoaderJob::Follow) {
      for (uint32_t m : job.messages) {
        MidiPreset p;
        if (!synth->Follow(m, &p) || !pinned.insert(p).second) continue;
        if (previous.erase(p) != 0) continue;  // still pinned from the last song
        synth->PinAhead(p);                    // the disc is read here, off the audio thread
        pins.push_back(p);
      }
      for (const MidiPreset& p : previous) {
        synth->UnpinAhead(p);
        unpins.push_back(p);
      }
      previous.clear();
    } else {
      for (const MidiPreset& p : pinned) {
        if (!IsResetPreset(p)) previous.insert(p);
      }
      pinned = std::set<MidiPreset>(std::begin(kResetPresets), std::end(kResetPresets));
    }
    lock.lock();
    // Found in FluidSynth's sample cache: no disc, a short hold of the lock.
    for (const MidiPreset& p : pins) synth->PinLive(p);
    for (const MidiPreset& p : unpins) synth->UnpinLive(p);
    e.jobsDone = job.seq;
    e.changed.notify_all();
  }
}

// Starts the loader once music is wanted. Called with the engine's lock held.
void RequestSynth(Engine& e) {
  if (e.synth || e.loader.joinable()) return;
  e.stopping = false;
  e.loader = std::thread(LoaderMain);
}

}  // namespace

void MidiNoteDisplayMade() {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  e.displayMade = true;
}

void MidiNoteFramePresented() {
  Engine& e = E();
  std::lock_guard<std::mutex> lock(e.mutex);
  if (e.framePresented) return;
  e.framePresented = true;
  e.changed.notify_all();
}

void MidiEngineRender(float* mix, uint32_t frames) {
  Engine& e = E();
  std::unique_lock<std::mutex> lock(e.mutex);
  // Headless, a render stands for the passing of time: it waits for the loader, so the frames
  // a song plays on do not depend on how fast the SoundFont came off the disc.
  if (e.capture) e.changed.wait(lock, [&] { return e.stopping || !e.loader.joinable() || !AnyHeld(e); });
  const uint64_t start = e.frame;
  const uint64_t end = start + frames;
  bool sounding = false;
  for (auto& [handle, s] : e.streams) {
    if (!s->running) continue;
    if (Held(e, *s)) {
      // Time does not pass for it: once ready it goes on from now.
      s->dry = true;
    } else {
      sounding = true;
    }
  }
  if (sounding) e.renderUntil = end + kTailFrames;
  // With no music playing the synthesiser is not run at all: its reverb and chorus over
  // silence would cost as much as a song.
  MidiSynth* const synth = e.synth && start < e.renderUntil ? e.synth.get() : nullptr;
  uint32_t cursor = 0;
  for (;;) {
    Stream* best = nullptr;
    uint64_t bestDue = 0;
    for (auto& [handle, s] : e.streams) {
      if (!s->running || Held(e, *s)) continue;
      uint64_t due = 0;
      if (Peek(*s, start + cursor, &due) && (best == nullptr || due < bestDue)) {
        best = s.get();
        bestDue = due;
      }
    }
    if (best == nullptr || bestDue >= end) break;
    const uint32_t at = static_cast<uint32_t>(std::max(bestDue, start + cursor) - start);
    if (at > cursor && synth != nullptr) synth->RenderAdd(mix + static_cast<size_t>(cursor) * 2, at - cursor);
    cursor = at;
    Dispatch(e, *best, start + cursor);
  }
  if (cursor < frames && synth != nullptr) synth->RenderAdd(mix + static_cast<size_t>(cursor) * 2, frames - cursor);
  e.frame = end;
}

void MidiEngineShutdown() {
  Engine& e = E();
  std::thread loader;
  std::unique_ptr<MidiSynth> synth;
  {
    std::lock_guard<std::mutex> lock(e.mutex);
    e.stopping = true;
    e.changed.notify_all();
    loader = std::move(e.loader);
  }
  if (loader.joinable()) loader.join();
  std::lock_guard<std::mutex> lock(e.mutex);
  synth = std::move(e.synth);
  // A later start begins again: nothing queued waits for the loader that has gone.
  e.jobs.clear();
  e.jobsDone = e.nextJob - 1;
  e.stopping = false;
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
  e.renderUntil = 0;
  // Streams keep their timing relative to the frame count.
  for (auto& [handle, s] : e.streams) {
    s->baseFrame -= std::min(s->baseFrame, e.frame);
    s->pausedAt -= std::min(s->pausedAt, e.frame);
  }
  e.frame = 0;
}

}  // namespace detail

void PrepareMusicSynth() {
  detail::Engine& e = detail::E();
  std::lock_guard<std::mutex> lock(e.mutex);
  detail::RequestSynth(e);
}

using detail::E;
using detail::Engine;
using detail::Stream;

uint32_t MidiStreamOpen(MidiStreamHandle* out, uint32_t device, MidiStreamCallback callback, void* instance) {
  if (out == nullptr) return kMidiErrInvalidParam;
  *out = 0;
  if (device != kMidiMapper && device != 0) return kMidiErrBadDevice;
  if (!detail::MixerEnsureStarted()) return kMidiErrBadDevice;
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
  detail::LoaderJob reset;
  reset.kind = detail::LoaderJob::Reset;
  reset.stream = s->handle;
  detail::PushJob(e, std::move(reset));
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
  // The presets this buffer selects are read before it plays.
  detail::LoaderJob job;
  job.stream = stream;
  for (uint32_t at = 0; at < header->bytesRecorded; at += kMidiEventBytes) {
    const uint8_t* w = header->data + at + 8;  // the event word: status, two data bytes, type
    if ((w[3] & 0x3F) != kMidiEventShort || (w[0] & 0x80) == 0) continue;
    const uint32_t kind = w[0] & 0xF0u;
    const uint32_t d1 = w[1] & 0x7Fu;
    if (kind == 0xC0 || (kind == 0xB0 && (d1 == 0 || d1 == 32)))
      job.messages.push_back(static_cast<uint32_t>(w[0]) | (static_cast<uint32_t>(w[1]) << 8) |
                             (static_cast<uint32_t>(w[2]) << 16));
  }
  s->queue.push_back(header);
  s->queueJob.push_back(job.messages.empty() ? 0 : detail::PushJob(e, std::move(job)));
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
  detail::RequestSynth(e);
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
    auto& jobs = e.jobs;
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const detail::LoaderJob& j) { return j.stream == stream; }),
               jobs.end());
    // With no song left, the presets the songs pinned go once the next song's are known (the
    // reset's two stay).
    if (e.streams.empty() && (e.synth || e.loader.joinable())) {
      detail::LoaderJob unpin;
      unpin.kind = detail::LoaderJob::Unpin;
      detail::PushJob(e, std::move(unpin));
    }
  }
  // Notices raised before the close are dropped; one that is running is waited for.
  detail::MidiNoticeForget(stream);
  return kMidiOk;
}

}  // namespace plat
