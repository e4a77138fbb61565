// The frame and the toolbar: the row of each scene, the slot hit test, highlight and click
// actions, the pointer, and what the flip does with a lost or busy display.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless_display.h"
#include "platform/sound.h"
#include "platform/window.h"

#include "app.h"
#include "display.h"
#include "frame.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"
#include "shell_support.h"
#include "sound_control.h"

namespace shelltest {
namespace {

// Drives the toolbar and the frame routine by setting context fields directly, then reads the
// effects from the context, the message queue, the back buffer or the last presented frame.
// EnterScene loads the scene's bitmaps and button row and puts the scene in its run phase. Tests
// must set hover and mouse fields after it, because loading clears toolbar_hover. ToolbarMouseHit
// turns a mouse position into a slot, ToolbarRun acts on that slot, and SceneDrawFrame composes
// the frame and flips it.
class FrameTest : public ShellTest {
 protected:
  void EnterScene(int32_t scene) {
    ctx->scene = scene;
    SceneLoadBitmaps(ctx);
    ctx->scene_phase = PHASE_RUN;
  }
  // The toolbar image drawn at slot s of the back buffer: 0 none, else the image row (0, 30,
  // 60) of button b it shows.
  int32_t ImageAt(int32_t s, int32_t b) {
    // The sample lies 5 pixels inside the slot both ways. Slots start at x 192, 96 apart, with
    // their top at y 440, so slot index 1 is read at (293, 445).
    const int32_t x = 192 + 96 * s + 5;
    const uint8_t got = PixelAt(spSurfBack, x, 445);
    // A black pixel gives -1, and one that matches none of the button's three images gives -2. The
    // sampled pixels of the three images must therefore be non-zero and different.
    if (got == 0) return -1;
    for (int32_t row : {0, 30, 60}) {
      if (got == BitmapPixel(4000, (b - 1) * 64 + 5, row + 5)) return row;
    }
    return -2;
  }
  // Reading removes the messages, so a call also serves to empty the queue before an action under
  // test.
  std::vector<uint32_t> QueuedMessageIds() {
    std::vector<uint32_t> ids;
    plat::Message m;
    while (plat::PeekAppMessage(&m, true)) ids.push_back(m.id);
    return ids;
  }
};

TEST_F(FrameTest, ToolbarRowOfEveryScene) {
  using B = int32_t;
  const B none = BUTTON_NONE, pause = BUTTON_PAUSE, give_up = BUTTON_GIVE_UP, title = BUTTON_TITLE,
          min = BUTTON_MINIMISE, quit = BUTTON_QUIT;
  // Indexed by scene number. Scenes count from 1, so the first entry is only a filler, and the
  // table must grow along with kSceneCount or the loop reads past its end.
  const std::vector<std::vector<B>> expected = {
      {},
      {none, none, min, quit},      // 1 title
      {none, title, min, quit},     // 2 main menu
      {none, none, min, quit},      // 3 demo (default row)
      {pause, title, min, quit},    // 4 story
      {give_up, title, min, quit},  // 5 puzzle play
      {none, title, min, quit},     // 6 course select
      {none, none, min, quit},      // 7 stage intro
      {none, none, min, quit},      // 8 talk
      {none, none, min, quit},      // 9 ranking (default)
      {none, none, min, quit},      // 10 continue
      {none, title, min, quit},     // 11 puzzle select
      {none, none, min, quit},      // 12 (default)
      {none, none, min, quit},      // 13
      {none, none, min, quit},      // 14
      {none, none, min, quit},      // 15
      {none, none, min, quit},      // 16
      {none, none, min, quit},      // 17
      {pause, title, min, quit},    // 18 versus
      {pause, title, min, quit},    // 19 two-player
      {none, title, min, quit},     // 20 puzzle hint
      {none, none, min, quit},      // 21 options
      {none, none, min, quit},      // 22 (default)
  };
  for (int32_t scene = 1; scene <= kSceneCount; ++scene) {
    const ToolbarRow& row = ToolbarRowFor(scene);
    EXPECT_EQ(std::vector<B>(row.button, row.button + 4), expected[scene]) << "scene " << scene;
  }
}

TEST_F(FrameTest, SlotHitTestEdgesAndEmptySlots) {
  EnterScene(SCENE_MAIN_MENU);  // slots: none, title, minimise, quit
  struct Case {
    int32_t x, y, hover;
  };
  // Slot 2 starts at 192 + 96 = 288 and is 64 wide and 30 high, so 351 and 469 are its last column
  // and row. The 32 pixels up to slot 3 at 384 belong to no slot.
  const Case cases[] = {
      {288, 440, 2}, {351, 469, 2}, {352, 440, 0}, {287, 440, 0}, {288, 470, 0},
      {288, 439, 0}, {384, 455, 3}, {543, 455, 4}, {544, 455, 0}, {200, 455, 0},  // slot 1 is empty
  };
  for (const Case& c : cases) {
    ctx->mouse_pos[0] = c.x;
    ctx->mouse_pos[1] = c.y;
    // 7 is no slot number, so an expected 0 proves that the hit test wrote it and did not merely
    // leave the old value.
    ctx->toolbar_hover = 7;
    ToolbarMouseHit(ctx);
    EXPECT_EQ(ctx->toolbar_hover, c.hover) << c.x << "," << c.y;
  }
}

struct RunCase {
  const char* name;
  int32_t scene;
  // Hover and pressed are slot numbers from 1, with 0 for none; clicked is a flag for a click
  // still waiting to be handled.
  int32_t hover, pressed, clicked;
  int32_t gaming;  // player 1
  int32_t paused;
  // What ToolbarRun returns: 1 with the pointer on a slot, even if no highlight is drawn there,
  // and 0 with none.
  int32_t result;
  int32_t image;  // -1 no highlight, else 30 or 60
  int32_t paused_after;
  int32_t pause_sounds;
  int32_t clicked_after, pressed_after;
};

// The values follow the field order of RunCase. In the fifth row the pointer is on slot 1 of scene
// 4, pressed and clicked while player 1 plays: the pressed image at row 60 appears, paused turns
// from 0 to 1, two pause sounds play, and both click and press are used up. With nobody playing,
// the row before keeps both and changes nothing.
const RunCase kRunCases[] = {
    {"hover shows the hovered image", 4, 2, 0, 0, 0, 0, 1, 30, 0, 0, 0, 0},
    {"pressed shows the pressed image", 4, 2, 2, 0, 0, 0, 1, 60, 0, 0, 0, 2},
    {"pressed elsewhere shows hovered", 4, 3, 2, 0, 0, 0, 1, 30, 0, 0, 0, 2},
    {"pause inert while nobody plays", 4, 1, 1, 1, 0, 0, 1, -1, 0, 0, 1, 1},
    {"pause click: two pause sounds", 4, 1, 1, 1, 1, 0, 1, 60, 1, 2, 0, 0},
    {"pause click resumes", 4, 1, 1, 1, 1, 1, 1, 60, 0, 2, 0, 0},
    {"give up: one pause sound", 5, 1, 1, 1, 1, 0, 1, 60, 0, 1, 0, 0},
    {"hover -1 after a restore is none", 4, -1, 0, 1, 1, 0, 0, -1, 0, 0, 1, 0},
    {"no hover", 4, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0},
};

TEST_F(FrameTest, ToolbarRunHighlightAndClickTable) {
  EnablePauseSoundCount();
  for (const RunCase& c : kRunCases) {
    SCOPED_TRACE(c.name);
    // Silences the sound's buffers so that one row's playing does not run into the next row's
    // count.
    for (plat::SoundBuffer* b : g_sfx_global[7]->buffers) plat::SoundBufferStop(b);
    EnterScene(c.scene);
    ctx->players[0].gaming = c.gaming;
    ctx->players[0].state = PSTATE_FALLING;
    // Cleared so that the give-up state found at the end must come from this row's click.
    ctx->players[0].next_state = kNoState;
    ctx->game_mode = c.scene == SCENE_PUZZLE_PLAY ? MODE_PUZZLE : MODE_STORY;
    ctx->paused = c.paused;
    ctx->toolbar_hover = c.hover;
    // With no previous slot, a hover above 0 counts as a move onto that slot and must play the
    // cursor sound.
    ctx->toolbar_hover_prev = 0;
    ctx->toolbar_pressed = c.pressed;
    ctx->toolbar_clicked = c.clicked;
    // For a hover of 0 or -1 the pointer is still put over slot 1. Those rows must return 0 all
    // the same, which shows that ToolbarRun goes by toolbar_hover and not by the mouse position.
    ctx->mouse_pos[0] = 192 + 96 * (c.hover > 0 ? c.hover - 1 : 0) + 10;
    ctx->mouse_pos[1] = 450;
    ctx->sfx_global_bits = 0;
    SurfaceClear(ctx, spSurfBack);
    EXPECT_EQ(ToolbarRun(ctx), c.result);
    // Hover values of 0 and -1 would index before the start of toolbar_buttons.
    if (c.hover > 0) {
      EXPECT_EQ(ImageAt(c.hover - 1, ctx->toolbar_buttons[c.hover - 1]), c.image);
    }
    EXPECT_EQ(ctx->paused, c.paused_after);
    EXPECT_EQ(PauseSoundsPlayed(), c.pause_sounds);
    EXPECT_EQ(ctx->toolbar_clicked, c.clicked_after);
    EXPECT_EQ(ctx->toolbar_pressed, c.pressed_after);
    // Moving onto a slot plays the cursor sound, also onto the inert pause slot.
    EXPECT_EQ((ctx->sfx_global_bits >> GSFX_CURSOR) & 1, c.result == 1 ? 1 : 0);
    if (c.scene == SCENE_PUZZLE_PLAY) {
      EXPECT_EQ(ctx->players[0].next_state, PSTATE_GIVE_UP);
    }
  }
}

TEST_F(FrameTest, CursorSoundOnlyWhenTheHoverChanges) {
  EnterScene(SCENE_MAIN_MENU);
  ctx->mouse_pos[1] = 450;
  ctx->toolbar_hover = 3;
  // This run also remembers slot 3 as the previous hover, which is why the second run stays silent
  // until the hover changes to 4.
  ToolbarRun(ctx);
  EXPECT_EQ(ctx->sfx_global_bits, 1 << GSFX_CURSOR);
  ctx->sfx_global_bits = 0;
  ToolbarRun(ctx);
  EXPECT_EQ(ctx->sfx_global_bits, 0);
  ctx->toolbar_hover = 4;
  ToolbarRun(ctx);
  EXPECT_EQ(ctx->sfx_global_bits, 1 << GSFX_CURSOR);
}

TEST_F(FrameTest, AWaitingClickOnThePauseSlotActsOnceAPlayerIsInPlay) {
  EnablePauseSoundCount();
  EnterScene(SCENE_VERSUS);
  ctx->mouse_pos[1] = 450;
  ctx->toolbar_hover = ctx->toolbar_pressed = 1;
  ctx->toolbar_clicked = 1;
  // With neither player in play the click is neither carried out nor dropped. The flag stays at 1,
  // and the second run acts on it without a new click.
  ToolbarRun(ctx);
  EXPECT_EQ(ctx->paused, 0);
  EXPECT_EQ(ctx->toolbar_clicked, 1);
  ctx->players[1].gaming = 1;  // either player in play lets the pause slot act
  ToolbarRun(ctx);
  EXPECT_EQ(ctx->paused, 1);
  EXPECT_EQ(ctx->toolbar_clicked, 0);
}

TEST_F(FrameTest, TitleMinimiseAndQuitEndAPauseAndAct) {
  struct Case {
    int32_t slot;
    int32_t button;
  };
  for (const Case c : {Case{2, BUTTON_TITLE}, Case{3, BUTTON_MINIMISE}, Case{4, BUTTON_QUIT}}) {
    SCOPED_TRACE(c.button);
    // Drops messages left by the case before, since the quit case compares the whole queue with a
    // single close message.
    QueuedMessageIds();
    EnterScene(SCENE_STORY);
    ctx->stage = 5;
    ctx->paused = 1;
    // A non-zero count, so that the 0 expected after the title button shows a real reset.
    ctx->scene_ticks = 33;
    ctx->mouse_pos[1] = 450;
    ctx->toolbar_hover = ctx->toolbar_pressed = c.slot;
    ctx->toolbar_clicked = 1;
    ToolbarRun(ctx);
    EXPECT_EQ(ctx->paused, 0);
    const std::vector<uint32_t> ids = QueuedMessageIds();
    if (c.button == BUTTON_TITLE) {
      // Going to the title only requests the scene and starts the fade-out; the stage number is
      // left as it was.
      EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
      EXPECT_EQ(ctx->scene_phase, PHASE_FADE_OUT);
      EXPECT_EQ(ctx->scene_ticks, 0);
      EXPECT_EQ(ctx->toolbar_hover, 0);
      EXPECT_EQ(ctx->stage, 5);
    } else if (c.button == BUTTON_MINIMISE) {
      // Minimising may queue other messages as well, so the size message is searched for instead
      // of comparing the whole list.
      EXPECT_NE(std::find(ids.begin(), ids.end(), plat::kMsgSize), ids.end());
      EXPECT_EQ(ctx->scene_phase, PHASE_RUN);
    } else {
      EXPECT_EQ(ids, (std::vector<uint32_t>{plat::kMsgClose}));
    }
  }
}

TEST_F(FrameTest, ToolbarAndPointerOnlyWhileTheSceneRuns) {
  EnterScene(SCENE_ENDING_PIC1);  // its stand-in draws nothing
  ctx->mouse_pos[0] = 100;
  ctx->mouse_pos[1] = 100;
  plat::headless::PresentedFrame frame;
  for (int32_t phase : {PHASE_FADE_IN, PHASE_FADE_OUT, PHASE_LEAVE, PHASE_RUN}) {
    ctx->scene_phase = phase;
    SceneDrawFrame(ctx);
    ASSERT_TRUE(plat::headless::LastPresentedFrame(&frame));
    const uint8_t expected = phase == PHASE_RUN ? BitmapPixel(2005, 0, 0) : 0;
    // The presented frame is one array of 640 pixels per line, so (x, y) is at y * 640 + x. The
    // pointer's top left pixel lies exactly on the mouse position.
    EXPECT_EQ(frame.indices[100 * 640 + 100], expected) << "phase " << phase;
  }
}

TEST_F(FrameTest, PointerNearTheEdgeIsCut) {
  EnterScene(SCENE_ENDING_PIC1);
  ctx->mouse_pos[0] = 635;
  ctx->mouse_pos[1] = 470;
  SceneDrawFrame(ctx);
  plat::headless::PresentedFrame frame;
  ASSERT_TRUE(plat::headless::LastPresentedFrame(&frame));
  EXPECT_EQ(frame.indices[470 * 640 + 635], BitmapPixel(2005, 0, 0));
  // At (635, 470) there is room for 5 columns and 10 rows, so the screen's last pixel shows
  // pointer pixel (4, 9). Without the cut the copy would reach beyond the surface.
  EXPECT_EQ(frame.indices[479 * 640 + 639], BitmapPixel(2005, 4, 9));
}

TEST_F(FrameTest, FlipRetriesWhileBusyAndDropsTheFrameAfterALoss) {
  EnterScene(SCENE_ENDING_PIC1);
  uint32_t shown = plat::headless::PresentedFrameCount();
  // The flip meets a busy display three times and must keep trying within the same call, so the
  // count still rises by exactly one.
  plat::headless::SetStillDrawing(3);
  SceneDrawFrame(ctx);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), shown + 1);

  // Outside the run phase nothing but the flip meets the loss.
  ctx->scene_phase = PHASE_FADE_IN;
  shown = plat::headless::PresentedFrameCount();
  // The flag and the fill colour 5 are set to values that only a restore would change, which makes
  // the reload visible in the checks below.
  ctx->redraw_static = 0;
  FillSurface(spSurfBackground, 5);
  plat::headless::LoseSurfaces();
  SceneDrawFrame(ctx);
  // The frame that meets the loss is not shown after the restore; only the next call presents one.
  // Static parts and the play field are marked for redrawing because their old pixels are gone.
  EXPECT_EQ(plat::headless::PresentedFrameCount(), shown);
  EXPECT_EQ(ctx->redraw_static, 1);
  EXPECT_EQ(ctx->players[0].field_dirty, 1);
  // The restore reloaded the scene: its picture is back on the background.
  EXPECT_EQ(PixelAt(spSurfBackground, 0, 20), BitmapPixel(2070, 0, 0));
  SceneDrawFrame(ctx);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), shown + 1);
}

// Replacement hooks for the scene drawing. They are free functions, so a test steers them and
// reads them through these globals: g_panel_result is the panel's answer, with 0 meaning that it
// met a lost surface, and the two counters record calls.
int32_t g_panel_result = 1;
int32_t PanelDraw(GameContext*, int32_t) { return g_panel_result; }
int32_t g_chosen = 0, g_drawn = 0;
int32_t Choose(GameContext*) { return ++g_chosen; }
int32_t DrawResult(GameContext*) { return ++g_drawn; }

TEST_F(FrameTest, StoryFrameEndsWithoutFlipWhenThePortraitPanelMetALoss) {
  EnterScene(SCENE_STORY);
  g_scene_hooks.PortraitPanelDraw = PanelDraw;
  const uint32_t shown = plat::headless::PresentedFrameCount();
  // A 0 from the panel must end the frame before the flip, so a partly drawn picture is never
  // presented.
  g_panel_result = 0;
  SceneDrawFrame(ctx);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), shown);
  g_panel_result = 1;
  SceneDrawFrame(ctx);
  EXPECT_EQ(plat::headless::PresentedFrameCount(), shown + 1);
}

TEST_F(FrameTest, VersusResultPictureIsChosenOncePerRound) {
  EnterScene(SCENE_VERSUS);
  g_scene_hooks.ResultPortraitChoose = Choose;
  g_scene_hooks.ResultPortraitDraw = DrawResult;
  // The counters outlive a single test, so they start again from 0 here.
  g_chosen = g_drawn = 0;
  ctx->players[0].state = PSTATE_VERSUS_RESULT;
  // The first frame chooses the picture and draws it. result_picture_ready then stays set, and the
  // second frame only draws: one choice, two draws.
  SceneDrawFrame(ctx);
  SceneDrawFrame(ctx);
  EXPECT_EQ(g_chosen, 1);
  EXPECT_EQ(g_drawn, 2);
  EXPECT_EQ(ctx->result_picture_ready, 1);
}

}  // namespace
}  // namespace shelltest
