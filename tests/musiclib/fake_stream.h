// A MIDI stream the test drives by hand: it keeps what is queued and hands buffers back only
// when told to (on the test's thread), and each of its calls can be made to fail.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/midi.h"
#include "sound_manager.h"

// Stands in for the system's MIDI stream: the static functions in the table returned by Api act on
// whichever instance Current points at, so that must be set before the table is used. Out appends
// a prepared header to the queue, and ReturnHead takes the oldest one off, sends its notices
// through the callback given to Open and records its events. Stop and Reset empty the queue by the
// same path unless stopHandsBack is false. Callbacks run on the calling thread, and outside the
// mutex that guards the queue.
class FakeStream {
 public:
  // Failures: the next call of that kind fails (once).
  bool failOpen = false, failStop = false, failReset = false, failRestart = false, failTimeDivision = false;
  int outsBeforeRefusal = 1 << 30;  // successful outs before every further out is refused
  bool stopHandsBack = true;        // false: a stream that never gives its buffers back
  std::function<void()> onStop;     // runs inside stop, before anything is handed back

  int opens = 0, closes = 0, restarts = 0, stops = 0, resets = 0, outs = 0;
  plat::MidiStreamHandle handle = 0;
  bool running = false;
  std::vector<plat::MidiHeader*> queue;

  static FakeStream*& Current() {
    static FakeStream* current = nullptr;
    return current;
  }
  static const MidiStreamApi& Api() {
    // Filled by position, so the order here has to follow the order of the members in
    // MidiStreamApi.
    static const MidiStreamApi api = {Open, TimeDivision, Prepare, Unprepare, Out, Restart, Stop, Reset, Close};
    return api;
  }

  // Plays the head buffer: a position notice for each event that asks for one, then done.
  bool ReturnHead() {
    plat::MidiHeader* h = nullptr;
    plat::MidiStreamCallback cb = nullptr;
    void* instance = nullptr;
    plat::MidiStreamHandle s = 0;
    {
      // The lock covers only the removal and the copies. The callback may queue the buffer again
      // through Out, which takes this same non-recursive mutex and would deadlock if it were still
      // held.
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue.empty()) return false;
      h = queue.front();
      queue.erase(queue.begin());
      cb = callback_;
      instance = instance_;
      s = handle;
    }
    // Each event takes 12 bytes, with the delta at offset 0 and the word at 8. With 30 bytes
    // recorded, events at 0 and 12 are read and the last 6 bytes are ignored.
    for (uint32_t at = 0; at + 12 <= h->bytesRecorded; at += 12) {
      uint32_t word = 0;
      std::memcpy(&word, h->data + at + 8, 4);
      if (word & plat::kMidiEventCallback) cb(s, plat::MidiNotice::Position, instance, h, at);
    }
    // Copied before the done notice, because a refill inside the callback may overwrite the
    // header's data.
    played.push_back(Events(h));
    // The queued flag has to go before the callback runs: Out answers a header that still carries
    // it with kMidiErrStillPlaying, so no refill could succeed.
    h->flags = (h->flags & ~plat::kMidiHeaderQueued) | plat::kMidiHeaderDone;
    cb(s, plat::MidiNotice::Done, instance, h, 0);
    return true;
  }
  // A notice for a buffer that is not queued (as a stream might send late).
  void SpuriousDone(plat::MidiHeader* h) { callback_(handle, plat::MidiNotice::Done, instance_, h, 0); }

  struct Event {
    uint32_t delta, word;
    bool operator==(const Event&) const = default;
  };
  static std::vector<Event> Events(const plat::MidiHeader* h) {
    std::vector<Event> out;
    for (uint32_t at = 0; at + 12 <= h->bytesRecorded; at += 12) {
      Event e{};
      std::memcpy(&e.delta, h->data + at, 4);
      std::memcpy(&e.word, h->data + at + 8, 4);
      out.push_back(e);
    }
    return out;
  }
  std::vector<std::vector<Event>> played;  // the events of each buffer handed back by ReturnHead
  size_t Queued() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue.size();
  }

 private:
  // Reads a failure flag and clears it, which is what makes a failure hit one call and let the
  // next through.
  static bool Take(bool& flag) {
    const bool f = flag;
    flag = false;
    return f;
  }
  static uint32_t Open(plat::MidiStreamHandle* out, uint32_t, plat::MidiStreamCallback cb, void* instance) {
    FakeStream& f = *Current();
    if (Take(f.failOpen)) return plat::kMidiErrBadDevice;
    std::lock_guard<std::mutex> lock(f.mutex_);
    ++f.opens;
    // Handles run 101, 102 and so on, so one kept from before a close and reopen no longer matches
    // and is refused.
    f.handle = static_cast<plat::MidiStreamHandle>(100 + f.opens);
    f.callback_ = cb;
    f.instance_ = instance;
    f.running = false;
    f.queue.clear();
    *out = f.handle;
    return 0;
  }
  // Close sets the handle to 0, so the test against 0 keeps a closed stream from accepting a zero
  // handle.
  static bool Valid(FakeStream& f, plat::MidiStreamHandle s) { return s != 0 && s == f.handle; }
  static uint32_t TimeDivision(plat::MidiStreamHandle s, uint32_t) {
    FakeStream& f = *Current();
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    return Take(f.failTimeDivision) ? static_cast<uint32_t>(plat::kMidiErrInvalidParam) : 0u;
  }
  static uint32_t Prepare(plat::MidiStreamHandle s, plat::MidiHeader* h) {
    FakeStream& f = *Current();
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    h->flags |= plat::kMidiHeaderPrepared;
    return 0;
  }
  static uint32_t Unprepare(plat::MidiStreamHandle s, plat::MidiHeader* h) {
    FakeStream& f = *Current();
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    if (h->flags & plat::kMidiHeaderQueued) return plat::kMidiErrStillPlaying;
    h->flags &= ~plat::kMidiHeaderPrepared;
    return 0;
  }
  static uint32_t Out(plat::MidiStreamHandle s, plat::MidiHeader* h) {
    FakeStream& f = *Current();
    std::lock_guard<std::mutex> lock(f.mutex_);
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    if (!(h->flags & plat::kMidiHeaderPrepared)) return plat::kMidiErrUnprepared;
    if (h->flags & plat::kMidiHeaderQueued) return plat::kMidiErrStillPlaying;
    // Compared before it is decremented: starting from 1, the first out passes and leaves 0, and
    // the second and later ones are refused. Calls turned away by the checks above do not count.
    if (f.outsBeforeRefusal-- <= 0) return plat::kMidiErrInvalidParam;
    ++f.outs;
    h->flags = (h->flags & ~plat::kMidiHeaderDone) | plat::kMidiHeaderQueued;
    f.queue.push_back(h);
    return 0;
  }
  static uint32_t Restart(plat::MidiStreamHandle s) {
    FakeStream& f = *Current();
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    if (Take(f.failRestart)) return plat::kMidiErrInvalidParam;
    ++f.restarts;
    f.running = true;
    return 0;
  }
  // ReturnHead runs the player's callback for each buffer, so this loop ends only if the player
  // does not keep queuing buffers again while it is stopping.
  static uint32_t HandBack(FakeStream& f) {
    if (!f.stopHandsBack) return 0;
    while (!f.queue.empty()) f.ReturnHead();
    return 0;
  }
  static uint32_t Stop(plat::MidiStreamHandle s) {
    FakeStream& f = *Current();
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    if (Take(f.failStop)) return plat::kMidiErrInvalidParam;
    ++f.stops;
    f.running = false;
    // Called with the mutex free and the queue still full, so a test can see the player as it was
    // when it asked for the stop.
    if (f.onStop) f.onStop();
    return HandBack(f);
  }
  static uint32_t Reset(plat::MidiStreamHandle s) {
    FakeStream& f = *Current();
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    if (Take(f.failReset)) return plat::kMidiErrInvalidParam;
    ++f.resets;
    return HandBack(f);
  }
  static uint32_t Close(plat::MidiStreamHandle s) {
    FakeStream& f = *Current();
    std::lock_guard<std::mutex> lock(f.mutex_);
    if (!Valid(f, s)) return plat::kMidiErrInvalidHandle;
    ++f.closes;
    // Buffers still queued are dropped without a done notice. Their flag is cleared so that the
    // same headers could be queued on a later stream.
    for (plat::MidiHeader* h : f.queue) h->flags &= ~plat::kMidiHeaderQueued;
    f.queue.clear();
    f.handle = 0;
    return 0;
  }

  std::mutex mutex_;
  plat::MidiStreamCallback callback_ = nullptr;
  void* instance_ = nullptr;
};
