// The mascot sheet (2062): the sixty frames of the mascot's idle sequences and round intro, at
// the cells the game cuts them from, plus the cast roll's tumbling frames. Blue is the key.
#include "mascot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw.h"
#include "mascot_frames.h"
#include "picture_ids.h"
#include "registry.h"

namespace pm {
namespace {

// The three body tones are the stops of the radial gradient in DrawMascot, and the dark one also
// fills the feet. Arms use the middle tone flat, so they match the broad middle of the body.
const Rgb kBody = Hex(0xFFB896);
const Rgb kBodyLight = Hex(0xFFE6D2);
const Rgb kBodyDark = Hex(0xE67864);
const Rgb kLine = Hex(0x6E2828);
const Rgb kLeaf = Hex(0x5AC83C);
const Rgb kLeafDark = Hex(0x1E6414);
const Rgb kInk = Hex(0x201428);

// Places one arm on an ellipse of 10.5 by 9 around the body centre, just inside the body's 11.2 by
// 10.4 outline, so part of it overlaps the body. Screen y grows downwards, so angles run
// clockwise: 215 degrees gives an offset of about -8.6, -5.2, which is up and to the left.
void Arm(cairo_t* cr, double cx, double cy, double angle_deg) {
  double a = angle_deg * M_PI / 180;
  double ax = cx + std::cos(a) * 10.5, ay = cy + std::sin(a) * 9;
  // The rotation is needed only while the ellipse is added. Cairo's save and restore do not touch
  // the current path, so the turned shape survives the restore and is then filled and outlined in
  // the body's own coordinates.
  cairo_save(cr);
  cairo_translate(cr, ax, ay);
  cairo_rotate(cr, a);
  Ellipse(cr, 0, 0, 3.8, 2.6);
  cairo_restore(cr);
  SetRgb(cr, kBody);
  cairo_fill_preserve(cr);
  SetRgb(cr, kLine);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// Draws both eyes relative to the body centre, so the caller must have moved the origin there. The
// pass with k = -1 is the left eye and k = 1 the right, and k also mirrors whatever differs
// between the two sides.
void Eyes(cairo_t* cr, const MascotPose& p) {
  const double ey = -1.5, ex = 4.3;
  // A glance slides both eyes the same way instead of turning the head. With look = -1 the shift
  // is -1.6, so the eyes sit at x -5.9 and 2.7 instead of -4.3 and 4.3.
  double lk = p.look * 1.6;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = -1; k <= 1; k += 2) {
    double x = k * ex + lk;
    cairo_new_path(cr);
    switch (p.eyes) {
      case MEyes::Open:
      case MEyes::Determined:
        Ellipse(cr, x, ey, 2.1, 2.7);
        SetRgb(cr, kInk);
        cairo_fill(cr);
        // The highlight moves a little further than the eye itself when looking aside, by up to
        // 0.4 on top of the shared shift, which makes the gaze readable at this size.
        Ellipse(cr, x - 0.6 + p.look * 0.4, ey - 1.0, 0.8, 0.9);
        SetRgb(cr, Rgb{255, 255, 255});
        cairo_fill(cr);
        if (p.eyes == MEyes::Determined) {
          cairo_move_to(cr, x - 2.6 * k, ey - 4.6);
          cairo_line_to(cr, x + 2.4 * k, ey - 3.2);
          SetRgb(cr, kInk);
          cairo_set_line_width(cr, 1.3);
          cairo_stroke(cr);
        }
        break;
      case MEyes::Wide:
        Ellipse(cr, x, ey, 2.7, 3.2);
        SetRgb(cr, Rgb{255, 255, 255});
        cairo_fill_preserve(cr);
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        // The pupil is filled with the ink colour still set from the outline, so a colour change
        // inserted between the two would recolour it.
        Ellipse(cr, x + p.look * 0.8, ey + 0.3, 1.2, 1.4);
        cairo_fill(cr);
        break;
      case MEyes::Closed:
      case MEyes::Sleep:
        // With y pointing down, an arc with rising angles passes through the bottom, so this draws
        // a lid that sags in the middle. Closed and Sleep share it and differ only in the rest of
        // the pose.
        cairo_arc(cr, x, ey - 0.8, 2.2, 0.3, M_PI - 0.3);
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        break;
      case MEyes::Happy:
        // The negative arc runs through the top and gives an arch. Cairo first takes a full turn
        // off the end angle, so pi + 0.2 becomes about -2.94 and the curve goes from -0.2 up over
        // -pi/2 to there.
        cairo_arc_negative(cr, x, ey + 1.0, 2.2, -0.2, M_PI + 0.2);
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        break;
      case MEyes::Wink:
        // Only the left eye stays open in a wink. The right one becomes a chevron with its point
        // to the right, and its shape is not mirrored by k because this branch runs for one side
        // only.
        if (k < 0) {
          Ellipse(cr, x, ey, 2.1, 2.7);
          SetRgb(cr, kInk);
          cairo_fill(cr);
          Ellipse(cr, x - 0.6, ey - 1.0, 0.8, 0.9);
          SetRgb(cr, Rgb{255, 255, 255});
          cairo_fill(cr);
        } else {
          cairo_move_to(cr, x - 2.2, ey - 1.5);
          cairo_line_to(cr, x + 1.6, ey);
          cairo_line_to(cr, x - 2.2, ey + 1.5);
          SetRgb(cr, kInk);
          cairo_set_line_width(cr, 1.3);
          cairo_stroke(cr);
        }
        break;
      case MEyes::Dizzy:
        // A spiral of 18 points, 0.7 radians apart. The last point is at 11.9 radians, nearly two
        // turns, with a radius of 2.85, so it fills about the same space as an open eye.
        for (int t = 0; t < 18; ++t) {
          double a = t * 0.7, r = 0.3 + t * 0.15;
          double px = x + r * std::cos(a), py = ey + r * std::sin(a);
          if (t == 0)
            cairo_move_to(cr, px, py);
          else
            cairo_line_to(cr, px, py);
        }
        SetRgb(cr, kInk);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
        break;
    }
  }
}

// Draws the mouth relative to the body centre, like Eyes. It shifts by 1.2 for a full glance
// against 1.6 for the eyes, so the features do not move as one flat plate.
void Mouth(cairo_t* cr, const MascotPose& p) {
  const double my = 4.0;
  double lk = p.look * 1.2;
  // Cairo joins an arc to any current point with a straight line, so a path left over from earlier
  // drawing would add a stray stroke to the smile.
  cairo_new_path(cr);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The centre drops by 0.3 of the height, so a larger mouth opens mostly downwards. Open (1.9)
  // spans about y 2.7 to 6.5 and Yawn (3.0) spans 1.9 to 7.9, which keeps the upper lip clear of
  // the eyes.
  auto openShape = [&](double w, double h) {
    Ellipse(cr, lk, my + h * 0.3, w, h);
    SetRgb(cr, Hex(0xA0283C));
    cairo_fill_preserve(cr);
    SetRgb(cr, kInk);
    cairo_stroke(cr);
  };
  switch (p.mouth) {
    case MMouth::Smile:
      cairo_arc(cr, lk, my - 1.4, 2.4, 0.4, M_PI - 0.4);
      cairo_stroke(cr);
      break;
    case MMouth::Open: openShape(2.2, 1.9); break;
    case MMouth::Small:
      Ellipse(cr, lk, my + 0.2, 1.0, 0.9);
      cairo_fill(cr);
      break;
    case MMouth::Grin:
      cairo_move_to(cr, lk - 3.0, my - 0.8);
      cairo_curve_to(cr, lk - 2.4, my + 3.2, lk + 2.4, my + 3.2, lk + 3.0, my - 0.8);
      cairo_close_path(cr);
      SetRgb(cr, Hex(0xA0283C));
      cairo_fill_preserve(cr);
      SetRgb(cr, kInk);
      cairo_stroke(cr);
      break;
    case MMouth::Flat:
      cairo_move_to(cr, lk - 2, my + 0.3);
      cairo_line_to(cr, lk + 2, my + 0.3);
      cairo_stroke(cr);
      break;
    case MMouth::Yawn: openShape(2.6, 3.0); break;
    case MMouth::Tongue:
      cairo_arc(cr, lk, my - 1.2, 2.3, 0.4, M_PI - 0.4);
      cairo_stroke(cr);
      // The tongue goes on after the smile line and covers part of it, so it appears to hang out
      // over the lip, slightly to the right.
      Ellipse(cr, lk + 0.6, my + 1.4, 1.3, 1.5);
      SetRgb(cr, Hex(0xF05A78));
      cairo_fill(cr);
      break;
    case MMouth::Puff:
      Ellipse(cr, lk, my + 0.4, 1.2, 0.8);
      cairo_fill(cr);
      break;
  }
}

}  // namespace

// Draws back to front: feet, raised arms, sprout, body, cheeks, face, lowered arms, then the
// decorations. Later shapes cover earlier ones, so this order decides what looks attached or
// hidden. The outer save and restore keep the pose's transform away from the caller.
void DrawMascot(cairo_t* cr, const MascotPose& p) {
  cairo_save(cr);
  double cx = 16 + p.bx, cy = 19 + p.by;
  // The foot line is derived from the moved centre, so a hop lifts the pivot together with the
  // body. At rest it is at y 29.5.
  double footY = cy + 10.5;
  cairo_translate(cr, cx, footY);
  cairo_scale(cr, p.scale, p.scale);
  cairo_translate(cr, -cx, -footY);
  // Squash and stretch about the feet, rotation about the body's centre.
  cairo_translate(cr, cx, footY);
  // Cairo applies the transform added last to the points first, so a point is rotated, then
  // squashed, then scaled. Squash therefore follows the screen's axes even on a tilted body. With
  // sy = 0.8 the resting centre drops from 19 to 29.5 - 10.5 * 0.8 = 21.1 while the foot line
  // stays put.
  cairo_scale(cr, p.sx, p.sy);
  cairo_translate(cr, -cx, -footY);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, p.rot * M_PI / 180);
  cairo_translate(cr, -cx, -cy);
  // The feet come before the body so that its lower edge, at cy + 10.4, hides their tops, which
  // start at cy + 7.2.
  if (p.feet) {
    for (int k = -1; k <= 1; k += 2) {
      Ellipse(cr, cx + k * 4.6, cy + 9.3, 3.6, 2.1);
      SetRgb(cr, kBodyDark);
      cairo_fill_preserve(cr);
      SetRgb(cr, kLine);
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
    }
  }
  // A negative sine means the arm points upwards, and such an arm is drawn before the body so that
  // its root disappears behind it. The default angles 215 and -35 both fall here. The test uses
  // the pose's own angles and ignores the body's rotation.
  if (p.arms) {
    if (std::sin(p.arm_left * M_PI / 180) < 0) Arm(cr, cx, cy, p.arm_left);
    if (std::sin(p.arm_right * M_PI / 180) < 0) Arm(cr, cx, cy, p.arm_right);
  }
  // The sprout.
  cairo_move_to(cr, cx, cy - 9.5);
  cairo_curve_to(cr, cx, cy - 12, cx + 0.5, cy - 13, cx + 0.2, cy - 14);
  SetRgb(cr, kLeafDark);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  for (int k = -1; k <= 1; k += 2) {
    cairo_save(cr);
    // The right leaf sits 0.8 lower so that the pair is not symmetrical. The opposite turns of
    // 0.45 radians lift both outer tips, and the inner ends meet at the stem.
    cairo_translate(cr, cx + k * 3.2, cy - 14.3 + (k > 0 ? 0.8 : 0));
    cairo_rotate(cr, k * -0.45);
    Ellipse(cr, 0, 0, 3.4, 1.8);
    cairo_restore(cr);
    SetRgb(cr, kLeaf);
    cairo_fill_preserve(cr);
    SetRgb(cr, kLeafDark);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
  // Body.
  Ellipse(cr, cx, cy, 11.2, 10.4);
  // The inner circle of the gradient is off centre, up and to the left, so the light appears to
  // come from there. The white spot drawn after the outline lies on the same side.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx - 4, cy - 4.5, 1, cx, cy, 12);
  AddStop(g, 0, kBodyLight);
  AddStop(g, 0.55, kBody);
  AddStop(g, 1, kBodyDark);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern once it is the source, so this drops only
  // the local one and the preserved path can still be used.
  cairo_pattern_destroy(g);
  SetRgb(cr, kLine);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  Ellipse(cr, cx - 4.5, cy - 5.5, 2.6, 1.6);
  SetRgb(cr, Rgb{255, 255, 255}, 0.8);
  cairo_fill(cr);
  // Cheeks.
  for (int k = -1; k <= 1; k += 2) {
    // Puff changes more than the mouth: the cheeks grow by 60 percent, from 1.9 by 1.1 to about
    // 3.0 by 1.8. They slide with the mouth's factor of 1.2.
    double puff = p.mouth == MMouth::Puff ? 1.6 : 1.0;
    Ellipse(cr, cx + k * 7.0 + p.look * 1.2, cy + 2.5, 1.9 * puff, 1.1 * puff);
    SetRgb(cr, Hex(0xFF7896), 0.8);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  Eyes(cr, p);
  Mouth(cr, p);
  cairo_restore(cr);
  if (p.arms) {
    // This test is the exact complement of the one before the body, so each arm is drawn once.
    // Arms held level, as with 180 and 0, land on this side and lie over the body.
    if (std::sin(p.arm_left * M_PI / 180) >= 0) Arm(cr, cx, cy, p.arm_left);
    if (std::sin(p.arm_right * M_PI / 180) >= 0) Arm(cr, cx, cy, p.arm_right);
  }
  cairo_restore(cr);
  // Decorations run after the pose's transform is undone, so they neither tilt, squash nor scale
  // with the figure. They also do not follow bx and by: a decoration that must touch the body has
  // to add those offsets itself. A pose without decorations leaves the function empty, and calling
  // it then would throw.
  if (p.extra) {
    cairo_save(cr);
    p.extra(cr);
    cairo_restore(cr);
  }
}

namespace {

// Decorations.
void Note(cairo_t* cr, double x, double y, double s) {
  // The head is centred on x, y and the stem rises from its right side. The final fill closes the
  // open stem and tail into a solid wedge. Line width does not depend on s, so small notes look
  // proportionally bolder.
  Ellipse(cr, x, y, 2.3 * s, 1.7 * s);
  cairo_move_to(cr, x + 2.1 * s, y);
  cairo_line_to(cr, x + 2.1 * s, y - 7 * s);
  cairo_line_to(cr, x + 4.8 * s, y - 5 * s);
  SetRgb(cr, Hex(0x283CB4));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void Zee(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 4 * s, y);
  cairo_line_to(cr, x, y + 4 * s);
  cairo_line_to(cr, x + 4 * s, y + 4 * s);
  SetRgb(cr, Hex(0x3C50C8));
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
}

void Spark(cairo_t* cr, double x, double y, double r, Rgb c) {
  Star(cr, x, y, r, r * 0.38, 4);
  SetRgb(cr, c);
  cairo_fill_preserve(cr);
  SetRgb(cr, Darker(c, 0.6));
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

// Speed lines, four pixels apart, each two shorter than the one above. A length of 4 with three
// rows gives 4, 2 and 0, so the last row vanishes.
void Lines(cairo_t* cr, double x, double y, double len, int n) {
  for (int k = 0; k < n; ++k) {
    cairo_move_to(cr, x, y + k * 4);
    cairo_line_to(cr, x + len - k * 2, y + k * 4);
  }
  SetRgb(cr, Hex(0x8C7878));
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
}

// Starts the pole at the hand, hx, hy, and runs it 13 pixels along the angle. The cloth is a
// triangle that extends 8 pixels away from the body, on the side given by the sign of the cosine,
// so one function serves both directions.
void Flag(cairo_t* cr, double hx, double hy, double angle_deg) {
  double a = angle_deg * M_PI / 180;
  double tx = hx + std::cos(a) * 13, ty = hy + std::sin(a) * 13;
  cairo_move_to(cr, hx, hy);
  cairo_line_to(cr, tx, ty);
  SetRgb(cr, Hex(0x6E4614));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // The cloth hangs from the top of the pole, towards the outside.
  double side = std::cos(a) < 0 ? -1 : 1;
  cairo_move_to(cr, tx, ty);
  cairo_line_to(cr, tx + side * 8, ty + 2.5);
  cairo_line_to(cr, tx + side * 0.5, ty + 6.5);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0x3CC85A));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x145A1E));
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

// Each frame starts from the default pose and states only what differs, so changing a default in
// MascotPose alters many frames at once. A number with no case yields the plain resting pose, the
// same as frame 0. Where bx is 16 or more, the figure stands to the right in a wider cell and the
// decorations use the space on its left.
MascotPose Frame(int f) {
  MascotPose p;
  switch (f) {
    case 0: break;
    case 1:  // breathing out, blink
      p.sy = 0.93;
      p.sx = 1.04;
      p.eyes = MEyes::Closed;
      break;
    case 2:  // crouch before a hop
      p.sy = 0.82;
      p.sx = 1.1;
      p.eyes = MEyes::Happy;
      p.arm_left = 160;
      p.arm_right = 20;
      break;
    case 3:  // stretch up
      p.sy = 1.08;
      p.sx = 0.93;
      p.by = -1;
      p.arm_left = 235;
      p.arm_right = -55;
      break;
    case 4:  // landed, pleased
      p.sy = 0.9;
      p.sx = 1.06;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      break;
    case 5:  // in the air
      p.by = -3;
      p.arm_left = 240;
      p.arm_right = -60;
      p.mouth = MMouth::Open;
      break;
    case 6:  // top of the jump
      p.by = -5;
      p.arm_left = 250;
      p.arm_right = -70;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      break;
    case 7:  // facing left, singing
      p.look = -1;
      p.mouth = MMouth::Open;
      p.eyes = MEyes::Happy;
      p.arm_left = 190;
      break;
    case 8:  // turning left
      p.look = -0.5;
      break;
    case 9:  // frame 7 with notes drifting to the left (its right half is frame 7's cell)
      // Building on frame 7 keeps the two identical apart from the shift of 32. The notes end at
      // about x 29, inside the left half, because anything beyond 32 would also show when frame 7
      // is cut out alone.
      p = Frame(7);
      p.bx = 32;
      p.extra = [](cairo_t* cr) {
        Note(cr, 24, 14, 1.0);
        Note(cr, 12, 8, 0.85);
        Note(cr, 4, 18, 0.7);
      };
      break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {  // rolling in from the left
      int k = f - 10;
      p.bx = 4 * k;
      // One full turn in steps of 72 degrees, timed to end upright: k = 0 to 4 gives -288, -216,
      // -144, -72 and 0 while bx goes 0, 4, 8, 12, 16. Arms and feet appear only in the last step.
      p.rot = -360.0 * (4 - k) / 5;
      p.eyes = k == 4 ? MEyes::Open : MEyes::Wide;
      p.mouth = MMouth::Open;
      p.feet = k == 4;
      p.arms = k == 4;
      // Copied because the function outlives this call; a reference to the local pose would dangle
      // once it is returned.
      double bx = p.bx;
      p.extra = [bx](cairo_t* cr) { Lines(cr, bx - 6 < 0 ? 0 : bx - 6, 14, std::max(4.0, bx + 3), 3); };
      break;
    }
    case 15:
    case 16: {  // the big jump, sparkles behind
      p.bx = 32;
      p.by = f == 15 ? -3 : -6;
      p.sy = 1.05;
      p.sx = 0.95;
      p.arm_left = 245;
      p.arm_right = -65;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      bool second = f == 16;
      p.extra = [second](cairo_t* cr) {
        // The two frames swap sizes and places, so alternating them makes the sparkles twinkle.
        // All of them stay left of x 32, beside the shifted figure.
        Spark(cr, second ? 10 : 22, second ? 8 : 20, second ? 4.5 : 3.5, Hex(0xFFE650));
        Spark(cr, second ? 22 : 10, second ? 22 : 10, 3.0, Hex(0xFFA0C8));
        Spark(cr, second ? 4 : 26, second ? 24 : 6, 2.4, Hex(0x8CDCFF));
      };
      break;
    }
    case 17:  // "pi!": arms up
      p.arm_left = 250;
      p.arm_right = -70;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      p.extra = [](cairo_t* cr) {
        Spark(cr, 3.5, 5, 2.8, Hex(0xFFE650));
        Spark(cr, 28.5, 5, 2.8, Hex(0xFFE650));
      };
      break;
    case 18:  // a little bow
      p.rot = 0;
      p.sy = 0.9;
      p.by = 1;
      p.eyes = MEyes::Closed;
      p.arm_left = 150;
      p.arm_right = 30;
      break;
    case 19:  // dance: arms out
      p.arm_left = 190;
      p.arm_right = -10;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Open;
      break;
    case 20:  // dance: lean left
      p.rot = -14;
      p.bx = -1;
      p.arm_left = 160;
      p.arm_right = -60;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      break;
    case 21:  // dance: lean right
      p.rot = 14;
      p.bx = 1;
      p.arm_left = 240;
      p.arm_right = 20;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      break;
    case 22:  // dance: a hop to the right
      p.rot = 20;
      p.bx = 2;
      p.by = -2;
      p.arm_left = 250;
      p.arm_right = 10;
      p.eyes = MEyes::Wink;
      p.mouth = MMouth::Open;
      break;
    case 23:  // breathing in: narrow
      p.sx = 0.86;
      p.sy = 1.04;
      p.bx = -1;
      p.eyes = MEyes::Closed;
      p.mouth = MMouth::Small;
      p.arms = false;
      break;
    case 24:
      p.mouth = MMouth::Small;
      p.eyes = MEyes::Wide;
      break;
    case 25:  // puffed up
      p.sx = 1.06;
      p.sy = 1.02;
      p.bx = 0.5;
      p.mouth = MMouth::Puff;
      p.eyes = MEyes::Closed;
      p.arm_left = 180;
      p.arm_right = 0;
      break;
    case 26:  // a yawn
      p.mouth = MMouth::Yawn;
      p.eyes = MEyes::Closed;
      p.arm_left = 235;
      p.arm_right = -55;
      break;
    case 27:  // stretching wide
      p.sx = 1.05;
      p.bx = 0.5;
      p.mouth = MMouth::Yawn;
      p.eyes = MEyes::Closed;
      p.arm_left = 185;
      p.arm_right = -5;
      break;
    case 28:  // asleep
      p.sy = 0.92;
      p.eyes = MEyes::Sleep;
      p.mouth = MMouth::Small;
      p.arm_left = 150;
      p.arm_right = 30;
      break;
    case 29:  // asleep, dreaming Z's
      p.bx = 16;
      p.sy = 0.92;
      p.eyes = MEyes::Sleep;
      p.mouth = MMouth::Small;
      p.arm_left = 150;
      p.arm_right = 30;
      p.extra = [](cairo_t* cr) {
        Zee(cr, 10, 8, 1.2);
        Zee(cr, 3, 2, 0.9);
        Zee(cr, 1, 12, 0.7);
      };
      break;
    case 30:  // waking with a start
      p.bx = 16;
      p.by = -3;
      p.eyes = MEyes::Wide;
      p.mouth = MMouth::Open;
      p.arm_left = 240;
      p.arm_right = -60;
      p.extra = [](cairo_t* cr) {
        for (int k = 0; k < 2; ++k) {
          double x = 4 + k * 6;
          RoundRect(cr, x, 4 + k * 2, 3, 9, 1.5);
          Ellipse(cr, x + 1.5, 16 + k * 2, 1.6, 1.6);
          SetRgb(cr, Hex(0xE6283C));
          cairo_fill(cr);
        }
      };
      break;
    case 31:  // ready
      p.eyes = MEyes::Determined;
      p.mouth = MMouth::Grin;
      p.arm_left = 160;
      p.arm_right = 20;
      break;
    case 32:  // looking left
      p.look = -1;
      break;
    case 33:  // peering left
      p.look = -1;
      p.rot = -8;
      p.bx = -1;
      p.eyes = MEyes::Wide;
      p.mouth = MMouth::Small;
      break;
    case 34:  // looking right, on tiptoe (the frame is 31 high)
      p.look = 1;
      p.by = -2;
      p.sy = 0.98;
      break;
    case 35:  // peering right
      p.look = 1;
      p.rot = 8;
      p.bx = 1;
      p.eyes = MEyes::Wide;
      p.mouth = MMouth::Small;
      break;
    case 36:  // turning to wave
      p.look = -0.6;
      p.arm_left = 200;
      break;
    case 37:  // hand up
      p.look = -1;
      p.arm_left = 235;
      p.mouth = MMouth::Open;
      break;
    case 38:
    case 39: {  // waving to the left
      p.bx = 16;
      p.look = -1;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      p.arm_left = f == 38 ? 215 : 250;
      bool up = f == 39;
      p.extra = [up](cairo_t* cr) {
        for (int k = 0; k < 3; ++k) {
          cairo_new_path(cr);
          // Motion arcs of radius 8, 11.5 and 15 around x 20. The angles run from 153 to 216
          // degrees, so only the left side of each circle shows, and the centre rises from y 12 to
          // 8 with the hand.
          cairo_arc(cr, 20, up ? 8 : 12, 8 + k * 3.5, M_PI * 0.85, M_PI * 1.2);
          SetRgb(cr, Hex(0xA08C8C));
          cairo_set_line_width(cr, 1.0);
          cairo_stroke(cr);
        }
      };
      break;
    }
    case 40:  // balancing: tipping left
      p.rot = -12;
      p.arm_left = 200;
      p.arm_right = -40;
      p.mouth = MMouth::Small;
      p.eyes = MEyes::Wide;
      break;
    case 41:  // balancing: arms out
      p.arm_left = 180;
      p.arm_right = 0;
      p.mouth = MMouth::Flat;
      break;
    case 42:  // balancing: tipping right
      p.rot = 12;
      p.arm_left = 220;
      p.arm_right = -20;
      p.mouth = MMouth::Small;
      p.eyes = MEyes::Wide;
      break;
    case 43:  // tipping far right
      p.rot = 24;
      p.bx = 1;
      p.arm_left = 240;
      p.arm_right = 0;
      p.mouth = MMouth::Open;
      p.eyes = MEyes::Wide;
      break;
    case 44:  // dizzy
      p.eyes = MEyes::Dizzy;
      p.mouth = MMouth::Flat;
      p.arm_left = 150;
      p.arm_right = 30;
      p.extra = [](cairo_t* cr) {
        Spark(cr, 5, 6, 2.5, Hex(0xFFE650));
        Spark(cr, 26, 4, 2.2, Hex(0xFFE650));
      };
      break;
    case 45:  // hooray, both arms up (also its tumble in the cast roll)
      p.arm_left = 250;
      p.arm_right = -70;
      p.eyes = MEyes::Wide;
      p.mouth = MMouth::Open;
      break;
    case 46:  // hooray to the left
      p.rot = -10;
      p.arm_left = 235;
      p.arm_right = -80;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      break;
    case 47:  // hooray to the right
      p.rot = 10;
      p.arm_left = 260;
      p.arm_right = -55;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      break;
    case 48:  // humming
      p.eyes = MEyes::Closed;
      p.mouth = MMouth::Small;
      p.extra = [](cairo_t* cr) { Note(cr, 27, 9, 0.7); };
      break;
    case 49:  // humming, sway left
      p.rot = -9;
      p.eyes = MEyes::Closed;
      p.mouth = MMouth::Smile;
      p.extra = [](cairo_t* cr) { Note(cr, 4, 7, 0.7); };
      break;
    case 50:  // humming, sway right
      p.rot = 9;
      p.eyes = MEyes::Closed;
      p.mouth = MMouth::Smile;
      p.extra = [](cairo_t* cr) { Note(cr, 26, 6, 0.7); };
      break;
    case 51:  // bouncing: high
      p.by = -5;
      p.sy = 1.06;
      p.sx = 0.95;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Open;
      p.arm_left = 240;
      p.arm_right = -60;
      break;
    case 52:  // bouncing: low
      p.by = -2;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Smile;
      break;
    case 53:  // bouncing: squashed
      p.sy = 0.8;
      p.sx = 1.12;
      p.eyes = MEyes::Closed;
      p.mouth = MMouth::Grin;
      p.arm_left = 165;
      p.arm_right = 15;
      break;
    case 54:
    case 55:
    case 56: {  // waving a flag on the left
      double w = f == 56 ? 50 : 48;
      // Sets the 32-wide figure against the right end of a space w wide: 48 gives an offset of 16
      // and 50 gives 18. The flag uses the room on the left.
      p.bx = w - 32;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      double ang = f == 54 ? 235 : (f == 55 ? 215 : 200);
      p.arm_left = ang;
      double cx = 16 + p.bx;
      p.extra = [cx, ang](cairo_t* cr) {
        // The hand is recomputed slightly beyond the arm's centre, at radii 12 and 10 instead of
        // 10.5 and 9, so the pole starts at its outer part. For 235 degrees the hand is near 25.1,
        // 10.8 and the pole, at 220 degrees, ends near 15.2, 2.5.
        Flag(cr, cx + std::cos(ang * M_PI / 180) * 12, 19 + std::sin(ang * M_PI / 180) * 10, ang - 15);
      };
      break;
    }
    case 57: {  // the flag swung to the right
      p.bx = 0;
      p.eyes = MEyes::Happy;
      p.mouth = MMouth::Grin;
      p.arm_right = -25;
      p.arm_left = 170;
      p.extra = [](cairo_t* cr) {
        // The -25 has to match arm_right above, or the pole leaves the hand. The hand is near
        // 26.9, 14.8, and the far corner of the cloth reaches about x 47.6.
        Flag(cr, 16 + std::cos(-25 * M_PI / 180) * 12, 19 + std::sin(-25 * M_PI / 180) * 10, -12);
      };
      break;
    }
    case 58:  // a wink and a tongue
      p.eyes = MEyes::Wink;
      p.mouth = MMouth::Tongue;
      p.arm_right = -60;
      break;
    case 59:  // a wink and a sparkle
      p.eyes = MEyes::Wink;
      p.mouth = MMouth::Grin;
      p.arm_right = -75;
      p.extra = [](cairo_t* cr) { Spark(cr, 28, 5, 3.2, Hex(0xFFE650)); };
      break;
  }
  return p;
}

// Draws every pose into its cell on one canvas and reduces the result to palette indices at the
// end. The cell tables decide position and size, so a frame's pose and its cell must be changed
// together.
Indexed MascotSheet() {
  Canvas c(640, 128);
  cairo_t* cr = c.cr();
  auto draw = [&](const zavo::mascot::Cell& cell, const MascotPose& p) {
    cairo_save(cr);
    // The clip is set in sheet coordinates before the origin moves, and it keeps decorations out
    // of neighbouring cells. A cairo clip can only shrink, so the restore is what allows the next
    // cell to be drawn.
    cairo_rectangle(cr, cell.x, cell.y, cell.width, cell.height);
    cairo_clip(cr);
    cairo_translate(cr, cell.x, cell.y);
    DrawMascot(cr, p);
    cairo_restore(cr);
  };
  for (int f = 0; f < 60; ++f) {
    // Frame 9 is 64 wide and its right half is frame 7's cell: drawing frame 9 draws both.
    if (f == 7) continue;
    draw(zavo::mascot::kFrames[f], Frame(f));
  }
  // The cast roll's tumble: the hooray pose turned a quarter at a time.
  for (int k = 0; k < 3; ++k) {
    MascotPose p = Frame(45);
    p.rot = 90.0 * (k + 1);
    // Raises the centre to y 16, the middle of a 32-high cell. The sprout reaches about 16.5 from
    // the centre, so upside down at the resting height of 19 it would extend to about 35.
    p.by = -3;
    draw(zavo::mascot::kCastFall[k], p);
  }
  return Quantise(c, Sprites(pal::kBlue));
}

}  // namespace

// Stores the drawing function together with its size. The 640 by 128 here repeats the canvas size
// in MascotSheet, so the two must change together.
void RegisterMascot() { AddPicture({BMP_MASCOT, 640, 128, pal::kBlue, "mascot", MascotSheet}); }

}  // namespace pm
