// Puzzle 1 played with the keys, through the one-player poll of the real scene step.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/input.h"

#include "input.h"
#include "puzzle.h"
#include "scene_support.h"

namespace {

// Solves puzzle index 0 by key presses, one scene step at a time. Each of up to four pairs is
// awaited, turned, moved left and sent down, and the test then idles until the scene returns 0.
// Hold and Wait both stop early at that 0 and pass it on, which ends the loops in the test.
class PuzzleKeysTest : public scenetest::SceneTest {
 protected:
  int32_t Hold(int vk, int32_t steps) {
    g_key_down[vk] = 1;
    plat::headless::KeyDown(vk);
    int32_t r = 1;
    for (int32_t i = 0; i < steps && r != 0; ++i) r = Idle(ScenePuzzlePlayRun);
    g_key_down[vk] = 0;
    plat::headless::KeyUp(vk);
    return r;
  }
  int32_t Wait(int32_t steps) {
    int32_t r = 1;
    for (int32_t i = 0; i < steps && r != 0; ++i) r = Idle(ScenePuzzlePlayRun);
    return r;
  }
};

TEST_F(PuzzleKeysTest, FirstPuzzleByKeypad) {
  ctx->options.use_10key = 1;
  ctx->puzzle.number = 0;
  ctx->scene = SCENE_PUZZLE_PLAY;
  ScenePuzzlePlayInit(ctx);
  PlayerRecord& p = ctx->players[0];
  Hold(plat::kVkReturn, 1);
  int32_t r = Wait(60);
  for (int32_t pair = 0; pair < 4 && r != 0; ++pair) {
    for (int32_t i = 0; i < 200 && p.state != PSTATE_FALLING; ++i) r = Wait(1);
    ASSERT_EQ(p.state, PSTATE_FALLING) << "pair " << pair;
    r = Hold(plat::kVkLeft, 1);  // turn: the child to the left
    r = Wait(2);
    EXPECT_EQ(p.orientation, ORIENT_LEFT) << "pair " << pair;
    r = Hold(plat::kVkNumpad0 + 4, 1);
    r = Wait(2);
    // The child lies left of the pivot, so pivot column 1 puts the pair in columns 0 and 1.
    EXPECT_EQ(p.blobs[p.pivot_slot].column, 1) << "pair " << pair;
    // Down until the pair has landed.
    g_key_down[plat::kVkNumpad0 + 2] = 1;
    for (int32_t i = 0; i < 300 && r != 0 && p.state == PSTATE_FALLING; ++i) r = Wait(1);
    g_key_down[plat::kVkNumpad0 + 2] = 0;
  }
  for (int32_t i = 0; i < 2000 && r != 0; ++i) r = Wait(1);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(ctx->puzzle.number, 1);
  EXPECT_EQ(ctx->next_scene, SCENE_PUZZLE_HINT);
  // best_puzzle holds the index of the solved puzzle, number the one after it.
  EXPECT_EQ(ctx->options.best_puzzle, 0);
}

}  // namespace
