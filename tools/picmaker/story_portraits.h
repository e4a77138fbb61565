// The portrait scripts' overlay cells on the portrait sheets 1000-1015.
#pragma once
#include <cairo.h>

#include "cast.h"

namespace pm {

// Paints member k's face cells into the sheet's free band x 160..319: blink (160, 0), smile
// (240, 0), worried (160, 48), panic (240, 48), each 80x48, cut from the normal portrait at
// (40, 36) so that they line up with it.
void DrawPortraitCells(cairo_t* cr, const zavo::cast::Member& m, int k);

}  // namespace pm
