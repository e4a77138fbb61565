/*
 * Repaints one member's portrait four times, each with a different expression and clipped to a
 * small cell, so that only the part of the face inside the cell reaches the sheet.
 */
#include "story_portraits.h"

#include "figures.h"

namespace pm {

void DrawPortraitCells(cairo_t* cr, const zavo::cast::Member& m, int k) {
  if (k < 0 || k > 15) return;
  struct CellLook {
    int x, y;
    Expression e;
  };
  Expression blink = Normal();
  blink.eyes = FEyes::Closed;
  Expression smile = Normal();
  smile.eyes = FEyes::Happy;
  smile.mouth = FMouth::Grin;
  Expression worried = Normal();
  worried.eyes = FEyes::Teary;
  worried.mouth = FMouth::Wavy;
  worried.sweat = true;
  Expression panic = Normal();
  panic.eyes = FEyes::Shock;
  panic.mouth = FMouth::O;
  panic.sweat = true;
  const CellLook cells[4] = {{160, 0, blink}, {240, 0, smile}, {160, 48, worried}, {240, 48, panic}};
  for (const CellLook& c : cells) {
    cairo_save(cr);
    cairo_rectangle(cr, c.x, c.y, 80, 48);
    cairo_clip(cr);
    // For the smile cell at (240, 0) the portrait starts at (200, -36), and the clip keeps its x
    // 40..119.
    DrawPortrait(cr, m, c.x - 40, c.y - 36, 160, 112, c.e, false);
    cairo_restore(cr);
  }
}

}  // namespace pm
