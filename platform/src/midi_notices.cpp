// The callback thread of the MIDI streams: every buffer-done and position notice runs here,
// one at a time and in order, away from the caller's and the audio thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "midi_internal.h"
#include "mixer_internal.h"
#include "platform/midi.h"

namespace plat {
namespace detail {
namespace {

struct Notices {
  std::mutex mutex;
  std::condition_variable wake;  // new work or shut-down
  std::condition_variable idle;  // a notice finished
  std::deque<MidiNoticeItem> queue;
  std::thread thread;
  // Kept apart from thread because shutdown moves that handle out while the last notices still run
  // and compare ids.
  std::thread::id threadId;
  MidiStreamHandle running = 0;
  bool busy = false;
  bool stopping = false;
};

// Allocated once and never deleted, so static destruction at exit cannot destroy the mutex under a
// running callback thread.
Notices& N() {
  static Notices* n = new Notices;
  return *n;
}

void Run() {
  Notices& n = N();
  std::unique_lock<std::mutex> lock(n.mutex);
  for (;;) {
    n.wake.wait(lock, [&] { return n.stopping || !n.queue.empty(); });
    // The queue is tested rather than stopping, so notices queued before a shutdown are still
    // delivered.
    if (n.queue.empty()) break;  // stopping with nothing left
    MidiNoticeItem item = n.queue.front();
    n.queue.pop_front();
    n.running = item.stream;
    n.busy = true;
    // The callback runs unlocked, so it may push or forget notices itself without deadlocking;
    // running and busy tell other threads what is in progress meanwhile.
    lock.unlock();
    item.callback(item.stream, item.notice, item.instance, item.header, item.offset);
    lock.lock();
    n.running = 0;
    n.busy = false;
    n.idle.notify_all();
  }
}

}  // namespace

void MidiNoticePush(const MidiNoticeItem& item) {
  if (item.callback == nullptr) return;
  Notices& n = N();
  std::lock_guard<std::mutex> lock(n.mutex);
  // Also true after a shutdown, so a later push starts a fresh thread. Run cannot pass its first
  // lock until threadId is set and the item is queued.
  if (!n.thread.joinable()) {
    n.stopping = false;
    n.thread = std::thread(Run);
    n.threadId = n.thread.get_id();
  }
  n.queue.push_back(item);
  n.wake.notify_one();
}

bool MidiNoticeInside(MidiStreamHandle stream) {
  Notices& n = N();
  std::lock_guard<std::mutex> lock(n.mutex);
  return std::this_thread::get_id() == n.threadId && n.running == stream;
}

bool MidiNoticeForget(MidiStreamHandle stream) {
  Notices& n = N();
  std::unique_lock<std::mutex> lock(n.mutex);
  // Waiting here would be the callback waiting for its own return.
  if (std::this_thread::get_id() == n.threadId && n.running == stream) return false;
  for (auto it = n.queue.begin(); it != n.queue.end();) {
    if (it->stream == stream)
      it = n.queue.erase(it);
    else
      ++it;
  }
  if (std::this_thread::get_id() != n.threadId) n.idle.wait(lock, [&] { return n.running != stream; });
  return true;
}

void MidiNoticeDrain() {
  Notices& n = N();
  std::unique_lock<std::mutex> lock(n.mutex);
  // A notice that drained the queue would wait for itself, since busy stays true until it returns.
  if (std::this_thread::get_id() == n.threadId) return;
  n.idle.wait(lock, [&] { return n.queue.empty() && !n.busy; });
}

void MidiNoticesShutdown() {
  Notices& n = N();
  std::thread t;
  {
    std::lock_guard<std::mutex> lock(n.mutex);
    if (!n.thread.joinable() || std::this_thread::get_id() == n.threadId) return;
    n.stopping = true;
    n.wake.notify_all();
    // Joining happens outside the lock because Run needs the mutex to finish.
    t = std::move(n.thread);
  }
  t.join();
  std::lock_guard<std::mutex> lock(n.mutex);
  // Thread ids can be reused after a join, so a stale one could match an unrelated thread.
  n.threadId = std::thread::id();
  n.stopping = false;
}

}  // namespace detail

struct AutoResetEvent::State {
  std::mutex mutex;
  std::condition_variable cv;
  bool signalled = false;
};

AutoResetEvent::AutoResetEvent() : state_(new State) {}
AutoResetEvent::~AutoResetEvent() { delete state_; }

// The flag holds a signal until some Wait takes it; several signals before that count as one.
void AutoResetEvent::Signal() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->signalled = true;
  state_->cv.notify_one();
}

void AutoResetEvent::Clear() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->signalled = false;
}

// Returns true at once if already signalled and resets the flag, so one signal releases one
// waiter; a timeout returns false.
bool AutoResetEvent::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (!state_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state_->signalled; })) return false;
  state_->signalled = false;
  return true;
}

}  // namespace plat
