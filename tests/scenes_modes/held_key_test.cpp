// A key held from play into the name entry, through the two-player scene's own input poll:
// the step by step letters of the entry while player 2 keeps the drop key down across the
// game's end, and what a fresh press does after it is let go.
#include <vector>

#include "frame.h"
#include "modes_support.h"
#include "ranking.h"
#include "settings.h"

namespace modestest {
namespace {

class HeldKeyTest : public ModesTest {
 protected:
  int32_t Frame() {
    const int32_t r = Run();
    SceneDrawFrame(ctx);
    return r;
  }
  // A press held for one step, then one step up.
  void Tap(int vk) {
    Press(vk);
    ASSERT_EQ(Frame(), 1);
    Release(vk);
    ASSERT_EQ(Frame(), 1);
  }
};

TEST_F(HeldKeyTest, DropKeyHeldAcrossTheGameEndMovesTheFirstLetterOnTheMenuRepeat) {
  const int kPad2 = plat::kVkNumpad0 + 2;
  Enter(SCENE_TWO_PLAYER);
  RecordsSetDefault(ctx);
  ctx->records[RANKING_TWO_PLAYER].score[4] = 1000;  // any finished game from level 5 ranks
  Tap(plat::kVkReturn);                              // player 2 joins
  ASSERT_EQ(P(1).state, PSTATE_LEVEL_SELECT);
  Tap(kPad2);
  Tap(kPad2);
  EXPECT_EQ(P(1).menu_cursor, 4);
  Tap(plat::kVkReturn);
  ASSERT_EQ(P(1).gaming, 1);

  // Down held from here on: every pair falls at once until the field tops out.
  Press(kPad2);
  int32_t ended = -1, opened = -1;
  for (int32_t i = 0; i < 60000 && opened < 0; ++i) {
    ASSERT_EQ(Frame(), 1);
    if (ended < 0 && P(1).gaming == 0) ended = i;
    if (P(1).state == PSTATE_NAME_ENTRY) opened = i;
  }
  ASSERT_GE(ended, 0);
  ASSERT_GE(opened, 0) << "no name entry";
  const int32_t row = P(1).rank_slot;
  ASSERT_EQ(row, 4);
  const RankingTable& t = ctx->records[RANKING_TWO_PLAYER];
  // The entry opens on the step after the game's end. The key was never let go, so the entry
  // sees no new press: the held move rests its seven steps and then fires every third step, as
  // in any menu, counted from the end of play (the tenth step after it is the first letter's
  // first move). A person's press of a few steps that spans the end moves nothing.
  EXPECT_EQ(opened, ended + 1);
  std::vector<int32_t> letters;
  for (int32_t i = 0; i < 20; ++i) {
    ASSERT_EQ(Frame(), 1);
    letters.push_back(t.name[row][0]);
  }
  EXPECT_EQ(letters, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
  EXPECT_EQ(P(1).menu_cursor, 0);

  // Let go, the letter stays; each fresh press then moves it once, on its first step.
  Release(kPad2);
  ASSERT_EQ(Frame(), 1);
  EXPECT_EQ(t.name[row][0], 4);
  Tap(kPad2);
  EXPECT_EQ(t.name[row][0], 5);
  Tap(plat::kVkNumpad0 + 8);
  Tap(plat::kVkNumpad0 + 8);
  EXPECT_EQ(t.name[row][0], 3);
}

}  // namespace
}  // namespace modestest
