// The cast's sheets: portrait sheets 1000-1015 (normal portrait, defeated picture, the stage
// intro's cut-out), the versus loss picture 1016, and the talk sheets 1020-1036 with each
// member's cast-roll figure and a standing talk figure. The portrait and talk scripts' animation
// cells come with those scripts; their areas stay plain for now.
#include <string>

#include "cast.h"
#include "figures.h"
#include "layout.h"
#include "picture_ids.h"
#include "registry.h"
#include "story_portraits.h"
#include "story_talk_cells.h"

namespace pm {
namespace {

using zavo::cast::kMembers;

struct R {
  int x, y, w, h;
};

// Where each member's defeated picture lies on its picture sheet.
const R kDefeated[17] = {{480, 0, 160, 112}, {500, 0, 140, 112}, {352, 0, 160, 112}, {352, 0, 160, 112},
                         {352, 0, 160, 112}, {352, 0, 160, 112}, {480, 0, 160, 112}, {352, 0, 160, 112},
                         {480, 0, 160, 112}, {400, 0, 160, 112}, {480, 0, 160, 112}, {480, 0, 160, 112},
                         {480, 0, 160, 112}, {352, 0, 160, 112}, {320, 0, 160, 112}, {352, 0, 160, 112},
                         {160, 0, 160, 112}};
// The stage intro's cut-out of the previous opponent, when it differs from the defeated picture.
const R kIntroCutOne = {368, 32, 64, 64};

// Each member's cast-roll figure on its talk sheet (source rectangle).
const R kCastSprite[17] = {{128, 0, 96, 96}, {0, 0, 80, 64},   {0, 0, 144, 144}, {0, 0, 96, 112},  {0, 8, 144, 80},
                           {0, 0, 96, 112},  {0, 0, 112, 112}, {0, 0, 128, 96},  {0, 0, 64, 112},  {0, 0, 96, 112},
                           {0, 0, 120, 112}, {0, 0, 128, 112}, {0, 0, 112, 112}, {0, 0, 160, 112}, {0, 0, 79, 112},
                           {0, 0, 96, 112},  {0, 0, 80, 112}};

Rgb Ground(const zavo::cast::Member& m) { return Mix(ToRgb(m.cloth), Hex(0x28284A), 0.7); }

Indexed PortraitSheet(int k) {
  const auto& m = kMembers[k];
  Canvas c(640, 128);
  cairo_t* cr = c.cr();
  SetRgb(cr, Ground(m));
  cairo_paint(cr);
  if (k != 16) {
    DrawPortrait(cr, m, 0, 0, 160, 112, Normal(), false);
  } else {
    DrawPortrait(cr, m, 0, 0, 160, 112, Normal(), false);
  }
  const R& d = kDefeated[k];
  DrawPortrait(cr, m, d.x, d.y, d.w, d.h, Defeated(k), true);
  DrawPortraitCells(cr, m, k);
  if (k == 1) {
    const R& i = kIntroCutOne;
    DrawPortrait(cr, m, i.x, i.y, i.w, i.h, Defeated(k), true, 1.05);
  }
  return Quantise(c, {});
}

// A talk sheet: the cast figure at its rectangle and a talk figure turned to the speaker
// opposite (opponents look left, towards the player; the player looks right).
Indexed TalkSheet(int k, int w, int h) {
  const auto& m = kMembers[k];
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  const R& cs = kCastSprite[k];
  DrawFigureInBox(cr, m, cs.x, cs.y, cs.w, cs.h, Normal(), Pose());
  Expression talk = Normal();
  talk.look = k == 16 ? 0.8 : -0.8;
  talk.mouth = FMouth::Open;
  Pose p;
  p.arms = Arms::Wave;
  if (k == 16) {
    // The player's talk still sits below the cast figure, 96x112.
    DrawFigureInBox(cr, m, 0, 112, 96, 112, talk, p);
  } else {
    int tx = cs.x + cs.w + 16;
    if (tx + cs.w > w) tx = 0;
    int ty = (tx == 0) ? cs.y + cs.h + 8 : cs.y;
    DrawFigureInBox(cr, m, tx, ty, cs.w, cs.h, talk, p);
  }
  DrawTalkCells(cr, m, k, w, h);
  return Quantise(c, Sprites(pal::kBlue));
}

}  // namespace

void RegisterCharacters() {
  for (int k = 0; k < 16; ++k) {
    AddPicture(
        {BmpPortrait(k), 640, 128, -1, std::string(kMembers[k].name) + " portraits", [k] { return PortraitSheet(k); }});
  }
  AddPicture({BMP_VERSUS_LOSS, 640, 128, -1, "versus loss", [] { return PortraitSheet(16); }});
  for (int k = 0; k < 16; ++k) {
    int w = k == 1 ? 640 : 480, h = k == 1 ? 128 : 240;
    AddPicture({BmpTalkSheet(k), w, h, pal::kBlue, std::string(kMembers[k].name) + " talk",
                [k, w, h] { return TalkSheet(k, w, h); }});
  }
  AddPicture({BMP_TALK_MASCOT, 480, 400, pal::kBlue, "LULU talk", [] { return TalkSheet(16, 480, 400); }});
}

}  // namespace pm
