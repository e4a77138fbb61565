// The event side of a backend: the native window, system events and waits, message boxes.
// Each service file picks its own half by CurrentBackend(); this one serves window.cpp and
// desktop.cpp.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace plat::detail {

class EventBackend {
 public:
  virtual ~EventBackend() = default;
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual bool CreateNativeWindow(WindowHandle window, const char* title, int width, int height) = 0;
  virtual void ShowNativeWindow(WindowHandle window) = 0;
  virtual void DestroyNativeWindow(WindowHandle window) = 0;
  virtual void MinimiseNativeWindow(WindowHandle window) = 0;
  virtual void RaiseNativeWindow(WindowHandle window) = 0;
  virtual bool IsNativeWindowActive(WindowHandle window) = 0;
  /// Turns pending system events into queued messages; never blocks.
  virtual void PumpEvents() = 0;
  /// Blocks until a system event arrives or Wake is called (or timeoutMs passes; -1 forever).
  virtual void WaitEvents(int timeoutMs) = 0;
  /// Thread-safe: ends a WaitEvents in progress.
  virtual void Wake() = 0;
  virtual MessageBoxResult ShowBox(WindowHandle owner, const char* text, const char* caption,
                                   MessageBoxStyle style) = 0;
  virtual void ShowPointer(bool show) = 0;
  /// The desktop window calls (desktop.h) once the arguments are checked; argb is the icon
  /// decoded to 0xAARRGGBB, top row first.
  virtual bool MakeFixedWindow(WindowHandle window, int width, int height) = 0;
  virtual bool SetNativeWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height) = 0;
  /// Monotonic microseconds and a sleep on the same clock (virtual in headless).
  virtual uint64_t MonotonicMicros() = 0;
  virtual void SleepMicros(uint64_t us) = 0;
  virtual uint32_t WallSeconds() = 0;
};

EventBackend& Events();
EventBackend* MakeSdlEventBackend();
EventBackend* MakeHeadlessEventBackend();

// Calls from the backends into the queue and the key state.
void DeliverKey(int vk, bool down, bool repeat, bool system);
void DeliverMouseMove(int x, int y);
void DeliverMouseButton(int vk, bool down);
void DeliverActivate(bool active);
void DeliverSize(bool minimised);
void DeliverClose();
/// The window that receives system input (the last one created and alive).
WindowHandle InputWindow();
/// Posts a message without waking the backend (for use from inside PumpEvents).
bool QueueMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);

/// The SDL backend's key mapping: an SDL scancode (USB usage number) to a virtual key, 0 none.
int SdlVirtualKeyForScancode(int scancode);

// Key state, fed by DeliverKey and DeliverMouseButton.
void KeyStateSet(int vk, bool down);
void KeyStateReset();

// Bring-to-top requests from another process, taken up on the window's thread.
void StartInstanceListener(const char* className, WindowHandle window);
void StopInstanceListener(WindowHandle window);
void ServeInstanceRequests();

}  // namespace plat::detail
