// The seven creatures of the cast: owl, frog, bear, caterpillar, bat, crab and dragon.
#include <algorithm>
#include <cmath>

#include "figure_parts.h"

namespace pm::fig {

// Common start for the creatures' faces: colours come from the member, while eye size, eye spacing
// and mouth offset keep the FaceGeom defaults. Each creature overrides what doesn't fit before it
// calls DrawEye and the other face helpers.
FaceGeom CreatureFace(const Member& m, double cx, double cy, double s) {
  FaceGeom g;
  g.cx = cx;
  g.cy = cy;
  g.s = s;
  g.iris = ToRgb(m.eyes);
  g.line = Darker(ToRgb(m.skin), 0.8);
  g.skin = ToRgb(m.skin);
  return g;
}

// Paints back to front, as the other creatures do, so moving a block changes what is hidden. Loops
// with k at -1 and 1 draw a left and right pair by flipping the sign of x. Of the pose only the
// arms are read here; DrawFigure has already applied the tilt.
void DrawOwl(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb feathers = ToRgb(m.skin), belly = ToRgb(m.cloth2), accent = ToRgb(m.accent);
  // Wings.
  double wingUp = (p.arms == Arms::Up || p.arms == Arms::Cheer || p.arms == Arms::Flail) ? -14 : 0;
  for (int k = -1; k <= 1; k += 2) {
    cairo_save(cr);
    cairo_translate(cr, k * 30, -40 + wingUp * 0.5);
    // Raised wings turn from 0.25 to 0.95 radians, and their centres rise from y -40 to -47.
    cairo_rotate(cr, k * (0.25 + (wingUp < 0 ? 0.7 : 0)));
    Ellipse(cr, 0, 0, 10, 22);
    // Cairo keeps the path in device space and outside the saved state, so the turned ellipse
    // survives the restore and Part paints it under the figure's own transform.
    cairo_restore(cr);
    Part(cr, Darker(feathers, 0.15));
  }
  // Feet.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 11, -3, 7, 3.5);
    Part(cr, Hex(0xF0A028));
  }
  // Body.
  Ellipse(cr, 0, -38, 31, 37);
  Part(cr, feathers);
  Ellipse(cr, 0, -27, 20, 22);
  Part(cr, belly);
  for (int row = 0; row < 3; ++row) {
    for (int k = -1; k <= 1; ++k) {
      // Without a new path, cairo_arc would draw a line from any current point to the start of the
      // arc. Y runs downward, so 0.2 to pi - 0.2 traces the lower half. The middle row shifts by
      // half the spacing of 9, which centres its arcs on -6.5, 2.5 and 11.5.
      cairo_new_path(cr);
      cairo_arc(cr, k * 9 + (row % 2) * 4.5 - 2, -34 + row * 8, 3.5, 0.2, M_PI - 0.2);
      SetRgb(cr, Darker(belly, 0.3));
      cairo_set_line_width(cr, Px(cr, 1));
      cairo_stroke(cr);
    }
  }
  // Ear tufts.
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, k * 12, -66);
    cairo_line_to(cr, k * 26, -80);
    cairo_line_to(cr, k * 24, -60);
    cairo_close_path(cr);
    Part(cr, feathers);
  }
  // Face disc.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 11, -52, 14, 13);
    Part(cr, Lighter(feathers, 0.45));
  }
  FaceGeom g = CreatureFace(m, 0, -54, 1.25);
  g.eye_dx = 9;
  g.eye_rx = 6.2;
  g.eye_ry = 6.8;
  g.mouth_dy = 100;  // the beak stands for the mouth
  g.brows = true;
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  // Round glasses.
  for (int k = -1; k <= 1; k += 2) {
    // The rims shift with the gaze: at look 1 they centre on -8.7 and 13.7. The line width is in
    // figure units and scales with the owl, unlike widths passed through Px.
    Ellipse(cr, k * 11.2 + e.look * 2.5, -51.5, 10.5, 10.5);
    SetRgb(cr, Hex(0xB47800));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, -1.5, -53);
  cairo_line_to(cr, 1.5, -53);
  cairo_stroke(cr);
  // Beak (opens for the open mouths).
  bool open = e.mouth == FMouth::Open || e.mouth == FMouth::Grin || e.mouth == FMouth::Wavy || e.mouth == FMouth::O;
  cairo_move_to(cr, -5, -44);
  cairo_line_to(cr, 5, -44);
  // A closed beak is one triangle down to -36. An open one stops at -39, and a second triangle
  // from -38 to -33 forms the lower half. Smile, Frown, Flat and Smirk all give the closed beak.
  cairo_line_to(cr, 0, open ? -39 : -36);
  cairo_close_path(cr);
  Part(cr, accent);
  if (open) {
    cairo_move_to(cr, -4, -38);
    cairo_line_to(cr, 4, -38);
    cairo_line_to(cr, 0, -33);
    cairo_close_path(cr);
    Part(cr, Darker(accent, 0.2));
  }
  DrawFaceExtras(cr, g, e, 30);
  // Mortarboard.
  cairo_move_to(cr, -26, -80);
  cairo_line_to(cr, 0, -90);
  cairo_line_to(cr, 26, -80);
  cairo_line_to(cr, 0, -71);
  cairo_close_path(cr);
  Part(cr, ToRgb(m.cloth));
  cairo_rectangle(cr, -12, -80, 24, 7);
  Part(cr, ToRgb(m.cloth));
  cairo_move_to(cr, 0, -81);
  cairo_curve_to(cr, 12, -82, 20, -78, 22, -68);
  SetRgb(cr, accent);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  Ellipse(cr, 22, -66, 2.5, 3.5);
  Part(cr, accent);
  if (e.bump) DrawBump(cr, -14, -74, 1.0, feathers);
}

void DrawFrog(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb skin = ToRgb(m.skin), belly = ToRgb(m.cloth2);
  // Back legs folded at the sides.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 27, -11, 13, 10);
    Part(cr, Darker(skin, 0.1));
    Ellipse(cr, k * 33, -2.5, 9, 3.5);
    Part(cr, Darker(skin, 0.1));
  }
  // Body.
  Ellipse(cr, 0, -22, 31, 21);
  Part(cr, skin);
  Ellipse(cr, 0, -14, 19, 12);
  Part(cr, belly);
  // Front feet.
  double lift = (p.arms == Arms::Up || p.arms == Arms::Cheer || p.arms == Arms::Flail) ? -14 : 0;
  // A lift of -14 takes the front feet from y -3 to -17. Wave, Hips and Hold leave them on the
  // ground.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 13, -3 + lift, 6.5, 3.5);
    Part(cr, skin);
  }
  // Eye bumps.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 14, -41, 11, 10.5);
    Part(cr, skin);
  }
  FaceGeom g = CreatureFace(m, 0, -43, 1.05);
  g.eye_dx = 14;
  g.eye_rx = 7.6;
  g.eye_ry = 7.6;
  g.iris = Hex(0x3C2814);
  g.brows = false;
  g.mouth_dy = 19;
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  // A wide frog smile.
  FaceGeom mg = g;
  // Mouth and extras get their own copies of the face, so either can move without shifting the
  // eyes up on their bumps. The smile is drawn by hand, 30 units wide; other mouths go through
  // DrawMouth with a new centre and scale.
  if (e.mouth == FMouth::Smile) {
    cairo_move_to(cr, -15, -26);
    cairo_curve_to(cr, -8, -20, 8, -20, 15, -26);
    SetRgb(cr, g.line);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    mg.cy = -44;
    mg.s = 1.3;
    DrawMouth(cr, mg, e);
  }
  Expression ex = e;
  ex.blush = e.blush;
  FaceGeom bg = g;
  bg.eye_dx = 9;
  bg.eye_dy = 9;
  DrawFaceExtras(cr, bg, ex, 28);
  // Bow tie.
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, 0, -6.5);
    cairo_line_to(cr, k * 8, -10.5);
    cairo_line_to(cr, k * 8, -2.5);
    cairo_close_path(cr);
    Part(cr, ToRgb(m.cloth));
  }
  Ellipse(cr, 0, -6.5, 2.6, 2.6);
  Part(cr, Darker(ToRgb(m.cloth), 0.2));
  if (e.bump) DrawBump(cr, -14, -52, 0.9, skin);
}

void DrawBear(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb fur = ToRgb(m.skin), over = ToRgb(m.cloth), muzzle = ToRgb(m.cloth2), accent = ToRgb(m.accent);
  // Legs.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 16, -9, 12, 10);
    Part(cr, fur);
    Ellipse(cr, k * 17, -6, 6, 5);
    Part(cr, muzzle);
  }
  // Body in overalls.
  Ellipse(cr, 0, -42, 33, 34);
  Part(cr, fur);
  cairo_move_to(cr, -26, -46);
  cairo_line_to(cr, 26, -46);
  cairo_curve_to(cr, 32, -30, 26, -10, 0, -9);
  cairo_curve_to(cr, -26, -10, -32, -30, -26, -46);
  cairo_close_path(cr);
  Part(cr, over);
  // Each strap is stroked twice, 7 wide in the outline shade and then 5 wide in the cloth colour,
  // which leaves an edge of 1 unit on both sides. Stroking clears the path, so it is built again.
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, k * 20, -46);
    cairo_line_to(cr, k * 15, -70);
    SetRgb(cr, OutlineOf(over));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_move_to(cr, k * 20, -46);
    cairo_line_to(cr, k * 15, -70);
    SetRgb(cr, over);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    Ellipse(cr, k * 19, -48, 2.5, 2.5);
    Part(cr, accent);
  }
  // The honey-pot badge.
  RoundRect(cr, -7, -36, 14, 12, 4);
  Part(cr, accent);
  RoundRect(cr, -8, -38, 16, 4, 2);
  Part(cr, Darker(accent, 0.25));
  // Arms.
  ArmEnds a{-36, -38, 36, -38};
  // Wave raises just the hand on the right of the picture; Hips and Hold keep the lowered arms.
  // Raised hands reach x 40 plus the ball radius of 7.5, just inside the 48 that Extents allows.
  if (p.arms == Arms::Wave) a = {-36, -38, 38, -78};
  if (p.arms == Arms::Up || p.arms == Arms::Cheer || p.arms == Arms::Flail) a = {-40, -80, 40, -80};
  Limb(cr, -24, -60, a.lx, a.ly, 13, fur);
  Limb(cr, 24, -60, a.rx, a.ry, 13, fur);
  Ball(cr, a.lx, a.ly, 7.5, fur);
  Ball(cr, a.rx, a.ry, 7.5, fur);
  // Head.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 22, -112, 10, 10);
    Part(cr, fur);
    Ellipse(cr, k * 22, -112, 5.5, 5.5);
    Part(cr, muzzle);
  }
  Ellipse(cr, 0, -92, 30, 26);
  Part(cr, fur);
  Ellipse(cr, 0, -83, 13, 9.5);
  Part(cr, muzzle);
  Ellipse(cr, 0, -87.5, 4.5, 3.2);
  Part(cr, Hex(0x2A1A14));
  FaceGeom g = CreatureFace(m, 0, -96, 0.95);
  g.eye_dx = 12;
  g.iris = Hex(0x5A3214);
  g.mouth_dy = 15.5;
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  DrawMouth(cr, g, e);
  DrawFaceExtras(cr, g, e, 28);
  if (e.bump) DrawBump(cr, -8, -118, 1.0, fur);
}

void DrawCaterpillar(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb body = ToRgb(m.skin), spots = ToRgb(m.cloth), feet = ToRgb(m.cloth2);
  const int n = 5;
  // Segments from the tail (right) to the neck (left).
  for (int i = 0; i < n; ++i) {
    // Centres run from x 58 to -26 in steps of 21, less than a segment's width of about 30, so
    // segments overlap with the one nearer the head on top. The sine makes the back wave: y is
    // about -19.4 for the first and -12.5 for the fourth, while the feet stay at -3.
    double x = 58 - i * 21, y = -17 - 5 * std::sin(i * 1.25 + 0.5);
    double r = 15 - i * 0.2;
    Ellipse(cr, x - 2, -3, 5, 3);
    Part(cr, feet);
    Ellipse(cr, x + 5, -3, 5, 3);
    Part(cr, feet);
    Ellipse(cr, x, y, r, r);
    Part(cr, body);
    Ellipse(cr, x - 2, y - 5, 4.5, 4);
    Part(cr, spots);
  }
  // Head.
  double hx = -50, hy = -32;
  // Flail doesn't lift this head, though it does lift the owl's and bat's wings. The head's parts
  // are placed from hx and hy, so they rise together.
  if (p.arms == Arms::Up || p.arms == Arms::Cheer) hy = -38;
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, hx + k * 6, hy - 17);
    cairo_curve_to(cr, hx + k * 8, hy - 26, hx + k * 14, hy - 30, hx + k * 16, hy - 32);
    SetRgb(cr, OutlineOf(body));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    Ellipse(cr, hx + k * 16, hy - 32, 3.4, 3.4);
    Part(cr, ToRgb(m.accent));
  }
  Ellipse(cr, hx, hy, 21, 19);
  Part(cr, body);
  FaceGeom g = CreatureFace(m, hx, hy - 2, 0.95);
  g.eye_dx = 8.5;
  g.line = Hex(0x1E3C0A);
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  DrawMouth(cr, g, e);
  DrawFaceExtras(cr, g, e, 20);
  if (e.bump) DrawBump(cr, hx - 4, hy - 19, 0.8, body);
}

void DrawBat(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb fur = ToRgb(m.skin), wing = ToRgb(m.cloth), belly = ToRgb(m.cloth2);
  // Applied in full to the outer wing, by half at the point near x 42 and not at all next to the
  // body, so the wing stretches upward without coming loose. The tip goes from y -60 to -72.
  double up = (p.arms == Arms::Up || p.arms == Arms::Cheer || p.arms == Arms::Flail) ? -12 : 0;
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, k * 14, -52);
    cairo_curve_to(cr, k * 34, -70 + up, k * 52, -72 + up, k * 62, -60 + up);
    cairo_curve_to(cr, k * 58, -50 + up, k * 56, -40 + up, k * 57, -30 + up);
    cairo_curve_to(cr, k * 50, -34 + up, k * 46, -32 + up, k * 42, -24 + up * 0.5);
    cairo_curve_to(cr, k * 36, -30, k * 30, -28, k * 26, -22);
    cairo_curve_to(cr, k * 22, -28, k * 18, -30, k * 14, -28);
    cairo_close_path(cr);
    Part(cr, wing);
    for (int f = 0; f < 3; ++f) {
      cairo_move_to(cr, k * 16, -48);
      double tx = k * (60 - f * 9), ty = (f == 0 ? -58 : (f == 1 ? -30 : -24)) + up;
      cairo_line_to(cr, tx, ty);
    }
    SetRgb(cr, Darker(wing, 0.45));
    cairo_set_line_width(cr, Px(cr, 1.2));
    cairo_stroke(cr);
  }
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 7, -4, 4.5, 3.5);
    Part(cr, Darker(fur, 0.3));
  }
  // Ears.
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, k * 6, -58);
    cairo_line_to(cr, k * 19, -80);
    cairo_line_to(cr, k * 22, -50);
    cairo_close_path(cr);
    Part(cr, fur);
    cairo_move_to(cr, k * 10, -58);
    cairo_line_to(cr, k * 18, -72);
    cairo_line_to(cr, k * 19, -55);
    cairo_close_path(cr);
    Flat(cr, Hex(0xF0A0C8));
  }
  // Has to follow the wings and ears, whose roots it covers.
  Ellipse(cr, 0, -36, 25, 29);
  Part(cr, fur);
  Ellipse(cr, 0, -24, 15, 15);
  Part(cr, belly);
  FaceGeom g = CreatureFace(m, 0, -45, 1.0);
  g.eye_dx = 9.5;
  g.line = Hex(0x2A0A3C);
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  DrawMouth(cr, g, e);
  // Little fangs.
  for (int k = -1; k <= 1; k += 2) {
    // Fangs show with every mouth shape. They follow look sideways, but their y is fixed, so
    // changing the face centre or mouth offset doesn't move them.
    cairo_move_to(cr, k * 2.8 + e.look * 2.5, -31.5);
    cairo_line_to(cr, k * 1.2 + e.look * 2.5, -31.5);
    cairo_line_to(cr, k * 2.0 + e.look * 2.5, -28.3);
    cairo_close_path(cr);
    Part(cr, kWhite);
  }
  DrawFaceExtras(cr, g, e, 24);
  if (e.bump) DrawBump(cr, -6, -64, 0.9, fur);
}

void DrawCrab(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb shell = ToRgb(m.skin), belly = ToRgb(m.cloth2), accent = ToRgb(m.accent);
  // Legs.
  for (int k = -1; k <= 1; k += 2) {
    for (int l = 0; l < 3; ++l) {
      double sx = k * (22 + l * 7), sy = -20;
      // Hip to knee, then knee to foot. Both limbs repeat the same knee formula and must change
      // together; the first leg's points are at x 22, 40 and 44.
      Limb(cr, sx, sy, k * (40 + l * 9), -10, 5, Darker(shell, 0.1));
      Limb(cr, k * (40 + l * 9), -10, k * (44 + l * 9), -1, 4.5, Darker(shell, 0.1));
    }
  }
  // Claws: raised high and snapping.
  bool up = p.arms != Arms::Down;
  // Any pose but Down raises the claws, Hips and Hold included.
  for (int k = -1; k <= 1; k += 2) {
    double cx = k * 58, cy = up ? -62 : -48;
    Limb(cr, k * 34, -34, cx - k * 6, cy + 10, 8, shell);
    // The claw is outlined around its own centre. The sign of k flips its place and angle but not
    // the outline, so the two claws are turned copies rather than mirror images.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, k * 0.35);
    cairo_move_to(cr, -14, 6);
    cairo_curve_to(cr, -16, -14, -2, -24, 12, -16);
    cairo_line_to(cr, 1, -5);
    cairo_curve_to(cr, 5, 0, 12, 2, 15, 4);
    cairo_curve_to(cr, 12, 14, -6, 16, -14, 6);
    cairo_close_path(cr);
    Part(cr, shell);
    cairo_restore(cr);
  }
  // Eye stalks.
  for (int k = -1; k <= 1; k += 2) {
    // Stalks start inside the shell and end under the white eyeballs, both painted later.
    Limb(cr, k * 10, -48, k * 13, -64, 4, shell);
  }
  // Shell.
  Ellipse(cr, 0, -32, 40, 24);
  Part(cr, shell);
  Ellipse(cr, 0, -22, 22, 9);
  Part(cr, belly);
  // The fixed seed puts the spots in the same places on every redraw, so they don't jump between
  // poses. The ranges keep their centres on the shell, whose top edge at x 28 is near y -49.
  Rng rng(13);
  for (int k = 0; k < 5; ++k) {
    Ellipse(cr, rng.Uniform(-28, 28), rng.Uniform(-48, -36), 3, 2.2);
    Flat(cr, Lighter(shell, 0.35));
  }
  // Eyes on the stalks.
  FaceGeom g = CreatureFace(m, 0, -69, 0.9);
  g.eye_dx = 14.5;
  g.eye_rx = 6.6;
  g.eye_ry = 6.6;
  g.iris = Hex(0x1E1E28);
  g.brows = true;
  g.line = Hex(0x460A0A);
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 13 + e.look * 2, -67, 7.5, 7.5);
    Part(cr, kWhite);
  }
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  // The eyes are up on the stalks but the mouth is on the shell, so it needs its own centre. The
  // extras start from the mouth's copy and share its centre of -46.
  FaceGeom mg = g;
  mg.cy = -46;
  mg.mouth_dy = 8;
  mg.s = 1.0;
  DrawMouth(cr, mg, e);
  FaceGeom bg = mg;
  bg.eye_dx = 16;
  bg.eye_dy = -2;
  DrawFaceExtras(cr, bg, e, 36);
  // The little crown.
  cairo_move_to(cr, -7, -55);
  cairo_line_to(cr, -8, -63);
  cairo_line_to(cr, -3.5, -59);
  cairo_line_to(cr, 0, -65);
  cairo_line_to(cr, 3.5, -59);
  cairo_line_to(cr, 8, -63);
  cairo_line_to(cr, 7, -55);
  cairo_close_path(cr);
  Part(cr, accent);
  if (e.bump) DrawBump(cr, 0, -58, 0.8, shell);
}

void DrawDragon(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb scales = ToRgb(m.skin), belly = ToRgb(m.cloth2), horn = Hex(0xFFF0C8);
  // Tail curling to the right.
  cairo_move_to(cr, 10, -14);
  cairo_curve_to(cr, 30, -10, 36, -24, 32, -36);
  // Outline and fill come from two strokes of one curve, 11 and 9 wide. The round cap set for the
  // first still holds for the second.
  SetRgb(cr, OutlineOf(scales));
  cairo_set_line_width(cr, 11);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, 10, -14);
  cairo_curve_to(cr, 30, -10, 36, -24, 32, -36);
  SetRgb(cr, scales);
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  cairo_move_to(cr, 28, -38);
  cairo_line_to(cr, 36, -46);
  cairo_line_to(cr, 37, -34);
  cairo_close_path(cr);
  Part(cr, ToRgb(m.accent));
  // Wings.
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, k * 8, -46);
    cairo_curve_to(cr, k * 20, -64, k * 30, -66, k * 34, -58);
    cairo_curve_to(cr, k * 28, -56, k * 26, -50, k * 24, -44);
    cairo_curve_to(cr, k * 18, -48, k * 14, -44, k * 10, -40);
    cairo_close_path(cr);
    Part(cr, Darker(scales, 0.15));
  }
  // Legs.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 8, -8, 7.5, 8);
    Part(cr, scales);
    Ellipse(cr, k * 9, -2.5, 8, 3.5);
    Part(cr, scales);
  }
  // Body and belly.
  Ellipse(cr, 0, -28, 17, 20);
  Part(cr, scales);
  Ellipse(cr, 0, -25, 10.5, 14);
  Part(cr, belly);
  for (int k = 0; k < 3; ++k) {
    // These lines reach 8 units each way and stay inside the belly, whose half width is about 9 at
    // y -32 and -18.
    cairo_move_to(cr, -8, -32 + k * 7);
    cairo_line_to(cr, 8, -32 + k * 7);
  }
  SetRgb(cr, Darker(belly, 0.3));
  cairo_set_line_width(cr, Px(cr, 1));
  cairo_stroke(cr);
  // Arms.
  Human h;
  // Borrows the people's arm placement through a Human with its own shoulder height and width; the
  // other fields keep their defaults. The hands are then drawn 4 units further in than ArmPlaces
  // puts them.
  h.shoulder_y = -44;
  h.width = 11;
  ArmEnds a = ArmPlaces(p, h);
  Arm(cr, -12, -40, a.lx + 4, a.ly, scales, scales, 7);
  Arm(cr, 12, -40, a.rx - 4, a.ry, scales, scales, 7);
  // Head.
  for (int k = -1; k <= 1; k += 2) {
    // The horn bases lie within the head ellipse painted next, so just the upper parts show. They
    // peak at -98, within the -100 of Extents.
    cairo_move_to(cr, k * 8, -84);
    cairo_line_to(cr, k * 12, -98);
    cairo_line_to(cr, k * 16, -82);
    cairo_close_path(cr);
    Part(cr, horn);
  }
  Ellipse(cr, 0, -70, 23, 20);
  Part(cr, scales);
  Ellipse(cr, 0, -60, 13, 8);
  Part(cr, Lighter(scales, 0.2));
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, k * 4, -62, 1.4, 1.1);
    Flat(cr, OutlineOf(scales));
  }
  FaceGeom g = CreatureFace(m, 0, -74, 0.9);
  g.eye_dx = 10;
  g.mouth_dy = 17;
  g.line = Hex(0x0A3C3C);
  DrawEye(cr, g, e, -1);
  DrawEye(cr, g, e, 1);
  DrawMouth(cr, g, e);
  DrawFaceExtras(cr, g, e, 22);
  // Drawn last, like the other creatures' bumps, so that nothing covers it.
  if (e.bump) DrawBump(cr, -5, -90, 0.8, scales);
}

}  // namespace pm::fig
