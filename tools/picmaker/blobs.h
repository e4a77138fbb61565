// The blobs: the sprite sheet's cells and a vector blob for scene pictures and icons.
#pragma once
#include <cairo.h>

#include "draw.h"

namespace pm {

// Blob colours as the game numbers them.
enum BlobColour { kRed = 1, kBlueBlob = 2, kYellow = 3, kGreen = 4, kPurple = 5, kGarbage = 6 };

// The palette ramp of a blob colour.
const char* BlobRamp(int colour);

enum class BlobMood { Happy, Blink, Surprised, Squash };

// A glossy blob of radius r centred on (cx, cy), with its colour's own face; drawn with Cairo
// (for scene pictures, previews and icons, where it may be any size).
void DrawBlob(cairo_t* cr, double cx, double cy, double r, int colour, BlobMood mood = BlobMood::Happy,
              double squash = 0);

}  // namespace pm
