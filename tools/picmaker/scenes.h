// Scene pictures (640x400) and the places in them that other sheets must match.
#pragma once
#include "draw.h"
#include "image.h"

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

void RegisterScenePictures();

}  // namespace pm
