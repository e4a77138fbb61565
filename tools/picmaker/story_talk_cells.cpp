#include "story_talk_cells.h"

#include "../../resources/story/talk_layout.h"
#include "figures.h"

namespace pm {
namespace {

using zavo::story::SheetCell;

// The cast-roll figure's rectangle on each talk sheet: the standing figure of the talk scene.
const SheetCell kStanding[17] = {
    {128, 0, 96, 96}, {0, 0, 80, 64},   {0, 0, 144, 144}, {0, 0, 96, 112}, {0, 8, 144, 80},  {0, 0, 96, 112},
    {0, 0, 112, 112}, {0, 0, 128, 96},  {0, 0, 64, 112},  {0, 0, 96, 112}, {0, 0, 120, 112}, {0, 0, 128, 112},
    {0, 0, 112, 112}, {0, 0, 160, 112}, {0, 0, 79, 112},  {0, 0, 96, 112}, {0, 0, 80, 112}};

}  // namespace

void DrawTalkCells(cairo_t* cr, const zavo::cast::Member& m, int k, int sheet_w, int sheet_h) {
  if (k < 0 || k > 16) return;
  SheetCell b;
  if (!zavo::story::TalkBlinkCell(k, kStanding[k], sheet_w, sheet_h, &b)) return;
  Expression blink = Normal();
  blink.eyes = FEyes::Closed;
  DrawFigureInBox(cr, m, b.x, b.y, b.w, b.h, blink, Pose());
}

}  // namespace pm
