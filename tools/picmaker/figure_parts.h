// What the figure files share (figures.cpp, figure_parts.cpp, figures_people.cpp,
// figures_props.cpp, figures_creatures.cpp): drawing helpers, faces, and the people's build.
#pragma once
#include <cairo.h>

#include "figures.h"

namespace pm {

using zavo::cast::Hair;
using zavo::cast::Headwear;
using zavo::cast::Member;
using zavo::cast::Prop;
using zavo::cast::Species;

namespace fig {

inline const Rgb kWhite{255, 255, 255};
inline const Rgb kDark = Hex(0x1E1428);

// Line widths are given in screen pixels whatever the figure's scale.
double Px(cairo_t* cr, double px);
// Fills the current path lit from the upper left and outlines it in its own darkest shade.
void Part(cairo_t* cr, Rgb base, double outline_px = 1.0);
void Flat(cairo_t* cr, Rgb base, double alpha = 1.0);
// A limb as a thick rounded stroke with its outline.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour);
void Ball(cairo_t* cr, double x, double y, double r, Rgb c);

// Faces, shared by every species: big eyes with two highlights, a small mouth.
struct FaceGeom {
  double cx, cy;  // face centre
  double s;       // scale (1 for a human head of radius 24)
  double eye_dx = 9.5, eye_dy = 2, eye_rx = 6, eye_ry = 7.5;
  double mouth_dy = 15;
  Rgb iris{60, 110, 40};
  Rgb line{40, 25, 30};  // lash lines and brows
  Rgb skin{250, 210, 180};
  bool lashes = false;
  bool brows = true;
};
void DrawEye(cairo_t* cr, const FaceGeom& g, const Expression& e, int side);
void DrawMouth(cairo_t* cr, const FaceGeom& g, const Expression& e);
void DrawFaceExtras(cairo_t* cr, const FaceGeom& g, const Expression& e, double head_r);
void DrawBump(cairo_t* cr, double x, double y, double s, Rgb skin);

// People (and the cat girl): the build of a member's body, and where the hands are.
struct Human {
  double head_y = -68, head_r = 24;
  double shoulder_y = -46, waist_y = -24, hem_y = -16, width = 15;
  double leg_len = 16;
};
Human HumanBuild(const Member& m);
struct ArmEnds {
  double lx, ly, rx, ry;
};
ArmEnds ArmPlaces(const Pose& p, const Human& h);
// A sleeved arm from the shoulder to the hand (the dragon's too).
void Arm(cairo_t* cr, double sx, double sy, double ex, double ey, Rgb sleeve, Rgb skin, double width = 8.5);
void DrawHuman(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
// What a person holds or wears beside the body, behind (back) or in front of it.
void Prop(cairo_t* cr, const Member& m, const Human& h, const ArmEnds& a, bool back);

void DrawOwl(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
void DrawFrog(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
void DrawBear(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
void DrawCaterpillar(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
void DrawBat(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
void DrawCrab(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);
void DrawDragon(cairo_t* cr, const Member& m, const Expression& e, const Pose& p);

}  // namespace fig
}  // namespace pm
