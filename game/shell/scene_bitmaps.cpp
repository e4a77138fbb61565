#include "scene_bitmaps.h"

#include "bitmaps.h"
#include "display.h"
#include "frame.h"
#include "input.h"
#include "palette.h"
#include "scene_machine.h"

const StageIntroCutout g_stage_intro_cutouts[16] = {
    {480, 0, 160, 112}, {368, 32, 64, 64},  {352, 0, 160, 112}, {352, 0, 160, 112},
    {352, 0, 160, 112}, {352, 0, 160, 112}, {480, 0, 160, 112}, {352, 0, 160, 112},
    {480, 0, 160, 112}, {400, 0, 160, 112}, {480, 0, 160, 112}, {480, 0, 160, 112},
    {480, 0, 160, 112}, {352, 0, 160, 112}, {320, 0, 160, 112}, {352, 0, 160, 112},
};

const CastSprite g_cast_sprites[kCastCount] = {
    {0, 0, 128, 0, 96, 96},       {96, 0, 0, 0, 80, 64},      {176, 0, 0, 0, 144, 144},
    {320, 0, 0, 0, 96, 112},      {0, 320, 0, 8, 144, 80},    {0, 96, 0, 0, 96, 112},
    {0, 208, 0, 0, 112, 112},     {416, 0, 0, 0, 128, 96},    {96, 64, 0, 0, 64, 112},
    {544, 0, 0, 0, 96, 112},      {112, 176, 0, 0, 120, 112}, {144, 288, 0, 0, 128, 112},
    {272, 288, 0, 0, 112, 112},   {232, 176, 0, 0, 160, 112}, {384, 288, 0, 0, 79, 112},
    {464, 288, 0, 0, 96, 112},    {560, 288, 0, 0, 80, 112},
};

namespace {

void Load(GameContext* ctx, plat::Surface* surface, int32_t id) { SurfaceLoadBitmap(ctx, surface, id); }

// A 640x400 scene picture onto the background at y 20, black above and below.
void Picture(GameContext* ctx, int32_t id) {
  SurfaceLoadBitmapRegion(ctx, spSurfBackground, id, 0, 20, 640, 400, 0, 0, 0);
}

void Key(plat::Surface* surface, uint32_t colour) { SurfaceSetColourKey(surface, colour); }

// The match plan from the portrait sheet on (versus, and the story and two-player matches).
void MatchSheets(GameContext* ctx) {
  Load(ctx, spSurfPicture, 1000 + ctx->stage);
  Load(ctx, spSurfSprites, 2030);
  Load(ctx, spSurfDigits, 2001);
  Load(ctx, spSurfFont, 2007);
  Load(ctx, spSurfFontLarge, 2008);
  Load(ctx, spSurfMascot, 2062);
  Load(ctx, spSurfExtra, 2007);
  Key(spSurfFont, kKeyBlue);
  Key(spSurfFontLarge, kKeyBlue);
  Key(spSurfMascot, kKeyBlue);
  Key(spSurfExtra, kKeyBlue);
  Key(spSurfSprites, kKeyCyan);
}

void StageIntroPortraits(GameContext* ctx) {
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t k = ctx->stage - 1 + i;
    if (k < 0 || k > 15) continue;
    const int32_t id = 1000 + k;
    if (i == 0) {
      const StageIntroCutout& c = g_stage_intro_cutouts[k];
      const int32_t x = k == 1 ? 48 : 0;  // the small cut-out sits centred in its cell
      const int32_t y = k == 1 ? 24 : 0;
      SurfaceLoadBitmapRegion(ctx, spSurfPicture, id, x, y, c.width, c.height, c.x, c.y, 1);
    } else if (i == 1) {
      SurfaceLoadBitmapRegion(ctx, spSurfPicture, id, 160, 0, 160, 112, 0, 0, 0);
    } else {
      SurfaceLoadBitmapRegion(ctx, spSurfPicture, id, 320, 0, 160, 112, 0, 0, 1);
    }
  }
}

void RankingPlan(GameContext* ctx) {
  PaletteLoadFromBitmap(ctx, 2040);
  Picture(ctx, 2040);
  Load(ctx, spSurfScenery, 2040);
  Load(ctx, spSurfSprites, 2041);
  Key(spSurfSprites, kKeyBlue);
  if (g_scene_hooks.RankingDrawTable != nullptr) {
    g_scene_hooks.RankingDrawTable(ctx, spSurfBackground, 0);
    g_scene_hooks.RankingDrawTable(ctx, spSurfScenery, 1);
  }
}

void ScenePlan(GameContext* ctx) {
  const int32_t stage = ctx->stage;
  switch (ctx->scene) {
    case SCENE_TITLE:
      PaletteLoadFromBitmap(ctx, 2000);
      Picture(ctx, 2000);
      Load(ctx, spSurfScenery, 2004);
      Load(ctx, spSurfFont, 2007);
      Key(spSurfScenery, kKeyBlue);
      Key(spSurfFont, kKeyBlue);
      break;
    case SCENE_MAIN_MENU:
      PaletteLoadFromBitmap(ctx, 2010);
      Picture(ctx, 2010);
      Load(ctx, spSurfScenery, 2011);
      break;
    case SCENE_DEMO:
      PaletteLoadFromBitmap(ctx, 3000);
      Picture(ctx, 3003);
      Load(ctx, spSurfPicture, 1000 + stage);
      Load(ctx, spSurfSprites, 2030);
      Load(ctx, spSurfDigits, 2001);
      Load(ctx, spSurfScenery, 3003);
      Load(ctx, spSurfFont, 2007);
      Key(spSurfFont, kKeyBlue);
      Key(spSurfSprites, kKeyCyan);
      break;
    case SCENE_STORY: {
      const int32_t picture = stage >= 0 && stage <= 2 ? 3003 : (stage >= 3 && stage <= 10 ? 3000 : 3001);
      PaletteLoadFromBitmap(ctx, 3000);
      Picture(ctx, picture);
      Load(ctx, spSurfScenery, picture);
      MatchSheets(ctx);
      break;
    }
    case SCENE_PUZZLE_PLAY:
      PaletteLoadFromBitmap(ctx, 3000);
      Picture(ctx, 2061);
      Load(ctx, spSurfMascot, 2062);
      Load(ctx, spSurfSprites, 2030);
      Load(ctx, spSurfDigits, 2064);
      Load(ctx, spSurfScenery, 2061);
      Load(ctx, spSurfFont, 2007);
      Load(ctx, spSurfFontLarge, 2063);
      Key(spSurfMascot, kKeyBlue);
      Key(spSurfFont, kKeyBlue);
      Key(spSurfSprites, kKeyCyan);
      break;
    case SCENE_COURSE_SELECT:
      PaletteLoadFromBitmap(ctx, 2015);
      Picture(ctx, 2015);
      Load(ctx, spSurfScenery, 2011);
      Key(spSurfScenery, kKeyBlue);
      break;
    case SCENE_STAGE_INTRO:
      PaletteLoadFromBitmap(ctx, 1000 + stage);
      Load(ctx, spSurfSprites, 2007);
      Load(ctx, spSurfFontLarge, 2020);
      SurfaceClear(ctx, spSurfPicture);
      StageIntroPortraits(ctx);
      Key(spSurfSprites, kKeyBlue);
      break;
    case SCENE_TALK: {
      const int32_t picture = stage == 15 ? 2026 : (stage >= 11 && stage <= 14 ? 2027 : 2025);
      PaletteLoadFromBitmap(ctx, picture);
      Picture(ctx, picture);
      Load(ctx, spSurfScenery, 1036);
      SurfaceClear(ctx, spSurfPicture);
      Load(ctx, spSurfDigits, 2003);
      Load(ctx, spSurfSprites, 1020 + stage);
      Load(ctx, spSurfFontLarge, 1040 + stage);
      Key(spSurfScenery, kKeyBlue);
      Key(spSurfSprites, kKeyBlue);
      break;
    }
    case SCENE_RANKING:
    case SCENE_NAME_ENTRY:
      RankingPlan(ctx);
      break;
    case SCENE_CONTINUE:
      PaletteLoadFromBitmap(ctx, 2050);
      Picture(ctx, 2050);
      Load(ctx, spSurfScenery, 2051);
      break;
    case SCENE_PUZZLE_SELECT:
      PaletteLoadFromBitmap(ctx, 2060);
      Picture(ctx, 2060);
      Load(ctx, spSurfScenery, 2011);
      Load(ctx, spSurfPicture, 2066);
      Load(ctx, spSurfFontLarge, 2064);
      Key(spSurfPicture, kKeyBlue);
      Key(spSurfFontLarge, kKeyWhite);
      break;
    case SCENE_LESSON_END:
      PaletteLoadFromBitmap(ctx, 2026);
      Picture(ctx, 2026);
      Load(ctx, spSurfScenery, 1036);
      SurfaceClear(ctx, spSurfPicture);
      Load(ctx, spSurfDigits, 2003);
      Load(ctx, spSurfSprites, 1035);
      Load(ctx, spSurfFontLarge, 1056);
      Key(spSurfScenery, kKeyBlue);
      Key(spSurfSprites, kKeyBlue);
      break;
    case SCENE_ENDING_PIC1:
      PaletteLoadFromBitmap(ctx, 2070);
      Picture(ctx, 2070);
      break;
    case SCENE_ENDING_PIC2:
      PaletteLoadFromBitmap(ctx, 2071);
      Picture(ctx, 2071);
      break;
    case SCENE_CAST_ROLL:
      PaletteLoadFromBitmap(ctx, 2025);
      Picture(ctx, 2025);
      SurfaceLoadBitmapRegion(ctx, spSurfPicture, 2062, 0, 0, 320, 32, 0, 32, 0);
      Load(ctx, spSurfDigits, 2003);
      Load(ctx, spSurfFontLarge, 2073);
      SurfaceClear(ctx, spSurfScenery);
      for (int32_t i = 0; i < kCastCount; ++i) {
        const CastSprite& c = g_cast_sprites[i];
        SurfaceLoadBitmapRegion(ctx, spSurfScenery, 1020 + i, c.target_x, c.target_y, c.width, c.height, c.source_x,
                                c.source_y, 0);
      }
      Key(spSurfScenery, kKeyBlue);
      Key(spSurfPicture, kKeyBlue);
      Key(spSurfDigits, kKeyBlue);
      Key(spSurfFontLarge, kKeyBlue);
      break;
    case SCENE_STAFF_ROLL:
      PaletteLoadFromBitmap(ctx, 2072);
      SurfaceLoadBitmapRegion(ctx, spSurfBackground, 2072, 64, 112, 513, 209, 0, 0, 0);
      Load(ctx, spSurfFontLarge, 2073);
      SurfaceClear(ctx, spSurfScenery);
      Key(spSurfFontLarge, kKeyBlue);
      Key(spSurfScenery, kKeyBlue);
      break;
    case SCENE_PUZZLE_ENDING:
      PaletteLoadFromBitmap(ctx, 2074);
      Picture(ctx, 2076);
      Load(ctx, spSurfSprites, 2075);
      Load(ctx, spSurfFontLarge, 2073);
      Load(ctx, spSurfExtra, 2074);
      SurfaceClear(ctx, spSurfScenery);
      Key(spSurfFontLarge, kKeyBlue);
      Key(spSurfExtra, kKeyBlue);
      // The ending copies the scenery keyed; without its own key it would use whatever key an
      // earlier scene left on the surface.
      Key(spSurfScenery, kKeyBlue);
      break;
    case SCENE_VERSUS:
      PaletteLoadFromBitmap(ctx, 3000);
      Picture(ctx, 3002);
      Load(ctx, spSurfScenery, 3002);
      MatchSheets(ctx);
      break;
    case SCENE_TWO_PLAYER:
      PaletteLoadFromBitmap(ctx, 3000);
      Picture(ctx, 3003);
      Load(ctx, spSurfScenery, 3003);
      MatchSheets(ctx);
      break;
    case SCENE_PUZZLE_HINT:
      PaletteLoadFromBitmap(ctx, 2065);
      Picture(ctx, 2065);
      Load(ctx, spSurfSprites, 2030);
      Load(ctx, spSurfFontLarge, 2063);
      Key(spSurfSprites, kKeyCyan);
      Key(spSurfFontLarge, kKeyBlack);
      break;
    case SCENE_OPTIONS:
      PaletteLoadFromBitmap(ctx, 2007);
      Picture(ctx, 2016);
      Load(ctx, spSurfPicture, 2007);
      Load(ctx, spSurfDigits, 2003);
      Key(spSurfPicture, kKeyBlue);
      Key(spSurfDigits, kKeyBlue);
      break;
    default:
      break;
  }
}

}  // namespace

int32_t SceneLoadBitmaps(GameContext* ctx) {
  ctx->toolbar_hover = 0;
  ctx->mouse_moved = 0;
  InputResetKeyboard(ctx);
  SurfaceClear(ctx, spSurfBackground);

  ScenePlan(ctx);

  Load(ctx, spSurfCursor, 2005);
  Key(spSurfCursor, kKeyBlue);
  Load(ctx, spSurfToolbar, 4000);

  const ToolbarRow& row = ToolbarRowFor(ctx->scene);
  for (int32_t s = 0; s < kToolbarSlots; ++s) {
    const int32_t b = row.button[s];
    ctx->toolbar_buttons[s] = b;
    if (b != BUTTON_NONE) {
      SurfaceLoadBitmapRegion(ctx, spSurfBackground, 4000, kToolbarSlotLeft + kToolbarSlotPitch * s, kToolbarTop,
                              kToolbarButtonWidth, kToolbarButtonHeight, (b - 1) * kToolbarButtonWidth, 0, 0);
    }
  }
  return 1;
}
