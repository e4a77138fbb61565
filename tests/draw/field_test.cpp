// The fields: where each player's blobs go, which sheet cell each kind of blob shows, the
// settled blobs on the background, the mask under a field, and lost surfaces.
#include <algorithm>
#include <vector>

#include "platform/headless_display.h"

#include "display.h"
#include "draw_support.h"
#include "engine.h"
#include "field_draw.h"

namespace drawtest {
namespace {

// Cells are 32 x 32, one column per frame and one row per colour from 1 on: frame 19 of colour 6
// is {608, 160}.
Cell BlobCellOf(int32_t frame, int32_t colour) { return {32 * frame, 32 * (colour - 1)}; }

class FieldTest : public DrawTest {
 protected:
  // The pointer leads into the player's own blob array, so a test can change the record in place;
  // it stands for another blob once the slot is freed and reused.
  BlobSprite* Spawn(int32_t p, int32_t column, int32_t half_row, int32_t colour, int32_t kind) {
    const int32_t slot = BlobSpawn(&ctx->players[p], column, half_row, colour, kind);
    EXPECT_GE(slot, 0);
    return &ctx->players[p].blobs[slot];
  }
  // Draws the blob once on a freshly filled back buffer; the cell found at its place.
  Cell DrawOnce(BlobSprite* b, int32_t p, int32_t x, int32_t y, int32_t* result = nullptr) {
    // The refill removes the previous picture, so a cell found here was drawn by this call.
    // Drawing also steps the blob's animation counters, which is why repeated calls give
    // successive frames.
    Fill(spSurfBack, kBackFill);
    const int32_t r = FieldDrawBlob(ctx, b, p);
    if (result != nullptr) *result = r;
    return SheetCellAt(spSurfBack, x, y);
  }
  // The 6 x 20 cells FindCells looks for when a test wants every blob on a surface.
  static std::vector<Cell> AllBlobCells() {
    std::vector<Cell> cells;
    for (int32_t c = 1; c <= 6; ++c)
      for (int32_t f = 0; f < 20; ++f) cells.push_back(BlobCellOf(f, c));
    return cells;
  }
};

TEST_F(FieldTest, SideRuleSwapsOnlyInStoryModeWithThePlaySideReversed) {
  struct Case {
    int32_t mode, reverse, player, field_x;
  };
  // The fields start at x 31 and 415. Only the story rows with reverse set exchange them; in the
  // other modes listed the flag changes nothing.
  const Case cases[] = {
      {MODE_STORY, 0, 0, 31},  {MODE_STORY, 0, 1, 415},  {MODE_STORY, 1, 0, 415},     {MODE_STORY, 1, 1, 31},
      {MODE_VERSUS, 1, 0, 31}, {MODE_VERSUS, 1, 1, 415}, {MODE_TWO_PLAYER, 1, 0, 31}, {MODE_DEMO, 1, 0, 31},
      {MODE_DEMO, 1, 1, 415},  {MODE_PUZZLE, 1, 0, 31},
  };
  for (const Case& c : cases) {
    ResetPlayers();
    ctx->game_mode = c.mode;
    ctx->options.reverse = c.reverse;
    BlobSprite* b = Spawn(c.player, 1, 4, COLOUR_RED, BLOB_FALLING);
    // Column 1 adds 32 to the field's x, and half row 4 gives y = 20 + 16 * (4 - 2) = 52. With the
    // story sides reversed, player 0 is therefore looked for at 447.
    EXPECT_EQ(DrawOnce(b, c.player, c.field_x + 32, 52), BlobCellOf(0, COLOUR_RED))
        << "mode " << c.mode << " reverse " << c.reverse << " player " << c.player;
    EXPECT_EQ(FieldDrawSide(ctx, c.player), c.field_x == 31 ? 0 : 1);
  }
}

TEST_F(FieldTest, HalfRowsPlaceBlobsAndTheHiddenRowIsNeverDrawn) {
  const std::vector<uint8_t> blank = [&] {
    Fill(spSurfBack, kBackFill);
    return Bytes(spSurfBack);
  }();
  for (int32_t row : {0, 1}) {
    BlobSprite* b = Spawn(0, 2, row, COLOUR_BLUE, BLOB_FALLING);
    // Starts at a value the draw is not expected to give, so the 0 must come from the call.
    int32_t r = -1;
    DrawOnce(b, 0, 95, 20, &r);
    EXPECT_EQ(r, 0) << row;
    EXPECT_EQ(Bytes(spSurfBack), blank) << "row " << row << " drew something";
    BlobFree(&ctx->players[0], static_cast<int32_t>(b - ctx->players[0].blobs));
  }
  for (int32_t row : {2, 3, 13, 24, 25}) {
    // The blob is spawned no lower than half row 24 and then moved by hand. Its y is 20 + 16 *
    // (row - 2), so row 3 gives 36, half a cell down, and row 25 gives 388.
    BlobSprite* b = Spawn(0, 5, std::min(row, 24), COLOUR_BLUE, BLOB_FALLING);
    b->row = row;  // 25 only as a losing field falls out
    int32_t r = 0;
    EXPECT_EQ(DrawOnce(b, 0, 31 + 160, 20 + 16 * (row - 2), &r), BlobCellOf(0, COLOUR_BLUE)) << row;
    EXPECT_EQ(r, 1);
    // Frees the slot found from the pointer's distance to the array start, so only one blob exists
    // per row tried.
    BlobFree(&ctx->players[0], static_cast<int32_t>(b - ctx->players[0].blobs));
  }
}

TEST_F(FieldTest, FrameByKindColourAndPairFlag) {
  struct Case {
    const char* what;
    int32_t kind, colour, pair_flag;
    std::vector<int32_t> frames;  // per drawn frame; -1 nothing drawn
  };
  // Each list holds one entry per draw, so it checks the timing as well as the pictures: the blink
  // changes after four draws, the flash after two.
  const Case cases[] = {
      {"falling pivot of a joined pair blinks", BLOB_FALLING, COLOUR_RED, 1, {19, 19, 19, 19, 0, 0, 0, 0, 19}},
      {"child or split blob does not blink", BLOB_FALLING, COLOUR_RED, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"landed blob bounces", BLOB_LANDED, COLOUR_YELLOW, 0, {16, 16, 17, 17, 17, 0, 0, 0, 16}},
      {"locked blob rests", BLOB_LOCKED, COLOUR_YELLOW, 0, {0, 0, 0, 0, 0, 0}},
      {"vanishing blob flashes", BLOB_VANISHING, COLOUR_GREEN, 0, {0, 0, -1, -1, 0, 0, -1, -1, 0}},
      {"garbage always shows its one frame", BLOB_VANISHING, COLOUR_GARBAGE, 0, {19, 19, 19, 19, 19, 19, 19}},
      {"falling garbage", BLOB_FALLING, COLOUR_GARBAGE, 1, {19, 19, 19, 19, 19, 19}},
  };
  for (const Case& c : cases) {
    ResetPlayers();
    BlobSprite* b = Spawn(1, 0, 10, c.colour, c.kind);
    b->pair_flag = c.pair_flag;
    // A landed blob starts with countdown 1, which gives the first bounce picture two draws.
    if (c.kind == BLOB_LANDED) b->countdown = 1;
    std::vector<int32_t> got;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const Cell cell = DrawOnce(b, 1, 415, 20 + 16 * 8);
      if (cell == Cell{}) {
        got.push_back(-1);
      } else {
        // The colour row is checked here, so the list need only hold columns: x 608 is frame 19.
        EXPECT_EQ(cell.y, 32 * (c.colour - 1)) << c.what;
        got.push_back(cell.x / 32);
      }
    }
    EXPECT_EQ(got, c.frames) << c.what;
  }
  // Garbage counters step although the picture never changes.
  ResetPlayers();
  // The picture stays at frame 19, so the phase is what shows that the counters moved.
  BlobSprite* g = Spawn(0, 0, 10, COLOUR_GARBAGE, BLOB_VANISHING);
  for (int32_t i = 0; i < 5; ++i) FieldDrawBlob(ctx, g, 0);
  EXPECT_EQ(g->phase, 11);
}

TEST_F(FieldTest, RecordsThatLiveElsewhereAreNotDrawn) {
  Fill(spSurfBack, kBackFill);
  const std::vector<uint8_t> blank = Bytes(spSurfBack);
  for (int32_t kind : {BLOB_SETTLED, BLOB_DRILL_PARTNER}) {
    BlobSprite* b = Spawn(0, 3, 10, COLOUR_RED, kind);
    EXPECT_EQ(FieldDrawBlob(ctx, b, 0), 0) << kind;
  }
  // Row and colour would be drawable, so the refusal has to come from the kind left at zero.
  BlobSprite freed = {};
  freed.row = 10;
  freed.colour = COLOUR_RED;
  EXPECT_EQ(FieldDrawBlob(ctx, &freed, 0), 0);
  // This one has a drawable kind, colour and row. Column 6 would start at x 31 + 192 = 223, just
  // past the field's last pixel.
  BlobSprite stray = {};
  stray.kind = BLOB_FALLING;
  stray.colour = COLOUR_RED;
  stray.row = 10;
  stray.column = 6;  // outside the field: would land beside it
  EXPECT_EQ(FieldDrawBlob(ctx, &stray, 0), 0);
  EXPECT_EQ(FieldDrawBlob(ctx, &stray, 2), 0);
  EXPECT_EQ(Bytes(spSurfBack), blank);
}

TEST_F(FieldTest, DiggerWobblesAndDigsByItsLastMove) {
  ctx->game_mode = MODE_TWO_PLAYER;
  BlobSprite* d = Spawn(0, 3, 12, COLOUR_DIGGER, BLOB_FALLING);
  const int32_t x = 31 + 96, y = 20 + 160;
  // The first wobble step shows frame 1.
  EXPECT_EQ(DrawOnce(d, 0, x, y), (Cell{32, 160}));
  struct Case {
    int32_t dir, strip;
  };
  // The digging pictures lie at sheet y 224 in strips of three 32-pixel frames, one strip per
  // direction. The first step shows frame 1, so digging right gives {192 + 32, 224}.
  for (const Case& c : {Case{DIG_DOWN, 96}, Case{DIG_LEFT, 0}, Case{DIG_RIGHT, 192}}) {
    // Both counters go back to the start, otherwise the second direction would continue the first
    // one's animation.
    d->countdown = 0;
    d->phase = 0;
    ctx->players[0].state = PSTATE_DIGGER_DIG;
    ctx->players[0].digger_dir = c.dir;
    EXPECT_EQ(DrawOnce(d, 0, x, y), (Cell{c.strip + 32, 224})) << c.dir;
  }
  // A landed digger wobbles on one counter only: frame 1 for five frames, then 0.
  ctx->players[0].state = PSTATE_DIGGER_LANDED;
  d->kind = BLOB_LANDED;
  d->countdown = 1;
  d->phase = 0;
  std::vector<int32_t> got;
  for (int32_t i = 0; i < 7; ++i) got.push_back(DrawOnce(d, 0, x, y).x / 32);
  EXPECT_EQ(got, (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0}));
}

TEST_F(FieldTest, DrillStandsACellHigherAndEntersCutAtTheTop) {
  ctx->game_mode = MODE_TWO_PLAYER;
  BlobSprite* drill = Spawn(1, 2, 4, COLOUR_DRILL, BLOB_FALLING);
  BlobSprite* partner = Spawn(1, 3, 4, COLOUR_DRILL, BLOB_DRILL_PARTNER);
  const int32_t x = 415 + 64;
  // A plain blob at half row 4 would be at y 52; the drill's 64 x 64 picture starts 32 higher and
  // spans two columns, so the partner record beside it draws nothing.
  EXPECT_EQ(DrawOnce(drill, 1, x, 20), (Cell{416, 192}));
  EXPECT_EQ(SheetCellAt(spSurfBack, x + 48, 20 + 48), (Cell{464, 240}));  // the whole 64 x 64
  EXPECT_EQ(FieldDrawBlob(ctx, partner, 1), 0);

  // At the top visible row the picture would start at y -12: its lower 52 rows are drawn.
  drill->row = 2;
  partner->row = 2;
  Fill(spSurfBack, kBackFill);
  EXPECT_EQ(FieldDrawBlob(ctx, drill, 1), 1);
  // Sheet row 192 + 12 lands on y 0. The sampled points include a keyed one: dx 63, dy 51 is sheet
  // pixel (479, 255), the corner of a block, where the fill must show through.
  for (int32_t dy : {0, 10, 51}) {
    for (int32_t dx : {0, 1, 17, 63}) {
      EXPECT_EQ(PixelAt(spSurfBack, x + dx, dy),
                SheetPixel(416 + dx, 192 + 12 + dy) == kSheetKey ? kBackFill : SheetPixel(416 + dx, 192 + 12 + dy))
          << dx << "," << dy;
    }
  }
  // The first row below the cut picture, 64 - 12 = 52, is untouched.
  EXPECT_EQ(PixelAt(spSurfBack, x, 52), kBackFill);

  // Landed, it bounces through its pictures 1 and 2.
  drill->row = 8;
  drill->kind = BLOB_LANDED;
  drill->countdown = 1;
  drill->phase = 0;
  // Half row 8 gives 20 + 96 - 32 = 84, and picture 1 lies 64 to the right of picture 0.
  EXPECT_EQ(DrawOnce(drill, 1, x, 84), (Cell{480, 192}));
}

TEST_F(FieldTest, SettledBlobsGoOntoTheBackgroundOnlyWhenTheFieldIsDirty) {
  PlayerRecord& p1 = ctx->players[0];
  PlayerRecord& p2 = ctx->players[1];
  LoadField(&p1, {"R.....", "RB...X", "RBBGGX"});
  LoadField(&p2, {"YY...."});
  // Blobs that are not settled stay off the background.
  BlobSpawn(&p1, 4, 16, COLOUR_PURPLE, BLOB_FALLING);
  BlobSpawn(&p1, 3, 0, COLOUR_PURPLE, BLOB_SETTLED);  // hidden row
  p1.field_dirty = 1;
  p2.field_dirty = 0;
  // Something already on the background of the clean field stays.
  SurfaceFillRect(ctx, spSurfBackground, plat::Rect{415, 300, 607, 310}, 33);
  // The fill differs from the background, so the later comparison holds only if the redraw copied
  // the background over.
  Fill(spSurfBack, kBackFill);

  ASSERT_EQ(FieldRedrawBackground(ctx), 1);
  EXPECT_EQ(p1.field_dirty, 0);
  // Works in whole rows: row 12 gives y 372, the same as half row 24.
  auto at = [](int32_t c, int32_t row, int32_t frame, int32_t colour) {
    return Placed{31 + 32 * c, 20 + 32 * (row - 1), BlobCellOf(frame, colour)};
  };
  // Listed by y and then x, the order FindCells sorts in. The frame adds up the linked sides, up
  // 1, left 2, down 4, right 8: the red blob in row 11 has red above and below, so 5, and the blue
  // one under it to the right has up and right, so 9. The second player's yellow pair is absent
  // because that field is clean.
  const std::vector<Placed> want = {
      at(0, 10, 4, COLOUR_RED),                                                               // row 10
      at(0, 11, 5, COLOUR_RED),   at(1, 11, 4, COLOUR_BLUE),  at(5, 11, 19, COLOUR_GARBAGE),  // row 11
      at(0, 12, 1, COLOUR_RED),   at(1, 12, 9, COLOUR_BLUE),  at(2, 12, 2, COLOUR_BLUE),
      at(3, 12, 8, COLOUR_GREEN), at(4, 12, 2, COLOUR_GREEN), at(5, 12, 19, COLOUR_GARBAGE),  // row 12
  };
  EXPECT_EQ(ToString(FindCells(spSurfBackground, AllBlobCells(), plat::Rect{0, 0, 640, 480})), ToString(want));
  // Where no blob lies the field is the scene picture again, 20 pixels lower.
  EXPECT_EQ(PixelAt(spSurfBackground, 100, 200), SceneryPixel(100, 180));
  EXPECT_EQ(PixelAt(spSurfBackground, 420, 305), 33);
  // The whole background is the frame's start.
  EXPECT_EQ(Bytes(spSurfBack), Bytes(spSurfBackground));

  // A settled blob drawn on its own: the background, never the back buffer.
  Fill(spSurfBack, kBackFill);
  EXPECT_EQ(FieldDrawSettledBlob(ctx, &p2.blobs[0], 1), 1);
  EXPECT_EQ(SheetCellAt(spSurfBackground, 415, 372), BlobCellOf(8, COLOUR_YELLOW));
  EXPECT_EQ(PixelAt(spSurfBack, 420, 380), kBackFill);
  // A copy, so that changing the kind leaves the player's record settled.
  BlobSprite falling = p2.blobs[0];
  falling.kind = BLOB_FALLING;
  EXPECT_EQ(FieldDrawSettledBlob(ctx, &falling, 1), 0);
}

TEST_F(FieldTest, MaskCoversTheBandUnderTheField) {
  ctx->game_mode = MODE_STORY;
  ctx->options.reverse = 1;  // player 1 on the right
  Fill(spSurfBack, kBackFill);
  ASSERT_EQ(FieldMaskBottom(ctx, 0), 1);
  for (int32_t y = 400; y < 424; ++y) {
    for (int32_t x : {414, 415, 500, 606, 607}) {
      // Twelve rows of 32 end the field at 20 + 384 = 404, and a blob at half row 25 reaches down
      // to 419. The band covers that overhang with background rows 52 to 67; y 410, for example,
      // shows row 58. The sampled columns lie just inside and outside both edges.
      const bool inside = x >= 415 && x < 607 && y >= 404 && y < 420;
      EXPECT_EQ(PixelAt(spSurfBack, x, y), inside ? PixelAt(spSurfBackground, x, 52 + y - 404) : kBackFill)
          << x << "," << y;
    }
  }
  EXPECT_EQ(PixelAt(spSurfBack, 31, 410), kBackFill);
}

TEST_F(FieldTest, LostSurfacesEndTheRedrawAndTheNextFrameDrawsEverything) {
  PlayerRecord& p1 = ctx->players[0];
  LoadField(&p1, {"GG....", "GB...."});
  p1.field_dirty = 1;
  // Clears the dirty flag and leaves the reference picture, so a flag found set after the loss was
  // raised by the restore.
  ASSERT_EQ(FieldRedrawBackground(ctx), 1);
  const std::vector<uint8_t> good = Bytes(spSurfBackground);
  const int32_t blobs_before = p1.blob_count;

  plat::headless::LoseSurfaces();
  EXPECT_EQ(FieldRedrawBackground(ctx), 0);
  // The restore asked for both fields again; nothing of the match changed.
  EXPECT_EQ(p1.field_dirty, 1);
  EXPECT_EQ(ctx->players[1].field_dirty, 1);
  EXPECT_EQ(p1.blob_count, blobs_before);

  // The restore repainted the plain scenery, so matching the reference means the settled blobs
  // were drawn onto it again.
  ASSERT_EQ(FieldRedrawBackground(ctx), 1);
  EXPECT_EQ(Bytes(spSurfBackground), good);
  EXPECT_EQ(Bytes(spSurfBack), good);
}

}  // namespace
}  // namespace drawtest
