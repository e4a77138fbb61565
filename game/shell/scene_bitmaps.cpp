/*
 * Fills the offscreen surfaces for the scene in ctx->scene from a table with one row per scene.
 * SceneLoadBitmaps resets input state and clears the background, then ScenePlan finds the scene's
 * row and carries it out, with Resolve turning stage-dependent entries into bitmap numbers. The
 * toolbar comes last because its buttons are copied onto the background the plan has just
 * composed. The surfaces are shared between scenes, so one that neither the row nor
 * SceneLoadBitmaps touches keeps its earlier contents and key.
 */
#include "scene_bitmaps.h"

#include <array>

#include "bitmaps.h"
#include "display.h"
#include "input.h"
#include "palette.h"
#include "picture_ids.h"
#include "scene_hooks.h"
#include "toolbar.h"

// Indexed by portrait number, not by the stage being introduced: stage 5 reads row 4. Row 1 is the
// one 64x64 cut-out; the others fill a whole 160x112 cell, and StageIntroPortraits relies on that
// by offsetting only k == 1.
const StageIntroCutout g_stage_intro_cutouts[16] = {
    {480, 0, 160, 112}, {368, 32, 64, 64},  {352, 0, 160, 112}, {352, 0, 160, 112},
    {352, 0, 160, 112}, {352, 0, 160, 112}, {480, 0, 160, 112}, {352, 0, 160, 112},
    {480, 0, 160, 112}, {400, 0, 160, 112}, {480, 0, 160, 112}, {480, 0, 160, 112},
    {480, 0, 160, 112}, {352, 0, 160, 112}, {320, 0, 160, 112}, {352, 0, 160, 112},
};

// The target rectangles are packed into 640x400 without overlapping, so check a changed size or
// position against its neighbours: row 11 covers x 144 to 271 and row 12 starts at x 272. The cut
// starts at the sheet's top left corner except in rows 0 and 4.
const CastSprite g_cast_sprites[kCastCount] = {
    {0, 0, 128, 0, 96, 96},     {96, 0, 0, 0, 80, 64},      {176, 0, 0, 0, 144, 144},   {320, 0, 0, 0, 96, 112},
    {0, 320, 0, 8, 144, 80},    {0, 96, 0, 0, 96, 112},     {0, 208, 0, 0, 112, 112},   {416, 0, 0, 0, 128, 96},
    {96, 64, 0, 0, 64, 112},    {544, 0, 0, 0, 96, 112},    {112, 176, 0, 0, 120, 112}, {144, 288, 0, 0, 128, 112},
    {272, 288, 0, 0, 112, 112}, {232, 176, 0, 0, 160, 112}, {384, 288, 0, 0, 79, 112},  {464, 288, 0, 0, 96, 112},
    {560, 288, 0, 0, 80, 112},
};

namespace {

void Load(GameContext* ctx, plat::Surface* surface, int32_t id) { SurfaceLoadBitmap(ctx, surface, id); }

// A 640x400 scene picture onto the background at y 20, black above and below.
void Picture(GameContext* ctx, int32_t id) {
  // The picture covers y 20 to 419; the bands outside it keep what SceneLoadBitmaps left when it
  // cleared the surface.
  SurfaceLoadBitmapRegion(ctx, spSurfBackground, id, 0, 20, 640, 400, 0, 0, 0);
}

void Key(plat::Surface* surface, uint32_t colour) { SurfaceSetColourKey(surface, colour); }

// A bitmap of a plan: a fixed number, or one that follows the stage.
enum class Pick : uint8_t {
  Fixed,
  PlusStage,        // id + stage: the stage's portrait, talk sheet or glyph sheet
  StoryBackground,  // the match picture of the stage's part of the course
  TalkBackground,   // the talk picture of the stage's part of the course
};
struct PlanPicture {
  // With PlusStage this is the number for stage 0. Resolve ignores it for the two background
  // picks, but ScenePlan still needs it to be 0 or more to draw a background.
  int32_t id = -1;  // -1: none
  Pick pick = Pick::Fixed;
};

// PlusStage uses the sum as it stands, so the stage must be one that has a bitmap. The background
// picks go by ranges: stage 2 gives the lessons picture, 3 the stages picture, and 11 the late
// picture for a match but the coast for a talk.
int32_t Resolve(const PlanPicture& p, int32_t stage) {
  switch (p.pick) {
    case Pick::Fixed: return p.id;
    case Pick::PlusStage: return p.id + stage;
    case Pick::StoryBackground:
      return stage >= 0 && stage <= 2 ? BMP_MATCH_LESSONS
                                      : (stage >= 3 && stage <= 10 ? BMP_MATCH_STAGES : BMP_MATCH_LATE);
    case Pick::TalkBackground:
      return stage == 15 ? BMP_TALK_PALACE : (stage >= 11 && stage <= 14 ? BMP_TALK_COAST : BMP_TALK_MEADOW);
  }
  return -1;
}

constexpr PlanPicture Fixed(int32_t id) { return {id, Pick::Fixed}; }
constexpr PlanPicture PlusStage(int32_t id) { return {id, Pick::PlusStage}; }
// The 0 is not a bitmap number; it only differs from the -1 that ScenePlan takes as no background.
constexpr PlanPicture kStoryBackground{0, Pick::StoryBackground};
constexpr PlanPicture kTalkBackground{0, Pick::TalkBackground};

struct SheetLoad {
  // The address of the surface variable, not its value: the table can be built before the surfaces
  // exist, and each run of the plan reads the pointer current at that time.
  plat::Surface** surface;
  PlanPicture picture;
};
struct SheetKey {
  plat::Surface** surface;
  uint32_t colour;
};

// One scene's plan, carried out in this order: the palette, the background picture, the cleared
// surfaces, the sheets, the colour keys, the match sheets, and last whatever no row can say.
struct ScenePlanRow {
  int32_t scene;
  // Loaded without a test for -1, so each row has to name one.
  PlanPicture palette;
  PlanPicture background;
  std::array<plat::Surface**, 2> cleared;
  std::array<SheetLoad, 8> sheets;
  std::array<SheetKey, 6> keys;
  bool match;  // then the match sheets and their keys
  // Runs after the loads and keys, so what it draws is not overwritten by them; may be null.
  void (*extra)(GameContext* ctx);
};

void StageIntroPortraits(GameContext* ctx) {
  for (int32_t i = 0; i < 3; ++i) {
    // The three cells hold the portraits of stage - 1, stage and stage + 1. Stage 0 skips the left
    // cell and stage 15 the right one; a skipped cell stays blank because the scene's row clears
    // spSurfPicture first.
    const int32_t k = ctx->stage - 1 + i;
    if (k < 0 || k > 15) continue;
    const int32_t id = BmpPortrait(k);
    if (i == 0) {
      const StageIntroCutout& c = g_stage_intro_cutouts[k];
      // Half of what a 160x112 cell leaves around 64x64: (160 - 64) / 2 = 48 across and (112 - 64)
      // / 2 = 24 down.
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

void RankingTables(GameContext* ctx) {
  // The rows using this have already put BMP_RANKING on both surfaces, and those loads would wipe
  // out tables drawn earlier. With no hook installed the bare pictures remain.
  if (g_scene_hooks.RankingDrawTable != nullptr) {
    g_scene_hooks.RankingDrawTable(ctx, spSurfBackground, 0);
    g_scene_hooks.RankingDrawTable(ctx, spSurfScenery, 1);
  }
}

void CastSprites(GameContext* ctx) {
  SurfaceLoadBitmapRegion(ctx, spSurfPicture, BMP_MASCOT, 0, 0, 320, 32, 0, 32, 0);
  for (int32_t i = 0; i < kCastCount; ++i) {
    const CastSprite& c = g_cast_sprites[i];
    // The index picks both the table row and the talk sheet, so g_cast_sprites must stay in talk
    // sheet order. The scenery was cleared beforehand, which leaves the gaps between sprites
    // blank.
    SurfaceLoadBitmapRegion(ctx, spSurfScenery, BmpTalkSheet(i), c.target_x, c.target_y, c.width, c.height, c.source_x,
                            c.source_y, 0);
  }
}

// The staff roll's frame at its own size, in the middle of the play area.
void StaffFrame(GameContext* ctx) {
  // Picture always copies 640x400, so the staff roll's row names no background and this runs as
  // its extra step. Starting at x 64, the 513 columns leave 64 free on the left and 63 on the
  // right.
  SurfaceLoadBitmapRegion(ctx, spSurfBackground, BMP_STAFF_FRAME, 64, 112, 513, 209, 0, 0, 0);
}

// The sheets of every match from the portrait on (versus, and the story and two-player matches).
// clang-format off
const SheetLoad kMatchSheets[] = {
    {&spSurfPicture, PlusStage(BMP_PORTRAIT_FIRST)}, {&spSurfSprites, Fixed(BMP_BLOB_SHEET)},
    {&spSurfDigits, Fixed(BMP_SCORE_DIGITS)},        {&spSurfFont, Fixed(BMP_FONT_16)},
    {&spSurfFontLarge, Fixed(BMP_FONT_32)},          {&spSurfMascot, Fixed(BMP_MASCOT)},
    {&spSurfExtra, Fixed(BMP_FONT_16)},
};
// clang-format on
const SheetKey kMatchKeys[] = {
    {&spSurfFont, kKeyBlue},  {&spSurfFontLarge, kKeyBlue}, {&spSurfMascot, kKeyBlue},
    {&spSurfExtra, kKeyBlue}, {&spSurfSprites, kKeyCyan},
};

// clang-format off
const ScenePlanRow kScenePlans[] = {
  {SCENE_TITLE, Fixed(BMP_TITLE), Fixed(BMP_TITLE), {},
   {{{&spSurfScenery, Fixed(BMP_TITLE_FIGURE)}, {&spSurfFont, Fixed(BMP_FONT_16)}}},
   {{{&spSurfScenery, kKeyBlue}, {&spSurfFont, kKeyBlue}}}, false, nullptr},
  {SCENE_MAIN_MENU, Fixed(BMP_MAIN_MENU), Fixed(BMP_MAIN_MENU), {},
   {{{&spSurfScenery, Fixed(BMP_MENU_SHEET)}}}, {}, false, nullptr},
  {SCENE_DEMO, Fixed(BMP_MATCH_STAGES), Fixed(BMP_MATCH_LESSONS), {},
   {{{&spSurfPicture, PlusStage(BMP_PORTRAIT_FIRST)}, {&spSurfSprites, Fixed(BMP_BLOB_SHEET)},
     {&spSurfDigits, Fixed(BMP_SCORE_DIGITS)}, {&spSurfScenery, Fixed(BMP_MATCH_LESSONS)},
     {&spSurfFont, Fixed(BMP_FONT_16)}}},
   {{{&spSurfFont, kKeyBlue}, {&spSurfSprites, kKeyCyan}}}, false, nullptr},
  {SCENE_STORY, Fixed(BMP_MATCH_STAGES), kStoryBackground, {},
   {{{&spSurfScenery, kStoryBackground}}}, {}, true, nullptr},
  {SCENE_PUZZLE_PLAY, Fixed(BMP_MATCH_STAGES), Fixed(BMP_PUZZLE_PLAY), {},
   {{{&spSurfMascot, Fixed(BMP_MASCOT)}, {&spSurfSprites, Fixed(BMP_BLOB_SHEET)},
     {&spSurfDigits, Fixed(BMP_PUZZLE_DIGITS)}, {&spSurfScenery, Fixed(BMP_PUZZLE_PLAY)},
     {&spSurfFont, Fixed(BMP_FONT_16)}, {&spSurfFontLarge, Fixed(BMP_GOAL_GLYPHS)}}},
   {{{&spSurfMascot, kKeyBlue}, {&spSurfFont, kKeyBlue}, {&spSurfSprites, kKeyCyan}}}, false, nullptr},
  {SCENE_COURSE_SELECT, Fixed(BMP_COURSE_SELECT), Fixed(BMP_COURSE_SELECT), {},
   {{{&spSurfScenery, Fixed(BMP_MENU_SHEET)}}}, {{{&spSurfScenery, kKeyBlue}}}, false, nullptr},
  {SCENE_STAGE_INTRO, PlusStage(BMP_PORTRAIT_FIRST), {}, {&spSurfPicture},
   {{{&spSurfSprites, Fixed(BMP_FONT_16)}, {&spSurfFontLarge, Fixed(BMP_INTRO_TILE)}}},
   {{{&spSurfSprites, kKeyBlue}}}, false, StageIntroPortraits},
  {SCENE_TALK, kTalkBackground, kTalkBackground, {&spSurfPicture},
   {{{&spSurfScenery, Fixed(BMP_TALK_MASCOT)}, {&spSurfDigits, Fixed(BMP_TILES)},
     {&spSurfSprites, PlusStage(BMP_TALK_SHEET_FIRST)}, {&spSurfFontLarge, PlusStage(BMP_DIALOGUE_GLYPHS_FIRST)}}},
   {{{&spSurfScenery, kKeyBlue}, {&spSurfSprites, kKeyBlue}}}, false, nullptr},
  {SCENE_RANKING, Fixed(BMP_RANKING), Fixed(BMP_RANKING), {},
   {{{&spSurfScenery, Fixed(BMP_RANKING)}, {&spSurfSprites, Fixed(BMP_RANKING_SHEET)}}},
   {{{&spSurfSprites, kKeyBlue}}}, false, RankingTables},
  {SCENE_NAME_ENTRY, Fixed(BMP_RANKING), Fixed(BMP_RANKING), {},
   {{{&spSurfScenery, Fixed(BMP_RANKING)}, {&spSurfSprites, Fixed(BMP_RANKING_SHEET)}}},
   {{{&spSurfSprites, kKeyBlue}}}, false, RankingTables},
  {SCENE_CONTINUE, Fixed(BMP_CONTINUE), Fixed(BMP_CONTINUE), {},
   {{{&spSurfScenery, Fixed(BMP_CONTINUE_SHEET)}}}, {}, false, nullptr},
  {SCENE_PUZZLE_SELECT, Fixed(BMP_PUZZLE_SELECT), Fixed(BMP_PUZZLE_SELECT), {},
   {{{&spSurfScenery, Fixed(BMP_MENU_SHEET)}, {&spSurfPicture, Fixed(BMP_NUMBER_BOX)},
     {&spSurfFontLarge, Fixed(BMP_PUZZLE_DIGITS)}}},
   {{{&spSurfPicture, kKeyBlue}, {&spSurfFontLarge, kKeyWhite}}}, false, nullptr},
  {SCENE_LESSON_END, Fixed(BMP_TALK_PALACE), Fixed(BMP_TALK_PALACE), {&spSurfPicture},
   {{{&spSurfScenery, Fixed(BMP_TALK_MASCOT)}, {&spSurfDigits, Fixed(BMP_TILES)},
     {&spSurfSprites, Fixed(BMP_LESSON_END_SHEET)}, {&spSurfFontLarge, Fixed(BMP_LESSON_END_GLYPHS)}}},
   {{{&spSurfScenery, kKeyBlue}, {&spSurfSprites, kKeyBlue}}}, false, nullptr},
  {SCENE_ENDING_PIC1, Fixed(BMP_ENDING_PARTY), Fixed(BMP_ENDING_PARTY), {}, {}, {}, false, nullptr},
  {SCENE_ENDING_PIC2, Fixed(BMP_ENDING_SUNSET), Fixed(BMP_ENDING_SUNSET), {}, {}, {}, false, nullptr},
  {SCENE_CAST_ROLL, Fixed(BMP_TALK_MEADOW), Fixed(BMP_TALK_MEADOW), {&spSurfScenery},
   {{{&spSurfDigits, Fixed(BMP_TILES)}, {&spSurfFontLarge, Fixed(BMP_GLYPH_FONT)}}},
   {{{&spSurfScenery, kKeyBlue}, {&spSurfPicture, kKeyBlue}, {&spSurfDigits, kKeyBlue},
     {&spSurfFontLarge, kKeyBlue}}}, false, CastSprites},
  {SCENE_STAFF_ROLL, Fixed(BMP_STAFF_FRAME), {}, {&spSurfScenery},
   {{{&spSurfFontLarge, Fixed(BMP_GLYPH_FONT)}}},
   {{{&spSurfFontLarge, kKeyBlue}, {&spSurfScenery, kKeyBlue}}}, false, StaffFrame},
  // The ending copies the scenery keyed; without its own key it would use whatever key an
  // earlier scene left on the surface.
  {SCENE_PUZZLE_ENDING, Fixed(BMP_WALKERS), Fixed(BMP_PUZZLE_ENDING), {&spSurfScenery},
   {{{&spSurfSprites, Fixed(BMP_ENDING_STRIP)}, {&spSurfFontLarge, Fixed(BMP_GLYPH_FONT)},
     {&spSurfExtra, Fixed(BMP_WALKERS)}}},
   {{{&spSurfFontLarge, kKeyBlue}, {&spSurfExtra, kKeyBlue}, {&spSurfScenery, kKeyBlue}}}, false, nullptr},
  {SCENE_VERSUS, Fixed(BMP_MATCH_STAGES), Fixed(BMP_MATCH_VERSUS), {},
   {{{&spSurfScenery, Fixed(BMP_MATCH_VERSUS)}}}, {}, true, nullptr},
  {SCENE_TWO_PLAYER, Fixed(BMP_MATCH_STAGES), Fixed(BMP_MATCH_LESSONS), {},
   {{{&spSurfScenery, Fixed(BMP_MATCH_LESSONS)}}}, {}, true, nullptr},
  {SCENE_PUZZLE_HINT, Fixed(BMP_PUZZLE_HINT), Fixed(BMP_PUZZLE_HINT), {},
   {{{&spSurfSprites, Fixed(BMP_BLOB_SHEET)}, {&spSurfFontLarge, Fixed(BMP_GOAL_GLYPHS)}}},
   {{{&spSurfSprites, kKeyCyan}, {&spSurfFontLarge, kKeyBlack}}}, false, nullptr},
  {SCENE_OPTIONS, Fixed(BMP_FONT_16), Fixed(BMP_OPTIONS), {},
   {{{&spSurfPicture, Fixed(BMP_FONT_16)}, {&spSurfDigits, Fixed(BMP_TILES)}}},
   {{{&spSurfPicture, kKeyBlue}, {&spSurfDigits, kKeyBlue}}}, false, nullptr},
};
// clang-format on

void ScenePlan(GameContext* ctx) {
  const int32_t stage = ctx->stage;
  for (const ScenePlanRow& row : kScenePlans) {
    // The first matching row is carried out and the function returns, so a second row for the same
    // scene would never be reached. A scene without a row loads nothing here.
    if (row.scene != ctx->scene) continue;
    // The palette need not come from the background's bitmap: the demo takes it from
    // BMP_MATCH_STAGES but shows BMP_MATCH_LESSONS.
    PaletteLoadFromBitmap(ctx, Resolve(row.palette, stage));
    if (row.background.id >= 0) Picture(ctx, Resolve(row.background, stage));
    for (plat::Surface** s : row.cleared)
      if (s != nullptr) SurfaceClear(ctx, *s);
    for (const SheetLoad& l : row.sheets)
      if (l.surface != nullptr) Load(ctx, *l.surface, Resolve(l.picture, stage));
    for (const SheetKey& k : row.keys)
      if (k.surface != nullptr) Key(*k.surface, k.colour);
    // A match row names only what differs between matches, its scenery. These shared sheets load
    // after the row's own, so a surface named in both lists would end up with the shared one.
    if (row.match) {
      for (const SheetLoad& l : kMatchSheets) Load(ctx, *l.surface, Resolve(l.picture, stage));
      for (const SheetKey& k : kMatchKeys) Key(*k.surface, k.colour);
    }
    if (row.extra != nullptr) row.extra(ctx);
    return;
  }
}

}  // namespace

int32_t SceneLoadBitmaps(GameContext* ctx) {
  ctx->toolbar_hover = 0;
  ctx->mouse_moved = 0;
  InputResetKeyboard(ctx);
  SurfaceClear(ctx, spSurfBackground);

  ScenePlan(ctx);

  Load(ctx, spSurfCursor, BMP_POINTER);
  Key(spSurfCursor, kKeyBlue);
  Load(ctx, spSurfToolbar, BMP_TOOLBAR);

  const ToolbarRow& row = ToolbarRowFor(ctx->scene);
  for (int32_t s = 0; s < kToolbarSlots; ++s) {
    const int32_t b = row.button[s];
    // Stored for empty slots too, so no button of the previous scene stays behind.
    ctx->toolbar_buttons[s] = b;
    if (b != BUTTON_NONE) {
      // Buttons are numbered from 1 and lie side by side in BMP_TOOLBAR: button 1 is cut at x 0,
      // button 3 at 2 * kToolbarButtonWidth. The target depends on the slot alone.
      SurfaceLoadBitmapRegion(ctx, spSurfBackground, BMP_TOOLBAR, kToolbarSlotLeft + kToolbarSlotPitch * s, kToolbarTop,
                              kToolbarButtonWidth, kToolbarButtonHeight, (b - 1) * kToolbarButtonWidth, 0, 0);
    }
  }
  return 1;
}
