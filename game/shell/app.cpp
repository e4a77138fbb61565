/*
 * Starts the program, turns window messages into changes of the game context and drives the main
 * loop. WinMain owns the context, and AppZAVOStartUp opens the window, then loads options and sets
 * up input, display and sound. The window procedure works through g_context, which stays null
 * until the posted start message binds it and selects the title scene. Each loop pass handles one
 * message, steps and draws the game, or sleeps. Destroying the window shuts the layers down and
 * posts the quit message that ends the loop.
 */
#include "app.h"

#include <cstdio>
#include <cstring>

#include "platform/input.h"
#include "platform/log.h"

#include "zavomidi.h"

#include "display.h"
#include "engine_hooks.h"
#include "frame.h"
#include "input.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"
#include "settings.h"
#include "sound_control.h"

GameContext* g_context = nullptr;
int32_t g_app_active = 0;
const char* g_app_class_name = kAppClassName;
int32_t g_start_up_exit_code = 0;

namespace {

// Set by the shut-down: nothing is stepped or drawn on released layers after it.
bool g_shut_down = false;

void EscapeKey(GameContext* ctx) {
  // During puzzle play Escape toggles giving up. The puzzle hint and select scenes fall through to
  // the ordinary pause test instead.
  if (ctx->game_mode == MODE_PUZZLE && ctx->scene != SCENE_PUZZLE_HINT && ctx->scene != SCENE_PUZZLE_SELECT) {
    SoundPlayPause(ctx);
    GiveUpToggle(ctx);
  } else if (PauseConditionHolds(ctx)) {
    ctx->paused = ctx->paused == 0 ? 1 : 0;
    GamePauseSet(ctx, ctx->paused);
  }
}

void OnSize(GameContext* ctx, uintptr_t kind) {
  if (kind == plat::kSizeMinimised) {
    if (g_scene_hooks.MusicStop != nullptr) g_scene_hooks.MusicStop(ctx->music_handle, 0);  // kept, rewound
  } else if (kind != plat::kSizeRestored) {
    // Other size changes, such as maximising, leave pointer, pause and music alone.
    return;
  }
  ctx->toolbar_hover = -1;
  ctx->mouse_pos[0] = ctx->mouse_pos[1] = 0;
  ctx->mouse_prev[0] = ctx->mouse_prev[1] = 0;
  if (kind == plat::kSizeRestored) {
    // Keys let go while the window was away may never have sent their key-up here, and would
    // otherwise still count as held.
    InputResetKeyboard(ctx);
    if (PauseConditionHolds(ctx)) {
      ctx->paused = ctx->paused == 0 ? 1 : 0;
      GamePauseSet(ctx, ctx->paused);
    }
    if (g_scene_hooks.MusicStart != nullptr) g_scene_hooks.MusicStart(ctx);  // again from its beginning
  }
}

void OnMouseMove(GameContext* ctx, intptr_t lParam) {
  // Moves in other phases are dropped, so mouse_hit is called only for a scene that is already
  // running.
  if (ctx->scene_phase != PHASE_RUN) return;
  // The old position is saved before the new one is stored; the main menu's mouse hit compares the
  // two heights.
  ctx->mouse_prev[0] = ctx->mouse_pos[0];
  ctx->mouse_prev[1] = ctx->mouse_pos[1];
  ctx->mouse_pos[0] = plat::PointParamX(lParam);
  ctx->mouse_pos[1] = plat::PointParamY(lParam);
  ctx->mouse_moved = 1;
  const SceneRoutines& routines = SceneRoutinesOf(ctx->scene);
  if (routines.mouse_hit != nullptr) routines.mouse_hit(ctx);
  // The bottom 40 rows of the 480-row window belong to the toolbar. Above them hover becomes 0,
  // which the button-up handler treats as no button.
  if (ctx->mouse_pos[1] >= 440) {
    ToolbarMouseHit(ctx);
  } else {
    ctx->toolbar_hover = 0;
  }
}

void OnDestroy(plat::WindowHandle window) {
  // The failure path destroys the window before the start message was handled: take the
  // context from the window itself so the shut-down still runs on it.
  if (g_context == nullptr) g_context = reinterpret_cast<GameContext*>(plat::GetWindowLongValue(window, 0));
  GameContext* ctx = g_context;
  if (ctx != nullptr) {
    AppZAVOTermSound(ctx);
    DebugLogClose();
    OptionsSaveRegistry(ctx);
    AppZAVOTermDirectDraw(ctx);
  }
  g_shut_down = true;
  // Makes GetAppMessage return false in the loop, which then ends with exit code 0.
  plat::PostQuitMessage(0);
}

void InstallShellHooks() {
  // These pointers let other layers call into the shell, so they are set before the window or any
  // layer exists.
  g_surfaces_reload_scene = SceneLoadBitmaps;
  g_engine_hooks.AppKTSDMusicSelect = AppKTSDMusicSelect;
  g_engine_hooks.AppKTSDMusicStop = AppKTSDMusicStop;
  g_engine_hooks.SoundMusicStart = SoundMusicStart;
}

}  // namespace

int32_t DebugLogOpen(const char*) { return 1; }
int32_t DebugLogClose() { return 1; }
int32_t DebugLogWrite(const char*, int32_t, int32_t) { return 1; }

intptr_t AppZAVOWndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  GameContext* ctx = g_context;
  switch (message) {
    case plat::kMsgCreate:
      // Posted rather than handled here, because the window does not hold the context yet:
      // AppZAVOStartUp stores it only after the window has been created.
      plat::PostAppMessage(window, kMsgStart, 0, 0);
      return plat::DefaultWindowProc(window, message, wParam, lParam);
    case kMsgStart:
      if (g_context == nullptr) g_context = reinterpret_cast<GameContext*>(plat::GetWindowLongValue(window, 0));
      if (g_context == nullptr) return 0;
      DebugLogOpen("\\DWERN\\DEBUG.TXT");
      g_context->scene = SCENE_TITLE;
      // The scene is only selected here; SceneManagerStep takes it from the enter phase in a later
      // loop pass.
      g_context->scene_phase = PHASE_ENTER;
      return 0;
    case plat::kMsgActivateApp:
      g_app_active = wParam != 0 ? 1 : 0;
      return plat::DefaultWindowProc(window, message, wParam, lParam);
    case plat::kMsgSetCursor:
      // The game draws its own pointer while it runs.
      if (g_app_active != 0 && ctx != nullptr && ctx->paused == 0) plat::ShowSystemPointer(false);
      // Tells the system that the pointer has been dealt with, so it does not put its default
      // shape back.
      return 1;
    case plat::kMsgSize:
      if (ctx != nullptr) OnSize(ctx, wParam);
      return 0;
    case plat::kMsgKeyDown:
      // The mask limits the index to 0 to 255, whatever wParam holds.
      g_key_down[wParam & 0xFF] = 1;
      // Messages that need the context are ignored until the start message bound it.
      if (wParam == static_cast<uintptr_t>(plat::kVkEscape) && ctx != nullptr) EscapeKey(ctx);
      return 0;
    case plat::kMsgKeyUp: {
      const uintptr_t vk = wParam & 0xFF;
      g_key_down[vk] = 0;
      if (vk == static_cast<uintptr_t>(plat::kVkShift)) {
        // With Num Lock on, Shift makes the number pad report arrow keys, so a key can go down
        // under one code and come up under another. Releasing Shift clears the pad digits used for
        // moves, and releasing a pad digit clears the arrows, so no direction stays stuck.
        for (int k : {4, 6, 5, 8, 2}) g_key_down[plat::kVkNumpad0 + k] = 0;
      } else if (vk >= static_cast<uintptr_t>(plat::kVkNumpad0) && vk <= static_cast<uintptr_t>(plat::kVkNumpad0 + 9)) {
        for (int k : {plat::kVkLeft, plat::kVkUp, plat::kVkRight, plat::kVkDown}) g_key_down[k] = 0;
      }
      return plat::DefaultWindowProc(window, message, wParam, lParam);
    }
    case plat::kMsgMouseMove:
      if (ctx != nullptr) OnMouseMove(ctx, lParam);
      return plat::DefaultWindowProc(window, message, wParam, lParam);
    case plat::kMsgLButtonDown:
      if (ctx != nullptr) {
        ctx->toolbar_clicked = 0;
        // Remembers the button under the pointer, to be compared when the mouse button comes up.
        ctx->toolbar_pressed = ctx->toolbar_hover;
      }
      return plat::DefaultWindowProc(window, message, wParam, lParam);
    case plat::kMsgLButtonUp:
      if (ctx != nullptr) {
        // A click counts only when press and release fall on the same button. Sliding off before
        // letting go cancels it and forgets the press.
        if (ctx->toolbar_hover != 0 && ctx->toolbar_hover == ctx->toolbar_pressed) {
          ctx->toolbar_clicked = 1;
        } else {
          ctx->toolbar_clicked = 0;
          ctx->toolbar_pressed = 0;
        }
      }
      return plat::DefaultWindowProc(window, message, wParam, lParam);
    case kMsgMusic:
      if (ctx != nullptr && g_scene_hooks.MusicStop != nullptr) {
        g_scene_hooks.MusicStop(ctx->music_handle, static_cast<int32_t>(wParam));
      }
      return 0;
    case plat::kMsgDestroy: OnDestroy(window); return 0;
    default: return plat::DefaultWindowProc(window, message, wParam, lParam);
  }
}

int32_t AppZAVOStartUp(GameContext* ctx, void* previous_instance, int32_t show_cmd) {
  // The find of a running copy and the claim of the class are one step: of two copies started
  // at once, one runs and the other brings it to the front.
  g_start_up_exit_code = 0;
  if (!plat::ClaimWindowClass(g_app_class_name, true)) return 0;
  // Assumes failure from here on: every early return below reports it, and only the last step sets
  // the code back to 0.
  g_start_up_exit_code = kExitCannotStart;
  InstallShellHooks();
  if (previous_instance == nullptr && !plat::RegisterWindowClass(g_app_class_name, AppZAVOWndProc, 1)) {
    plat::LogLine("cannot start: the window class cannot be registered");
    return 0;
  }
  const plat::WindowHandle window = plat::CreateAppWindow(g_app_class_name, kAppTitle, 640, 480);
  if (window == 0) {
    // Without a window there is nothing to show a box on; the platform said why.
    plat::LogLine("cannot start: the window cannot be opened");
    return 0;
  }
  ctx->hwnd = window;
  ctx->show_cmd = show_cmd;
  // Has to be done before the main loop runs, since the start message waiting in the queue reads
  // the context from here.
  plat::SetWindowLongValue(window, 0, reinterpret_cast<intptr_t>(ctx));
  plat::ShowAppWindow(window);
  plat::ShowSystemPointer(false);

  OptionsLoadRegistry(ctx);
  InputInitJoystick(ctx, 0);
  InputInitJoystick(ctx, 1);
  InputResetKeyboard(ctx);
  // Fills the list with matching pairs whose values run from 1 to 5 and repeat: entry 0 holds 1
  // and 1, entry 4 holds 5 and 5, entry 5 starts again at 1.
  for (int32_t i = 0; i < kPairQueueLength; ++i) {
    ctx->pair_list5[i].pivot = i % 5 + 1;
    ctx->pair_list5[i].child = i % 5 + 1;
  }
  // Set after the options are loaded, so it is off whatever the load left there.
  ctx->options.stage_select_shown = 0;

  if (AppZAVOInitDirectDraw(ctx) == 0) {
    AppZAVODirectDrawFailed(ctx);
    return 0;
  }
  // A sound failure ends the start through the same routine as a display failure.
  if (AppZAVOInitSound(ctx) == 0) {
    AppZAVODirectDrawFailed(ctx);
    return 0;
  }
  g_start_up_exit_code = 0;
  return 1;
}

int32_t AppZAVOLoopPass(GameContext* ctx, int32_t* exit_code) {
  plat::Message m;
  // The peek leaves the message in the queue and GetAppMessage takes it out, so that call does not
  // block here. Waiting messages go first, and the game steps only in a pass that finds none.
  if (plat::PeekAppMessage(&m, false)) {
    if (!plat::GetAppMessage(&m)) {
      if (exit_code != nullptr) *exit_code = static_cast<int32_t>(m.wParam);
      return 0;
    }
    plat::DispatchAppMessage(m);
  } else if (g_app_active != 0 && !g_shut_down) {
    if (ctx->paused == 0) SceneManagerStep(ctx);
    // Also while paused, so the picture, the toolbar and the pointer stay live.
    SceneDrawFrame(ctx);
  } else {
    // While inactive or shut down the program sleeps until the next message instead of spinning.
    plat::WaitAppMessage();
  }
  return 1;
}

int32_t WinMain(void* instance, void* previous_instance, const char* command_line, int32_t show_cmd) {
  // The one context, alive for the whole run in this frame.
  GameContext context;
  // Start-up sets only some of the fields and counts on the rest being zero.
  std::memset(&context, 0, sizeof context);
  if (AppZAVOStartUp(&context, previous_instance, show_cmd) == 0) return g_start_up_exit_code;
  int32_t exit_code = 0;
  while (AppZAVOLoopPass(&context, &exit_code) != 0) {}
  return exit_code;
}

// Leaves g_app_class_name as it is, so a class name chosen by a test outlasts the reset.
void AppResetForTests() {
  g_context = nullptr;
  g_app_active = 0;
  g_shut_down = false;
}
