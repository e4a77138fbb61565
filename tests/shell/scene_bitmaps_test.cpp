// The scene bitmap plans: the common tail of every scene, the composed backgrounds, the stage
// intro portraits and the cast sprites, colour keys, and a restore repeating the plan exactly.
#include <string>
#include <vector>

#include "platform/headless_display.h"

#include "display.h"
#include "frame.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"
#include "shell_support.h"

namespace shelltest {
namespace {

// Checks which bitmap each scene's plan puts on which surface, where, and with what colour key.
// Load sets scene and stage before calling SceneLoadBitmaps, because the plan picks its pictures
// from both. The surfaces are shared by all scenes and keep their contents between loads, so tests
// spoil or blank them first when an old pixel or key could pass for a new one. The restore test
// then compares whole surfaces, where the others look at single pixels.
class PlanTest : public ShellTest {
 protected:
  void Load(int32_t scene, int32_t stage) {
    ctx->scene = scene;
    ctx->stage = stage;
    SceneLoadBitmaps(ctx);
  }
  // Gives -1 for a surface without a key, which keeps that case apart from a key of colour 0. Keys
  // here are single colours, so both ends of the range must agree.
  static int32_t KeyOf(plat::Surface* s) {
    uint32_t low = 0, high = 0;
    if (!plat::GetColourKey(s, &low, &high)) return -1;
    EXPECT_EQ(low, high);
    return static_cast<int32_t>(low);
  }
  std::vector<plat::Surface*> AllSurfaces() {
    // The restore test compares the surfaces listed here, and its failure messages give a position
    // in this list.
    return {spSurfCursor, spSurfToolbar, spSurfBackground, spSurfScenery, spSurfPicture, spSurfSprites,
            spSurfDigits, spSurfFont,    spSurfFontLarge,  spSurfMascot,  spSurfExtra};
  }
};

TEST_F(PlanTest, EveryScenePlanEndsWithPointerToolbarAndItsButtonRow) {
  for (int32_t scene = 1; scene <= kSceneCount; ++scene) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    // Hover, mouse flag and pointer surface get wrong values first, so each scene's own plan has
    // to put them right.
    ctx->toolbar_hover = 3;
    ctx->mouse_moved = 1;
    FillSurface(spSurfCursor, 0);
    Load(scene, 4);
    EXPECT_EQ(ctx->toolbar_hover, 0);
    EXPECT_EQ(ctx->mouse_moved, 0);
    EXPECT_EQ(PixelAt(spSurfCursor, 3, 7), BitmapPixel(2005, 3, 7));
    EXPECT_EQ(KeyOf(spSurfCursor), kIndexBlue);
    EXPECT_EQ(PixelAt(spSurfToolbar, 300, 80), BitmapPixel(4000, 300, 80));
    const ToolbarRow& row = ToolbarRowFor(scene);
    for (int32_t s = 0; s < 4; ++s) {
      const int32_t b = row.button[s];
      EXPECT_EQ(ctx->toolbar_buttons[s], b);
      // The normal image of each button on the background; an empty slot stays black.
      const uint8_t expected = b == BUTTON_NONE ? 0 : BitmapPixel(4000, (b - 1) * 64 + 9, 21);
      // The sample is 9 pixels right and 21 down inside a slot whose top is y 440. For slot index
      // 1 that is (297, 461).
      EXPECT_EQ(PixelAt(spSurfBackground, 192 + 96 * s + 9, 461), expected) << "slot " << s;
    }
  }
}

TEST_F(PlanTest, ScenePictureLiesOnTheBackgroundAtY20WithBlackAboveAndBelow) {
  Load(SCENE_MAIN_MENU, 0);
  EXPECT_EQ(PixelAt(spSurfBackground, 5, 19), 0);
  EXPECT_EQ(PixelAt(spSurfBackground, 5, 20), BitmapPixel(2010, 5, 0));
  // The picture is 640 by 400, so with its top at y 20 its last line is 419, and the band from 420
  // on stays black.
  EXPECT_EQ(PixelAt(spSurfBackground, 639, 419), BitmapPixel(2010, 639, 399));
  EXPECT_EQ(PixelAt(spSurfBackground, 5, 420), 0);
  EXPECT_EQ(PixelAt(spSurfScenery, 100, 100), BitmapPixel(2011, 100, 100));

  Load(SCENE_STAFF_ROLL, 0);  // its frame at its own size
  EXPECT_EQ(PixelAt(spSurfBackground, 63, 112), 0);
  EXPECT_EQ(PixelAt(spSurfBackground, 64, 112), BitmapPixel(2072, 0, 0));
  // The frame starts at (64, 112), so x 576 is its column 512, the last one; x 577 is already
  // outside.
  EXPECT_EQ(PixelAt(spSurfBackground, 576, 320), BitmapPixel(2072, 512, 208));
  EXPECT_EQ(PixelAt(spSurfBackground, 577, 320), 0);

  Load(SCENE_STAGE_INTRO, 4);  // no background picture
  EXPECT_EQ(PixelAt(spSurfBackground, 320, 200), 0);
}

TEST_F(PlanTest, MatchAndTalkPicturesFollowTheStage) {
  struct Case {
    int32_t scene, stage, picture;
  };
  // The stages stand on both sides of each change of picture: a story match uses one for 0 to 2,
  // another for 3 to 10 and a third from 11, while talk changes after 10 and again at 15.
  const Case cases[] = {
      {SCENE_STORY, 0, 3003},      {SCENE_STORY, 2, 3003},  {SCENE_STORY, 3, 3000}, {SCENE_STORY, 10, 3000},
      {SCENE_STORY, 11, 3001},     {SCENE_STORY, 15, 3001}, {SCENE_TALK, 0, 2025},  {SCENE_TALK, 10, 2025},
      {SCENE_TALK, 11, 2027},      {SCENE_TALK, 14, 2027},  {SCENE_TALK, 15, 2026}, {SCENE_VERSUS, 0, 3002},
      {SCENE_TWO_PLAYER, 0, 3003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.stage));
    Load(c.scene, c.stage);
    EXPECT_EQ(PixelAt(spSurfBackground, 17, 33), BitmapPixel(c.picture, 17, 13));
    if (c.scene != SCENE_TALK) {
      // The scenery surface holds the same picture without the 20-pixel offset, so the point at
      // background y 33 is y 13 here.
      EXPECT_EQ(PixelAt(spSurfScenery, 17, 13), BitmapPixel(c.picture, 17, 13));
      EXPECT_EQ(PixelAt(spSurfPicture, 17, 13), BitmapPixel(1000 + c.stage, 17, 13));
    } else {
      EXPECT_EQ(PixelAt(spSurfSprites, 17, 13), BitmapPixel(1020 + c.stage, 17, 13));
      // In the talk scene spSurfFontLarge carries a picture chosen by the stage, so that surface
      // can't be counted on to hold the large font there.
      EXPECT_EQ(PixelAt(spSurfFontLarge, 17, 13), BitmapPixel(1040 + c.stage, 17, 13));
    }
  }
}

TEST_F(PlanTest, StageIntroShowsPreviousCurrentAndNextOpponentWithTheOuterTwoDarkened) {
  // Colour 9 must vanish from the empty cell, which shows that the plan blanks it and does not
  // just skip it.
  FillSurface(spSurfPicture, 9);
  Load(SCENE_STAGE_INTRO, 0);  // lesson 1: no previous opponent
  EXPECT_EQ(PixelAt(spSurfPicture, 1, 0), 0);
  EXPECT_EQ(PixelAt(spSurfPicture, 161, 0), BitmapPixel(1000, 1, 0));
  EXPECT_EQ(PixelAt(spSurfPicture, 160, 0), BitmapPixel(1000, 0, 0));  // no checker
  EXPECT_EQ(PixelAt(spSurfPicture, 320, 0), 0);                        // checker: i + j even
  EXPECT_EQ(PixelAt(spSurfPicture, 321, 0), BitmapPixel(1001, 1, 0));
  EXPECT_EQ(PixelAt(spSurfPicture, 321, 1), 0);
  EXPECT_EQ(PixelAt(spSurfPicture, 322, 1), BitmapPixel(1001, 2, 1));

  Load(SCENE_STAGE_INTRO, 2);  // the small cut-out, centred in its cell
  EXPECT_EQ(PixelAt(spSurfPicture, 47, 24), 0);
  EXPECT_EQ(PixelAt(spSurfPicture, 48, 24), 0);
  // The cut-out is 64 by 64 with its corner at (48, 24), as (160 - 64) / 2 = 48. It comes from
  // (368, 32) of the bitmap, so x 49 shows column 369. The checker darkens it too: 48 + 24 is even
  // and black, 49 + 24 is odd and visible.
  EXPECT_EQ(PixelAt(spSurfPicture, 49, 24), BitmapPixel(1001, 369, 32));
  EXPECT_EQ(PixelAt(spSurfPicture, 111, 87), 0);
  EXPECT_EQ(PixelAt(spSurfPicture, 110, 87), BitmapPixel(1001, 430, 95));
  // 112 + 87 is odd, so the checker would let a pixel through here; the 0 marks the end of the
  // cut-out after x 111.
  EXPECT_EQ(PixelAt(spSurfPicture, 112, 87), 0);

  Load(SCENE_STAGE_INTRO, 5);
  // The part taken for the previous opponent differs between bitmaps: it starts at column 352 in
  // this one and at 320 in the one used for stage 15 below.
  EXPECT_EQ(PixelAt(spSurfPicture, 1, 0), BitmapPixel(1004, 353, 0));

  Load(SCENE_STAGE_INTRO, 15);  // the last stage: no next opponent
  EXPECT_EQ(PixelAt(spSurfPicture, 1, 0), BitmapPixel(1014, 321, 0));
  EXPECT_EQ(PixelAt(spSurfPicture, 161, 0), BitmapPixel(1015, 1, 0));
  EXPECT_EQ(PixelAt(spSurfPicture, 321, 0), 0);
  EXPECT_EQ(PixelAt(spSurfPicture, 400, 50), 0);
}

TEST_F(PlanTest, CastRollPutsEachMembersSpriteAtItsPlace) {
  Load(SCENE_CAST_ROLL, 16);
  for (int32_t i = 0; i < kCastCount; ++i) {
    const CastSprite& c = g_cast_sprites[i];
    SCOPED_TRACE(i);
    // Together with the last pixel of the sprite, checked next, this catches a wrong position as
    // well as a wrong width or height.
    EXPECT_EQ(PixelAt(spSurfScenery, c.target_x + 1, c.target_y), BitmapPixel(1020 + i, c.source_x + 1, c.source_y));
    EXPECT_EQ(PixelAt(spSurfScenery, c.target_x + c.width - 1, c.target_y + c.height - 1),
              BitmapPixel(1020 + i, c.source_x + c.width - 1, c.source_y + c.height - 1));
  }
  EXPECT_EQ(PixelAt(spSurfScenery, 463, 300), 0);  // row 14 is 79 wide: a gap before row 15
  EXPECT_EQ(PixelAt(spSurfPicture, 5, 5), BitmapPixel(2062, 5, 37));
  EXPECT_EQ(PixelAt(spSurfPicture, 320, 5), 0);
}

TEST_F(PlanTest, ColourKeysOfTheScenes) {
  struct Case {
    int32_t scene;
    // The address of the global pointer, so the surface is looked up when the case runs.
    plat::Surface** surface;
    int32_t key;
  };
  // clang-format off
  const Case cases[] = {
      {SCENE_TITLE, &spSurfScenery, kIndexBlue},      {SCENE_DEMO, &spSurfSprites, kIndexCyan},
      {SCENE_PUZZLE_SELECT, &spSurfFontLarge, kIndexWhite}, {SCENE_PUZZLE_HINT, &spSurfFontLarge, 0},
      {SCENE_VERSUS, &spSurfExtra, kIndexBlue},       {SCENE_OPTIONS, &spSurfDigits, kIndexBlue},
      // The puzzle ending draws its scenery keyed: it sets that key itself.
      {SCENE_PUZZLE_ENDING, &spSurfScenery, kIndexBlue},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Two of these surfaces occur in more than one case. Removing the key first makes sure that
    // the value found was set by this scene's plan.
    plat::ClearColourKey(*c.surface);
    Load(c.scene, 0);
    EXPECT_EQ(KeyOf(*c.surface), c.key) << "scene " << c.scene;
  }
}

TEST_F(PlanTest, ARestoreAfterLostSurfacesRepeatsThePlanExactly) {
  for (int32_t scene = 1; scene <= kSceneCount; ++scene) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    // A restored surface comes back blank; start every plan from blank surfaces too.
    for (plat::Surface* s : AllSurfaces()) FillSurface(s, 0);
    Load(scene, 7);
    std::vector<std::vector<uint8_t>> before;
    // The bytes are copied out, since the surfaces themselves are about to be lost.
    for (plat::Surface* s : AllSurfaces()) before.push_back(SurfaceBytes(s));
    std::vector<int32_t> keys_before;
    for (plat::Surface* s : AllSurfaces()) keys_before.push_back(KeyOf(s));
    const std::vector<int32_t> buttons_before(ctx->toolbar_buttons, ctx->toolbar_buttons + 4);

    plat::headless::LoseSurfaces();
    // Scene and stage are still in the context, so the restore can run the same plan again without
    // being told which one.
    SurfacesRestore(ctx);
    for (size_t i = 0; i < before.size(); ++i) {
      // AllSurfaces is called again so that the comparison uses the surface pointers as they stand
      // after the restore.
      EXPECT_EQ(SurfaceBytes(AllSurfaces()[i]), before[i]) << "surface " << i;
      EXPECT_EQ(KeyOf(AllSurfaces()[i]), keys_before[i]) << "surface " << i;
    }
    EXPECT_EQ(std::vector<int32_t>(ctx->toolbar_buttons, ctx->toolbar_buttons + 4), buttons_before);
  }
}

}  // namespace
}  // namespace shelltest
