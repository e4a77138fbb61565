// The status items: next-pair preview, score and chain display, the waiting-garbage column,
// the versus win icons, and the puzzle's goal and number.
#include <algorithm>
#include <string>
#include <vector>

#include "display.h"
#include "draw_support.h"
#include "engine.h"
#include "field_draw.h"

namespace drawtest {
namespace {

Cell BlobCellOf(int32_t frame, int32_t colour) { return {32 * frame, 32 * (colour - 1)}; }

class StatusTest : public DrawTest {
 protected:
  // The nine digit cells from x as text: digits, 'x' for the multiplication sign, ' ' where
  // no digit cell starts; rows other than `row` show as '?'.
  std::string DigitsAt(int32_t x, int32_t y, int32_t row, int32_t cells = 9) {
    std::string s;
    for (int32_t i = 0; i < cells; ++i) {
      const Cell c = DigitCellAt(spSurfBack, x + 16 * i, y);
      if (c == Cell{}) {
        s += ' ';
      } else if (c.y != row) {
        s += '?';
      } else {
        s += c.x == 10 ? 'x' : static_cast<char>('0' + c.x);
      }
    }
    return s;
  }
  // The icons of a garbage column read from the top of the background: T thirty, 6 six,
  // 1 one; also checks that the column below them is the restored scene picture and that
  // from y 420 on it is black.
  std::string GarbageColumn(int32_t x) {
    std::string s;
    int32_t y = 20;
    for (;;) {
      const Cell c = SheetCellAt(spSurfBackground, x, y);
      if (c == Cell{352, 224}) {
        s += 'T';
        y += 32;
      } else if (c == Cell{320, 224}) {
        s += '6';
        y += 32;
      } else if (c == Cell{288, 224}) {
        s += '1';
        y += 16;
      } else {
        break;
      }
    }
    for (int32_t yy = y; yy < 420; ++yy) {
      for (int32_t xx = x; xx < x + 32; xx += 7) {
        if (PixelAt(spSurfBackground, xx, yy) != SceneryPixel(xx, yy - 20)) {
          ADD_FAILURE() << "column at " << xx << "," << yy << " not restored";
          return s;
        }
      }
    }
    for (int32_t yy = 420; yy < 480; yy += 3) EXPECT_EQ(PixelAt(spSurfBackground, x + 5, yy), 0) << yy;
    return s;
  }
};

TEST_F(StatusTest, PreviewPlacesBySideAndMode) {
  struct Case {
    int32_t mode, reverse, player, child_x, child_y;
  };
  const Case cases[] = {
      {MODE_STORY, 0, 0, 255, 75}, {MODE_STORY, 0, 1, 352, 75},  {MODE_STORY, 1, 0, 352, 75},
      {MODE_STORY, 1, 1, 255, 75}, {MODE_VERSUS, 1, 0, 255, 75}, {MODE_VERSUS, 1, 1, 352, 75},
      {MODE_DEMO, 1, 1, 352, 75},  {MODE_PUZZLE, 0, 0, 305, 95},
  };
  for (const Case& c : cases) {
    ResetPlayers();
    ctx->game_mode = c.mode;
    ctx->options.reverse = c.reverse;
    ctx->players[c.player].pair_queue[0] = {COLOUR_YELLOW, COLOUR_BLUE};
    Fill(spSurfBack, kBackFill);
    ASSERT_EQ(NextPairDraw(ctx, c.player), 1);
    // Both preview records start their blink: frame 17.
    const std::vector<Placed> want = {{c.child_x, c.child_y, BlobCellOf(17, COLOUR_BLUE)},
                                      {c.child_x, c.child_y + 32, BlobCellOf(17, COLOUR_YELLOW)}};
    std::vector<Cell> cells = {BlobCellOf(17, COLOUR_BLUE), BlobCellOf(17, COLOUR_YELLOW)};
    EXPECT_EQ(ToString(FindCells(spSurfBack, cells, plat::Rect{0, 0, 640, 480})), ToString(want))
        << "mode " << c.mode << " reverse " << c.reverse << " player " << c.player;
  }
}

TEST_F(StatusTest, PreviewReadsTheQueueSlotOfTheNextPair) {
  struct Case {
    int32_t mode, pair_pos, entry;
  };
  const Case cases[] = {{MODE_VERSUS, 5, 5},
                        {MODE_VERSUS, 256, 0},
                        {MODE_VERSUS, 300, 0},
                        {MODE_PUZZLE, 10, 10},
                        {MODE_PUZZLE, 256, 255}};
  for (const Case& c : cases) {
    ResetPlayers();
    ctx->game_mode = c.mode;
    PlayerRecord& p = ctx->players[0];
    for (ColourPair& e : p.pair_queue) e = {COLOUR_RED, COLOUR_RED};
    p.pair_queue[0] = {COLOUR_BLUE, COLOUR_YELLOW};
    p.pair_queue[5] = {COLOUR_GREEN, COLOUR_PURPLE};
    p.pair_queue[10] = {COLOUR_YELLOW, COLOUR_GREEN};
    p.pair_queue[255] = {COLOUR_PURPLE, COLOUR_BLUE};
    p.pair_pos = c.pair_pos;
    Fill(spSurfBack, kBackFill);
    ASSERT_EQ(NextPairDraw(ctx, 0), 1);
    const int32_t x = c.mode == MODE_PUZZLE ? 305 : 255, y = c.mode == MODE_PUZZLE ? 95 : 75;
    EXPECT_EQ(SheetCellAt(spSurfBack, x, y), BlobCellOf(17, p.pair_queue[c.entry].child)) << c.pair_pos;
    EXPECT_EQ(SheetCellAt(spSurfBack, x, y + 32), BlobCellOf(17, p.pair_queue[c.entry].pivot)) << c.pair_pos;
  }
}

TEST_F(StatusTest, PreviewOfTheItems) {
  ctx->game_mode = MODE_TWO_PLAYER;
  PlayerRecord& p = ctx->players[1];
  const std::vector<Cell> every = {Cell{32, 160}, Cell{480, 192}, BlobCellOf(17, 6)};
  // The digger: one wobbling blob in the child's place.
  p.pair_queue[0] = {COLOUR_DIGGER, COLOUR_DIGGER};
  Fill(spSurfBack, kBackFill);
  ASSERT_EQ(NextPairDraw(ctx, 1), 1);
  EXPECT_EQ(ToString(FindCells(spSurfBack, every, plat::Rect{0, 0, 640, 480})), ToString({{352, 75, Cell{32, 160}}}));
  EXPECT_EQ(SheetCellAt(spSurfBack, 352, 107), Cell{});
  // The drill: one 64 x 64 picture half a cell left of the child, picture by the blink.
  ResetPlayers();
  p.pair_queue[0] = {COLOUR_DRILL, COLOUR_DRILL};
  Fill(spSurfBack, kBackFill);
  ASSERT_EQ(NextPairDraw(ctx, 1), 1);
  EXPECT_EQ(ToString(FindCells(spSurfBack, every, plat::Rect{0, 0, 640, 480})), ToString({{336, 75, Cell{480, 192}}}));
  // An entry never filled in shows nothing.
  ResetPlayers();
  Fill(spSurfBack, kBackFill);
  const std::vector<uint8_t> blank = Bytes(spSurfBack);
  EXPECT_EQ(NextPairDraw(ctx, 1), 0);
  EXPECT_EQ(Bytes(spSurfBack), blank);
}

TEST_F(StatusTest, ScoreDigitsBySide) {
  struct Case {
    int32_t mode, reverse, player, score;
    int32_t x, y, row;
    const char* text;
  };
  const Case cases[] = {
      {MODE_VERSUS, 0, 0, 0, 240, 339, 0, "000000000"},
      {MODE_VERSUS, 0, 0, 120, 240, 339, 0, "000000120"},
      {MODE_VERSUS, 0, 1, 987654321, 255, 372, 1, "987654321"},
      {MODE_STORY, 1, 0, 4567, 255, 372, 1, "000004567"},
      {MODE_STORY, 1, 1, 4567, 240, 339, 0, "000004567"},
      {MODE_VERSUS, 1, 0, 4567, 240, 339, 0, "000004567"},
      // Nine cells hold at most this much.
      {MODE_VERSUS, 0, 0, 999999999, 240, 339, 0, "999999999"},
      {MODE_VERSUS, 0, 0, 2000000000, 240, 339, 0, "999999999"},
  };
  for (const Case& c : cases) {
    ResetPlayers();
    ctx->game_mode = c.mode;
    ctx->options.reverse = c.reverse;
    ctx->players[c.player].score = c.score;
    Fill(spSurfBack, kBackFill);
    ASSERT_EQ(ScoreDraw(ctx, c.player), 1);
    EXPECT_EQ(DigitsAt(c.x, c.y, c.row), c.text) << c.score;
    EXPECT_EQ(DigitsAt(c.x - 16, c.y, c.row, 1), " ");
    EXPECT_EQ(DigitsAt(c.x + 144, c.y, c.row, 1), " ");
  }
}

TEST_F(StatusTest, ChainShowsPointsAndRateRightAligned) {
  struct Case {
    int32_t player, points, rate;
    const char* text;  // the nine score cells
  };
  const Case cases[] = {
      {0, 120, 8, "    120x8"}, {1, 2560, 12, "  2560x12"},
      {0, 40, 1, "       40"},  // a first link of one group of four
      {0, 40, 0, "       40"},  {1, 0, 3, "      0x3"},
  };
  for (const Case& c : cases) {
    ResetPlayers();
    ctx->game_mode = MODE_VERSUS;
    PlayerRecord& p = ctx->players[c.player];
    p.score = 55555;
    p.chain_active = 1;
    p.chain_points = c.points;
    p.chain_rate = c.rate;
    Fill(spSurfBack, kBackFill);
    ASSERT_EQ(ScoreDraw(ctx, c.player), 1);
    const int32_t x = c.player == 0 ? 240 : 255, y = c.player == 0 ? 339 : 372;
    EXPECT_EQ(DigitsAt(x, y, c.player), c.text) << c.points << " " << c.rate;
  }
}

TEST_F(StatusTest, GarbageColumnIcons) {
  struct Case {
    int32_t pending;
    std::string icons;
  };
  const Case cases[] = {
      {0, ""},
      {1, "1"},
      {5, "11111"},
      {6, "6"},
      {29, "666611111"},
      {30, "T"},
      {35, "T11111"},
      {66, "TT6"},
      // Twelve thirties reach y 404: the six-icon that starts there is drawn (cut at 420 by
      // the black below), the rest would start lower and are not.
      {389, std::string(12, 'T') + "6"},
      {390, std::string(13, 'T')},
      {1000, std::string(13, 'T')},
  };
  for (const Case& c : cases) {
    ResetPlayers();
    ctx->game_mode = MODE_VERSUS;
    // Whatever the column showed before is gone.
    SurfaceFillRect(ctx, spSurfBackground, plat::Rect{608, 0, 640, 480}, 44);
    ctx->players[1].garbage_pending = c.pending;
    ctx->players[1].garbage_dirty = 1;
    ASSERT_EQ(PendingGarbageDraw(ctx), 1);
    EXPECT_EQ(ctx->players[1].garbage_dirty, 0);
    EXPECT_EQ(GarbageColumn(608), c.icons) << c.pending;
  }
}

TEST_F(StatusTest, GarbageColumnsByDirtyFlagAndSide) {
  ctx->game_mode = MODE_STORY;
  ctx->options.reverse = 1;
  ctx->players[0].garbage_pending = 7;
  ctx->players[0].garbage_dirty = 1;
  ctx->players[1].garbage_pending = 12;
  ctx->players[1].garbage_dirty = 0;
  ASSERT_EQ(PendingGarbageDraw(ctx), 1);
  EXPECT_EQ(GarbageColumn(608), "61");  // player 1 on the right
  EXPECT_EQ(GarbageColumn(0), "");      // player 2's flag was down: nothing drawn
  // A background loaded again (its field flag raised) gets its column back too.
  ctx->players[1].field_dirty = 1;
  ASSERT_EQ(PendingGarbageDraw(ctx), 1);
  EXPECT_EQ(GarbageColumn(0), "66");
}

TEST_F(StatusTest, VersusWinIcons) {
  const Cell one{64, 192}, ten{96, 192}, fifty{128, 192}, hundred{160, 192};
  struct Case {
    int32_t wins1, wins2;
    std::vector<Placed> icons;
  };
  auto units = [&](int32_t base, int32_t dir, int32_t n) {
    std::vector<Placed> v;
    for (int32_t j = 0; j < n; ++j) v.push_back({base + dir * 16 * (j / 5), 276 - 16 * (j % 5), one});
    return v;
  };
  auto join = [](std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {0, 0, {}},
      {57, 12, join(join({{240, 180, fifty}}, units(240, 1, 7)), join({{384, 180, ten}}, units(384, -1, 2)))},
      {100, 250, {{240, 180, hundred}, {368, 180, hundred}}},
      {75, 99,
       join(join({{240, 180, fifty}, {272, 180, ten}, {272, 196, ten}}, units(240, 1, 5)),
            join({{368, 180, fifty}, {352, 180, ten}, {352, 196, ten}, {336, 180, ten}, {336, 196, ten}},
                 units(384, -1, 9)))},
      {10, 49,
       join({{240, 180, ten}},
            join({{384, 180, ten}, {384, 196, ten}, {368, 180, ten}, {368, 196, ten}}, units(384, -1, 9)))},
      {-3, 50, {{368, 180, fifty}}},
  };
  for (const Case& c : cases) {
    ctx->players[0].wins = c.wins1;
    ctx->players[1].wins = c.wins2;
    ctx->game_mode = MODE_VERSUS;
    ctx->options.reverse = 1;  // the win counts keep their sides
    Fill(spSurfBack, kBackFill);
    ASSERT_EQ(VersusDrawWins(ctx), 1);
    std::vector<Placed> want = c.icons;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(ToString(FindCells(spSurfBack, {one, ten, fifty, hundred}, plat::Rect{0, 0, 640, 480})), ToString(want))
        << c.wins1 << " / " << c.wins2;
  }
}

TEST_F(StatusTest, PuzzleGoalGlyphs) {
  ctx->game_mode = MODE_PUZZLE;
  const int32_t list[kPuzzleGoalGlyphs] = {0, 12, 25, 44, -1, 7, 7, 7, 7, 7, 7, 7, 7};
  std::copy(std::begin(list), std::end(list), ctx->puzzle.goal_glyphs);
  Fill(spSurfBack, kBackFill);
  ASSERT_EQ(PuzzleGoalDraw(ctx), 1);
  EXPECT_EQ(SheetCellAt(spSurfBack, 370, 265), (Cell{0, 0}));
  EXPECT_EQ(SheetCellAt(spSurfBack, 407, 265), (Cell{384, 0}));
  EXPECT_EQ(SheetCellAt(spSurfBack, 444, 265), (Cell{160, 32}));
  EXPECT_EQ(SheetCellAt(spSurfBack, 481, 265), (Cell{128, 64}));
  EXPECT_EQ(SheetCellAt(spSurfBack, 370, 302), Cell{});  // the list ended

  // Without an end mark all thirteen places are used, four a row.
  for (int32_t n = 0; n < kPuzzleGoalGlyphs; ++n) ctx->puzzle.goal_glyphs[n] = 20 + n;
  Fill(spSurfBack, kBackFill);
  ASSERT_EQ(PuzzleGoalDraw(ctx), 1);
  for (int32_t n = 0; n < kPuzzleGoalGlyphs; ++n) {
    EXPECT_EQ(SheetCellAt(spSurfBack, 370 + 37 * (n % 4), 265 + 37 * (n / 4)), (Cell{32 * n, 32})) << n;
  }
  EXPECT_EQ(SheetCellAt(spSurfBack, 407, 376), Cell{});
}

TEST_F(StatusTest, PuzzleNumberIsOneBased) {
  struct Case {
    int32_t number;
    const char* text;
  };
  for (const Case& c : {Case{0, "1  "}, Case{9, "10 "}, Case{49, "50 "}, Case{998, "999"}, Case{1234, "123"}}) {
    ctx->puzzle.number = c.number;
    Fill(spSurfBack, kBackFill);
    ASSERT_EQ(PuzzleNumberDraw(ctx), 1);
    EXPECT_EQ(DigitsAt(540, 193, 0, 3), c.text) << c.number;
    EXPECT_EQ(DigitsAt(588, 193, 0, 1), " ");
  }
}

}  // namespace
}  // namespace drawtest
