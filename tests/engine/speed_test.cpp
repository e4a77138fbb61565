// The pair lists, the speed parameters of every mode and their steps, and the two-player
// item schedule.
#include <gtest/gtest.h>

#include <algorithm>

#include "match_harness.h"
#include "platform/crt.h"

namespace {

using test::MatchHarness;

// Joins the first n pairs as two digits each, pivot first, so {1, 4} becomes "14 ". Each pair ends
// in a space, which the expected strings must include.
std::string Pairs(const ColourPair* list, int32_t n) {
  std::string s;
  for (int32_t i = 0; i < n; ++i) s += std::to_string(list[i].pivot) + std::to_string(list[i].child) + " ";
  return s;
}

TEST(PairLists, ShuffleFromAKnownSeedAndHistory) {
  auto ctx = std::make_unique<GameContext>();
  // Both halves run 1 to 5 repeatedly over 256 slots. Since 256 = 51 x 5 + 1, colour 1 occurs 52
  // times and the others 51, which are the counts checked further down.
  for (int32_t i = 0; i < kPairQueueLength; ++i) ctx->pair_list5[i] = {i % 5 + 1, i % 5 + 1};
  plat::CrtSrand(1);
  // Values from an independent implementation of the rule.
  PairListShuffle(ctx.get());
  EXPECT_EQ(Pairs(ctx->pair_list5, 8), "14 33 11 32 22 41 32 34 ");
  PairListShuffle(ctx.get());  // starts from the previous order
  // Neither the list nor the seed is reset between the two shuffles, so these values depend on the
  // first call as well.
  EXPECT_EQ(Pairs(ctx->pair_list5, 8), "12 44 52 32 44 44 24 54 ");
  // Purple has no fixed replacement: the third pair turns 52 into 12, the last turns 54 into 44.
  EXPECT_EQ(Pairs(ctx->pair_list4, 8), "12 44 12 32 44 44 24 44 ");
  // Comparing the generator's state catches a change in the number of draws even when the first
  // eight pairs still match.
  EXPECT_EQ(plat::CrtRandState(), 231281597u);
  // Each half keeps its colours: 52 of colour 1, 51 of each other; the four-colour list has
  // no purple and differs from the five-colour one only where purple was.
  for (int32_t h = 0; h < 2; ++h) {
    // Indexed by colour. Pass 0 tallies the pivots and pass 1 the children, because each half must
    // keep its own counts.
    int32_t counts[9] = {};
    for (const ColourPair& p : ctx->pair_list5) ++counts[h == 0 ? p.pivot : p.child];
    EXPECT_EQ(counts[1], 52);
    for (int32_t c = 2; c <= 5; ++c) EXPECT_EQ(counts[c], 51);
  }
  for (int32_t i = 0; i < kPairQueueLength; ++i) {
    const ColourPair a = ctx->pair_list5[i], b = ctx->pair_list4[i];
    EXPECT_TRUE(b.pivot >= 1 && b.pivot <= 4 && b.child >= 1 && b.child <= 4) << i;
    EXPECT_TRUE(a.pivot == COLOUR_PURPLE || a.pivot == b.pivot) << i;
    EXPECT_TRUE(a.child == COLOUR_PURPLE || a.child == b.child) << i;
  }
}

TEST(Speed, RoundStartParameters) {
  struct Case {
    const char* what;
    int32_t mode, row, com_level;
    // The fall is in milliseconds, the lock and next-pair delays are in state runs, and the quota
    // is in erased blobs.
    int32_t fall, lock, quota, delay;
    bool five_colours;
  };
  // On story row 0 the computer level alters only the fall: 720, 480 and 160 for levels 0, 1 and
  // 3, with 7 treated as 3. The puzzle row is given level 3 yet expects 480, so that mode does not
  // apply the level.
  const Case cases[] = {
      {"story 0, normal", MODE_STORY, 0, 1, 480, 22, 32, 4, false},
      {"story 0, easy", MODE_STORY, 0, 0, 720, 22, 32, 4, false},
      {"story 0, hardest", MODE_STORY, 0, 3, 160, 22, 32, 4, false},
      {"story 1", MODE_STORY, 1, 1, 416, 22, 32, 4, true},
      {"story 2, hard", MODE_STORY, 2, 2, 176, 22, 32, 4, true},
      {"story 15, hardest", MODE_STORY, 15, 3, 3, 13, 64, 4, true},
      {"story, level out of range clamps", MODE_STORY, 0, 7, 160, 22, 32, 4, false},
      {"demo 4", MODE_DEMO, 4, 1, 160, 21, 40, 4, true},
      {"versus 0", MODE_VERSUS, 0, 1, 128, 21, 32, 4, false},
      {"versus 1", MODE_VERSUS, 1, 1, 128, 21, 32, 2, true},
      {"versus 2", MODE_VERSUS, 2, 1, 64, 20, 32, 1, true},
      {"versus 3", MODE_VERSUS, 3, 1, 64, 20, 32, 0, true},
      {"versus 4", MODE_VERSUS, 4, 1, 64, 20, 32, 1, true},
      {"two-player 0", MODE_TWO_PLAYER, 0, 1, 256, 21, 4, 4, false},
      {"two-player 2", MODE_TWO_PLAYER, 2, 1, 64, 18, 4, 2, true},
      {"two-player 4", MODE_TWO_PLAYER, 4, 1, 48, 17, 4, 1, true},
      {"puzzle", MODE_PUZZLE, 0, 3, 480, 22, 32, 4, false},
  };
  for (const Case& c : cases) {
    MatchHarness h(c.mode);
    h.ctx()->options.com_level = c.com_level;
    PlayerRecord* p = h.player(0);
    // The row goes into all three fields, so one table serves every mode whichever field it reads.
    p->character = c.row;
    p->level = c.row;
    p->level_choice = c.row;
    // 9 is in neither pair list, so a slot still holding it was not written by PlayerSpeedInit.
    for (ColourPair& q : p->pair_queue) q = {9, 9};
    PlayerSpeedInit(h.ctx(), 0);
    EXPECT_EQ(p->fall_interval, c.fall) << c.what;
    EXPECT_EQ(p->lock_delay, c.lock) << c.what;
    EXPECT_EQ(p->step_quota, c.quota) << c.what;
    EXPECT_EQ(p->next_pair_delay, c.delay) << c.what;
    EXPECT_EQ(p->speed_step, 0) << c.what;
    if (c.mode == MODE_PUZZLE) {
      EXPECT_EQ(p->pair_queue[5].pivot, 9) << "puzzle pairs are the puzzle's own";
      continue;
    }
    const ColourPair* want = c.five_colours ? h.ctx()->pair_list5 : h.ctx()->pair_list4;
    // Covers the whole queue, so a single slot left at {9, 9} fails the case.
    EXPECT_TRUE(std::equal(want, want + kPairQueueLength, p->pair_queue, [](const ColourPair& a, const ColourPair& b) {
      return a.pivot == b.pivot && a.child == b.child;
    })) << c.what;
  }
  // Story and demo set both players from player 1's stage, the person's speed too.
  MatchHarness h(MODE_STORY);
  h.player(0)->character = 5;
  h.player(1)->character = 0;
  // One call for player 0 has to set up both records. Player 1's own character 0 would give 480,
  // so 128 can only come from stage 5.
  PlayerSpeedInit(h.ctx(), 0);
  EXPECT_EQ(h.player(1)->fall_interval, 128);
  EXPECT_EQ(h.player(1)->level, 5);
}

TEST(Speed, StepsAtTheirThresholds) {
  struct Case {
    const char* what;
    int32_t mode, level, step, erased;
    int32_t step_after, quota_left, level_after, fall_after;
  };
  // Erased blobs are spent one quota at a time: 70 at a quota of 32 gives two steps and leaves 6.
  // The quota is renewed after each step: from step 3 of two-player level 0, 8 blobs pay 4 for
  // step 4, whose quota is 8, so the other 4 stay. In the final versus row, 64 is still the
  // starting interval, not the 1 that reaching step 7 sets.
  const Case cases[] = {
      {"versus 0, one short", MODE_VERSUS, 0, 0, 31, 0, 31, 0, 128},
      {"versus 0, quota reached", MODE_VERSUS, 0, 0, 32, 1, 0, 0, 112},
      {"versus 0, two quotas", MODE_VERSUS, 0, 0, 70, 2, 6, 0, 80},
      {"versus 2, to the last step", MODE_VERSUS, 2, 6, 40, 7, 8, 2, 1},
      {"versus, step 7 is final", MODE_VERSUS, 2, 7, 500, 7, 500, 2, 64},  // untouched
      {"two-player 1, eight blobs, two steps", MODE_TWO_PLAYER, 1, 0, 8, 2, 0, 1, 96},
      {"two-player 0 step 3, eight blobs, one step", MODE_TWO_PLAYER, 0, 3, 8, 4, 4, 0, 80},
      {"two-player 0 step 7, level up", MODE_TWO_PLAYER, 0, 7, 8, 0, 0, 1, 128},
      {"two-player 11 step 7, row 11 stays", MODE_TWO_PLAYER, 11, 7, 8, 0, 0, 12, 1},
      {"two-player 98 stays", MODE_TWO_PLAYER, 98, 7, 8, 0, 0, 98, 1},
      {"puzzle row 0", MODE_PUZZLE, 0, 0, 32, 1, 0, 0, 416},
      {"puzzle wraps past 15", MODE_PUZZLE, 0, 15, 64, 0, 0, 0, 480},
      {"story never steps", MODE_STORY, 0, 0, 500, 0, 500, 0, 480},
      {"demo never steps", MODE_DEMO, 0, 0, 500, 0, 500, 0, 480},
  };
  for (const Case& c : cases) {
    MatchHarness h(c.mode);
    PlayerRecord* p = h.player(0);
    p->level = c.level;
    p->level_choice = 1;  // no items
    PlayerSpeedInit(h.ctx(), 0);
    // Put the player at its step as the earlier turns would have.
    p->speed_step = c.step;
    // Written again because PlayerSpeedInit can set the level itself, as story mode does from the
    // stage.
    p->level = c.level;
    // A quota of -1 marks the last versus step, where even 500 erased blobs change nothing.
    if (c.mode == MODE_VERSUS) p->step_quota = c.step == 7 ? -1 : 32;
    if (c.mode == MODE_TWO_PLAYER)
      p->step_quota = c.level == 0 && c.step >= 4 ? 8 : (c.step == 7 && c.level >= 7 ? 8 : 4);
    // Puzzle steps 0 to 2 cost 32 blobs and later ones 64, so 64 blobs at step 15 pay for exactly
    // one step, the wrap to 0.
    if (c.mode == MODE_PUZZLE) p->step_quota = c.step < 3 ? 32 : 64;
    p->erased_quota = c.erased;
    PlayerSpeedAdvance(p, c.mode);
    EXPECT_EQ(p->speed_step, c.step_after) << c.what;
    EXPECT_EQ(p->erased_quota, c.quota_left) << c.what;
    EXPECT_EQ(p->level, c.level_after) << c.what;
    EXPECT_EQ(p->fall_interval, c.fall_after) << c.what;
  }
}

TEST(Speed, LevelUpKeepsTheUpcomingPair) {
  MatchHarness h(MODE_TWO_PLAYER);
  PlayerRecord* p = h.player(0);
  p->level = 0;
  p->level_choice = 1;
  PlayerSpeedInit(h.ctx(), 0);
  // Step 7 with a full quota of 8 is one step short of the next level, so the call below must
  // level up and refill the queue.
  p->speed_step = 7;
  p->step_quota = 8;
  p->erased_quota = 8;
  p->pair_pos = 17;
  // Items stand in both slots to tell the outcomes apart: slot 17, the upcoming pair, must survive
  // the refill and slot 18 must not.
  p->pair_queue[17] = {COLOUR_DRILL, COLOUR_DRILL};
  p->pair_queue[18] = {COLOUR_DIGGER, COLOUR_DIGGER};
  PlayerSpeedAdvance(p, MODE_TWO_PLAYER);
  // Effect n is queued at bit 8 + n, above the chain sounds in the low bits.
  EXPECT_TRUE(p->sfx_bits & (1 << (8 + SFX_LEVEL_UP)));
  EXPECT_EQ(p->level, 1);
  EXPECT_EQ(p->pair_queue[17].pivot, COLOUR_DRILL);
  // Every other slot now holds the five-colour list of level 1.
  EXPECT_EQ(p->pair_queue[18].pivot, h.ctx()->pair_list5[18].pivot);
  EXPECT_EQ(p->pair_queue[0].child, h.ctx()->pair_list5[0].child);
}

TEST(Speed, ItemSchedule) {
  // Level choice 2: a digger into the slot after the upcoming pair on the 40th turn, then
  // every 48; choice 4 the same with the drill.
  for (int32_t choice : {2, 4}) {
    MatchHarness h(MODE_TWO_PLAYER);
    PlayerRecord* p = h.player(0);
    p->level_choice = choice;
    p->level = choice;
    PlayerSpeedInit(h.ctx(), 0);
    std::vector<int32_t> turns;
    // 140 turns take in the 40th, 88th and 136th, while the next item would be due on turn 184.
    for (int32_t turn = 1; turn <= 140; ++turn) {
      p->pair_pos = turn % kPairQueueLength;
      PlayerScheduleItem(p);
      const ColourPair q = p->pair_queue[(p->pair_pos + 1) % kPairQueueLength];
      if (q.pivot == COLOUR_DIGGER || q.pivot == COLOUR_DRILL) {
        EXPECT_EQ(q.pivot, choice == 2 ? COLOUR_DIGGER : COLOUR_DRILL);
        turns.push_back(turn);
        // This slot is the upcoming pair on the next turn, so the item is replaced by a plain pair
        // to keep it from affecting that call.
        p->pair_queue[(p->pair_pos + 1) % kPairQueueLength] = {1, 1};
      }
    }
    EXPECT_EQ(turns, (std::vector<int32_t>{40, 88, 136})) << choice;
  }
  // Level choice 0: only with two or more columns filled into rows 2 to 0, each item once.
  MatchHarness h(MODE_TWO_PLAYER);
  PlayerRecord* p = h.player(0);
  p->level_choice = 0;
  PlayerSpeedInit(h.ctx(), 0);
  // Fields are loaded from the bottom up, so eleven strings fill rows 2 to 12. One column that
  // high is not enough, and slot 4 must keep its pair from the list.
  const std::vector<std::string> one_high = {"G.....", "G.....", "G.....", "G.....", "G.....", "G.....",
                                             "G.....", "G.....", "G.....", "G.....", "G....."};
  test::LoadField(p, one_high);
  p->pair_pos = 3;
  PlayerScheduleItem(p);
  EXPECT_EQ(p->pair_queue[4].pivot, h.ctx()->pair_list4[4].pivot);
  std::vector<std::string> two_high = one_high;
  // Column 5 now reaches row 2 too, which makes the two high columns the schedule asks for.
  for (std::string& r : two_high) r[5] = 'Y';
  test::LoadField(p, two_high);
  p->pair_queue[3] = {COLOUR_DIGGER, COLOUR_DIGGER};  // the upcoming pair is an item: nothing
  PlayerScheduleItem(p);
  EXPECT_EQ(p->pair_queue[4].pivot, h.ctx()->pair_list4[4].pivot);
  // With a plain upcoming pair again, nothing holds the items back.
  p->pair_queue[3] = {1, 2};
  std::vector<int32_t> items;
  for (int32_t turn = 0; turn < 4; ++turn) {
    // The position stays at 3, so slot 4 is reset before each call, and a pivot of 1 afterwards
    // means that no item was placed.
    p->pair_queue[4] = {1, 1};
    PlayerScheduleItem(p);
    items.push_back(p->pair_queue[4].pivot);
  }
  // One of each, in either order, then nothing more.
  ASSERT_EQ(items.size(), 4u);
  // The sum accepts either order but rejects the same item twice.
  EXPECT_EQ(items[0] + items[1], COLOUR_DIGGER + COLOUR_DRILL);
  EXPECT_EQ(items[2], 1);
  EXPECT_EQ(items[3], 1);
}

}  // namespace
