// Versus, two-player and demo scenes over the real engine: the menu handlers by table, whole
// rounds headless (frames drawn, so the mascot's intro runs as in the game) and the demo's end.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "demo.h"
#include "display.h"
#include "fonts.h"
#include "frame.h"
#include "input.h"
#include "modes_support.h"
#include "ranking.h"
#include "scene_bitmaps.h"
#include "settings.h"
#include "two_player.h"
#include "versus.h"

namespace modestest {
namespace {

// Tests enter a scene, put commands straight into a player record or the shared context, and call
// the scene's input handler, which only records the choice; the next step of the scene acts on it.
// Frame pairs that step with its drawing, and the helpers built on it carry a versus match from
// level select to its result. Handlers use up the player's command, so it is set again before each
// call. The scene state lives in the context and outlasts a case within a test, which is why loops
// over cases enter the scene afresh and clear what they left behind.
class MatchModesTest : public ModesTest {
 protected:
  // One step and its frame, as the main loop runs them.
  int32_t Frame() {
    // The step's result is kept from before the drawing: 0 means the scene has ended, 1 that it
    // goes on.
    const int32_t r = Run();
    SceneDrawFrame(ctx);
    return r;
  }
  // Steps with frames until both players stand in `state`; the steps taken, or -1.
  int32_t FramesUntilBoth(int32_t state, int32_t limit) {
    // The states are tested before stepping, so 0 comes back when both players already stand
    // there. A scene that ends on the way gives -1, just like a spent limit.
    for (int32_t i = 0; i < limit; ++i) {
      if (P(0).state == state && P(1).state == state) return i;
      if (Frame() == 0) return -1;
    }
    return -1;
  }
  // Goes through the engine's hook instead of calling the handler directly, so the installed hook
  // is exercised as well. It decides on whatever row the cursor is at.
  void Decide(PlayerRecord& p) {
    p.command = CMD_DECIDE;
    g_engine_hooks.LevelSelectInput(&p);
  }
  // Both choose, the round starts and runs with nobody steering until a field tops out.
  void PlayVersusRound(int32_t level1, int32_t level2) {
    // Expects a freshly entered versus scene with both cursors at 0. One down press moves one row
    // there, so level 2 takes two presses; levels above 4 would stop at 4.
    for (int32_t k = 0; k < 2; ++k) {
      for (int32_t i = 0; i < (k == 0 ? level1 : level2); ++i) {
        P(k).command = CMD_DOWN;
        LevelSelectInput(&P(k));
      }
      Decide(P(k));
    }
    // A single step is enough to start the round once both have decided.
    ASSERT_EQ(Frame(), 1);
    EXPECT_EQ(P(0).gaming, 1);
    EXPECT_EQ(P(0).state, PSTATE_ROUND_START);
    // This wait has to draw its frames: the intro advances with the drawing, and with logic steps
    // alone the round would stay at its start.
    ASSERT_GE(FramesUntilBoth(PSTATE_TURN_WAIT, 2000), 0) << "the mascot's intro starts the round";
    ASSERT_GE(FramesUntilBoth(PSTATE_VERSUS_RESULT, 60000), 0);
  }
};

// ---- Level select and continue prompt -------------------------------------------------------

TEST_F(MatchModesTest, LevelSelectMovesDecidesAndCancelsByModeAndPlayer) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t player;
    std::vector<int32_t> commands;
    // Holding it back until the last command lets a case move the cursor first. With {CMD_DOWN,
    // CMD_NONE} and a click, the cursor goes to 1 on the first call and the click meets it there
    // on the second.
    int32_t menu_command;  // set before the last command
    int32_t cursor;        // after all
    int32_t decided;       // start_pending
    int32_t result;        // of the last call
  };
  // clang-format off
  const Case cases[] = {
      {"versus steps by one and stops at 4", MODE_VERSUS, 0, {CMD_DOWN, CMD_DOWN, CMD_DOWN, CMD_DOWN, CMD_DOWN},
       CMD_NONE, 4, 0, 1},
      {"versus up stops at 0", MODE_VERSUS, 1, {CMD_DOWN, CMD_UP, CMD_UP}, CMD_NONE, 0, 0, 1},
      {"two-player steps by two", MODE_TWO_PLAYER, 0, {CMD_DOWN, CMD_DOWN, CMD_DOWN}, CMD_NONE, 4, 0, 1},
      {"two-player up from 4 lands on 2", MODE_TWO_PLAYER, 1, {CMD_DOWN, CMD_DOWN, CMD_UP}, CMD_NONE, 2, 0, 1},
      {"the decide key chooses", MODE_VERSUS, 0, {CMD_DOWN, CMD_DECIDE}, CMD_NONE, 1, 1, 1},
      {"a left click decides for player 2", MODE_VERSUS, 1, {CMD_DOWN, CMD_NONE}, CMD_DECIDE, 1, 1, 1},
      {"a left click is nothing for player 1", MODE_VERSUS, 0, {CMD_DOWN, CMD_NONE}, CMD_DECIDE, 1, 0, 1},
      {"Esc leaves while nobody plays", MODE_VERSUS, 0, {CMD_NONE}, CMD_ESCAPE, 0, 0, 0},
      {"a right click leaves too", MODE_TWO_PLAYER, 1, {CMD_NONE}, CMD_CANCEL, 0, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.mode == MODE_VERSUS ? SCENE_VERSUS : SCENE_TWO_PLAYER);
    PlayerRecord& p = P(c.player);
    int32_t result = 1;
    for (size_t i = 0; i < c.commands.size(); ++i) {
      ctx->menu_command = i + 1 == c.commands.size() ? c.menu_command : CMD_NONE;
      p.command = c.commands[i];
      result = LevelSelectInput(&p);
    }
    EXPECT_EQ(p.menu_cursor, c.cursor);
    EXPECT_EQ(p.start_pending, c.decided);
    EXPECT_EQ(result, c.result);
    // The handler clears the command even when the cursor is already at an end or the press was
    // refused.
    EXPECT_EQ(p.command, CMD_NONE);
    if (c.decided) {
      EXPECT_EQ(p.controls_on, 0);
      EXPECT_EQ(p.level, c.cursor);
      EXPECT_EQ(p.level_choice, c.cursor);
      EXPECT_NE(ctx->sfx_global_bits & (1 << GSFX_DECIDE), 0);
    }
    // Leaving takes both signs together: a result of 0 and the next scene set to the main menu.
    // Otherwise the next scene stays 0, as Enter left it.
    EXPECT_EQ(ctx->next_scene, c.result == 0 ? SCENE_MAIN_MENU : 0);
    // Without this, the decide sound of one case would still be set in the next and could hide a
    // missing one.
    ctx->sfx_global_bits = 0;
  }
}

TEST_F(MatchModesTest, CancelInTheLevelSelectIsRefusedOnlyWhileSomeonePlays) {
  Enter(SCENE_VERSUS);
  Decide(P(1));  // the other side has chosen: still nobody plays
  ctx->menu_command = CMD_CANCEL;
  EXPECT_EQ(LevelSelectInput(&P(0)), 0);
  // The first call has already asked for the main menu; the request is wiped so that the check
  // below shows whether the refused call makes one of its own.
  ctx->next_scene = 0;
  P(1).gaming = 1;
  EXPECT_EQ(LevelSelectInput(&P(0)), 1);
  EXPECT_EQ(ctx->next_scene, 0);
}

TEST_F(MatchModesTest, ContinuePromptTakesThePointerOverTheRightBoxForEitherPlayer) {
  Enter(SCENE_VERSUS);
  for (int32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    PlayerRecord& p = P(k);
    p.menu_cursor = 0;
    // The 20 added to y is the play area's offset down the window and the 4 a step into the box,
    // so "NO" is hit at y 328 and "YES" at y 296.
    ctx->mouse_pos[0] = 472 + 20;
    ctx->mouse_pos[1] = 304 + 20 + 4;  // over "NO" (play-area y 304)
    VersusContinueInput(&p);
    EXPECT_EQ(p.menu_cursor, 1);
    ctx->mouse_pos[1] = 272 + 20 + 4;
    VersusContinueInput(&p);
    EXPECT_EQ(p.menu_cursor, 0);
    // Moves the pointer off the boxes sideways. Its y is still level with "YES", and over that box
    // it would pull the cursor back to 0 against the keys.
    ctx->mouse_pos[0] = 0;
    p.command = CMD_DOWN;
    VersusContinueInput(&p);
    p.command = CMD_DOWN;
    VersusContinueInput(&p);
    EXPECT_EQ(p.menu_cursor, 1) << "the cursor stops at NO";
    // A left click answers only for player 2.
    ctx->menu_command = CMD_DECIDE;
    // Set to no state first, so a value found after the call can only come from this click. The
    // cursor is on "NO", hence game over for player 2.
    p.next_state = kNoState;
    VersusContinueInput(&p);
    EXPECT_EQ(p.next_state, k == 1 ? PSTATE_GAME_OVER : kNoState);
    ctx->menu_command = CMD_NONE;
  }
}

// ---- Whole versus rounds ---------------------------------------------------------------------

TEST_F(MatchModesTest, VersusRoundWithGarbageLevelsThenYesBackToTheLevelSelectAndCancel) {
  Enter(SCENE_VERSUS);
  EXPECT_EQ(ctx->game_mode, MODE_VERSUS);
  EXPECT_EQ(P(1).character, 16);
  // Level 4 (shown 5) leaves thirty blobs waiting on player 1's own field, level 3 eighteen.
  for (int32_t i = 0; i < 4; ++i) {
    P(0).command = CMD_DOWN;
    LevelSelectInput(&P(0));
  }
  // Only player 1 has decided at this point, which must not start anything yet.
  Decide(P(0));
  for (int32_t i = 0; i < 3; ++i) {
    P(1).command = CMD_DOWN;
    LevelSelectInput(&P(1));
  }
  // The round waits for the second choice.
  ASSERT_EQ(Frame(), 1);
  EXPECT_EQ(P(0).gaming, 0);
  EXPECT_EQ(P(0).state, PSTATE_LEVEL_SELECT);
  Decide(P(1));
  ASSERT_EQ(Frame(), 1);
  // The blobs wait on the field of the player who chose the level, not on the opponent's: the
  // higher level is a handicap for oneself.
  EXPECT_EQ(P(0).garbage_pending, 30);
  EXPECT_EQ(P(1).garbage_pending, 18);
  ASSERT_GE(FramesUntilBoth(PSTATE_TURN_WAIT, 2000), 0);
  ASSERT_GE(FramesUntilBoth(PSTATE_VERSUS_RESULT, 60000), 0);

  // Which side tops out first is left to the engine, so the roles are read from the result and the
  // checks hold either way.
  PlayerRecord& loser = P(0).round_won == 0 ? P(0) : P(1);
  PlayerRecord& winner = *loser.opponent;
  EXPECT_EQ(winner.round_won, 1);
  EXPECT_EQ(winner.wins, 1);
  EXPECT_EQ(loser.wins, 0);
  // Only the loser gets controls back, since it is the loser who answers the continue prompt.
  EXPECT_EQ(loser.controls_on, 1);
  EXPECT_EQ(winner.controls_on, 0);
  EXPECT_EQ(P(0).gaming + P(1).gaming, 0);
  EXPECT_EQ(ctx->result_picture_ready, 1) << "player 1 in state 15 chose the result picture";

  loser.command = CMD_DECIDE;  // YES
  VersusContinueInput(&loser);
  ASSERT_EQ(Frame(), 1);
  // One answer from the loser takes both sides back, with the earlier choices of rows 4 and 3
  // reset to 0.
  for (int32_t k = 0; k < 2; ++k) {
    EXPECT_EQ(P(k).state, PSTATE_LEVEL_SELECT);
    EXPECT_EQ(P(k).controls_on, 1);
    EXPECT_EQ(P(k).garbage_pending, 0);
    EXPECT_EQ(P(k).menu_cursor, 0);
  }
  ctx->menu_command = CMD_ESCAPE;
  EXPECT_EQ(LevelSelectInput(&P(0)), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
}

TEST_F(MatchModesTest, VersusNoShowsTheGameOverTwelveRunsThenTheTitle) {
  Enter(SCENE_VERSUS);
  PlayVersusRound(0, 2);
  PlayerRecord& loser = P(0).round_won == 0 ? P(0) : P(1);
  loser.menu_cursor = 1;
  loser.command = CMD_DECIDE;
  VersusContinueInput(&loser);
  int32_t game_over_runs = 0;
  uint32_t first = 0, last = 0;
  int32_t steps = 0;
  for (; steps < 1000; ++steps) {
    // The state runs less often than the scene steps, so a run is recognised by a change of its
    // frame counter and not by counting steps.
    const int32_t before = P(0).state_frames;
    const int32_t r = Frame();
    if (P(0).state == PSTATE_GAME_OVER && P(0).state_frames != before) {
      if (game_over_runs++ == 0) first = plat::TickCount();
      last = plat::TickCount();
    }
    // Leaving the loop comes after the counting, so the run that ends the scene is included.
    if (r == 0) break;
  }
  EXPECT_EQ(ctx->next_scene, SCENE_TITLE);
  EXPECT_EQ(game_over_runs, 12);
  // Twelve runs have eleven gaps of at least 101 ms, 1111 ms in all. At 17 ms a step, each gap
  // takes at least six steps.
  EXPECT_GE(last - first, 11u * 101u);
}

// ---- Two-player mode ------------------------------------------------------------------------

TEST_F(MatchModesTest, TwoPlayerSideJoinsAloneRanksEntersItsNameAndReturnsToPressStart) {
  Enter(SCENE_TWO_PLAYER);
  RecordsSetDefault(ctx);
  ctx->records[RANKING_TWO_PLAYER].score[4] = 1000;  // any finished game from level 5 ranks
  EXPECT_EQ(P(0).state, PSTATE_PRESS_START);

  // A left click joins player 2 only.
  ctx->menu_command = CMD_DECIDE;
  PressStartInput(&P(0));
  EXPECT_EQ(P(0).next_state, PSTATE_PRESS_START);
  ctx->menu_command = CMD_NONE;

  P(0).command = CMD_DECIDE;
  PressStartInput(&P(0));
  ASSERT_EQ(Frame(), 1);
  ASSERT_EQ(P(0).state, PSTATE_LEVEL_SELECT);
  // Rows go by two in this mode: 0, 2, 4, and the third press stays at 4, the level shown as 5.
  for (int32_t i = 0; i < 3; ++i) {
    P(0).command = CMD_DOWN;
    LevelSelectInput(&P(0));
  }
  Decide(P(0));
  ASSERT_EQ(Frame(), 1);
  EXPECT_EQ(P(0).gaming, 1);
  EXPECT_EQ(P(1).state, PSTATE_PRESS_START) << "the other side waits";
  // Plain steps without drawing are enough here, unlike in versus, because no intro stands between
  // the choice and the first turn.
  ASSERT_GE(RunUntil([&] { return P(0).state == PSTATE_TURN_WAIT; }, 100), 0) << "no mascot intro";
  EXPECT_GE(P(0).score, 90000);
  EXPECT_EQ(P(0).level_choice, 4);

  // Nobody steers, so the pairs pile up until the field tops out.
  ASSERT_GE(RunUntil([&] { return P(0).state == PSTATE_NAME_ENTRY; }, 60000), 0);
  EXPECT_EQ(P(0).rank_slot, 4);
  // Esc does not leave while a side enters its name.
  ctx->menu_command = CMD_ESCAPE;
  // Asked through the idle side, whose press-start handler must take the other side's name entry
  // into account.
  EXPECT_EQ(PressStartInput(&P(1)), 1);
  ctx->menu_command = CMD_NONE;

  // Each letter starts at A. Down gives B (1), up from A wraps to the blank (26), the last A is
  // taken as it stands, and the third decision closes the entry.
  for (int32_t c : {CMD_DOWN, CMD_DECIDE, CMD_UP, CMD_DECIDE, CMD_DECIDE}) {
    P(0).command = c;
    NameEntryStep(ctx, 0);
  }
  ASSERT_EQ(Frame(), 1);
  EXPECT_EQ(P(0).state, PSTATE_PRESS_START);
  const RankingTable& t = ctx->records[RANKING_TWO_PLAYER];
  EXPECT_EQ(t.name[4][0], 1);   // B
  EXPECT_EQ(t.name[4][1], 26);  // blank
  EXPECT_EQ(t.name[4][2], 0);   // A
  EXPECT_EQ(t.score[4], P(0).score);
  EXPECT_EQ(t.cleared[4], P(0).erased_total);

  ctx->menu_command = CMD_ESCAPE;
  EXPECT_EQ(PressStartInput(&P(1)), 0);
  EXPECT_EQ(ctx->next_scene, SCENE_MAIN_MENU);
}

TEST_F(MatchModesTest, TwoPlayerSidesPlayAtOnceWithoutGarbageAndRankOneAfterTheOther) {
  Enter(SCENE_TWO_PLAYER);
  RecordsSetDefault(ctx);
  // Below any real score, so even a game of 0 points ranks, and a row that still holds -1 was not
  // filled.
  for (int32_t& s : ctx->records[RANKING_TWO_PLAYER].score) s = -1;  // every game ranks
  for (int32_t k = 0; k < 2; ++k) {
    P(k).command = CMD_DECIDE;
    PressStartInput(&P(k));
  }
  ASSERT_EQ(Frame(), 1);
  Decide(P(0));
  Decide(P(1));
  ASSERT_EQ(Frame(), 1);
  EXPECT_EQ(P(0).gaming + P(1).gaming, 2);
  bool both_waited = false;
  int32_t entered = 0;
  for (int32_t i = 0; i < 80000 && entered < 2; ++i) {
    ASSERT_EQ(Frame(), 1);
    EXPECT_NE(P(0).state, PSTATE_GARBAGE_DROP);
    EXPECT_NE(P(1).state, PSTATE_GARBAGE_DROP);
    for (int32_t k = 0; k < 2; ++k) {
      if (P(k).state == PSTATE_NAME_ENTRY) {
        if (P(1 - k).state == PSTATE_RESULT) both_waited = true;
        // Both sides write to the same table, so one must wait in its result state until the
        // other's name is done.
        EXPECT_NE(P(1 - k).state, PSTATE_NAME_ENTRY);
        // Three decisions accept the letters as they stand. The state changes on the next step, so
        // each entry is counted once.
        for (int32_t n = 0; n < 3; ++n) {
          P(k).command = CMD_DECIDE;
          NameEntryStep(ctx, k);
        }
        ++entered;
      }
    }
  }
  EXPECT_EQ(entered, 2);
  (void)both_waited;  // they finish apart unless their fields top out together
  // Two games fill rows 0 and 1 and push the -1 rows down; a third filled row would mean a game
  // was entered twice.
  EXPECT_GE(ctx->records[RANKING_TWO_PLAYER].score[1], 0);
  EXPECT_EQ(ctx->records[RANKING_TWO_PLAYER].score[2], -1);
}

// ---- Name plates ----------------------------------------------------------------------------

// The plate cell at (x, 52) of the background against the font (bitmap 2007, row 0): a letter
// shows its cell, a blank leaves the scene picture (drawn 20 pixels lower) as it was.
bool PlateShows(int32_t picture, int32_t x, char c) {
  // One pixel, 8 in from the cell's left and top, stands for the whole cell. It lies at y 60 on
  // the background, which is row 40 of the scene picture.
  const uint8_t got = shelltest::PixelAt(spSurfBackground, x + 8, 52 + 8);
  if (c == ' ') return got == shelltest::BitmapPixel(picture, x + 8, 52 + 8 - 20);
  return got == shelltest::BitmapPixel(2007, 16 * FontCellOf(static_cast<uint8_t>(c)) + 8, 8);
}

TEST_F(MatchModesTest, NamePlatesCarryTheSidesOrTheDemosFighters) {
  struct Case {
    int32_t scene, stage, picture;
    const char* left;   // four cells from x 240, y 52
    const char* right;  // four cells from x 337
  };
  for (const Case c : {Case{SCENE_VERSUS, 4, 3002, " 1P ", " 2P "}, Case{SCENE_TWO_PLAYER, 0, 3003, " 1P ", " 2P "},
                       Case{SCENE_DEMO, 5, 3003, g_fighter_labels[0], g_fighter_labels[6]},
                       Case{SCENE_DEMO, 0, 3003, g_fighter_labels[0], g_fighter_labels[1]}}) {
    // Stage and scene must be set before the bitmaps load. In the demo the stage also picks the
    // right plate: label stage + 1, so 6 for stage 5 and 1 for stage 0.
    ctx->stage = c.stage;
    ctx->scene = c.scene;
    SceneLoadBitmaps(ctx);
    Enter(c.scene);
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_TRUE(PlateShows(c.picture, 240 + 16 * k, c.left[k])) << c.scene << " left " << k;
      EXPECT_TRUE(PlateShows(c.picture, 337 + 16 * k, c.right[k])) << c.scene << " right " << k;
    }
  }
}

// ---- Demo -----------------------------------------------------------------------------------

TEST_F(MatchModesTest, DemoSetsUpTwoComputerPlayersOnTheStageSpeed) {
  // Set before entering, because the set-up takes player 1's character from the stage.
  ctx->stage = 5;
  Enter(SCENE_DEMO);
  EXPECT_EQ(ctx->game_mode, MODE_DEMO);
  EXPECT_EQ(P(0).character, 5);
  EXPECT_EQ(P(1).character, kDemoPlayer1Profile);
  // No level select and no round start: the demo's players begin directly at their first turn, and
  // neither counts as gaming.
  EXPECT_EQ(P(0).state, PSTATE_TURN_WAIT);
  EXPECT_EQ(P(0).fall_interval, P(1).fall_interval);
  EXPECT_EQ(P(0).gaming, 0);
  // Both fields fill under the computer's hands.
  for (int32_t i = 0; i < 600; ++i) ASSERT_EQ(Frame(), 1);
  // Erased blobs are added in, since a clear just before the check could leave a field nearly
  // empty.
  EXPECT_GT(P(0).blob_count + P(0).erased_total, 4);
  EXPECT_GT(P(1).blob_count + P(1).erased_total, 4);
}

TEST_F(MatchModesTest, DemoEndsOnlyOnAClickTheFirstJoystickButtonOrReturn) {
  struct Case {
    const char* name;
    std::function<void()> input;
    bool ends;
  };
  // clang-format off
  const Case cases[] = {
      {"left click", [this] { plat::headless::MouseButton(plat::kVkLButton, true); Pump(); }, true},
      {"Return held", [this] { Press(plat::kVkReturn); }, true},
      {"joystick 1 button 1",
       [this] {
         // The stick is set up centred with its buttons up, and only after the initialisation does
         // button 1 go down, so nothing but the button can end the demo.
         plat::JoystickCaps caps;
         caps.xMax = caps.yMax = 65535;
         caps.buttonCount = 2;
         plat::JoystickPosition pos;
         pos.x = pos.y = 32767;
         plat::headless::SetJoystick(0, true, caps, pos);
         InputInitJoystick(ctx, 0);
         pos.buttons = 1;
         plat::headless::SetJoystick(0, true, caps, pos);
       },
       true},
      {"right click", [this] { plat::headless::MouseButton(plat::kVkRButton, true); Pump(); }, false},
      {"Esc", [this] { Press(plat::kVkEscape); }, false},
      {"Space", [this] { Press(plat::kVkSpace); }, false},
      {"a letter", [this] { Press(plat::kVkA + 5); }, false},
      {"the keypad", [this] { Press(plat::kVkNumpad0 + 8); }, false},
      {"a stale computer rotation word",
       [this] { ctx->players[0].rotate_command = CMD_ROTATE_CCW; }, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx->stage = 2;
    Enter(SCENE_DEMO);
    // The match must run undisturbed for a second first, so an end seen later is due to the input.
    for (int32_t i = 0; i < 60; ++i) ASSERT_EQ(Run(), 1);
    c.input();
    int32_t ended_at = -1;
    // Counted from 0: an end at 0 is the first step after the input, at 1 the second. Ten steps
    // give a wrong input time to show itself.
    for (int32_t i = 0; i < 10 && ended_at < 0; ++i)
      if (Run() == 0) ended_at = i;
    if (c.ends) {
      EXPECT_GE(ended_at, 0);
      EXPECT_LE(ended_at, 1) << "a click is seen one step late";
    } else {
      EXPECT_EQ(ended_at, -1);
    }
    // Everything let go before the next case.
    plat::headless::MouseButton(plat::kVkLButton, false);
    // Keys, buttons and joystick belong to the headless platform and not to the scene, so entering
    // it again would not release them.
    plat::headless::MouseButton(plat::kVkRButton, false);
    for (int vk :
         {int{plat::kVkReturn}, int{plat::kVkEscape}, int{plat::kVkSpace}, plat::kVkA + 5, plat::kVkNumpad0 + 8})
      plat::headless::KeyUp(vk);
    Pump();
    plat::headless::SetJoystick(0, false, plat::JoystickCaps{}, plat::JoystickPosition{});
    InputInitJoystick(ctx, 0);
    // A click can leave its command here, and the next case would then start with it.
    ctx->menu_command = CMD_NONE;
  }
}

TEST_F(MatchModesTest, DemoWithoutInputEndsFiftyOneResultRunsAfterTheTopOut) {
  ctx->stage = 0;
  Enter(SCENE_DEMO);
  int32_t result_runs = 0;
  int32_t steps = 0;
  for (; steps < 400000; ++steps) {
    const int32_t before = P(0).state_frames;
    const int32_t r = Run();
    // Counted before the check for the end, so the closing run is one of the 51.
    if (P(0).state == PSTATE_RESULT && P(0).state_frames != before) ++result_runs;
    if (r == 0) break;
  }
  // The counter outlives the loop to tell a finished match from one that used up the limit.
  ASSERT_LT(steps, 400000) << "a computer match ends";
  EXPECT_EQ(result_runs, 51);
  EXPECT_TRUE(P(0).round_won == 0 || P(1).round_won == 0);
}

}  // namespace
}  // namespace modestest
