// The rolls, the ranking wipe and the name-entry scene drawn with the build's real pictures,
// written as PNG for review into test-output/scenes_modes/ (skipped before the pictures exist).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/headless_display.h"

#include "bitmaps.h"
#include "display.h"
#include "ending.h"
#include "frame.h"
#include "modes_support.h"
#include "ranking.h"
#include "scene_bitmaps.h"
#include "settings.h"

namespace modestest {
namespace {

// Draws scenes with the real pictures and saves the presented frames as PNG files to be looked at;
// the images themselves are not compared with anything. Each test lists which picture goes where,
// Plan loads the scene and copies the pictures in, the test sets the scene's state by hand, and
// Shot draws and writes the frame. Plan has to come before the scene's Init and the table drawing,
// because it clears and refills the surfaces they use.
class RealPicturesTest : public ModesTest {
 protected:
  // Returns false both when the file cannot be opened and when its data does not decode.
  bool Load(int32_t id, plat::Bitmap* out) {
    std::ifstream in(std::string(ZAVO_GEN_DIR) + "/pictures/" + std::to_string(id) + ".bmp", std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return plat::DecodeBitmap(data.data(), data.size(), out);
  }
  // The scene's plan with the stand-ins first (keys, clears), then the real pictures where
  // the plan puts them.
  struct Put {
    // Holds the address of the surface pointer, so the surface is looked up after SceneLoadBitmaps
    // has run, not when the list is built.
    plat::Surface** surface;
    int32_t id;
    int32_t dx, dy, w, h, sx, sy;  // w 0: the whole picture
  };
  // Returns false at the first picture that fails to load, with the surfaces perhaps half filled,
  // so callers must stop there.
  bool Plan(int32_t scene, int32_t palette, const std::vector<Put>& puts, const std::vector<plat::Surface**>& keyed) {
    ctx->scene = scene;
    ctx->scene_phase = PHASE_RUN;
    SceneLoadBitmaps(ctx);
    plat::Bitmap pal;
    if (!Load(palette, &pal)) return false;
    EXPECT_EQ(plat::SetPaletteEntries(spDDPalette, 0, 256, pal.colours), plat::DisplayResult::Ok);
    // Each surface is cleared once, before its first picture. The cast sprites all go onto
    // spSurfScenery, and clearing for each of them would wipe out the ones before.
    std::vector<plat::Surface*> cleared;
    for (const Put& p : puts) {
      plat::Bitmap b;
      if (!Load(p.id, &b)) return false;
      bool seen = false;
      for (plat::Surface* s : cleared) seen |= s == *p.surface;
      if (!seen) {
        plat::FillRect(*p.surface, nullptr, 0);
        cleared.push_back(*p.surface);
      }
      // A width or height of 0 takes the picture's own size. Picture 2062 gives 320 and 32
      // instead, so just the strip starting at its y 32 is copied.
      plat::GdiCopyBitmap(*p.surface, b, p.dx, p.dy, p.w ? p.w : b.width, p.h ? p.h : b.height, p.sx, p.sy);
    }
    for (plat::Surface** s : keyed) EXPECT_EQ(SurfaceSetColourKey(*s, kKeyBlue), kDDOk);
    return true;
  }
  // The assertion inside leaves only this function, so a missing frame fails the test but later
  // shots are still tried.
  void Shot(const std::string& name) {
    SceneDrawFrame(ctx);
    plat::headless::PresentedFrame f;
    ASSERT_TRUE(plat::headless::LastPresentedFrame(&f));
    const std::string dir = std::string(ZAVO_BIN_DIR) + "/../test-output/scenes_modes";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(f.WritePng(dir + "/" + name + ".png"));
  }
};

TEST_F(RealPicturesTest, CastAndStaffRolls) {
  std::vector<Put> cast{{&spSurfBackground, 2025, 0, 20, 0, 0, 0, 0},
                        {&spSurfPicture, 2062, 0, 0, 320, 32, 0, 32},
                        {&spSurfDigits, 2003, 0, 0, 0, 0, 0, 0},
                        {&spSurfFontLarge, 2073, 0, 0, 0, 0, 0, 0}};
  for (int32_t i = 0; i < kCastCount; ++i) {
    const CastSprite& c = g_cast_sprites[i];
    cast.push_back({&spSurfScenery, 1020 + i, c.target_x, c.target_y, c.width, c.height, c.source_x, c.source_y});
  }
  // The test program depends on the pictures: missing ones are a fault of the build.
  ASSERT_TRUE(Plan(SCENE_CAST_ROLL, 2025, cast, {&spSurfScenery, &spSurfPicture, &spSurfDigits, &spSurfFontLarge}))
      << "no pictures in " << ZAVO_GEN_DIR;
  SceneCastRollInit(ctx);
  for (int32_t index : {0, 1, 7, 18}) {
    // Setting the index directly jumps to that cast member without running the roll up to it.
    g_cast_index = index;
    Shot("cast_" + std::to_string(index));
  }
  g_cast_index = 19;
  g_bounce_y = 200;
  Shot("cast_19");

  ASSERT_TRUE(Plan(SCENE_STAFF_ROLL, 2072,
                   {{&spSurfBackground, 2072, 64, 112, 513, 209, 0, 0}, {&spSurfFontLarge, 2073, 0, 0, 0, 0, 0, 0}},
                   {&spSurfFontLarge, &spSurfScenery}));
  SceneStaffRollInit(ctx);
  g_roll_line = 9;
  SceneStaffRollDraw(ctx);
  g_roll_scroll = 12;
  Shot("staff_9");
  g_roll_line = 39;
  g_roll_scroll = 0;
  Shot("staff_39");
}

TEST_F(RealPicturesTest, RankingWipeAndNameEntry) {
  RecordsSetDefault(ctx);
  const std::vector<Put> plan{{&spSurfBackground, 2040, 0, 20, 0, 0, 0, 0},
                              {&spSurfScenery, 2040, 0, 0, 0, 0, 0, 0},
                              {&spSurfSprites, 2041, 0, 0, 0, 0, 0, 0}};
  ASSERT_TRUE(Plan(SCENE_RANKING, 2040, plan, {&spSurfSprites})) << "no pictures in " << ZAVO_GEN_DIR;
  // The two tables go onto different surfaces because the wipe copies spSurfScenery over
  // spSurfBackground; the shot then shows one rising over the other.
  RankingDrawTable(ctx, spSurfBackground, 0);
  RankingDrawTable(ctx, spSurfScenery, 1);
  SceneRankingInit(ctx);
  // Tick 172 falls inside the wipe, which runs from 152 to 200, so the new table covers only the
  // lower part.
  ctx->scene_ticks = 172;
  ctx->redraw_static = 1;
  Shot("ranking_wipe");

  ctx->game_mode = MODE_STORY;
  P(0).score = 15000;
  P(0).erased_total = 321;
  // Against the default rows 15000 beats 12382 but not 16976, so it takes row 2. The insert comes
  // before the tables are drawn again, so the picture shows the shifted rows.
  ASSERT_EQ(RankingFindSlot(&P(0)), 1);
  ASSERT_TRUE(Plan(SCENE_NAME_ENTRY, 2040, plan, {&spSurfSprites}));
  RankingDrawTable(ctx, spSurfBackground, 0);
  RankingDrawTable(ctx, spSurfScenery, 1);
  NameEntryBegin(ctx, 0);
  // Two ups go from A over the blank to Z (0, 26, 25), decide moves to the second letter, and down
  // makes it B.
  for (int32_t c : {CMD_UP, CMD_UP, CMD_DECIDE, CMD_DOWN}) {
    P(0).command = c;
    ctx->scene = SCENE_STORY;  // no poll of the keyboard here
    NameEntryStep(ctx, 0);
  }
  // The scene is set back so that SceneDrawFrame draws the name entry scene rather than story
  // play.
  ctx->scene = SCENE_NAME_ENTRY;
  Shot("name_entry");
}

}  // namespace
}  // namespace modestest
