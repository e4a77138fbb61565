/// @file window.h
/// Windows and messages: one message queue per program, window classes found by name, and
/// the message numbers the game's window procedure understands.
#pragma once
#include <cstdint>

namespace plat {

using WindowHandle = uint32_t;  // 0 is no window
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Message {
  WindowHandle window = 0;
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Message numbers (the values the game's window procedure was written against).
enum : uint32_t {
  kMsgCreate = 0x0001,
  kMsgDestroy = 0x0002,
  kMsgSize = 0x0005,  // wParam kSizeRestored or kSizeMinimised
  kMsgPaint = 0x000F,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,         // wParam: exit code
  kMsgActivateApp = 0x001C,  // wParam: 1 active, 0 inactive
  kMsgSetCursor = 0x0020,
  kMsgKeyDown = 0x0100,  // wParam: virtual key; lParam bit 30: key was already down (repeat)
  kMsgKeyUp = 0x0101,
  kMsgSysKeyDown = 0x0104,  // with Alt held, and F10
  kMsgSysKeyUp = 0x0105,
  kMsgCommand = 0x0111,
  kMsgMouseMove = 0x0200,  // lParam: x | y << 16, play-area pixels
  kMsgLButtonDown = 0x0201,
  kMsgLButtonUp = 0x0202,
  kMsgRButtonDown = 0x0204,
  kMsgRButtonUp = 0x0205,
  kMsgUser = 0x0400,
};

enum : uintptr_t { kSizeRestored = 0, kSizeMinimised = 1 };

constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16));
}
constexpr int PointParamX(intptr_t lParam) { return static_cast<int>(static_cast<uint32_t>(lParam) & 0xFFFFu); }
constexpr int PointParamY(intptr_t lParam) { return static_cast<int>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFFu); }

/// Registers a window class. Fails when the name is taken in this process.
bool RegisterWindowClass(const char* className, WindowProc proc, int extraLongs);

/// Creates a window of a registered class with a client area of width x height (the game's
/// play area). The window procedure receives kMsgCreate before this returns. The window is
/// not shown until ShowAppWindow. Also makes the class findable from other processes.
WindowHandle CreateAppWindow(const char* className, const char* title, int width, int height);
void ShowAppWindow(WindowHandle window);
/// Sends kMsgDestroy, then forgets the window; later posts to it are dropped.
bool DestroyAppWindow(WindowHandle window);
bool IsWindowAlive(WindowHandle window);
void MinimiseAppWindow(WindowHandle window);
/// Restores and raises the window, and gives it the focus.
void BringAppWindowToTop(WindowHandle window);
/// True while the window has the input focus and is not minimised.
bool IsAppWindowActive(WindowHandle window);

intptr_t GetWindowLongValue(WindowHandle window, int index);
intptr_t SetWindowLongValue(WindowHandle window, int index, intptr_t value);

/// Thread-safe; never blocks; wakes a waiting loop. Dropped (returns false) when the window
/// is not alive.
bool PostAppMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);
/// Calls the window procedure at once, on the calling thread. Returns 0 for a dead window.
intptr_t SendAppMessage(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);
/// Queues kMsgQuit with the exit code.
void PostQuitMessage(int exitCode);

/// Takes in events from the system first, then looks at the queue. With remove false the
/// message stays queued.
bool PeekAppMessage(Message* out, bool remove);
/// Waits for a message and removes it; returns false when it is kMsgQuit.
bool GetAppMessage(Message* out);
intptr_t DispatchAppMessage(const Message& message);
/// Blocks until a message is queued (posted from any thread, or from the system).
void WaitAppMessage();
/// The default handling: kMsgClose destroys the window; everything else returns 0.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t id, uintptr_t wParam, intptr_t lParam);

/// Another process's live window of this class (for one user and display): true when one
/// exists. With bringToTop, that window is asked to come to the front.
bool FindLiveWindowClass(const char* className, bool bringToTop);
/// Claims the class for this process, for one user and display, atomically: of two processes
/// that claim it at once exactly one gets it. False when another live process holds it, or a
/// window of the class lives here already (that window is asked to come to the front with
/// bringToTop). Only this user can make the claim,
/// and it ends with its process (a killed program's claim blocks nothing) or with the
/// destruction of the class's window, which then serves the requests of FindLiveWindowClass.
/// Where no claim can be made at all, one line on standard error and true.
bool ClaimWindowClass(const char* className, bool bringToTop);

enum class MessageBoxStyle { Ok, OkCancel, YesNo };
enum class MessageBoxResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
/// A modal box with UTF-8 text. From another thread it is shown on the window's thread.
MessageBoxResult ShowMessageBox(WindowHandle owner, const char* text, const char* caption,
                                MessageBoxStyle style = MessageBoxStyle::Ok);

/// Hides or shows the system pointer over the game's window.
void ShowSystemPointer(bool show);

}  // namespace plat
