// ZAVOSEL, the disc launcher: one small window with the disc's picture and five push buttons
// that start or install the two builds of the game, or close the launcher.
//
// ZSELMAIN: entry, commands, file copies, painting, window procedure.
// ZSELCWIN: the main window and the push buttons (drawn and driven here, there is no toolkit).
// ZSELWING: palette and picture.
// UTILS:    the bitmap resource lookup.
#pragma once
#include <cstdint>
#include <string>

#include "platform/display.h"
#include "platform/resources.h"
#include "platform/sysfolder.h"
#include "platform/window.h"

// The program whose resources are looked up: the launcher's own, or a test's stand-in.
struct SelModule {
  plat::ResourceData (*find_resource)(const char* type, int number);
};

// Command identifiers of the five buttons, in button order.
enum : int32_t {
  kCmdStartWin95 = 1000,
  kCmdStartWin31 = 1001,
  kCmdInstallWin95 = 1002,
  kCmdInstallWin31 = 1003,
  kCmdClose = 1004,
};
constexpr int kCmdButtonCount = 5;

constexpr uint32_t kMsgBindRecord = plat::kMsgUser + 1;
constexpr uint32_t kMsgCloseRequest = plat::kMsgUser + 4;
constexpr uint32_t kMsgCheckDisc = plat::kMsgUser + 5;

constexpr int kClientWidth = 390;
constexpr int kClientHeight = 480;
constexpr int kPictureId = 100;
constexpr int kIconId = 200;
constexpr int kPictureWidth = 340;
constexpr int kPictureHeight = 337;
constexpr int kPictureX = 25;
constexpr int kPictureY = 0;
constexpr uint8_t kPcNoCollapse = 0x04;

// One push button. A window system's button class keeps this state itself.
struct _CmdButton {
  bool blPresent;
  int32_t itId;
  plat::Rect rcArea;
  const char* szCaption;
};

struct _pal {
  uint16_t Version;
  uint16_t NumberOfEntries;
  plat::PaletteEntry palPalEntry[plat::kPaletteSize];
};

struct _SelecterInfo {
  const SelModule* hisKTMain;
  plat::WindowHandle hwdKTMain;
  _CmdButton hwdCmdBtn[kCmdButtonCount];
  plat::Surface* hdcKTMain;  // the back buffer while painting
  plat::Surface* hdcKTMem;   // the picture while painting
  plat::Palette* hPalette;
  int32_t itCmdShow;
  plat::Surface* bmpField;
  _pal LogicalPalette;
  // The window's device: the display with its primary surface and back buffer.
  plat::Display* spDisplay;
  plat::Surface* spPrimary;
  plat::Surface* spBack;
  // Pointer and keyboard state of the buttons (indices 0 to 4, -1 none).
  int32_t itHotBtn;    // under the pointer
  int32_t itPushBtn;   // held down by the mouse button
  int32_t itKeyBtn;    // held down by the space bar
  int32_t itFocusBtn;  // has the keyboard focus
  int32_t itPointerX, itPointerY;
  bool blPointerIn;
  bool blPaintPending;
};

// ---- Globals ------------------------------------------------------------------------------

extern std::string szModulePath;   // the launcher's own path
extern std::string szModuleDrive;  // the disc root: the folder the launcher lies in
extern _SelecterInfo* spMainInfo;
extern const char* szAppName;  // the window class, "ZAVO_SEL95"
// Classes beside which the launcher does not open: "zavo", "zavos" and the game's.
extern const char* g_game_class_names[3];
extern const char* const wing_dname[7];

// What the launcher asks of the system; tests replace them.
extern bool (*g_start_program)(const std::string& path, const std::string& folder, std::string* why_not);
extern plat::SetupResult (*g_system_setup)(const std::string& folder, std::string* why_not);

extern const char kLauncherTitle[];
extern const char kRestartText[];
extern const char kCannotStartText[];
extern const char kMissingText[];
/// WinMain's exit code when the launcher does not open: 0 beside the game or another launcher,
/// non-zero when it could not start.
extern int32_t g_sel_exit_code;

// ---- ZSELMAIN -----------------------------------------------------------------------------

int32_t WinMain(const SelModule* instance, void* previous_instance, const char* command_line, int32_t show_cmd);
_SelecterInfo* AppZAVOInit(const SelModule* instance);
int32_t AppZAVOTerm(_SelecterInfo* info);
intptr_t AppZAVOSelecterWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
int32_t AppZAVOMsgPaint(_SelecterInfo* info);
int32_t AppZAVOMsgCmd(_SelecterInfo* info, uintptr_t command);
int32_t AppExecute(const std::string& folder, const std::string& program);
int32_t exist_file(const std::string& path);
int32_t FileCopy(const std::string& Moto, const std::string& Saki);
int32_t store_files();
/// Says in a box (and on standard error) which parts of the disc the buttons need are missing.
/// 1 when none is.
int32_t CheckDiscParts(_SelecterInfo* info);
/// Asks for a paint once (several requests before it is done make one).
void SelInvalidate(_SelecterInfo* info);
/// The resource lookup of the launcher's own program.
extern const SelModule g_own_module;

// ---- ZSELCWIN -----------------------------------------------------------------------------

int32_t AppZAVOCreateMainWnd(_SelecterInfo* info);
int32_t AppZAVOCreateCmdWnd(_SelecterInfo* info);
void AppZAVODestroyMainDevice(_SelecterInfo* info);
/// The button under a client point, -1 none.
int32_t CmdButtonAt(const _SelecterInfo* info, int32_t x, int32_t y);
void CmdButtonPaint(_SelecterInfo* info, int32_t index);
/// The buttons' share of the window procedure: pointer and keys. True when handled.
bool CmdButtonMessage(_SelecterInfo* info, uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---- ZSELWING -----------------------------------------------------------------------------

int32_t AppZAVOWinGInit(_SelecterInfo* info);
int32_t AppZAVOWinGTerm(_SelecterInfo* info);
/// The identity palette: the twenty static colours in entries 0-9 and 246-255, the picture's
/// table (count entries of it, the rest black) in 10-245.
void BuildIdentityPalette(const plat::PaletteEntry* table, int count, _pal* out);
plat::Surface* AppZAVOLoadBitmap(_SelecterInfo* info, int32_t number);
int32_t AppZAVODataLoad(_SelecterInfo* info);
int32_t AppZAVODataUnLoad(_SelecterInfo* info);
/// The palette index that shows colour (nearest entry of the launcher's palette).
uint8_t SelColourIndex(const _SelecterInfo* info, uint8_t red, uint8_t green, uint8_t blue);

// ---- UTILS --------------------------------------------------------------------------------

/// The bitmap resource of that number in the module, or empty when there is none.
plat::ResourceData DibOpenFile(const SelModule* module, int32_t number);
