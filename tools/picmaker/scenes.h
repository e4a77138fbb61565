// Scene pictures (640x400) and the places in them that other sheets must match.
#pragma once
#include "cast.h"
#include "draw.h"
#include "figures.h"
#include "image.h"
#include "mascot.h"

namespace pm {

// The flat colours behind cells that are drawn opaque over a scene (menu markers, highlighted
// captions, puzzle cursors, the continue banner and digits): the sheets are cut from the
// scene so that they match it exactly.
Rgb MenuBoardFace();
Rgb ContinueSky();
Rgb PuzzleSelectFace();

// Texts of the main-menu items and the course panels, shared by the plain and highlighted
// versions.
extern const char* const kMenuItems[5];

// A caption cell of the main menu (plain or highlighted) drawn onto a canvas whose origin is the
// cell's top-left.
void DrawMenuCaption(cairo_t* cr, int item, bool highlighted);
// A course panel (160x112) with its origin at the panel's top-left.
void DrawCoursePanel(cairo_t* cr, int course, bool highlighted);
// A ribbon banner with a title, centred on (cx, cy).
void Ribbon(cairo_t* cr, double cx, double cy, double w, double h, const char* text, Rgb colour, double size);

// One letter of the game's logo at (x, y) (the two words in two golds); returns the advance.
double LogoLetter(cairo_t* cr, double x, double y, double size, double edge, bool firstWord, int index,
                  const char* letter);
// The red star with "95" beside the logo, centred on (x, y).
void LogoBadge(cairo_t* cr, double x, double y, double textSize, double textEdge, double outer, double inner,
               double lineWidth);

void RegisterScenePictures();

// Helpers shared by the scene pictures.
constexpr int kPicY = 20;  // screen y of the picture's top row

// Scenes are gradients and soft shapes: dithered, unlike the flat sheets.
inline Indexed Finish(const Canvas& c) { return Quantise(c, Dithered()); }

// A cast member's figure fitted into a box.
inline void Figure(cairo_t* cr, int member, double x, double y, double w, double h, Expression e = Normal(),
                   Pose p = Pose()) {
  DrawFigureInBox(cr, zavo::cast::kMembers[member], x, y, w, h, e, p);
}

// The mascot at (x, y), scaled.
inline void Mascot(cairo_t* cr, double x, double y, double scale, MascotPose p = MascotPose()) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  DrawMascot(cr, p);
  cairo_restore(cr);
}

}  // namespace pm
