// Opens a real window through the SDL backend and prints every message it receives, one a line,
// until it is closed or told to quit. A thread posts a message after the window is up, so the
// test can see a post from another thread wake the loop.
//
// With "box STYLE CAPTION TEXT [owner]" it shows one message box instead (over a window of its
// own with "owner"), prints "answer N", then with a window what it is sent until it is closed,
// then "end".
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/log.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

plat::WindowHandle gWindow = 0;
std::atomic<int64_t> gPostedAtUs{0};

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

intptr_t Proc(plat::WindowHandle w, uint32_t id, uintptr_t wParam, intptr_t lParam) {
  switch (id) {
    case plat::kMsgKeyDown:
      std::printf("keydown %lu %d\n", static_cast<unsigned long>(wParam), (lParam >> 30) & 1 ? 1 : 0);
      break;
    case plat::kMsgKeyUp: std::printf("keyup %lu\n", static_cast<unsigned long>(wParam)); break;
    case plat::kMsgSysKeyDown: std::printf("syskeydown %lu\n", static_cast<unsigned long>(wParam)); break;
    case plat::kMsgMouseMove: std::printf("mouse %d %d\n", plat::PointParamX(lParam), plat::PointParamY(lParam)); break;
    case plat::kMsgLButtonDown: std::printf("lbutton down\n"); break;
    case plat::kMsgLButtonUp: std::printf("lbutton up\n"); break;
    case plat::kMsgActivateApp: std::printf("activate %lu\n", static_cast<unsigned long>(wParam)); break;
    case plat::kMsgUser + 30:
      std::printf("posted %lu after %lld us\n", static_cast<unsigned long>(wParam),
                  static_cast<long long>(NowUs() - gPostedAtUs.load()));
      break;
    case plat::kMsgDestroy:
      std::printf("destroy\n");
      plat::PostQuitMessage(0);
      break;
    default: break;
  }
  std::fflush(stdout);
  return plat::DefaultWindowProc(w, id, wParam, lParam);
}

int RunBox(int argc, char** argv) {
  if (argc < 5) return 4;
  plat::MessageBoxStyle style = plat::MessageBoxStyle::Ok;
  if (std::strcmp(argv[2], "okcancel") == 0) style = plat::MessageBoxStyle::OkCancel;
  if (std::strcmp(argv[2], "yesno") == 0) style = plat::MessageBoxStyle::YesNo;
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) return 2;
  if (argc > 5 && std::strcmp(argv[5], "owner") == 0) {
    plat::RegisterWindowClass("zavo probe", Proc, 0);
    gWindow = plat::CreateAppWindow("zavo probe", "probe", 640, 480);
    if (gWindow == 0) return 3;
    plat::ShowAppWindow(gWindow);
  }
  const plat::MessageBoxResult r = plat::ShowMessageBox(gWindow, argv[4], argv[3], style);
  std::printf("answer %d\n", static_cast<int>(r));
  std::fflush(stdout);
  plat::Message m;
  if (gWindow != 0) {
    while (plat::GetAppMessage(&m)) plat::DispatchAppMessage(m);  // until the window is closed
  }
  std::printf("end\n");
  std::fflush(stdout);
  plat::PlatformShutdown();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetLogName("zavo95");  // the probe stands in for the game
  if (argc > 1 && std::strcmp(argv[1], "box") == 0) return RunBox(argc, argv);
  if (!plat::PlatformInit(plat::BackendKind::Sdl)) return 2;
  plat::RegisterWindowClass("zavo probe", Proc, 0);
  gWindow = plat::CreateAppWindow("zavo probe", "probe", 640, 480);
  if (gWindow == 0) return 3;
  plat::ShowAppWindow(gWindow);
  std::printf("ready\n");
  std::fflush(stdout);
  std::thread poster([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    gPostedAtUs = NowUs();
    plat::PostAppMessage(gWindow, plat::kMsgUser + 30, 7, 0);
  });
  plat::Message m;
  // Waits in the loop the game uses while inactive: only a post or an event wakes it.
  for (;;) {
    if (plat::PeekAppMessage(&m, true)) {
      if (m.id == plat::kMsgQuit) break;
      plat::DispatchAppMessage(m);
      continue;
    }
    plat::WaitAppMessage();
  }
  poster.join();
  plat::PlatformShutdown();
  return 0;
}
