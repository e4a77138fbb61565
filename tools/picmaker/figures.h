// The cast's figures, drawn from the cast definition (resources/cast/cast.h): chibi proportions,
// light from the upper left, outlines in a darker shade of each part's own colour.
//
// A figure is drawn in its own units with the feet at y 0 and the head above (negative y); the
// same drawing serves the full cast figure and, zoomed on the head, the portrait.
#pragma once
#include <cairo.h>

#include "cast.h"
#include "draw.h"

namespace pm {

enum class FEyes { Open, Closed, Happy, Spiral, Cross, Teary, Angry, Wink, Shock };
enum class FMouth { Smile, Open, Grin, Frown, Wavy, O, Flat, Smirk };

struct Expression {
  FEyes eyes = FEyes::Open;
  FMouth mouth = FMouth::Smile;
  double look = 0;  // -1 left .. 1 right
  bool blush = true;
  bool tears = false;
  bool sweat = false;
  bool bump = false;  // a lump with circling stars: the defeated look
};

enum class Arms { Down, Wave, Up, Cheer, Flail, Hips, Hold };

struct Pose {
  Arms arms = Arms::Down;
  double tilt = 0;       // degrees, the whole figure about its feet
  double head_tilt = 0;  // degrees, the head alone
  int step = 0;          // walking: -1 or 1 for the two strides, 0 for the passing pose
};

Expression Normal();
Expression Defeated(int member);

// Figure extents in its own units (feet at y 0): for fitting into boxes.
struct FigureBox {
  double left, top, right, bottom;  // bottom is 0 for standing figures
  double head_x, head_y, head_r;    // the head, for portraits
};
FigureBox Extents(const zavo::cast::Member& m);

// Draws the figure with its own units mapped by the current transform.
void DrawFigure(cairo_t* cr, const zavo::cast::Member& m, const Expression& e, const Pose& p);

// The full figure fitted into a box (keeping its proportions, standing on the box's floor).
void DrawFigureInBox(cairo_t* cr, const zavo::cast::Member& m, double x, double y, double w, double h,
                     const Expression& e, const Pose& p);

// A head-and-shoulders portrait filling (x, y, w, h), on a plain gradient ground.
void DrawPortrait(cairo_t* cr, const zavo::cast::Member& m, double x, double y, double w, double h, const Expression& e,
                  bool defeated_ground, double zoom = 1.0);

Rgb ToRgb(zavo::cast::Rgb c);

}  // namespace pm
