// Whole match frames through the frame's draw blocks, kept as hashes of the presented indices
// (stand-in sheets, so that the art may change without touching them); the play-side swap;
// a frame after lost surfaces; and one frame with the real pictures, written as PNG for review.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/crt.h"
#include "platform/gdi.h"
#include "platform/headless_display.h"

#include "bitmaps.h"
#include "display.h"
#include "draw_support.h"
#include "engine.h"
#include "field_draw.h"
#include "frame.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"

namespace drawtest {
namespace {

std::string OutputDir() {
  const std::string dir = std::string(ZAVO_BIN_DIR) + "/../test-output/draw";
  std::filesystem::create_directories(dir);
  return dir;
}

void SetKind(PlayerRecord& p, int32_t colour, int32_t kind) {
  for (BlobSprite& b : p.blobs) {
    if (b.kind != BLOB_FREE && b.colour == colour) {
      b.kind = kind;
      b.countdown = 0;
      b.phase = 0;
    }
  }
}

int32_t Put(PlayerRecord& p, int32_t column, int32_t half_row, int32_t colour, int32_t kind) {
  const int32_t slot = BlobSpawn(&p, column, half_row, colour, kind);
  EXPECT_GE(slot, 0);
  if (kind == BLOB_LANDED) p.blobs[slot].countdown = 1;
  return slot;
}

class FrameTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    FieldDrawInstallHooks();
  }

 public:  // the golden table names them
  // A story match in mid-game: player 1 steers a pair over a stacked field with garbage
  // waiting; player 2 is in a chain, one group vanishing, garbage falling, a blob landing.
  void StoryFixture() {
    ResetPlayers();
    ctx->game_mode = MODE_STORY;
    ctx->options.reverse = 0;
    ctx->scene = SCENE_STORY;
    ctx->scene_phase = PHASE_FADE_IN;  // no toolbar or pointer over the picture
    PlayerRecord& a = ctx->players[0];
    LoadField(&a, {"....Y.", "..GGY.", "B.RGYY", "BRRGBP", "BBRPPP", "XXBRRX"});
    a.pivot_slot = Put(a, 2, 5, COLOUR_RED, BLOB_FALLING);
    a.child_slot = Put(a, 2, 3, COLOUR_BLUE, BLOB_FALLING);
    a.blobs[a.pivot_slot].pair_flag = 1;
    a.state = PSTATE_FALLING;
    a.pair_pos = 1;
    a.pair_queue[1] = {COLOUR_YELLOW, COLOUR_GREEN};
    a.score = 12340;
    a.garbage_pending = 37;

    PlayerRecord& b = ctx->players[1];
    LoadField(&b, {".P....", ".PP...", "GGPB..", "GYYBBR"});
    SetKind(b, COLOUR_PURPLE, BLOB_VANISHING);
    FieldUpdateLinks(&b);
    Put(b, 5, 21, COLOUR_RED, BLOB_LANDED);
    Put(b, 4, 7, COLOUR_GARBAGE, BLOB_FALLING);
    Put(b, 0, 10, COLOUR_GARBAGE, BLOB_FALLING);
    b.state = PSTATE_POP;
    b.chain_active = 1;
    b.chain = 2;
    b.chain_points = 120;
    b.chain_rate = 8;
    b.score = 880;
    b.garbage_pending = 3;
    b.pair_queue[0] = {COLOUR_PURPLE, COLOUR_RED};
    for (PlayerRecord& p : ctx->players) {
      p.field_dirty = 1;
      p.garbage_dirty = 1;
    }
  }

  // A versus round just lost by player 2: its field falls out through the band below it.
  void VersusFixture() {
    StoryFixture();
    ctx->game_mode = MODE_VERSUS;
    ctx->scene = SCENE_VERSUS;
    PlayerRecord& a = ctx->players[0];
    PlayerRecord& b = ctx->players[1];
    a.state = PSTATE_WIN_WAIT;
    a.wins = 57;
    b.wins = 12;
    b.state = PSTATE_LOSE_FALL;
    b.chain_active = 0;
    for (BlobSprite& blob : b.blobs) {
      if (blob.kind == BLOB_FREE) continue;
      blob.kind = BLOB_FALLING;
      blob.row += 3;  // out of the handle grid's order now, as a falling-out field is
    }
  }

  // Two-player mode: player 1's digger digs, player 2's drill enters at the top.
  void TwoPlayerFixture() {
    ResetPlayers();
    ctx->game_mode = MODE_TWO_PLAYER;
    ctx->scene = SCENE_TWO_PLAYER;
    PlayerRecord& a = ctx->players[0];
    LoadField(&a, {"R.....", "RB.YY.", "BBGYGG", "GRGRBB"});
    a.pivot_slot = Put(a, 2, 19, COLOUR_DIGGER, BLOB_FALLING);
    a.state = PSTATE_DIGGER_DIG;
    a.digger_dir = DIG_DOWN;
    a.pair_pos = 3;
    a.pair_queue[3] = {COLOUR_DRILL, COLOUR_DRILL};
    a.score = 14000;
    PlayerRecord& b = ctx->players[1];
    LoadField(&b, {"YY..PP", "GGBBPR"});
    b.pivot_slot = Put(b, 2, 2, COLOUR_DRILL, BLOB_FALLING);
    b.child_slot = Put(b, 3, 2, COLOUR_DRILL, BLOB_DRILL_PARTNER);
    b.state = PSTATE_DRILL_FALLING;
    b.pair_queue[0] = {COLOUR_DIGGER, COLOUR_DIGGER};
    b.score = 250;
    for (PlayerRecord& p : ctx->players) p.field_dirty = 1;
  }

  void PuzzleFixture() {
    ResetPlayers();
    ctx->game_mode = MODE_PUZZLE;
    ctx->scene = SCENE_PUZZLE_PLAY;
    PlayerRecord& a = ctx->players[0];
    LoadField(&a, {"..R...", ".RBB..", "GGBRRY", "GYYBRY"});
    a.pivot_slot = Put(a, 3, 9, COLOUR_BLUE, BLOB_FALLING);
    a.child_slot = Put(a, 4, 9, COLOUR_RED, BLOB_FALLING);
    a.state = PSTATE_FALLING;
    a.pair_pos = 256;  // held at the last slot in puzzle play
    a.pair_queue[255] = {COLOUR_BLUE, COLOUR_YELLOW};
    a.field_dirty = 1;
    const int32_t goal[kPuzzleGoalGlyphs] = {20, 2, 21, 22, 12, -1, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(ctx->puzzle.goal_glyphs, goal, sizeof goal);
    ctx->puzzle.number = 4;
  }

  // The frame through the shell's draw block of the current scene.
  std::vector<uint8_t> ShellFrame() {
    SceneDrawFrame(ctx);
    return PresentedIndices();
  }
  // The two-player block without its captions, which other code draws.
  std::vector<uint8_t> TwoPlayerFrame() {
    SurfaceClear(ctx, spSurfBack);
    FieldRedrawBackground(ctx);
    for (int32_t p = 0; p < 2; ++p) {
      for (BlobSprite& b : ctx->players[p].blobs) FieldDrawBlob(ctx, &b, p);
      NextPairDraw(ctx, p);
      ScoreDraw(ctx, p);
    }
    plat::Flip(spSurfPrimary);
    return PresentedIndices();
  }
  // The puzzle play draw's own order.
  std::vector<uint8_t> PuzzleFrame() {
    SurfaceClear(ctx, spSurfBack);
    FieldRedrawBackground(ctx);
    for (BlobSprite& b : ctx->players[0].blobs) FieldDrawBlob(ctx, &b, 0);
    PuzzleGoalDraw(ctx);
    PuzzleNumberDraw(ctx);
    NextPairDraw(ctx, 0);
    plat::Flip(spSurfPrimary);
    return PresentedIndices();
  }

  void SwapPlayers() {
    std::swap(ctx->players[0], ctx->players[1]);
    for (int32_t k = 0; k < 2; ++k) {
      ctx->players[k].player_index = k;
      ctx->players[k].opponent = &ctx->players[1 - k];
    }
  }

  void WritePng(const std::string& name) {
    plat::headless::PresentedFrame f;
    ASSERT_TRUE(plat::headless::LastPresentedFrame(&f));
    EXPECT_TRUE(f.WritePng(OutputDir() + "/" + name));
  }
};

// Golden frames: a change here means the picture of a match changed. The same fixtures are
// drawn with the real pictures into test-output/draw/*.png; look there before taking a new value.
constexpr uint64_t kStoryGolden = 0x9836febba6646727ull;
constexpr uint64_t kVersusGolden = 0xf61f4fbc8a27a87full;
constexpr uint64_t kTwoPlayerGolden = 0x6faf0ea141dfb965ull;
constexpr uint64_t kPuzzleGolden = 0x0c6c7034765fbff4ull;

TEST_F(FrameTest, GoldenFrames) {
  struct Case {
    const char* name;
    void (FrameTest::*fixture)();
    std::vector<uint8_t> (FrameTest::*frame)();
    uint64_t golden;
  };
  const Case cases[] = {
      {"story", &FrameTest::StoryFixture, &FrameTest::ShellFrame, kStoryGolden},
      {"versus", &FrameTest::VersusFixture, &FrameTest::ShellFrame, kVersusGolden},
      {"two_player", &FrameTest::TwoPlayerFixture, &FrameTest::TwoPlayerFrame, kTwoPlayerGolden},
      {"puzzle", &FrameTest::PuzzleFixture, &FrameTest::PuzzleFrame, kPuzzleGolden},
  };
  for (const Case& c : cases) {
    LoadStandInSurfaces(ctx);
    (this->*c.fixture)();
    plat::CrtSrand(1);
    const uint64_t h = HashIndices((this->*c.frame)());
    EXPECT_EQ(h, c.golden) << c.name << ": 0x" << std::hex << h;
  }
}

TEST_F(FrameTest, ReversedPlaySideDrawsEachPlayerOnTheOtherSide) {
  StoryFixture();
  const std::vector<uint8_t> plain = ShellFrame();
  LoadStandInSurfaces(ctx);
  StoryFixture();
  ctx->options.reverse = 1;
  const std::vector<uint8_t> reversed = ShellFrame();
  EXPECT_NE(reversed, plain);
  // The same as the two players' records changing places.
  LoadStandInSurfaces(ctx);
  StoryFixture();
  SwapPlayers();
  EXPECT_EQ(ShellFrame(), reversed);
}

TEST_F(FrameTest, VersusKeepsTheSidesWhateverThePlaySide) {
  VersusFixture();
  const std::vector<uint8_t> plain = ShellFrame();
  LoadStandInSurfaces(ctx);
  VersusFixture();
  ctx->options.reverse = 1;
  EXPECT_EQ(ShellFrame(), plain);
}

TEST_F(FrameTest, AfterLostSurfacesTheNextFrameIsWhole) {
  // Three frames undisturbed, then the same three with the surfaces lost before the second.
  StoryFixture();
  plat::CrtSrand(1);
  for (int i = 0; i < 2; ++i) SceneDrawFrame(ctx);
  const std::vector<uint8_t> undisturbed = ShellFrame();

  LoadStandInSurfaces(ctx);
  StoryFixture();
  plat::CrtSrand(1);
  SceneDrawFrame(ctx);
  const uint32_t restores = plat::headless::GetDisplayCounts().restores;
  plat::headless::LoseSurfaces();
  SceneDrawFrame(ctx);
  ASSERT_GT(plat::headless::GetDisplayCounts().restores, restores);
  // The fields and garbage columns are drawn again, though only the field flags were raised.
  EXPECT_EQ(ShellFrame(), undisturbed);
}

// The real pictures, where the build has made them: look at test-output/draw/*.png.
TEST_F(FrameTest, RealPicturesReadWell) {
  const std::string dir = std::string(ZAVO_GEN_DIR) + "/pictures/";
  auto load = [&](int32_t id, plat::Bitmap* out) {
    std::ifstream in(dir + std::to_string(id) + ".bmp", std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return plat::DecodeBitmap(data.data(), data.size(), out);
  };
  plat::Bitmap sheet;
  // The test program depends on the pictures: missing ones are a fault of the build.
  ASSERT_TRUE(load(2030, &sheet)) << "no pictures in " << dir;
  ASSERT_EQ(plat::SetPaletteEntries(spDDPalette, 0, 256, sheet.colours), plat::DisplayResult::Ok);
  plat::PaletteEntry pal[256];
  plat::SurfacePaletteEntries(spSurfScenery, pal);

  // Fills the surface with the bitmap; false (surface cleared) when the build has not made it.
  auto put = [&](plat::Surface* s, int32_t id) {
    plat::FillRect(s, nullptr, 0);
    plat::Bitmap b;
    if (!load(id, &b)) return false;
    plat::GdiCopyBitmap(s, b, 0, 0, b.width, b.height, 0, 0);
    return true;
  };
  struct Case {
    const char* name;
    void (FrameTest::*fixture)();
    std::vector<uint8_t> (FrameTest::*frame)();
    int32_t scene, digits, large_font;
  };
  const Case cases[] = {
      {"story", &FrameTest::StoryFixture, &FrameTest::ShellFrame, 3000, 2001, 0},
      {"versus", &FrameTest::VersusFixture, &FrameTest::ShellFrame, 3002, 2001, 0},
      {"two_player", &FrameTest::TwoPlayerFixture, &FrameTest::TwoPlayerFrame, 3003, 2001, 0},
      {"puzzle", &FrameTest::PuzzleFixture, &FrameTest::PuzzleFrame, 2061, 2064, 2063},
  };
  for (const Case& c : cases) {
    put(spSurfSprites, 2030);
    ASSERT_EQ(SurfaceSetColourKey(spSurfSprites, kKeyCyan), kDDOk);
    put(spSurfDigits, c.digits);
    if (c.large_font != 0) put(spSurfFontLarge, c.large_font);
    if (!put(spSurfScenery, c.scene)) {
      // Until the scene picture exists: a plain night blue with darker field wells.
      plat::FillRect(spSurfScenery, nullptr, plat::NearestPaletteIndex(pal, plat::MakeColourRef(40, 60, 120)));
      const uint8_t well = plat::NearestPaletteIndex(pal, plat::MakeColourRef(16, 20, 48));
      for (int32_t x : {31, 415}) {
        const plat::Rect r{x, 0, x + 192, 384};
        plat::FillRect(spSurfScenery, &r, well);
      }
    }
    SurfaceClear(ctx, spSurfBackground);
    plat::CopyRect(spSurfBackground, 0, 20, spSurfScenery, plat::Rect{0, 0, 640, 400}, false);
    (this->*c.fixture)();
    // A few frames in, so that the blinks and bounces have moved on.
    for (int i = 0; i < 4; ++i) (this->*c.frame)();
    (this->*c.frame)();
    plat::headless::PresentedFrame f;
    ASSERT_TRUE(plat::headless::LastPresentedFrame(&f));
    EXPECT_TRUE(f.WritePng(OutputDir() + "/" + c.name + ".png"));
    // The sheet's key colour never shows: where it would, a cell was copied without its key
    // or from the wrong place.
    const std::vector<uint8_t> background = Bytes(spSurfBackground);
    int32_t cyan = 0;
    for (size_t i = 0; i < f.indices.size(); ++i) {
      const plat::PaletteEntry& e = f.palette[f.indices[i]];
      if (e.red == 0 && e.green == 248 && e.blue == 248 && background[i] != f.indices[i]) ++cyan;
    }
    EXPECT_EQ(cyan, 0) << c.name;
  }
}

}  // namespace
}  // namespace drawtest
