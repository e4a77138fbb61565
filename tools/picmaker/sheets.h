// Shared pieces of the sheets that other pictures must agree with.
#pragma once
#include "image.h"

namespace pm {

// The flat colour behind the score digits, which the match pictures' score boxes use too.
int ScoreBoxIndex();

void RegisterFontSheets();
void RegisterUiSheets();
void RegisterMenuSheets();

}  // namespace pm
