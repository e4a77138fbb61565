// The headless backend's event side: a virtual clock that moves only when told, scripted input
// and recorded message boxes.
#include <array>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "backend.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace plat {
namespace detail {
// Stands in for a desktop so that a test can drive windows, input and time by hand. One
// mutex-guarded state object sits between two sides: HeadlessEvents answers the platform's calls
// from it, and the functions of the headless namespace set it up or read back what was recorded.
// Scripted input takes another path: it goes to the Deliver functions with the mutex released,
// then wakes a loop blocked in WaitEvents. Reset returns the state to its starting values.
void ResetWindowsForTests();
}

namespace {

constexpr uint32_t kStartSeconds = 1000000000u;  // a fixed "now" so seeds are reproducible

struct HeadlessState {
  std::mutex mutex;
  std::condition_variable wake;
  // Latch between Wake and WaitEvents: a wake that comes before the wait is kept, so that wait
  // returns at once.
  bool woken = false;
  uint64_t micros = 0;
  // Wall time at micros == 0, not the current time; WallSeconds adds the elapsed whole seconds.
  uint32_t seconds = kStartSeconds;
  std::set<WindowHandle> activeWindows;
  std::vector<headless::RecordedMessageBox> boxes;
  std::map<WindowHandle, headless::DesktopWindowRecord> desktop;
  std::vector<bool> pointerCalls;
  MessageBoxResult answer = MessageBoxResult::Ok;
  struct Joy {
    bool present = false;
    bool capsFail = false;
    JoystickCaps caps;
    JoystickPosition pos;
  };
  std::array<Joy, 2> joys;
};

HeadlessState& H() {
  static HeadlessState h;
  return h;
}

class HeadlessEvents final : public detail::EventBackend {
 public:
  bool Init() override { return true; }
  void Shutdown() override {}
  bool CreateNativeWindow(WindowHandle, const char*, int, int) override { return true; }
  void ShowNativeWindow(WindowHandle window) override {
    // As on a desktop: a window that is shown becomes the active one.
    {
      std::lock_guard<std::mutex> lock(H().mutex);
      H().activeWindows.insert(window);
    }
    // Delivered after the lock is released: the mutex is not recursive, so a handler that came
    // back here, say through IsNativeWindowActive, would block for good.
    detail::DeliverActivate(true);
  }
  void DestroyNativeWindow(WindowHandle window) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().activeWindows.erase(window);
    H().desktop.erase(window);
  }
  // The handle is ignored; Minimise acts on the current input window.
  void MinimiseNativeWindow(WindowHandle window) override { headless::Minimise(); }
  void RaiseNativeWindow(WindowHandle window) override {}
  bool IsNativeWindowActive(WindowHandle window) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().activeWindows.count(window) != 0;
  }
  void PumpEvents() override {}
  void WaitEvents(int timeoutMs) override {
    std::unique_lock<std::mutex> lock(H().mutex);
    auto pred = [] { return H().woken; };
    if (timeoutMs < 0) {
      H().wake.wait(lock, pred);
    } else {
      H().wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
    }
    // Cleared after a timeout too. Several wakes before one wait count as a single wake.
    H().woken = false;
  }
  void Wake() override {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().woken = true;
    H().wake.notify_all();
  }
  MessageBoxResult ShowBox(WindowHandle, const char* text, const char* caption, MessageBoxStyle style) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().boxes.push_back({text, caption, style});
    return H().answer;
  }
  void ShowPointer(bool show) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().pointerCalls.push_back(show);
  }
  bool MakeFixedWindow(WindowHandle window, int width, int height) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    auto& d = H().desktop[window];
    d.fixedWidth = width;
    d.fixedHeight = height;
    return true;
  }
  bool SetNativeWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    auto& d = H().desktop[window];
    d.iconWidth = width;
    d.iconHeight = height;
    // Copies the pixels, so the record does not depend on the caller's array; a 32x32 icon reads
    // 1024 values from argb.
    d.icon.assign(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
    return true;
  }
  uint64_t MonotonicMicros() override {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().micros;
  }
  void SleepMicros(uint64_t us) override {
    std::lock_guard<std::mutex> lock(H().mutex);
    H().micros += us;
  }
  uint32_t WallSeconds() override {
    std::lock_guard<std::mutex> lock(H().mutex);
    return H().seconds + static_cast<uint32_t>(H().micros / 1000000u);
  }
};

WindowHandle Input() { return detail::InputWindow(); }

}  // namespace

namespace detail {

EventBackend* MakeHeadlessEventBackend() { return new HeadlessEvents; }

// The index must be 0 or 1, as it goes straight into the array. With capsFail set, this query
// fails while HeadlessJoystickPosition still answers for the same present stick.
bool HeadlessJoystickCaps(int index, JoystickCaps* out) {
  std::lock_guard<std::mutex> lock(H().mutex);
  const auto& j = H().joys[static_cast<size_t>(index)];
  if (!j.present || j.capsFail) return false;
  *out = j.caps;
  return true;
}

bool HeadlessJoystickPosition(int index, JoystickPosition* out) {
  std::lock_guard<std::mutex> lock(H().mutex);
  const auto& j = H().joys[static_cast<size_t>(index)];
  if (!j.present) return false;
  *out = j.pos;
  return true;
}

}  // namespace detail

namespace headless {

void AdvanceClock(uint32_t ms) {
  std::lock_guard<std::mutex> lock(H().mutex);
  H().micros += static_cast<uint64_t>(ms) * 1000u;
}

void SetTickCount(uint32_t ticks) {
  std::lock_guard<std::mutex> lock(H().mutex);
  // The subtraction wraps in 32 bits before widening, so a tick value below the start offset means
  // a clock that has run past the wrap. 0x40000005 gives 5 ms, stored as 5000 micros; 0 gives
  // 0xC0000000 ms.
  H().micros = static_cast<uint64_t>(static_cast<uint32_t>(ticks - kTickCountStart)) * 1000u;
}

void SetTimeSeconds(uint32_t seconds) {
  std::lock_guard<std::mutex> lock(H().mutex);
  // Stores the base that makes WallSeconds return the given value now: with 5 s elapsed, 100 is
  // stored as 95. A value below the elapsed time wraps here and wraps back when added. A later
  // SetTickCount shifts the wall time as well, so set the ticks first.
  H().seconds = seconds - static_cast<uint32_t>(H().micros / 1000000u);
}

// Wake locks the state mutex, so callers must have let go of it.
static void WakeLoop() { detail::Events().Wake(); }

void KeyDown(int vk, bool repeat) {
  detail::DeliverKey(vk, true, repeat, false);
  WakeLoop();
}
void KeyUp(int vk) {
  detail::DeliverKey(vk, false, false, false);
  WakeLoop();
}
void SysKeyDown(int vk) {
  detail::DeliverKey(vk, true, false, true);
  WakeLoop();
}
void MouseMove(int x, int y) {
  detail::DeliverMouseMove(x, y);
  WakeLoop();
}
void MouseButton(int vk, bool down) {
  detail::DeliverMouseButton(vk, down);
  WakeLoop();
}

// The active set is updated before the delivery, so a handler that asks whether the window is
// active already sees the new answer.
void SetActive(bool active) {
  WindowHandle w = Input();
  {
    std::lock_guard<std::mutex> lock(H().mutex);
    if (active) {
      H().activeWindows.insert(w);
    } else {
      H().activeWindows.erase(w);
    }
  }
  detail::DeliverActivate(active);
  WakeLoop();
}

void Minimise() {
  detail::DeliverSize(true);
  SetActive(false);
}

void Restore() {
  detail::DeliverSize(false);
  SetActive(true);
}

void RequestClose() {
  detail::DeliverClose();
  WakeLoop();
}

void SetMessageBoxAnswer(MessageBoxResult answer) {
  std::lock_guard<std::mutex> lock(H().mutex);
  H().answer = answer;
}

std::vector<RecordedMessageBox> TakeMessageBoxes() {
  std::lock_guard<std::mutex> lock(H().mutex);
  std::vector<RecordedMessageBox> out;
  out.swap(H().boxes);
  return out;
}

// Returns a copy. Looking up with find keeps a query for an unknown window from creating a record;
// it gets a default one.
DesktopWindowRecord DesktopWindow(WindowHandle window) {
  std::lock_guard<std::mutex> lock(H().mutex);
  auto it = H().desktop.find(window);
  return it == H().desktop.end() ? DesktopWindowRecord{} : it->second;
}

std::vector<bool> TakePointerCalls() {
  std::lock_guard<std::mutex> lock(H().mutex);
  std::vector<bool> out;
  out.swap(H().pointerCalls);
  return out;
}

// An index other than 0 or 1 is ignored. capsFail is left as it was, so this and
// SetJoystickCapsFail can be called in either order.
void SetJoystick(int index, bool present, const JoystickCaps& caps, const JoystickPosition& position) {
  if (index < 0 || index > 1) return;
  std::lock_guard<std::mutex> lock(H().mutex);
  auto& j = H().joys[static_cast<size_t>(index)];
  j.present = present;
  j.caps = caps;
  j.pos = position;
}

void SetJoystickCapsFail(int index, bool fail) {
  if (index < 0 || index > 1) return;
  std::lock_guard<std::mutex> lock(H().mutex);
  H().joys[static_cast<size_t>(index)].capsFail = fail;
}

void Reset() {
  // These two run before the mutex is taken, so that a call from them back into the backend could
  // still lock it.
  detail::ResetWindowsForTests();
  detail::KeyStateReset();
  std::lock_guard<std::mutex> lock(H().mutex);
  H().micros = 0;
  H().seconds = kStartSeconds;
  H().activeWindows.clear();
  H().boxes.clear();
  H().desktop.clear();
  H().pointerCalls.clear();
  H().answer = MessageBoxResult::Ok;
  H().joys = {};
  H().woken = false;
}

}  // namespace headless
}  // namespace plat
