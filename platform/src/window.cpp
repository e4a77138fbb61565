/*
 * Gives the program window classes, window procedures and a message queue on top of the native
 * event backend. Backend events enter through the Deliver functions, which queue messages for the
 * input window; the program's loop takes them out with GetAppMessage and hands them to the
 * window's procedure through DispatchAppMessage. Peeking or waiting on the owner thread also pumps
 * the backend and shows message boxes that other threads asked for. The window tables and the
 * queue share one mutex, which is released before a window procedure or the backend is called,
 * since either may call back in here.
 */
#include "platform/window.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend.h"

namespace plat {
namespace {

struct WindowClass {
  WindowProc proc = nullptr;
  int extraLongs = 0;
};

struct WindowRecord {
  std::string className;
  WindowProc proc = nullptr;
  std::vector<intptr_t> longs;
};

struct State {
  std::mutex mutex;  // guards everything below
  std::map<std::string, WindowClass> classes;
  std::map<WindowHandle, WindowRecord> windows;
  std::deque<Message> queue;
  // Handles start at 1, because 0 means no window.
  WindowHandle nextHandle = 1;
  WindowHandle inputWindow = 0;
  // The thread that last called CreateAppWindow with a known class; a default id means there has
  // been none yet.
  std::thread::id ownerThread;
};

State& S() {
  static State s;
  return s;
}

// Message boxes asked for by other threads wait here until the window's thread shows them.
struct BoxRequest {
  WindowHandle owner;
  std::string text, caption;
  MessageBoxStyle style;
  MessageBoxResult result = MessageBoxResult::Ok;
  bool done = false;
};
std::mutex gBoxMutex;
std::condition_variable gBoxDone;
std::deque<BoxRequest*> gBoxRequests;

void ServeBoxRequests() {
  for (;;) {
    BoxRequest* r = nullptr;
    {
      std::lock_guard<std::mutex> lock(gBoxMutex);
      if (gBoxRequests.empty()) return;
      r = gBoxRequests.front();
      gBoxRequests.pop_front();
    }
    // Shown without the lock, so other threads can queue requests while the box is open.
    MessageBoxResult res = detail::Events().ShowBox(r->owner, r->text.c_str(), r->caption.c_str(), r->style);
    std::lock_guard<std::mutex> lock(gBoxMutex);
    r->result = res;
    r->done = true;
    // Notified with the lock still held: once it is released, the waiting thread may return and *r
    // is gone.
    gBoxDone.notify_all();
  }
}

// Before the first window is created, any thread counts as the owner.
bool OnOwnerThread() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.ownerThread == std::thread::id() || s.ownerThread == std::this_thread::get_id();
}

// Everything the system has for us: events, bring-to-top requests, boxes from other threads.
void Pump() {
  if (!OnOwnerThread()) return;
  detail::Events().PumpEvents();
  detail::ServeInstanceRequests();
  ServeBoxRequests();
}

}  // namespace

bool RegisterWindowClass(const char* className, WindowProc proc, int extraLongs) {
  if (className == nullptr || proc == nullptr || extraLongs < 0) return false;
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.classes.count(className) != 0) return false;
  s.classes[className] = {proc, extraLongs};
  return true;
}

WindowHandle CreateAppWindow(const char* className, const char* title, int width, int height) {
  if (className == nullptr) return 0;
  State& s = S();
  WindowHandle h = 0;
  WindowProc proc = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.classes.find(className);
    if (it == s.classes.end()) return 0;
    h = s.nextHandle++;
    WindowRecord rec;
    rec.className = className;
    rec.proc = it->second.proc;
    rec.longs.assign(static_cast<size_t>(it->second.extraLongs), 0);
    proc = rec.proc;
    // Entered in the table before the native window exists, since QueueMessage refuses messages
    // for an unknown handle. If creation fails, the entry is taken out again.
    s.windows[h] = std::move(rec);
    s.inputWindow = h;
    s.ownerThread = std::this_thread::get_id();
  }
  if (!detail::Events().CreateNativeWindow(h, title != nullptr ? title : "", width, height)) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.windows.erase(h);
    if (s.inputWindow == h) s.inputWindow = 0;
    return 0;
  }
  detail::StartInstanceListener(className, h);
  // Runs before the handle is returned, so the procedure gets kMsgCreate before its creator knows
  // the window.
  proc(h, kMsgCreate, 0, 0);
  return h;
}

void ShowAppWindow(WindowHandle window) {
  if (IsWindowAlive(window)) detail::Events().ShowNativeWindow(window);
}

bool DestroyAppWindow(WindowHandle window) {
  WindowProc proc = nullptr;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.windows.find(window);
    if (it == s.windows.end()) return false;
    proc = it->second.proc;
  }
  // The window is still in the table here, so its procedure can read its long values while it
  // cleans up.
  proc(window, kMsgDestroy, 0, 0);
  detail::StopInstanceListener(window);
  detail::Events().DestroyNativeWindow(window);
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.windows.erase(window);
  if (s.inputWindow == window) s.inputWindow = 0;
  // Messages still queued for the window go nowhere.
  for (auto it = s.queue.begin(); it != s.queue.end();) {
    if (it->window == window && it->id != kMsgQuit) {
      it = s.queue.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

bool IsWindowAlive(WindowHandle window) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.windows.count(window) != 0;
}

void MinimiseAppWindow(WindowHandle window) {
  if (IsWindowAlive(window)) detail::Events().MinimiseNativeWindow(window);
}

void BringAppWindowToTop(WindowHandle window) {
  if (IsWindowAlive(window)) detail::Events().RaiseNativeWindow(window);
}

bool IsAppWindowActive(WindowHandle window) {
  return IsWindowAlive(window) && detail::Events().IsNativeWindowActive(window);
}

intptr_t GetWindowLongValue(WindowHandle window, int index) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.windows.find(window);
  if (it == s.windows.end() || index < 0 || static_cast<size_t>(index) >= it->second.longs.size()) return 0;
  return it->second.longs[static_cast<size_t>(index)];
}

// Returns the previous value. A 0 may also mean an unknown window or an index outside the class's
// extraLongs.
intptr_t SetWindowLongValue(WindowHandle window, int index, intptr_t value) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.windows.find(window);
  if (it == s.windows.end() || index < 0 || static_cast<size_t>(index) >= it->second.longs.size()) return 0;
  intptr_t old = it->second.longs[static_cast<size_t>(index)];
  it->second.longs[static_cast<size_t>(index)] = value;
  return old;
}

bool PostAppMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (!detail::QueueMessage(window, id, wParam, lParam)) return false;
  detail::Events().Wake();
  return true;
}

// Bypasses the queue: the procedure runs at once, on the calling thread, and its result is
// returned.
intptr_t SendAppMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  WindowProc proc = nullptr;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.windows.find(window);
    if (it == s.windows.end()) return 0;
    proc = it->second.proc;
  }
  return proc(window, id, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Pushed directly because QueueMessage refuses window 0. Belonging to no window, the message
    // outlives the destruction of any window. An exit code of -1 travels as 0xFFFFFFFF.
    s.queue.push_back({0, kMsgQuit, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)), 0});
  }
  detail::Events().Wake();
}

// With remove false the message stays at the front, and the next call sees it again.
bool PeekAppMessage(Message* out, bool remove) {
  Pump();
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.queue.empty()) return false;
  if (out != nullptr) *out = s.queue.front();
  if (remove) s.queue.pop_front();
  return true;
}

void WaitAppMessage() {
  for (;;) {
    Pump();
    {
      State& s = S();
      std::lock_guard<std::mutex> lock(s.mutex);
      if (!s.queue.empty()) return;
    }
    {
      std::lock_guard<std::mutex> lock(gBoxMutex);
      // A request may have come in after Pump served the others; going round again shows it
      // without sleeping first.
      if (!gBoxRequests.empty()) continue;
    }
    // Wakes on any system event or post; the timeout only bounds a lost wake-up.
    detail::Events().WaitEvents(250);
  }
}

// Blocks until there is a message. It returns false for kMsgQuit, which ends a loop of the usual
// form, but *out is still filled in, with the exit code in wParam.
bool GetAppMessage(Message* out) {
  Message m;
  while (!PeekAppMessage(&m, true)) WaitAppMessage();
  if (out != nullptr) *out = m;
  return m.id != kMsgQuit;
}

intptr_t DispatchAppMessage(const Message& message) {
  // Messages without a window, such as kMsgQuit, have no procedure to go to.
  if (message.window == 0) return 0;
  return SendAppMessage(message.window, message.id, message.wParam, message.lParam);
}

// A window procedure passes on what it does not handle; closing is the one message with an effect
// here.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  if (id == kMsgClose) DestroyAppWindow(window);
  return 0;
}

MessageBoxResult ShowMessageBox(WindowHandle owner, const char* text, const char* caption, MessageBoxStyle style) {
  const char* t = text != nullptr ? text : "";
  const char* c = caption != nullptr ? caption : "";
  // The owner shows the box itself. If it queued a request, it would wait for a box that only it
  // can show.
  if (OnOwnerThread()) return detail::Events().ShowBox(owner, t, c, style);
  BoxRequest r{owner, t, c, style};
  {
    std::lock_guard<std::mutex> lock(gBoxMutex);
    gBoxRequests.push_back(&r);
  }
  detail::Events().Wake();
  std::unique_lock<std::mutex> lock(gBoxMutex);
  // Testing done covers both a spurious wake-up and a box answered before the wait began.
  gBoxDone.wait(lock, [&] { return r.done; });
  return r.result;
}

void ShowSystemPointer(bool show) { detail::Events().ShowPointer(show); }

namespace detail {

WindowHandle InputWindow() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.inputWindow;
}

bool QueueMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.windows.count(window) == 0) return false;
  s.queue.push_back({window, id, wParam, lParam});
  return true;
}

// nextHandle is not reset, so a handle from before does not name a window created later.
void ResetWindowsForTests() {
  std::vector<WindowHandle> live;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& [h, rec] : s.windows) live.push_back(h);
  }
  for (WindowHandle h : live) StopInstanceListener(h);
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.queue.clear();
  s.windows.clear();
  s.classes.clear();
  s.inputWindow = 0;
  s.ownerThread = std::thread::id();
}

void DeliverKey(int vk, bool down, bool repeat, bool system) {
  if (vk <= 0 || vk > 255) return;
  KeyStateSet(vk, down);
  const uint32_t id = system ? (down ? kMsgSysKeyDown : kMsgSysKeyUp) : (down ? kMsgKeyDown : kMsgKeyUp);
  // The low bits hold a repeat count of 1, bit 30 says the key was down before and bit 31 that it
  // is being released. A first press gives 1, a repeat 0x40000001 and a release 0xC0000001.
  intptr_t lParam = 1;
  if (repeat) lParam |= intptr_t{1} << 30;
  if (!down) lParam |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
  QueueMessage(InputWindow(), id, static_cast<uintptr_t>(vk), static_cast<intptr_t>(static_cast<uint32_t>(lParam)));
}

void DeliverMouseMove(int x, int y) { QueueMessage(InputWindow(), kMsgMouseMove, 0, MakePointParam(x, y)); }

void DeliverMouseButton(int vk, bool down) {
  KeyStateSet(vk, down);
  uint32_t id = 0;
  // Other buttons change only the key state and queue no message.
  if (vk == 0x01) id = down ? kMsgLButtonDown : kMsgLButtonUp;
  if (vk == 0x02) id = down ? kMsgRButtonDown : kMsgRButtonUp;
  if (id != 0) QueueMessage(InputWindow(), id, 0, 0);
}

void DeliverActivate(bool active) {
  // Keys released while another program is active are not reported here, so they would otherwise
  // seem to stay held.
  if (!active) KeyStateReset();
  QueueMessage(InputWindow(), kMsgActivateApp, active ? 1 : 0, 0);
}

void DeliverSize(bool minimised) {
  QueueMessage(InputWindow(), kMsgSize, minimised ? kSizeMinimised : kSizeRestored, 0);
}

void DeliverClose() { QueueMessage(InputWindow(), kMsgClose, 0, 0); }

}  // namespace detail
}  // namespace plat
