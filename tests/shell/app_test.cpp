// The program's entry, window procedure and main loop: start-up and its failure path, the
// single instance, pause and the give-up prompt, minimise and restore, pointer and clicks,
// key releases, messages before the context is bound, and the rules of one loop pass.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/headless_sound.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/window.h"

#include "app.h"
#include "display.h"
#include "input.h"
#include "scene_machine.h"
#include "shell_support.h"
#include "sound_control.h"

namespace shelltest {
namespace {

// Drives the program's window procedure and loop pass from the test's own thread and checks the
// state they leave in the game context. AppTest sets g_context first, so a message acts as it does
// once the program is running; StartUpTest undoes the base fixture's display and window, because
// AppZAVOStartUp has to make its own from a zeroed context. Input goes straight to the procedure
// through Send, while tests of ordering use the real queue and AppZAVOLoopPass, which handles one
// message or does one step. The headless backend records message boxes, pointer calls and frames,
// so tests empty or note those records before the action they measure.
class AppTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_context = ctx;
  }
  // Calls the procedure directly instead of posting, so the effect is there on return and whatever
  // waits in the queue stays untouched. The window handle must still be the fixture's own.
  intptr_t Send(uint32_t id, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return AppZAVOWndProc(ctx->hwnd, id, wParam, lParam);
  }
  void KeyDown(int vk) { Send(plat::kMsgKeyDown, static_cast<uintptr_t>(vk)); }
  void MoveTo(int x, int y) { Send(plat::kMsgMouseMove, 0, plat::MakePointParam(x, y)); }
  // Takes messages off the queue without dispatching them. A pass handles a waiting message before
  // it steps, so a leftover one would use up a pass that the test counts on.
  void DrainQueue() {
    plat::Message m;
    while (plat::PeekAppMessage(&m, true)) {}
  }
};

// ---- Start-up ------------------------------------------------------------------------------

class StartUpTest : public ShellTest {
 protected:
  // The order matters: the display and the window are released through handles kept in ctx, so the
  // context is zeroed last. The queue is emptied after the window goes, because destroying a
  // window can leave a quit message that would end the next loop at once.
  void SetUp() override {
    ShellTest::SetUp();
    // The fixture's own display and window are not the program's.
    AppZAVOTermDirectDraw(ctx);
    plat::DestroyAppWindow(ctx->hwnd);
    plat::Message m;
    while (plat::PeekAppMessage(&m, true)) {}
    AppResetForTests();
    // The process id keeps the name different between test processes running at the same time, as
    // the single-instance rule looks at this class name.
    class_name_ = "ZAVO test " + std::to_string(::getpid());
    // Only the pointer is kept, so class_name_ must not change or go away while the global refers
    // to it.
    g_app_class_name = class_name_.c_str();
    std::memset(ctx, 0, sizeof(GameContext));
  }
  void TearDown() override {
    // Put back before the fixture dies with its string, or the global would point at freed memory
    // in the next test.
    g_app_class_name = kAppClassName;
    ShellTest::TearDown();
  }
  std::string class_name_;
};

// Follows one whole run, one message or step a pass: the start message, then activation, then the
// first scene step, and last a close request that leads to the quit message.
TEST_F(StartUpTest, StartsTheTitleAfterTheQueuedStartMessageAndEndsWithZeroAfterClose) {
  ASSERT_EQ(AppZAVOStartUp(ctx, nullptr, 7), 1);
  EXPECT_NE(ctx->hwnd, 0u);
  EXPECT_EQ(ctx->show_cmd, 7);
  // The context pointer travels with the window while g_context is still null; the start message
  // later sets g_context to this same pointer.
  EXPECT_EQ(plat::GetWindowLongValue(ctx->hwnd, 0), reinterpret_cast<intptr_t>(ctx));
  EXPECT_EQ(ctx->pointer_size[0], 12);
  EXPECT_EQ(ctx->pointer_size[1], 20);
  EXPECT_EQ(ctx->sound_ready, 1);
  EXPECT_EQ(ctx->options.stage_select_shown, 0);
  // The twelve entries repeat 1 to 5: entry 4 holds 5, entry 5 starts again at 1, and entry 11
  // holds 2.
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(ctx->pair_list5[i].pivot, i % 5 + 1);
    EXPECT_EQ(ctx->pair_list5[i].child, i % 5 + 1);
  }
  // Nothing runs before the start message binds the context.
  EXPECT_EQ(g_context, nullptr);
  EXPECT_EQ(ctx->scene, 0);
  EXPECT_EQ(ctx->scene_phase, 0);

  // Starts at -1 so that the 0 expected at the end must have been written by a pass.
  int32_t code = -1;
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);  // the start message
  EXPECT_EQ(g_context, ctx);
  EXPECT_EQ(ctx->scene, SCENE_TITLE);
  EXPECT_EQ(ctx->scene_phase, PHASE_ENTER);
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);  // activation from showing the window
  EXPECT_EQ(g_app_active, 1);
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);  // the first step enters the title
  EXPECT_EQ(ctx->scene_phase, PHASE_FADE_IN);
  EXPECT_EQ(ctx->toolbar_buttons[2], BUTTON_MINIMISE);

  plat::headless::RequestClose();
  // The pass comes first in the condition, so it runs before the count is looked at. The limit
  // keeps the test from looping on if no pass ever returns 0.
  int32_t passes = 0;
  while (AppZAVOLoopPass(ctx, &code) != 0 && passes < 10) ++passes;
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(plat::IsWindowAlive(ctx->hwnd));
  EXPECT_EQ(spDDraw, nullptr);
  EXPECT_TRUE(plat::FileExists(plat::RegistryFilePath()));
}

// The failure comes after eight creations have gone through, so the check for zero live surfaces
// shows that a half-built display is released too.
TEST_F(StartUpTest, DisplayFailureShowsTheMessageSavesTheSettingsAndEnds) {
  plat::headless::TakeMessageBoxes();
  // The ninth surface, asked for twice.
  plat::headless::FailDisplayStep(plat::headless::DisplayStep::CreateSurface, 8, 2);
  EXPECT_EQ(AppZAVOStartUp(ctx, nullptr, 1), 0);
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "DirectDraw Init FAILED");
  EXPECT_EQ(boxes[0].caption, "錯誤");
  EXPECT_FALSE(plat::IsWindowAlive(ctx->hwnd));
  // The shut-down ran on the context although the start message was never handled.
  EXPECT_EQ(g_context, ctx);
  EXPECT_TRUE(plat::FileExists(plat::RegistryFilePath()));
  EXPECT_EQ(plat::headless::GetDisplayCounts().liveSurfaces, 0u);
  plat::Message m;
  // GetAppMessage returns false only for the quit message, so this also shows that no other
  // message waits ahead of it; its wParam is the exit code.
  EXPECT_FALSE(plat::GetAppMessage(&m));
  EXPECT_EQ(m.wParam, 0u);
}

// No sound device, or one that refuses the cooperative level: the start-up message, then the
// same shut-down as for the display.
void ExpectSoundStartUpFailure(GameContext* ctx, plat::headless::SoundStartUpFault fault) {
  plat::headless::TakeMessageBoxes();
  plat::headless::FailSoundStartUp(fault);
  EXPECT_EQ(AppZAVOStartUp(ctx, nullptr, 1), 0);
  // Cleared before the first ASSERT, which would return from this helper and leave the fault set
  // for later tests.
  plat::headless::FailSoundStartUp(plat::headless::SoundStartUpFault::None);
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "DirectDraw Init FAILED");
  EXPECT_EQ(ctx->sound_ready, 0);
  EXPECT_FALSE(plat::IsWindowAlive(ctx->hwnd));
  EXPECT_TRUE(plat::FileExists(plat::RegistryFilePath())) << "the settings are saved on the way out";
  EXPECT_EQ(plat::headless::GetDisplayCounts().liveSurfaces, 0u);
  EXPECT_EQ(plat::headless::LiveSoundBuffers(), 0);
  plat::Message m;
  EXPECT_FALSE(plat::GetAppMessage(&m));
}

TEST_F(StartUpTest, NoSoundDeviceShowsTheMessageAndShutsDown) {
  ExpectSoundStartUpFailure(ctx, plat::headless::SoundStartUpFault::NoDevice);
}

TEST_F(StartUpTest, ARefusedCooperativeLevelShowsTheMessageAndShutsDown) {
  ExpectSoundStartUpFailure(ctx, plat::headless::SoundStartUpFault::CooperativeRefused);
}

// The test plays the first instance by opening a window under the program's class name. The second
// must leave without a message box or a window; hwnd is still the 0 from the zeroed context.
TEST_F(StartUpTest, ASecondInstanceEndsAtOnce) {
  ASSERT_TRUE(plat::RegisterWindowClass(g_app_class_name, plat::DefaultWindowProc, 1));
  const plat::WindowHandle first = plat::CreateAppWindow(g_app_class_name, "first", 640, 480);
  ASSERT_NE(first, 0u);
  plat::headless::TakeMessageBoxes();
  EXPECT_EQ(AppZAVOStartUp(ctx, nullptr, 1), 0);
  EXPECT_EQ(ctx->hwnd, 0u);
  EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());
  plat::DestroyAppWindow(first);
}

// ---- Pause and the give-up prompt --------------------------------------------------------

struct PauseCase {
  const char* name;
  int32_t scene;
  int32_t mode;
  // Copied to the gaming field of players 0 and 1.
  int32_t gaming1, gaming2;
  bool pause_button;  // the two-player row with its pause slot
  // The expected result, for Escape and for restoring the window alike.
  bool toggles;
};

// The rows separate the conditions: a pausable scene, a pause slot in the toolbar, and the right
// player in play. Player 1 decides in story and versus, so versus with only player 2 in play does
// not pause, while in two-player mode player 2 alone is enough. Without the slot even two active
// players cannot pause.
const PauseCase kPauseCases[] = {
    {"story, player in play", SCENE_STORY, MODE_STORY, 1, 0, true, true},
    {"story between rounds", SCENE_STORY, MODE_STORY, 0, 0, true, false},
    {"versus, player 1 in play", SCENE_VERSUS, MODE_VERSUS, 1, 0, true, true},
    {"versus, only player 2", SCENE_VERSUS, MODE_VERSUS, 0, 1, true, false},
    {"two-player, player 2 in play", SCENE_TWO_PLAYER, MODE_TWO_PLAYER, 0, 1, true, true},
    {"two-player without a pause slot", SCENE_TWO_PLAYER, MODE_TWO_PLAYER, 1, 1, false, false},
    {"main menu", SCENE_MAIN_MENU, MODE_STORY, 1, 1, true, false},
};

TEST_F(AppTest, EscapeAndRestoreTogglePauseOnlyWhenAPersonPlaysAMatch) {
  EnablePauseSoundCount();
  for (const PauseCase& c : kPauseCases) {
    SCOPED_TRACE(c.name);
    ctx->scene = c.scene;
    ctx->game_mode = c.mode;
    ctx->players[0].gaming = c.gaming1;
    ctx->players[1].gaming = c.gaming2;
    for (int32_t& b : ctx->toolbar_buttons) b = BUTTON_NONE;
    if (c.pause_button) ctx->toolbar_buttons[0] = BUTTON_PAUSE;
    ctx->paused = 0;
    // Silences the pause sound left from the previous row, so the count after Escape belongs to
    // this row alone.
    for (plat::SoundBuffer* b : g_sfx_global[7]->buffers) plat::SoundBufferStop(b);

    KeyDown(plat::kVkEscape);
    EXPECT_EQ(ctx->paused, c.toggles ? 1 : 0);
    EXPECT_EQ(PauseSoundsPlayed(), c.toggles ? 1 : 0);
    // Rows that toggle go from 1 back to 0 and the others stay at 0, so the restore below starts
    // unpaused in every row.
    KeyDown(plat::kVkEscape);  // an auto-repeated key toggles again
    EXPECT_EQ(ctx->paused, 0);

    MusicCalls().clear();
    Send(plat::kMsgSize, plat::kSizeRestored);
    EXPECT_EQ(ctx->paused, c.toggles ? 1 : 0);
    ASSERT_EQ(MusicCalls().size(), 1u);  // restarted in every case
    EXPECT_EQ(MusicCalls()[0].what, "start");
    EXPECT_EQ(ctx->toolbar_hover, -1);
  }
}

// The starting point is consistent: 300, 450 lies over the toolbar, where the pointer test gets
// hover 2. Afterwards the hover is -1, not the 0 that a move off the toolbar gives.
TEST_F(AppTest, MinimiseStopsTheMusicKeepingTheSongAndForgetsThePointer) {
  ctx->mouse_pos[0] = 300;
  ctx->mouse_pos[1] = 450;
  ctx->toolbar_hover = 2;
  Send(plat::kMsgSize, plat::kSizeMinimised);
  ASSERT_EQ(MusicCalls().size(), 1u);
  EXPECT_EQ(MusicCalls()[0].what, "stop");
  EXPECT_EQ(MusicCalls()[0].arg, 0);
  EXPECT_EQ(ctx->toolbar_hover, -1);
  EXPECT_EQ(ctx->mouse_pos[0], 0);
  EXPECT_EQ(ctx->mouse_pos[1], 0);
}

TEST_F(AppTest, EscapeInPuzzleModeTogglesTheGiveUpPromptButNotInSelectOrHint) {
  EnablePauseSoundCount();
  PlayerRecord& p = ctx->players[0];
  ctx->game_mode = MODE_PUZZLE;
  struct Case {
    int32_t scene, phase;
    bool toggles;
  };
  for (const Case c : {Case{SCENE_PUZZLE_PLAY, PHASE_RUN, true}, Case{SCENE_PUZZLE_PLAY, PHASE_FADE_IN, true},
                       Case{SCENE_PUZZLE_ENDING, PHASE_RUN, true}, Case{SCENE_PUZZLE_SELECT, PHASE_RUN, false},
                       Case{SCENE_PUZZLE_HINT, PHASE_RUN, false}}) {
    SCOPED_TRACE(c.scene);
    ctx->scene = c.scene;
    ctx->scene_phase = c.phase;
    p.state = PSTATE_FALLING;
    p.next_state = kNoState;
    // These two start at the opposite of what the prompt sets, so both the change and the later
    // restoring show.
    p.gaming = 1;
    p.controls_on = 0;
    KeyDown(plat::kVkEscape);
    EXPECT_EQ(p.next_state, c.toggles ? PSTATE_GIVE_UP : kNoState);
    EXPECT_EQ(ctx->paused, 0);
    if (!c.toggles) continue;
    EXPECT_EQ(p.gaming, 0);
    EXPECT_EQ(p.controls_on, 1);
    EXPECT_EQ(p.saved_state, PSTATE_FALLING);
    // No scene step runs here, so the test makes the state change itself. The second Escape then
    // finds the prompt as the current state and must bring back the saved one.
    p.state = PSTATE_GIVE_UP;  // the state machine took it over
    p.next_state = kNoState;
    KeyDown(plat::kVkEscape);
    EXPECT_EQ(p.next_state, PSTATE_FALLING);
    EXPECT_EQ(p.gaming, 1);
    EXPECT_EQ(p.controls_on, 0);
  }
}

// The first toggle must save the pending LANDED and not the current FALLING, or the change already
// asked for would be lost. At the second, state is still FALLING and only next_state says GIVE_UP,
// so the pending prompt has to count as open. Taking it for a new opening would save GIVE_UP
// itself and the prompt's own gaming and controls values over the player's.
TEST_F(AppTest, TwoGiveUpTogglesInOneStepKeepThePlayersOwnValues) {
  PlayerRecord& p = ctx->players[0];
  ctx->game_mode = MODE_PUZZLE;
  ctx->scene = SCENE_PUZZLE_PLAY;
  p.state = PSTATE_FALLING;
  p.next_state = PSTATE_LANDED;  // a change already asked for
  p.gaming = 1;
  p.controls_on = 0;
  GiveUpToggle(ctx);
  EXPECT_EQ(p.saved_state, PSTATE_LANDED);
  GiveUpToggle(ctx);  // before the state machine took the prompt over
  EXPECT_EQ(p.next_state, PSTATE_LANDED);
  EXPECT_EQ(p.gaming, 1);
  EXPECT_EQ(p.controls_on, 0);
}

// ---- Pointer, clicks and keys ------------------------------------------------------------

int32_t g_hits = 0;
// The counter is shared by the whole file, so a test sets it to 0 before it installs this hook.
int32_t CountHit(GameContext*) { return ++g_hits; }

TEST_F(AppTest, PointerMovesCountOnlyWhileTheSceneRuns) {
  ctx->scene = SCENE_MAIN_MENU;
  ctx->toolbar_buttons[1] = BUTTON_TITLE;
  g_scene_hooks.scenes[SCENE_MAIN_MENU].mouse_hit = CountHit;
  g_hits = 0;
  ctx->scene_phase = PHASE_FADE_IN;
  MoveTo(300, 200);
  EXPECT_EQ(ctx->mouse_pos[0], 0);
  EXPECT_EQ(ctx->mouse_moved, 0);
  EXPECT_EQ(g_hits, 0);

  ctx->scene_phase = PHASE_RUN;
  MoveTo(300, 200);
  EXPECT_EQ(ctx->mouse_pos[0], 300);
  EXPECT_EQ(ctx->mouse_pos[1], 200);
  EXPECT_EQ(ctx->mouse_moved, 1);
  EXPECT_EQ(g_hits, 1);
  // The hover number is one more than the button's index, so the button at index 1 gives 2, and 0
  // means no slot. At y 439 the same x is already off the toolbar.
  MoveTo(300, 450);
  EXPECT_EQ(ctx->mouse_prev[1], 200);
  EXPECT_EQ(ctx->toolbar_hover, 2);
  MoveTo(300, 439);
  EXPECT_EQ(ctx->toolbar_hover, 0);
}

// Each row but the first breaks one condition. With no context bound the procedure has to test the
// pointer before it reads paused.
TEST_F(AppTest, TheSystemPointerIsHiddenOnlyWhileActiveBoundAndNotPaused) {
  struct Case {
    const char* name;
    int32_t active;
    bool bound;
    int32_t paused;
    bool hides;
  };
  const Case cases[] = {
      {"active, bound, running", 1, true, 0, true},
      {"inactive", 0, true, 0, false},
      {"before the start message", 1, false, 0, false},
      {"paused", 1, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_app_active = c.active;
    g_context = c.bound ? ctx : nullptr;
    ctx->paused = c.paused;
    plat::headless::TakePointerCalls();
    EXPECT_EQ(Send(plat::kMsgSetCursor), 1);  // handled in every case
    const std::vector<bool> calls = plat::headless::TakePointerCalls();
    if (c.hides) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_FALSE(calls[0]);
    } else {
      EXPECT_TRUE(calls.empty());
    }
  }
}

// Press on 3 and release on 4 gives no click and resets the pressed slot to 0. Press and release
// on 4 sets clicked and keeps 4 in toolbar_pressed, so the slot that was clicked can still be
// read.
TEST_F(AppTest, AClickCountsOnlyWhenPressedAndReleasedOverTheSameSlot) {
  ctx->toolbar_hover = 3;
  Send(plat::kMsgLButtonDown);
  EXPECT_EQ(ctx->toolbar_pressed, 3);
  ctx->toolbar_hover = 4;  // dragged to the next slot
  Send(plat::kMsgLButtonUp);
  EXPECT_EQ(ctx->toolbar_clicked, 0);
  EXPECT_EQ(ctx->toolbar_pressed, 0);

  Send(plat::kMsgLButtonDown);
  Send(plat::kMsgLButtonUp);
  EXPECT_EQ(ctx->toolbar_clicked, 1);
  EXPECT_EQ(ctx->toolbar_pressed, 4);
}

// On Windows, Shift with Num Lock on turns a keypad digit into its navigation key, so a key can go
// down under one code and come up under the other and would seem held for good. Releasing Shift
// therefore clears digits 2, 4, 5, 6 and 8, leaving the arrows alone. Releasing any digit, even 9,
// clears all four arrows and its own entry but no other digit.
TEST_F(AppTest, ReleasingShiftOrAKeypadDigitClearsTheirPartners) {
  const int keypad[] = {2, 4, 5, 6, 8};
  for (int k = 0; k <= 9; ++k) g_key_down[plat::kVkNumpad0 + k] = 1;
  for (int vk : {plat::kVkLeft, plat::kVkUp, plat::kVkRight, plat::kVkDown}) g_key_down[vk] = 1;
  Send(plat::kMsgKeyUp, plat::kVkShift);
  for (int k = 0; k <= 9; ++k) {
    const bool partner = std::find(std::begin(keypad), std::end(keypad), k) != std::end(keypad);
    EXPECT_EQ(g_key_down[plat::kVkNumpad0 + k], partner ? 0 : 1) << "keypad " << k;
  }
  EXPECT_EQ(g_key_down[plat::kVkLeft], 1);
  Send(plat::kMsgKeyUp, plat::kVkNumpad0 + 9);
  for (int vk : {plat::kVkLeft, plat::kVkUp, plat::kVkRight, plat::kVkDown}) EXPECT_EQ(g_key_down[vk], 0);
  EXPECT_EQ(g_key_down[plat::kVkNumpad0 + 9], 0);
  EXPECT_EQ(g_key_down[plat::kVkNumpad0 + 1], 1);
}

// Each message here would change something with a context bound: the scene and player allow a
// pause, and hover 2 would become the pressed slot.
TEST_F(AppTest, MessagesBeforeTheStartMessageAreIgnored) {
  g_context = nullptr;
  ctx->scene = SCENE_STORY;
  ctx->players[0].gaming = 1;
  ctx->toolbar_hover = 2;
  KeyDown(plat::kVkEscape);
  Send(plat::kMsgLButtonDown);
  Send(plat::kMsgLButtonUp);
  Send(kMsgMusic, 0);
  Send(plat::kMsgSize, plat::kSizeMinimised);
  MoveTo(10, 10);
  EXPECT_EQ(ctx->paused, 0);
  EXPECT_EQ(ctx->toolbar_pressed, 0);
  EXPECT_EQ(ctx->toolbar_clicked, 0);
  EXPECT_EQ(ctx->toolbar_hover, 2);
  EXPECT_TRUE(MusicCalls().empty());
  EXPECT_EQ(g_key_down[plat::kVkEscape], 1);  // the key table is kept all the same

  // g_context is null at this point, so the handler has to get the context from elsewhere and bind
  // it before it can set the scene.
  Send(kMsgStart);
  EXPECT_EQ(g_context, ctx);
  EXPECT_EQ(ctx->scene, SCENE_TITLE);
  EXPECT_EQ(ctx->scene_phase, PHASE_ENTER);
  EXPECT_EQ(ctx->next_scene, 0);
}

TEST_F(AppTest, MusicMessageIsAnsweredWithTheStopItAsksFor) {
  Send(kMsgMusic, 0);
  Send(kMsgMusic, 1);
  ASSERT_EQ(MusicCalls().size(), 2u);
  EXPECT_EQ(MusicCalls()[0].arg, 0);
  EXPECT_EQ(MusicCalls()[1].arg, 1);
}

// ---- The loop pass ---------------------------------------------------------------------

TEST_F(AppTest, LoopPassHandlesAMessageOrStepsOrDrawsOnlyWhilePaused) {
  DrainQueue();
  g_app_active = 1;
  ctx->scene = SCENE_ENDING_PIC1;
  ctx->scene_phase = PHASE_ENTER;
  int32_t code = -1;

  plat::PostAppMessage(ctx->hwnd, plat::kMsgUser + 5, 0, 0);
  // The baseline for all frame counts below: a message adds none, the entering step and the
  // running step add one each, the paused pass adds a third, and the inactive pass adds none.
  uint32_t frames = plat::headless::PresentedFrameCount();
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);
  EXPECT_EQ(ctx->scene_phase, PHASE_ENTER);  // a waiting message goes first
  EXPECT_EQ(plat::headless::PresentedFrameCount(), frames);

  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);
  EXPECT_EQ(ctx->scene_phase, PHASE_FADE_IN);
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);
  EXPECT_EQ(ctx->scene_ticks, 1);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), frames + 2);

  ctx->paused = 1;
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);
  EXPECT_EQ(ctx->scene_ticks, 1);  // not stepped, but drawn
  EXPECT_EQ(plat::headless::PresentedFrameCount(), frames + 3);
  ctx->paused = 0;

  // Inactive: the pass waits for a message and then returns without stepping.
  g_app_active = 0;
  // This thread blocks inside the pass, so the message that wakes it has to come from another one.
  // The delay gives the pass time to reach its wait; a message posted earlier would still let it
  // return.
  std::thread poster([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    plat::PostAppMessage(ctx->hwnd, plat::kMsgUser + 6, 0, 0);
  });
  ASSERT_EQ(AppZAVOLoopPass(ctx, &code), 1);
  poster.join();
  EXPECT_EQ(ctx->scene_ticks, 1);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), frames + 3);
}

TEST_F(AppTest, NothingIsSteppedOrDrawnAfterTheWindowIsDestroyed) {
  DrainQueue();
  g_app_active = 1;
  ctx->scene = SCENE_ENDING_PIC1;
  ctx->scene_phase = PHASE_RUN;
  // The shut-down runs inside this call, so the quit message is already queued when the next pass
  // looks.
  plat::DestroyAppWindow(ctx->hwnd);
  int32_t code = -1;
  EXPECT_EQ(AppZAVOLoopPass(ctx, &code), 0);  // the quit message the shut-down posted
  EXPECT_EQ(code, 0);
  // Were the loop to go on, a pass would wait for messages instead of stepping released layers.
  const uint32_t frames = plat::headless::PresentedFrameCount();
  std::thread poster([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    plat::PostQuitMessage(0);
  });
  // Returns 1 although a quit message woke it: a pass that waited leaves the message to the next
  // one. The 1 put in g_app_active above does not keep the loop stepping once the window is gone.
  EXPECT_EQ(AppZAVOLoopPass(ctx, &code), 1);
  poster.join();
  EXPECT_EQ(ctx->scene_phase, PHASE_RUN);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), frames);
}

}  // namespace
}  // namespace shelltest
