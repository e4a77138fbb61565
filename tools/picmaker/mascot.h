// The mascot, a small round puff with a leaf sprout, drawn in any pose.
#pragma once
#include <cairo.h>

#include <functional>

namespace pm {

enum class MEyes { Open, Closed, Happy, Wide, Wink, Dizzy, Sleep, Determined };
enum class MMouth { Smile, Open, Small, Grin, Flat, Yawn, Tongue, Puff };

struct MascotPose {
  double bx = 0, by = 0;  // body offset from its resting place (centre 16, 19 of a 32x32 cell)
  double rot = 0;         // degrees, about the body's centre
  double sx = 1, sy = 1;  // squash and stretch, about the feet
  MEyes eyes = MEyes::Open;
  double look = 0;  // -1 left .. 1 right
  MMouth mouth = MMouth::Smile;
  bool arms = true;
  double arm_left = 215, arm_right = -35;  // degrees, 0 pointing right, clockwise (screen)
  bool feet = true;
  double scale = 1;                     // the whole figure
  std::function<void(cairo_t*)> extra;  // decorations, in cell coordinates
};

// Draws the mascot with the cell's top-left at the current origin.
void DrawMascot(cairo_t* cr, const MascotPose& p);

}  // namespace pm
