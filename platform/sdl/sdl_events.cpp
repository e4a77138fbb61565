// The SDL backend's event side: the native window, keys as virtual-key numbers, the mouse in
// play-area pixels, focus and minimise, message boxes and the real clock.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "backend.h"
#include "platform/input.h"
#include "platform/log.h"
#include "sdl_internal.h"
#include "viewport.h"

namespace plat {
namespace {

// Turns SDL's event queue into calls on the detail::Deliver functions, and carries out the window,
// box, pointer and clock requests of the event backend. PumpEvents polls the queue and hands each
// event to Translate, which passes keys through HandleKey and mouse positions through
// MouseToLogical before they are delivered. The map from WindowHandle to SDL window is shared
// under one mutex. The display side writes its viewport there and reads the exposed mark, while
// the event side does the reverse. Init has to run first, since it starts SDL, registers the wake
// event, opens the joysticks and sets the clock's zero.
struct NativeWindowInfo {
  SDL_Window* window = nullptr;
  int logicalWidth = 640;
  int logicalHeight = 480;
  // Starts true so that the first TakeWindowExposed on a new window asks for a present.
  bool exposed = true;
  // While this is false, viewport holds nothing usable and MouseToLogical computes one from the
  // window's size instead.
  bool presented = false;
  detail::Viewport viewport;
};

// Guards gWindows and is not recursive: sdl::NativeWindow and the other sdl functions below lock
// it themselves, so calling them with it held would deadlock.
std::mutex gWindowsMutex;
std::map<WindowHandle, NativeWindowInfo> gWindows;
// True from the push of a wake event until that event is taken off the queue. Whatever consumes
// the event must clear this, or later Wake calls push nothing.
std::atomic<bool> gWakePending{false};
uint32_t gWakeEvent = 0;
// Filled only in Init, by device index; a slot with no joystick stays null.
SDL_Joystick* gJoysticks[2] = {nullptr, nullptr};
int gLastMouseX = -1, gLastMouseY = -1;
// Index 0 is the left key and 1 the right, here and in gControlSides.
bool gShiftSides[2] = {false, false};
bool gControlSides[2] = {false, false};

// Returns 0 for an SDL window that is not in the map, and Translate then drops the event.
WindowHandle HandleForSdlId(uint32_t id) {
  std::lock_guard<std::mutex> lock(gWindowsMutex);
  for (auto& [h, info] : gWindows) {
    if (info.window != nullptr && SDL_GetWindowID(info.window) == id) return h;
  }
  return 0;
}

// Positional mapping: where the key is on a US keyboard, whatever the layout; keypad keys are
// always the numeric-keypad codes so the keypad controls do not depend on Num Lock.
int VirtualKeyFromScancode(SDL_Scancode sc) {
  // The range cases rely on SDL numbering these scancodes consecutively: C lies 2 after A, so it
  // gives kVkA + 2.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kVkA + (sc - SDL_SCANCODE_A);
  // SDL puts 0 after 9, so the digits run from 1 here and 0 has its own line. Key 5 is 4 past
  // SDL_SCANCODE_1 and gives kVk0 + 1 + 4. The keypad digits below follow the same pattern.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return kVk0 + 1 + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return kVk0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kVkF1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return kVkNumpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return kVkNumpad0;
    case SDL_SCANCODE_KP_PERIOD: return kVkDecimal;
    case SDL_SCANCODE_KP_DIVIDE: return kVkDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return kVkMultiply;
    case SDL_SCANCODE_KP_MINUS: return kVkSubtract;
    case SDL_SCANCODE_KP_PLUS: return kVkAdd;
    case SDL_SCANCODE_KP_ENTER: return kVkReturn;
    case SDL_SCANCODE_RETURN: return kVkReturn;
    case SDL_SCANCODE_ESCAPE: return kVkEscape;
    case SDL_SCANCODE_BACKSPACE: return kVkBack;
    case SDL_SCANCODE_TAB: return kVkTab;
    case SDL_SCANCODE_SPACE: return kVkSpace;
    case SDL_SCANCODE_LEFT: return kVkLeft;
    case SDL_SCANCODE_RIGHT: return kVkRight;
    case SDL_SCANCODE_UP: return kVkUp;
    case SDL_SCANCODE_DOWN: return kVkDown;
    case SDL_SCANCODE_INSERT: return kVkInsert;
    case SDL_SCANCODE_DELETE: return kVkDelete;
    case SDL_SCANCODE_HOME: return kVkHome;
    case SDL_SCANCODE_END: return kVkEnd;
    case SDL_SCANCODE_PAGEUP: return kVkPrior;
    case SDL_SCANCODE_PAGEDOWN: return kVkNext;
    case SDL_SCANCODE_PAUSE: return kVkPause;
    // Both sides give one code, so HandleKey has to go back to the scancode to tell left from
    // right.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return kVkShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return kVkControl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return kVkMenu;
    case SDL_SCANCODE_PERIOD: return kVkOemPeriod;
    case SDL_SCANCODE_SLASH: return kVkOem2;
    case SDL_SCANCODE_COMMA: return kVkOemComma;
    case SDL_SCANCODE_MINUS: return kVkOemMinus;
    case SDL_SCANCODE_EQUALS: return kVkOemPlus;
    case SDL_SCANCODE_SEMICOLON: return kVkOemSemicolon;
    case SDL_SCANCODE_APOSTROPHE: return kVkOem7;
    case SDL_SCANCODE_GRAVE: return kVkOem3;
    case SDL_SCANCODE_LEFTBRACKET: return kVkOem4;
    case SDL_SCANCODE_RIGHTBRACKET: return kVkOem6;
    case SDL_SCANCODE_BACKSLASH: return kVkOem5;
    // 0 means no mapping; HandleKey ignores such keys.
    default: return 0;
  }
}

// Uses the viewport of the last present when there is one, so that a click maps to the pixel drawn
// under it, and otherwise works one out from the window's current size.
void MouseToLogical(uint32_t windowId, int wx, int wy, int* lx, int* ly) {
  SDL_Window* w = SDL_GetWindowFromID(windowId);
  // These defaults stand when the id matches no window in the map.
  int lw = 640, lh = 480;
  bool presented = false;
  detail::Viewport v;
  {
    // The entry is copied under the lock and used after it, so the size query below does not run
    // with the map locked.
    std::lock_guard<std::mutex> lock(gWindowsMutex);
    for (auto& [h, info] : gWindows) {
      if (info.window == w) {
        lw = info.logicalWidth;
        lh = info.logicalHeight;
        presented = info.presented;
        v = info.viewport;
      }
    }
  }
  // Reached before the first present, and again after SetLogicalSize until the next one.
  if (!presented) {
    int ww = 640, wh = 480;
    if (w != nullptr) sdl::RealDrawableSize(w, &ww, &wh);
    v = detail::ComputeViewport(ww, wh, lw, lh);
  }
  detail::WindowToLogical(v, lw, lh, wx, wy, lx, ly);
}

void DeliverMouseAt(uint32_t windowId, int wx, int wy) {
  int x = 0, y = 0;
  MouseToLogical(windowId, wx, wy, &x, &y);
  // The comparison is in play-area pixels, so movement within one enlarged pixel, or a button
  // event at an unchanged position, delivers no move.
  if (x == gLastMouseX && y == gLastMouseY) return;
  gLastMouseX = x;
  gLastMouseY = y;
  detail::DeliverMouseMove(x, y);
}

// Folds the left and right modifiers into one key before delivery, using the side arrays as memory
// between events.
void HandleKey(const SDL_KeyboardEvent& k, bool down) {
  const int vk = VirtualKeyFromScancode(k.keysym.scancode);
  if (vk == 0) return;
  bool state = down;
  // Either Shift (or Control) counts as the one key: it is up only when both are.
  if (vk == kVkShift || vk == kVkControl) {
    bool* sides = vk == kVkShift ? gShiftSides : gControlSides;
    const bool right = k.keysym.scancode == SDL_SCANCODE_RSHIFT || k.keysym.scancode == SDL_SCANCODE_RCTRL;
    sides[right ? 1 : 0] = down;
    state = sides[0] || sides[1];
    // With both Shifts held, letting go of the left leaves sides at {false, true}, so nothing is
    // delivered; letting go of the right then gives {false, false} and the key-up goes out.
    if (!down && state) return;
  }
  // The Alt key is tested by its own code too, because the modifier state in its release event may
  // no longer include Alt.
  const bool system = (k.keysym.mod & KMOD_ALT) != 0 || vk == kVkF10 || vk == kVkMenu;
  detail::DeliverKey(vk, state, k.repeat != 0, system);
}

// Keeps only the clock's start and the activation flag itself; the rest of the state is at file
// level because the free functions in sdl and detail need it as well.
class SdlEvents final : public detail::EventBackend {
 public:
  bool Init() override {
    // SDL then minimises a full-screen window when it loses the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    // Lets joystick input through while the program's window does not have the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
      plat::LogLine("cannot open the display: %s", SDL_GetError());
      return false;
    }
    // SDL falls back to drivers that show nothing when no display opens (DISPLAY naming one
    // that is not there): a game would then run unseen for ever. Only a driver asked for by
    // name may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    // With SDL_VIDEODRIVER unset, ending up on "dummy" fails here; with SDL_VIDEODRIVER=dummy the
    // names match and Init goes on. A null driver fails in either case, and is tested before the
    // comparison that would read it.
    if (invisible && (asked == nullptr || driver == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
      const char* display = std::getenv("DISPLAY");
      plat::LogLine("cannot open the display%s%s%s", display != nullptr ? " " : "", display != nullptr ? display : "",
                    display != nullptr ? "" : " (DISPLAY and WAYLAND_DISPLAY are not set)");
      // SDL_Init has succeeded by this point, so it has to be undone before reporting failure.
      SDL_Quit();
      return false;
    }
    // The number is known only at run time, which is why the wake event is compared with an if and
    // not as a case label.
    gWakeEvent = SDL_RegisterEvents(1);
    for (int i = 0; i < 2 && i < SDL_NumJoysticks(); ++i) gJoysticks[i] = SDL_JoystickOpen(i);
    start_ = std::chrono::steady_clock::now();
    return true;
  }
  // Joysticks are closed while SDL is still up, and the slots are nulled so that the joystick
  // queries return false afterwards.
  void Shutdown() override {
    for (auto& j : gJoysticks) {
      if (j != nullptr) SDL_JoystickClose(j);
      j = nullptr;
    }
    SDL_Quit();
  }
  bool CreateNativeWindow(WindowHandle window, const char* title, int width, int height) override {
    const char* windowed = std::getenv("ZAVO_WINDOWED");
    Uint32 flags = SDL_WINDOW_HIDDEN;
    // Unset, empty or starting with 0 means full screen: "1" gives a resizable window, "0" does
    // not.
    if (windowed != nullptr && windowed[0] != '\0' && windowed[0] != '0') {
      flags |= SDL_WINDOW_RESIZABLE;
    } else {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (w == nullptr) {
      plat::LogLine("cannot create the window: %s", SDL_GetError());
      return false;
    }
    std::lock_guard<std::mutex> lock(gWindowsMutex);
    // The logical size is the size asked for, even when the window covers the whole desktop. The
    // window is stored only after creation succeeded, so entries made here are never null.
    gWindows[window] = {w, width, height, true, false, {}};
    return true;
  }
  void ShowNativeWindow(WindowHandle window) override {
    SDL_Window* w = sdl::NativeWindow(window);
    if (w == nullptr) return;
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
    // Without a window manager (a bare X server) nobody hands out the focus: take it.
    SDL_SetWindowInputFocus(w);
    // Lets SDL take in the focus change so that the flags read next are current. This only queues
    // events; they are translated at the next PumpEvents.
    SDL_PumpEvents();
    // Announces the activation without waiting for the focus event. The flag keeps a second show
    // from announcing it again until the focus has been lost.
    if ((SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0 && !announcedActive_) {
      announcedActive_ = true;
      detail::DeliverActivate(true);
    }
  }
  void DestroyNativeWindow(WindowHandle window) override {
    SDL_Window* w = nullptr;
    {
      std::lock_guard<std::mutex> lock(gWindowsMutex);
      auto it = gWindows.find(window);
      if (it == gWindows.end()) return;
      w = it->second.window;
      // The entry goes before the window is destroyed, so a lookup by handle can no longer return
      // the dying window.
      gWindows.erase(it);
    }
    if (w != nullptr) SDL_DestroyWindow(w);
  }
  void MinimiseNativeWindow(WindowHandle window) override {
    if (SDL_Window* w = sdl::NativeWindow(window)) SDL_MinimizeWindow(w);
  }
  void RaiseNativeWindow(WindowHandle window) override {
    if (SDL_Window* w = sdl::NativeWindow(window)) {
      // Raising alone would not bring back a minimised window, so it is restored first.
      SDL_RestoreWindow(w);
      SDL_RaiseWindow(w);
      SDL_SetWindowInputFocus(w);
    }
  }
  bool IsNativeWindowActive(WindowHandle window) override {
    SDL_Window* w = sdl::NativeWindow(window);
    if (w == nullptr) return false;
    const Uint32 f = SDL_GetWindowFlags(w);
    return (f & SDL_WINDOW_INPUT_FOCUS) != 0 && (f & SDL_WINDOW_MINIMIZED) == 0;
  }
  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) Translate(e);
  }
  // A negative timeout waits without limit. The null event pointer leaves the event in the queue,
  // so PumpEvents must follow to translate it.
  void WaitEvents(int timeoutMs) override {
    if (timeoutMs < 0) {
      SDL_WaitEvent(nullptr);
    } else {
      SDL_WaitEventTimeout(nullptr, timeoutMs);
    }
  }
  void Wake() override {
    // Ten calls before the next pump push a single event, as the first sets the flag and the other
    // nine see it already set.
    if (gWakePending.exchange(true)) return;  // one wake-up in flight is enough
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = gWakeEvent;
    SDL_PushEvent(&e);
  }
  // Tries the program's own box first and falls back to SDL's when that cannot be made.
  MessageBoxResult ShowBox(WindowHandle owner, const char* text, const char* caption, MessageBoxStyle style) override {
    SDL_Window* parent = sdl::NativeWindow(owner);
    // A full-screen window would hide the box.
    const bool fullScreen = parent != nullptr && (SDL_GetWindowFlags(parent) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullScreen) SDL_SetWindowFullscreen(parent, 0);
    // The box is also written to standard error, so it is seen even where no box can open.
    plat::LogLine("%s: %s", caption, text);
    MessageBoxResult answer = MessageBoxResult::Ok;
    bool quit = false;
    // While the box is up the owner takes no input and no change of focus (the focus only
    // moves within the program); everything else about the windows is kept for later.
    auto other = [&](const SDL_Event& e) {
      if (e.type == gWakeEvent) {
        // The box's loop has taken the event off the queue, so the flag is cleared here just as
        // Translate does; otherwise later wake-ups would be lost.
        gWakePending.store(false);
        return false;
      }
      if (e.type == SDL_QUIT) {  // asked to end (a signal, the session): the box gives way
        // Only remembered here; returning true ends the box with its escape answer, and the
        // request is queued again below.
        quit = true;
        return true;
      }
      if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_CLOSE:
          case SDL_WINDOWEVENT_ENTER:
          case SDL_WINDOWEVENT_LEAVE: return false;
          // Exposure, resizing, minimising and restoring still take effect while the box is open.
          default: Translate(e); return false;
        }
      }
      return false;
    };
    if (sdl::RunMessageBox(parent, fullScreen, text, caption, style, other, &answer)) {
      // The release of a Shift held when the box opened went to the box. Left set, its side would
      // make HandleKey swallow the next release of the other Shift.
      gShiftSides[0] = gShiftSides[1] = gControlSides[0] = gControlSides[1] = false;
      detail::KeyStateReset();  // keys let go of while the box had them
      // Queued again so that the next PumpEvents turns it into DeliverClose once the caller has
      // its answer.
      if (quit) {
        SDL_Event e;
        std::memset(&e, 0, sizeof(e));
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
      }
      return answer;
    }
    return ShowSystemBox(parent, text, caption, style);
  }
  void ShowPointer(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
  bool MakeFixedWindow(WindowHandle window, int width, int height) override {
    return detail::SdlMakeFixedDesktopWindow(window, width, height);
  }
  bool SetNativeWindowIcon(WindowHandle window, const uint32_t* argb, int width, int height) override {
    return detail::SdlSetWindowIcon(window, argb, width, height);
  }
  // Counts from Init on the steady clock, so changes to the system time do not affect it.
  uint64_t MonotonicMicros() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
  }
  void SleepMicros(uint64_t us) override { std::this_thread::sleep_for(std::chrono::microseconds(us)); }
  uint32_t WallSeconds() override { return static_cast<uint32_t>(std::time(nullptr)); }

 private:
  // SDL's own box, where ours cannot be made; it draws ASCII only, so its buttons are English.
  static MessageBoxResult ShowSystemBox(SDL_Window* parent, const char* text, const char* caption,
                                        MessageBoxStyle style) {
    // Two is the most a style below adds; a style with three buttons needs a larger array.
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    auto add = [&](MessageBoxResult r, const char* label, Uint32 flags) {
      buttons[count].flags = flags;
      // The result itself serves as the button id, so the id SDL returns can be cast straight
      // back. Results must not be negative, because a negative id is read as no button.
      buttons[count].buttonid = static_cast<int>(r);
      buttons[count].text = label;
      ++count;
    };
    // The answer when the box fails to open or is closed without a button; for each style it
    // equals the Escape button's.
    MessageBoxResult fallback = MessageBoxResult::Ok;
    switch (style) {
      case MessageBoxStyle::Ok:
        add(MessageBoxResult::Ok, "OK",
            SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        break;
      case MessageBoxStyle::OkCancel:
        add(MessageBoxResult::Ok, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(MessageBoxResult::Cancel, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        fallback = MessageBoxResult::Cancel;
        break;
      case MessageBoxStyle::YesNo:
        add(MessageBoxResult::Yes, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        add(MessageBoxResult::No, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
        fallback = MessageBoxResult::No;
        break;
    }
    SDL_MessageBoxData data;
    // Zeroing also leaves the colour scheme null, which gives SDL's default colours.
    std::memset(&data, 0, sizeof(data));
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = parent;
    data.title = caption;
    data.message = text;
    data.numbuttons = count;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
      plat::LogLine("the message box cannot be shown: %s", SDL_GetError());
      return fallback;
    }
    if (pressed < 0) return fallback;
    return static_cast<MessageBoxResult>(pressed);
  }

  // Handles one event on the thread that pumps; ShowBox also sends it the window events its box
  // does not want.
  void Translate(const SDL_Event& e) {
    if (e.type == gWakeEvent) {
      gWakePending.store(false);
      return;
    }
    switch (e.type) {
      case SDL_KEYDOWN: HandleKey(e.key, true); break;
      case SDL_KEYUP: HandleKey(e.key, false); break;
      case SDL_MOUSEMOTION: DeliverMouseAt(e.motion.windowID, e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // The position goes out before the button, so a click counts where it happened even if no
        // motion event came first.
        DeliverMouseAt(e.button.windowID, e.button.x, e.button.y);
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Buttons other than left and right deliver only their position.
        if (e.button.button == SDL_BUTTON_LEFT) detail::DeliverMouseButton(kVkLButton, down);
        if (e.button.button == SDL_BUTTON_RIGHT) detail::DeliverMouseButton(kVkRButton, down);
        break;
      }
      case SDL_WINDOWEVENT: {
        const WindowHandle handle = HandleForSdlId(e.window.windowID);
        // Events of windows outside the map, or already destroyed, end here.
        if (handle == 0) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_SHOWN: {
            std::lock_guard<std::mutex> lock(gWindowsMutex);
            auto it = gWindows.find(handle);
            // Only marks the window; the display picks the mark up through TakeWindowExposed.
            if (it != gWindows.end()) it->second.exposed = true;
            break;
          }
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            announcedActive_ = true;
            detail::DeliverActivate(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            announcedActive_ = false;
            // Keys released while another window has the focus send no key-up here, so a side left
            // set would keep Shift or Control down.
            gShiftSides[0] = gShiftSides[1] = gControlSides[0] = gControlSides[1] = false;
            detail::DeliverActivate(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED: detail::DeliverSize(true); break;
          case SDL_WINDOWEVENT_RESTORED: {
            {
              // The inner block releases the lock before DeliverSize, so that code reached from
              // there can look up windows without deadlocking.
              std::lock_guard<std::mutex> lock(gWindowsMutex);
              auto it = gWindows.find(handle);
              if (it != gWindows.end()) it->second.exposed = true;
            }
            detail::DeliverSize(false);
            break;
          }
          case SDL_WINDOWEVENT_CLOSE: detail::DeliverClose(); break;
          default: break;
        }
        break;
      }
      // A request to end the program is delivered just like closing the window.
      case SDL_QUIT: detail::DeliverClose(); break;
      default: break;
    }
  }

  std::chrono::steady_clock::time_point start_;
  bool announcedActive_ = false;
};

}  // namespace

namespace sdl {

// The lock covers the lookup only. The pointer is good until DestroyNativeWindow, so fetch it anew
// for each use and do not store it.
SDL_Window* NativeWindow(WindowHandle window) {
  std::lock_guard<std::mutex> lock(gWindowsMutex);
  auto it = gWindows.find(window);
  return it == gWindows.end() ? nullptr : it->second.window;
}

void SetLogicalSize(WindowHandle window, int width, int height) {
  std::lock_guard<std::mutex> lock(gWindowsMutex);
  auto it = gWindows.find(window);
  if (it == gWindows.end()) return;
  it->second.logicalWidth = width;
  it->second.logicalHeight = height;
  // The stored viewport was made for the old size, so mouse positions go back to the computed one
  // until the next present.
  it->second.presented = false;
}

void SetPresentedViewport(WindowHandle window, const detail::Viewport& viewport) {
  std::lock_guard<std::mutex> lock(gWindowsMutex);
  auto it = gWindows.find(window);
  if (it == gWindows.end()) return;
  it->second.presented = true;
  it->second.viewport = viewport;
}

// Reads and clears under one lock, so an exposure arriving in between is not lost. An unknown
// window gives false.
bool TakeWindowExposed(WindowHandle window) {
  std::lock_guard<std::mutex> lock(gWindowsMutex);
  auto it = gWindows.find(window);
  if (it == gWindows.end()) return false;
  const bool exposed = it->second.exposed;
  it->second.exposed = false;
  return exposed;
}

}  // namespace sdl

namespace detail {

EventBackend* MakeSdlEventBackend() { return new SdlEvents; }

int SdlVirtualKeyForScancode(int scancode) { return VirtualKeyFromScancode(static_cast<SDL_Scancode>(scancode)); }

// The index must be 0 or 1, as it goes into gJoysticks unchecked. A stick with fewer than two axes
// counts as absent.
bool SdlJoystickCaps(int index, JoystickCaps* out) {
  SDL_Joystick* j = gJoysticks[index];
  if (j == nullptr || SDL_JoystickNumAxes(j) < 2) return false;
  out->xMin = 0;
  // Fixed limits that match the shift SdlJoystickPosition applies to the axes.
  out->xMax = 65535;
  out->yMin = 0;
  out->yMax = 65535;
  out->buttonCount = static_cast<uint32_t>(SDL_JoystickNumButtons(j));
  return true;
}

bool SdlJoystickPosition(int index, JoystickPosition* out) {
  SDL_Joystick* j = gJoysticks[index];
  // Unlike the capabilities query, this also notices a joystick unplugged since Init.
  if (j == nullptr || SDL_JoystickGetAttached(j) == SDL_FALSE) return false;
  // Refreshes the readings, so a caller gets current values without pumping events first.
  SDL_JoystickUpdate();
  // Moves SDL's signed range to start at 0: -32768 gives 0, the centre 0 gives 32768 and 32767
  // gives 65535.
  out->x = static_cast<uint32_t>(SDL_JoystickGetAxis(j, 0) + 32768);
  out->y = static_cast<uint32_t>(SDL_JoystickGetAxis(j, 1) + 32768);
  out->buttons = 0;
  const int n = SDL_JoystickNumButtons(j);
  // The mask has 32 bits, so further buttons are left out although buttonCount may include them.
  // Button 3 sets bit 3, the value 8.
  for (int b = 0; b < n && b < 32; ++b) {
    if (SDL_JoystickGetButton(j, b) != 0) out->buttons |= 1u << b;
  }
  return true;
}

}  // namespace detail
}  // namespace plat
