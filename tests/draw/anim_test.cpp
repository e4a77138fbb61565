// The per-frame animation of blob records: what each kind shows frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crt.h"

#include "field_draw.h"

namespace {

// n steps of the animation from a record as the engine leaves it.
std::vector<int32_t> Frames(BlobSprite b, int32_t n, int32_t (*step)(BlobSprite*) = BlobAnimFrame) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < n; ++i) out.push_back(step(&b));
  return out;
}

// A sequence written as runs: {frame, steps}.
std::vector<int32_t> Runs(std::initializer_list<std::pair<int32_t, int32_t>> runs) {
  std::vector<int32_t> out;
  for (auto [frame, n] : runs) out.insert(out.end(), n, frame);
  return out;
}

BlobSprite Blob(int32_t kind, int32_t colour, int32_t countdown = 0, int32_t links = 0) {
  BlobSprite b{};
  b.kind = kind;
  b.colour = colour;
  b.countdown = countdown;
  b.links = links;
  b.row = 10;
  return b;
}

TEST(BlobAnim, LinkFramesFromTheFourNeighbourBits) {
  struct Case {
    int32_t links, frame;
  };
  const Case cases[] = {
      {0, 0},
      {kLinkUp, 1},
      {kLinkLeft, 2},
      {kLinkDown, 4},
      {kLinkRight, 8},
      {kLinkUp | kLinkDown, 5},
      {kLinkLeft | kLinkRight, 10},
      {kLinkUp | kLinkLeft | kLinkDown | kLinkRight, 15},
      {kLinkRight | kLinkDown, 12},
      // Any other bit makes the value meaningless: the plain picture.
      {kLinkUp | 0x2, 0},
      {0x10000, 0},
      {-1, 0},
  };
  for (const Case& c : cases) {
    const BlobSprite b = Blob(BLOB_SETTLED, COLOUR_RED, 0, c.links);
    EXPECT_EQ(BlobConnectFrame(&b), c.frame) << std::hex << c.links;
  }
}

TEST(BlobAnim, LandingBounceThenRest) {
  // Landed: countdown 1, phase 0 (set by the engine when a falling blob lands).
  const std::vector<int32_t> want = Runs({{16, 2}, {17, 3}, {0, 3}, {16, 3}, {17, 3}, {0, 20}});
  EXPECT_EQ(Frames(Blob(BLOB_LANDED, COLOUR_BLUE, 1), 34), want);
  // A locked blob that goes on stepping bounces the same way.
  EXPECT_EQ(Frames(Blob(BLOB_LOCKED, COLOUR_BLUE, 1), 34), want);
  // The drill bounces through its own pictures 1, 2 and 0.
  EXPECT_EQ(Frames(Blob(BLOB_LANDED, COLOUR_DRILL, 1), 34), Runs({{1, 2}, {2, 3}, {0, 3}, {1, 3}, {2, 3}, {0, 20}}));
}

TEST(BlobAnim, VanishFlashesThenSquashesAndHoldsTheLastFrame) {
  // Vanishing starts at countdown 0, phase 0; the flash shows the linked resting picture.
  const BlobSprite start = Blob(BLOB_VANISHING, COLOUR_GREEN, 0, kLinkLeft | kLinkDown);
  const int32_t rest = 6;
  std::vector<int32_t> want;
  for (int32_t i = 0; i < 4; ++i) {
    want.insert(want.end(), 2, rest);
    want.insert(want.end(), 2, kFrameHidden);
  }
  const std::vector<int32_t> tail = Runs({{16, 2}, {17, 2}, {18, 3}, {16, 2}, {17, 2}, {18, 257}});
  want.insert(want.end(), tail.begin(), tail.end());
  // After the long hold it would start over (the pop frees it long before).
  want.insert(want.end(), 2, rest);
  EXPECT_EQ(Frames(start, static_cast<int32_t>(want.size())), want);
}

TEST(BlobAnim, FallingBlinkEveryFourthFrame) {
  EXPECT_EQ(Frames(Blob(BLOB_FALLING, COLOUR_YELLOW), 17), Runs({{19, 4}, {0, 4}, {19, 4}, {0, 4}, {19, 1}}));
}

TEST(BlobAnim, KindsWithoutAnimationShowTheirPlainFrameAndKeepTheirCounters) {
  for (int32_t kind : {BLOB_FREE, BLOB_SETTLED, BLOB_DRILL_PARTNER}) {
    BlobSprite b = Blob(kind, COLOUR_RED, 3);
    b.phase = 2;
    EXPECT_EQ(BlobAnimFrame(&b), 0) << kind;
    EXPECT_EQ(b.countdown, 3);
    EXPECT_EQ(b.phase, 2);
  }
}

TEST(BlobAnim, PreviewBlinksWithRandomPauses) {
  plat::CrtSrand(7);
  BlobSprite b = Blob(BLOB_PREVIEW, COLOUR_RED);
  // Runs of one frame in the order 17, 18, 0, 17, ...: 17 and 18 for 1 or 2 frames, the
  // resting picture for 10 to 34.
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (int32_t i = 0; i < 4000; ++i) {
    const int32_t f = BlobAnimFrame(&b);
    if (runs.empty() || runs.back().first != f) {
      runs.push_back({f, 1});
    } else {
      ++runs.back().second;
    }
  }
  runs.pop_back();  // cut off by the end of the loop
  ASSERT_GT(runs.size(), 100u);
  const int32_t order[3] = {17, 18, 0};
  bool short_seen = false, long_seen = false;
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_EQ(runs[i].first, order[i % 3]) << "run " << i;
    if (runs[i].first == 0) {
      EXPECT_GE(runs[i].second, 10);
      EXPECT_LE(runs[i].second, 34);
    } else {
      EXPECT_GE(runs[i].second, 1);
      EXPECT_LE(runs[i].second, 2);
      short_seen |= runs[i].second == 1;
      long_seen |= runs[i].second == 2;
    }
  }
  EXPECT_TRUE(short_seen && long_seen);
}

TEST(BlobAnim, DiggerWobble) {
  for (int32_t kind : {BLOB_PREVIEW, BLOB_FALLING, BLOB_LANDED}) {
    EXPECT_EQ(Frames(Blob(kind, COLOUR_DIGGER), 21, DiggerWobbleFrame), Runs({{1, 5}, {0, 5}, {2, 5}, {0, 5}, {1, 1}}))
        << kind;
  }
  // Other kinds stand still.
  BlobSprite b = Blob(BLOB_SETTLED, COLOUR_DIGGER, 3);
  EXPECT_EQ(DiggerWobbleFrame(&b), 0);
  EXPECT_EQ(b.countdown, 3);
}

TEST(BlobAnim, CountersOutsideTheirTablesStayInsideTheSheet) {
  // Records written by someone else may hold any values; no frame outside the sheet comes out.
  for (int32_t kind = 0; kind <= 7; ++kind) {
    for (int32_t phase : {-5, -1, 3, 6, 14, 99}) {
      for (int32_t countdown : {-3, 0, 1, 300}) {
        BlobSprite b = Blob(kind, COLOUR_RED, countdown);
        b.phase = phase;
        for (int32_t i = 0; i < 40; ++i) {
          const int32_t f = BlobAnimFrame(&b);
          ASSERT_TRUE(f == kFrameHidden || (f >= 0 && f <= 19)) << kind << " " << phase << " " << f;
        }
        BlobSprite d = Blob(kind, COLOUR_DIGGER, countdown);
        d.phase = phase;
        for (int32_t i = 0; i < 12; ++i) {
          const int32_t f = DiggerWobbleFrame(&d);
          ASSERT_TRUE(f >= 0 && f <= 2) << kind << " " << phase << " " << f;
        }
      }
    }
  }
}

}  // namespace
