/// @file app.h
/// The program's entry, its window procedure and the main loop: one waiting message handled
/// a pass, otherwise (while the application is active) one logic step and one frame.
#pragma once
#include <cstdint>

#include "platform/window.h"

#include "game_context.h"
#include "pause.h"

constexpr const char* kAppClassName = "ZAVO for Windows 95";
constexpr const char* kAppTitle = "ZAVO for Windows95";
constexpr uint32_t kMsgStart = plat::kMsgUser + 1000;  // 2024: binds the context, starts the title
constexpr uint32_t kMsgMusic = plat::kMsgUser + 30;    // 0x41E from the music library

/// The context, bound by the start message (null before it).
extern GameContext* g_context;
/// Non-zero while the application is active (the last activation message's wParam).
extern int32_t g_app_active;
/// The window class the program registers and looks for (kAppClassName; tests use their own
/// so that they never meet a running game).
extern const char* g_app_class_name;

/// The program: refuses a second instance, creates the context, the window and every layer,
/// runs the main loop. The exit code: the quit message's; when start-up ends it, 0 beside a
/// running copy (brought to the front) and kExitCannotStart when the game could not start.
int32_t WinMain(void* instance, void* previous_instance, const char* command_line, int32_t show_cmd);
/// A start that failed is not reported as success to whoever started the game.
constexpr int32_t kExitCannotStart = 1;
/// WinMain's exit code for the last start-up that ended the program (set by AppZAVOStartUp).
extern int32_t g_start_up_exit_code;

/// WinMain's start-up on a zeroed context: 1 when the main loop is to run, 0 when the program
/// ends here (another instance runs, or a layer could not be set up).
int32_t AppZAVOStartUp(GameContext* ctx, void* previous_instance, int32_t show_cmd);
/// One pass of the main loop. Returns 0 when the quit message arrived (its exit code in
/// *exit_code), else 1.
int32_t AppZAVOLoopPass(GameContext* ctx, int32_t* exit_code);

intptr_t AppZAVOWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/// The debug log does nothing.
int32_t DebugLogOpen(const char* path);
int32_t DebugLogClose();
int32_t DebugLogWrite(const char* text, int32_t length, int32_t flag);

/// Back to the state before the first start-up (tests).
void AppResetForTests();
