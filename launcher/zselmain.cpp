// ZSELMAIN: the launcher's entry, its window procedure and painting, and the commands of the
// five buttons with the file copies they make.
//
// Every path on the disc is built from the disc root (the folder the launcher lies in) and the
// disc's fixed folder names; names are written as the disc writes them and looked up without
// regard to case. The Windows system folder is the per-user stand-in of sysfolder.h.
#include <errno.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/lz.h"
#include "platform/process.h"
#include "zavosel.h"

std::string szModulePath;
std::string szModuleDrive;
_SelecterInfo* spMainInfo = nullptr;
const char* szAppName = "ZAVO_SEL95";
const char* g_game_class_names[3] = {"zavo", "zavos", "ZAVO for Windows 95"};
const char* const wing_dname[7] = {"wingding.fot", "wingding.tff", "wingde.dll", "wing.dll",
                                   "wingdib.drv",  "wingpal.wnd",  "wing32.dll"};
bool (*g_start_program)(const std::string& path, const std::string& folder, std::string* why_not) = plat::StartProgram;
plat::SetupResult (*g_system_setup)(const std::string& folder, std::string* why_not) = plat::InstallSystemFiles;

const char kLauncherTitle[] = "ざぼざぼセレクタ";
const char kCannotStartText[] = "プログラムを起動できませんでした。";
const char kMissingText[] = "ディスクに次のものが見つかりません。ディスクの内容を確かめてください。";
int32_t g_sel_exit_code = 0;
// Said instead of restarting the machine, which a launcher has no business doing.
const char kRestartText[] =
    "DirectX のセットアップを終えるには、コンピュータの再起動が必要です。\n"
    "再起動してから、もう一度起動してください。";

namespace {

plat::ResourceData FindOwnResource(const char* type, int number) { return plat::FindResource(type, number); }

// A path on the disc: the root followed by the disc's own name for it ("\\DAT2\\...").
std::string DiscPath(const char* name) { return szModuleDrive + name; }

std::string SystemPath(const std::string& name) { return plat::JoinPath(plat::SystemFolder(), name); }

// The run-time library for the Windows 95 build and its installer.
void CopyRuntime() {
  const std::string target = SystemPath("\\MSVCRT40.DLL");
  if (exist_file(target) == -1) FileCopy(DiscPath("\\DAT2\\MSVCRT40.DLL"), target);
}

// False when the game must not start now (the set-up wants the machine restarted first).
bool CheckDirectX(_SelecterInfo* info) {
  if (exist_file(SystemPath("\\DDRAW.DLL")) != -1) return true;
  std::string why;
  const plat::SetupResult r = g_system_setup(DiscPath("\\DAT2\\DIRECTX"), &why);
  if (r == plat::SetupResult::RestartNeeded) {
    plat::ShowMessageBox(info->hwdKTMain, kRestartText, kLauncherTitle);
    return false;
  }
  if (r == plat::SetupResult::Failed) plat::LogLine("DirectX set-up: %s", why.c_str());
  return true;
}

// What the buttons need of the disc, as " NAME NAME ..." of the parts that are not there.
std::string MissingDiscParts() {
  static const char* const kParts[] = {
      "\\DAT2\\ZAVO95.EXE", "\\DAT2\\libzavoplatform.so", "\\DAT2\\libzavomidi.so", "\\DAT2\\MSVCRT40.DLL",
      "\\DAT2\\DIRECTX",    "\\DAT2\\SETUP.EXE",          "\\DAT1\\ZAVO.EXE",       "\\DAT1\\WING",
      "\\ZAINSCD.EXE",
  };
  std::string missing;
  for (const char* part : kParts) {
    const std::string path = DiscPath(part);
    std::error_code ec;
    if (!plat::FileExists(path) && !std::filesystem::is_directory(plat::ResolvePath(path), ec))
      missing += std::string(" ") + (part + 1);
  }
  return missing;
}

}  // namespace

int32_t CheckDiscParts(_SelecterInfo* info) {
  const std::string missing = MissingDiscParts();
  if (missing.empty()) return 1;
  plat::LogLine("missing on the disc:%s", missing.c_str());
  std::string text = kMissingText;
  for (size_t at = 0, next; at < missing.size(); at = next) {
    next = missing.find(' ', at + 1);
    if (next == std::string::npos) next = missing.size();
    text += "\n" + missing.substr(at + 1, next - at - 1);
  }
  plat::ShowMessageBox(info->hwdKTMain, text.c_str(), kLauncherTitle);
  return 0;
}

namespace {

_SelecterInfo* RecordOf(plat::WindowHandle window) {
  if (spMainInfo != nullptr) return spMainInfo;
  // Not bound yet: the window's own pointer serves (a close that comes first must still free it).
  return reinterpret_cast<_SelecterInfo*>(plat::GetWindowLongValue(window, 0));
}

}  // namespace

const SelModule g_own_module = {FindOwnResource};

// ---- Entry ---------------------------------------------------------------------------------

int32_t WinMain(const SelModule* instance, void* previous_instance, const char* command_line, int32_t show_cmd) {
  (void)previous_instance;
  (void)command_line;
  szModulePath = plat::JoinPath(plat::ProgramFolder(), program_invocation_short_name);
  szModuleDrive = plat::ProgramFolder();
  if (szModuleDrive == "/") szModuleDrive.clear();  // "\\DAT2" then makes "/DAT2"
  g_sel_exit_code = 0;
  _SelecterInfo* info = AppZAVOInit(instance);
  if (info == nullptr) return g_sel_exit_code;
  info->itCmdShow = show_cmd;
  plat::ShowAppWindow(info->hwdKTMain);
  SelInvalidate(info);
  // After the first paint, so that the box stands over the drawn window.
  plat::PostAppMessage(info->hwdKTMain, kMsgCheckDisc, 0, 0);
  plat::Message m;
  while (plat::GetAppMessage(&m)) plat::DispatchAppMessage(m);
  return static_cast<int32_t>(m.wParam);
}

_SelecterInfo* AppZAVOInit(const SelModule* instance) {
  auto* info = new (std::nothrow) _SelecterInfo();
  if (info == nullptr) {
    std::fputs("\a", stderr);
    return nullptr;
  }
  info->hisKTMain = instance;
  if (AppZAVOCreateMainWnd(info) == 0) {
    delete info;
    return nullptr;
  }
  AppZAVOCreateCmdWnd(info);
  AppZAVOWinGInit(info);
  AppZAVODataLoad(info);
  return info;
}

int32_t AppZAVOTerm(_SelecterInfo* info) {
  AppZAVODataUnLoad(info);
  AppZAVODestroyMainDevice(info);
  if (spMainInfo == info) spMainInfo = nullptr;
  delete info;
  return 1;
}

// ---- Window procedure and painting ---------------------------------------------------------

void SelInvalidate(_SelecterInfo* info) {
  if (info == nullptr || info->blPaintPending) return;
  info->blPaintPending = plat::PostAppMessage(info->hwdKTMain, plat::kMsgPaint, 0, 0);
}

int32_t AppZAVOMsgPaint(_SelecterInfo* info) {
  if (info == nullptr || info->spBack == nullptr) return 0;
  info->blPaintPending = false;
  info->hdcKTMain = info->spBack;
  plat::FillRect(info->hdcKTMain, nullptr, SelColourIndex(info, 255, 255, 255));
  if (info->bmpField != nullptr) {
    info->hdcKTMem = info->bmpField;
    // A picture of another size than planned is cut to the planned area.
    const int32_t w = std::min(plat::SurfaceWidth(info->bmpField), kPictureWidth);
    const int32_t h = std::min(plat::SurfaceHeight(info->bmpField), kPictureHeight);
    plat::CopyRect(info->hdcKTMain, kPictureX, kPictureY, info->hdcKTMem, {0, 0, w, h}, false);
    info->hdcKTMem = nullptr;
  }
  // The buttons are children drawn over the picture (the first covers its bottom rows).
  for (int32_t i = 0; i < kCmdButtonCount; ++i) CmdButtonPaint(info, i);
  plat::Flip(info->spPrimary);
  info->hdcKTMain = nullptr;
  return 1;
}

intptr_t AppZAVOSelecterWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::kMsgCreate: plat::PostAppMessage(window, kMsgBindRecord, 0, 0); return 0;
    case kMsgBindRecord:
      if (spMainInfo == nullptr) {
        spMainInfo = reinterpret_cast<_SelecterInfo*>(plat::GetWindowLongValue(window, 0));
        if (spMainInfo != nullptr) {
          AppZAVOWinGInit(spMainInfo);
          SelInvalidate(spMainInfo);
        }
      }
      return 0;
    case plat::kMsgPaint:
      if (spMainInfo == nullptr) {
        // Not drawn: the window stays to be drawn, and the binding asks again.
        if (_SelecterInfo* info = RecordOf(window)) info->blPaintPending = false;
        return 0;
      }
      AppZAVOMsgPaint(spMainInfo);
      return 0;
    case plat::kMsgCommand:
      if (spMainInfo != nullptr) AppZAVOMsgCmd(spMainInfo, wParam);
      return 0;
    case kMsgCheckDisc:
      if (spMainInfo != nullptr) CheckDiscParts(spMainInfo);
      return 0;
    case kMsgCloseRequest: plat::DestroyAppWindow(window); return 0;
    case plat::kMsgDestroy: {
      _SelecterInfo* info = RecordOf(window);
      if (info != nullptr) {
        AppZAVOWinGTerm(info);
        AppZAVOTerm(info);
      }
      spMainInfo = nullptr;
      plat::PostQuitMessage(0);
      return 0;
    }
    default:
      if (spMainInfo != nullptr && CmdButtonMessage(spMainInfo, message, wParam, lParam)) return 0;
      return plat::DefaultWindowProc(window, message, wParam, lParam);
  }
}

// ---- Commands ------------------------------------------------------------------------------

int32_t AppZAVOMsgCmd(_SelecterInfo* info, uintptr_t command) {
  switch (command) {
    case kCmdStartWin95:
      CopyRuntime();
      if (!CheckDirectX(info)) return 1;
      AppExecute(DiscPath("\\DAT2"), "\\ZAVO95.EXE");
      break;
    case kCmdStartWin31:
      store_files();
      AppExecute(DiscPath("\\DAT1"), "\\ZAVO.EXE");
      break;
    case kCmdInstallWin95:
      CopyRuntime();
      AppExecute(DiscPath("\\DAT2"), "\\SETUP.EXE");
      break;
    case kCmdInstallWin31: AppExecute(DiscPath("\\"), "ZAINSCD.EXE"); break;
    case kCmdClose: plat::DestroyAppWindow(info->hwdKTMain); break;
    default: break;
  }
  return 1;
}

int32_t AppExecute(const std::string& folder, const std::string& program) {
  std::string why;
  if (!g_start_program(folder + program, folder, &why)) {
    // Said on screen: from a desktop, a click that starts nothing must not look like nothing.
    plat::LogLine("%s", why.c_str());
    const std::string text = std::string(kCannotStartText) + "\n" + why;
    plat::ShowMessageBox(spMainInfo != nullptr ? spMainInfo->hwdKTMain : 0, text.c_str(), kLauncherTitle);
  }
  return 0;
}

int32_t exist_file(const std::string& path) {
  // Whatever else holds the name is not written over either: the copy refuses it.
  return plat::FileExists(path) ? 0 : -1;
}

int32_t FileCopy(const std::string& Moto, const std::string& Saki) {
  if (const int32_t found = exist_file(Saki); found != -1) return found;
  std::string why;
  switch (plat::LzCopyFile(Moto, Saki, &why)) {
    case plat::LzResult::Ok:
    case plat::LzResult::DestinationExists: return 0;
    case plat::LzResult::SourceMissing: return -1;
    default: plat::LogLine("copy not made: %s", why.c_str()); return -2;
  }
}

int32_t store_files() {
  const std::string system = plat::SystemFolder();
  int32_t result = 0;
  for (const char* name : wing_dname) {
    if (!plat::NameStaysInFolder(name)) {
      plat::LogLine("%s: a name that leaves the system folder; not copied", name);
      result = -2;
      continue;
    }
    result = FileCopy(DiscPath("\\DAT1\\WING\\") + name, plat::JoinPath(system, name));
  }
  return result;
}
