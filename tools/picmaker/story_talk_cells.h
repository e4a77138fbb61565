// The talk scripts' animation cells on the talk sheets 1020-1036.
#pragma once
#include <cairo.h>

#include "cast.h"

namespace pm {

// Draws member k's blinking standing figure where the talk scripts look for it.
void DrawTalkCells(cairo_t* cr, const zavo::cast::Member& m, int k, int sheet_w, int sheet_h);

}  // namespace pm
