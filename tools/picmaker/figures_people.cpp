// The people (and the cat girl): build, hair, headwear, body, head and arms.
#include <algorithm>
#include <cmath>

#include "figure_parts.h"

namespace pm::fig {

// Starts from Human's own defaults and overrides only what differs, so an index without a case
// keeps the standard build. Heights are negative because cairo's y axis grows downward and the
// feet stand near y = 0. Every later step reads these numbers, so a change here moves hair, hat,
// arms and props along with the body.
Human HumanBuild(const Member& m) {
  Human h;
  switch (m.index) {
    // Head and shoulders have to move together. The face outline ends 0.95 of the radius below the
    // head centre, here -86 + 19.95 = -66.05, which meets the shoulder line at -66. Raising only
    // one of them would open a gap at the neck or bury the chin.
    case 8:  // the tall thin magician
      h.head_y = -86;
      h.head_r = 21;
      h.shoulder_y = -66;
      h.waist_y = -36;
      h.hem_y = -14;
      h.width = 11;
      h.leg_len = 14;
      break;
    case 10:  // the round chef
      h.width = 22;
      h.hem_y = -14;
      break;
    case 11:  // the burly pirate
      h.width = 21;
      h.head_y = -70;
      break;
    // HumanBody starts the legs 2 above the hem and ends them at -4, so a hem of -5 leaves stubs
    // from -7 to -4 and little more than the shoes shows.
    case 15:  // the king: long robe
      h.hem_y = -5;
      break;
    default: break;
  }
  return h;
}

// Draws the hair that hangs behind the figure. DrawHuman calls it before the body and the head, so
// both cover its inner part and the shapes can be plain closed masses. All points are multiples of
// the head radius around the head centre, so they follow any build. Styles without a case have
// nothing behind the head.
void BackHair(cairo_t* cr, const Member& m, const Human& h) {
  Rgb hair = ToRgb(m.hair_colour);
  double hy = h.head_y, r = h.head_r;
  switch (m.hair) {
    case Hair::Long:
      cairo_move_to(cr, -r * 1.05, hy - r * 0.2);
      cairo_curve_to(cr, -r * 1.35, hy + r * 0.9, -r * 1.2, hy + r * 1.6, -r * 0.9, hy + r * 1.75);
      cairo_line_to(cr, r * 0.9, hy + r * 1.75);
      cairo_curve_to(cr, r * 1.2, hy + r * 1.6, r * 1.35, hy + r * 0.9, r * 1.05, hy - r * 0.2);
      cairo_curve_to(cr, r * 0.9, hy - r * 1.3, -r * 0.9, hy - r * 1.3, -r * 1.05, hy - r * 0.2);
      cairo_close_path(cr);
      Part(cr, hair);
      break;
    case Hair::TwinTails:
      // Multiplying each x by k mirrors one set of points: with r = 20 the tail starts at x = -17,
      // then at x = 17. The tie is drawn inside the loop, after its own tail, so that it lies on
      // top of it.
      for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, k * r * 0.85, hy - r * 0.6);
        cairo_curve_to(cr, k * r * 1.7, hy - r * 0.75, k * r * 1.75, hy + r * 0.5, k * r * 1.5, hy + r * 1.3);
        cairo_curve_to(cr, k * r * 1.42, hy + r * 1.55, k * r * 1.25, hy + r * 1.35, k * r * 1.3, hy + r * 1.05);
        cairo_curve_to(cr, k * r * 1.38, hy + r * 0.45, k * r * 1.15, hy - r * 0.15, k * r * 0.85, hy - r * 0.25);
        cairo_close_path(cr);
        Part(cr, hair);
        // Hair ties.
        Ellipse(cr, k * r * 0.95, hy - r * 0.45, r * 0.17, r * 0.17);
        Part(cr, ToRgb(m.accent));
      }
      break;
    // One-sided on purpose: the tail lies to the right, which is behind a figure that walks to the
    // left.
    case Hair::Ponytail:
      cairo_move_to(cr, r * 0.5, hy - r * 0.8);
      cairo_curve_to(cr, r * 1.8, hy - r * 1.1, r * 2.0, hy + r * 0.2, r * 1.55, hy + r * 0.95);
      cairo_curve_to(cr, r * 1.45, hy + r * 0.4, r * 1.2, hy - r * 0.2, r * 0.6, hy - r * 0.35);
      cairo_close_path(cr);
      Part(cr, hair);
      break;
    // The lower edge runs from 0.85 to 0.95 of the radius below the head centre, about level with
    // the chin that HumanHead draws.
    case Hair::Bob:
      cairo_move_to(cr, -r * 1.12, hy - r * 0.1);
      cairo_curve_to(cr, -r * 1.2, hy + r * 0.7, -r * 0.9, hy + r * 0.95, -r * 0.6, hy + r * 0.85);
      cairo_line_to(cr, r * 0.6, hy + r * 0.85);
      cairo_curve_to(cr, r * 0.9, hy + r * 0.95, r * 1.2, hy + r * 0.7, r * 1.12, hy - r * 0.1);
      cairo_close_path(cr);
      Part(cr, hair);
      break;
    default: break;
  }
}

// Draws the hair over the forehead, then a shine, then the bun if there is one. HumanHead calls it
// after the face and before the eyes, so the fringe covers skin but never an eye. Each style is
// one closed outline: over the crown from left to right, then back along the hairline.
void FrontHair(cairo_t* cr, const Member& m, const Human& h) {
  Rgb hair = ToRgb(m.hair_colour);
  double hy = h.head_y, r = h.head_r;
  // This has to leave before the switch, because the fill and the shine below it run for whatever
  // style gets that far and would put a highlight on a bald head.
  if (m.hair == Hair::None) return;
  cairo_new_path(cr);
  switch (m.hair) {
    case Hair::Spiky: {
      cairo_move_to(cr, -r * 1.02, hy + r * 0.05);
      const int n = 7;
      // Walks the upper half circle from the left (angle pi) to the right (2 pi); the sine is
      // negative there, which is upward on screen. Even steps are valleys at 1.02 r and odd steps
      // are tips at 1.45 r. With r = 20, step 0 lands at x = -20.4 and step 7, a tip, at x = 29.
      for (int i = 0; i <= n; ++i) {
        double a = M_PI + i * M_PI / n;
        double rr = (i % 2) ? r * 1.45 : r * 1.02;
        cairo_line_to(cr, std::cos(a) * rr, hy - r * 0.05 + std::sin(a) * rr * 0.95);
      }
      cairo_line_to(cr, r * 1.02, hy + r * 0.05);
      // These two curves return along the forehead to the starting point and form the hairline.
      cairo_curve_to(cr, r * 0.6, hy - r * 0.45, r * 0.2, hy - r * 0.35, 0, hy - r * 0.5);
      cairo_curve_to(cr, -r * 0.3, hy - r * 0.3, -r * 0.6, hy - r * 0.45, -r * 1.02, hy + r * 0.05);
      cairo_close_path(cr);
      break;
    }
    // Bearded, ponytailed and bun-wearing heads share the short cut; what sets them apart is drawn
    // in Beard, in BackHair and at the end of this method.
    case Hair::Beard:
    case Hair::Short:
    case Hair::Ponytail:
    case Hair::Bun:
      cairo_move_to(cr, -r * 1.04, hy + r * 0.1);
      cairo_curve_to(cr, -r * 1.15, hy - r * 1.25, r * 1.15, hy - r * 1.25, r * 1.04, hy + r * 0.1);
      cairo_curve_to(cr, r * 0.85, hy - r * 0.35, r * 0.4, hy - r * 0.55, r * 0.15, hy - r * 0.35);
      cairo_curve_to(cr, -r * 0.1, hy - r * 0.55, -r * 0.5, hy - r * 0.45, -r * 0.65, hy - r * 0.3);
      cairo_curve_to(cr, -r * 0.85, hy - r * 0.35, -r * 0.95, hy - r * 0.2, -r * 1.04, hy + r * 0.1);
      cairo_close_path(cr);
      break;
    // The sides come down to 0.35 r below the head centre, against 0.1 r for the short cut, so
    // that the fringe runs into the longer hair BackHair has put behind it.
    case Hair::TwinTails:
    case Hair::Long:
    case Hair::Bob:
      // A full fringe with a few locks over the forehead.
      cairo_move_to(cr, -r * 1.08, hy + r * 0.35);
      cairo_curve_to(cr, -r * 1.2, hy - r * 1.3, r * 1.2, hy - r * 1.3, r * 1.08, hy + r * 0.35);
      cairo_curve_to(cr, r * 0.95, hy - r * 0.2, r * 0.75, hy - r * 0.3, r * 0.62, hy - r * 0.22);
      // The straight segments zigzag between about 0.2 r and 0.45 r above the head centre, which
      // gives the separate locks.
      cairo_line_to(cr, r * 0.45, hy - r * 0.42);
      cairo_line_to(cr, r * 0.22, hy - r * 0.2);
      cairo_line_to(cr, 0, hy - r * 0.45);
      cairo_line_to(cr, -r * 0.25, hy - r * 0.2);
      cairo_line_to(cr, -r * 0.48, hy - r * 0.42);
      cairo_line_to(cr, -r * 0.65, hy - r * 0.22);
      cairo_curve_to(cr, -r * 0.8, hy - r * 0.3, -r * 0.95, hy - r * 0.2, -r * 1.08, hy + r * 0.35);
      cairo_close_path(cr);
      break;
    default: break;
  }
  Part(cr, hair);
  // A shine band on the hair.
  cairo_new_path(cr);
  // The ellipse is built in a moved and turned frame (-0.35 radians is about 20 degrees). cairo
  // stores path points already transformed, so the frame can be restored before the fill and the
  // band still stays tilted.
  cairo_save(cr);
  cairo_translate(cr, -r * 0.35, hy - r * 0.82);
  cairo_rotate(cr, -0.35);
  Ellipse(cr, 0, 0, r * 0.32, r * 0.09);
  cairo_restore(cr);
  Flat(cr, Lighter(hair, 0.5), 0.75);
  // The bun comes last so that it sits over the crown. It is centred 1.15 r above the head centre,
  // and it belongs to this pass, not to BackHair, so it tilts with the head.
  if (m.hair == Hair::Bun) {
    Ellipse(cr, 0, hy - r * 1.15, r * 0.45, r * 0.38);
    Part(cr, hair);
  }
}

void Beard(cairo_t* cr, const Member& m, const Human& h) {
  double hy = h.head_y, r = h.head_r;
  Rgb c = ToRgb(m.hair_colour);
  cairo_move_to(cr, -r * 0.95, hy + r * 0.15);
  cairo_curve_to(cr, -r * 1.0, hy + r * 1.1, -r * 0.5, hy + r * 1.45, 0, hy + r * 1.5);
  cairo_curve_to(cr, r * 0.5, hy + r * 1.45, r * 1.0, hy + r * 1.1, r * 0.95, hy + r * 0.15);
  cairo_curve_to(cr, r * 0.7, hy + r * 0.6, r * 0.35, hy + r * 0.85, 0, hy + r * 0.85);
  cairo_curve_to(cr, -r * 0.35, hy + r * 0.85, -r * 0.7, hy + r * 0.6, -r * 0.95, hy + r * 0.15);
  cairo_close_path(cr);
  Part(cr, c);
  // Moustache.
  for (int k = -1; k <= 1; k += 2) {
    cairo_move_to(cr, 0, hy + r * 0.5);
    cairo_curve_to(cr, k * r * 0.25, hy + r * 0.38, k * r * 0.5, hy + r * 0.45, k * r * 0.55, hy + r * 0.62);
    cairo_curve_to(cr, k * r * 0.35, hy + r * 0.6, k * r * 0.15, hy + r * 0.62, 0, hy + r * 0.58);
    cairo_close_path(cr);
    Part(cr, c);
  }
}

// DrawHuman calls this twice: with back set before anything else is drawn, and with back clear
// after the head. Each kind must draw in one pass only, or it would appear twice. The front pass
// runs inside the head's tilt and the back pass outside it, so a front piece leans with the head
// while the hood stays upright.
void Headwear(cairo_t* cr, const Member& m, const Human& h, bool back) {
  double hy = h.head_y, r = h.head_r;
  Rgb cloth = ToRgb(m.cloth), cloth2 = ToRgb(m.cloth2), accent = ToRgb(m.accent);
  switch (m.headwear) {
    // The hood is the one kind drawn in the back pass: it is wider than the head, so what remains
    // visible is a rim of cloth around the face and hair.
    case Headwear::Hood:
      if (back) {
        cairo_move_to(cr, -r * 1.1, hy + r * 0.95);
        cairo_curve_to(cr, -r * 1.3, hy - r * 0.5, -r * 0.6, hy - r * 1.32, 0, hy - r * 1.3);
        cairo_curve_to(cr, r * 0.6, hy - r * 1.32, r * 1.3, hy - r * 0.5, r * 1.1, hy + r * 0.95);
        cairo_close_path(cr);
        Part(cr, cloth);
      }
      break;
    case Headwear::Cap:
      if (!back) {
        // Worn backwards: the peak sticks out at the back, to the right.
        cairo_move_to(cr, -r * 1.0, hy - r * 0.35);
        cairo_curve_to(cr, -r * 1.0, hy - r * 1.35, r * 1.0, hy - r * 1.35, r * 1.0, hy - r * 0.35);
        cairo_close_path(cr);
        Part(cr, cloth);
        cairo_move_to(cr, r * 0.55, hy - r * 0.62);
        cairo_curve_to(cr, r * 1.2, hy - r * 0.75, r * 1.6, hy - r * 0.55, r * 1.55, hy - r * 0.38);
        cairo_curve_to(cr, r * 1.3, hy - r * 0.32, r * 1.0, hy - r * 0.35, r * 0.7, hy - r * 0.3);
        cairo_close_path(cr);
        Part(cr, Darker(cloth, 0.2));
        Ellipse(cr, 0, hy - r * 1.08, r * 0.12, r * 0.08);
        Part(cr, accent);
      }
      break;
    case Headwear::TallHat:
      if (!back) {
        // The brim starts at 0.95 r above the head centre and the crown ends at 0.9 r, so they
        // overlap by 0.05 r and no gap shows between them.
        RoundRect(cr, -r * 1.4, hy - r * 0.95, r * 2.8, r * 0.32, r * 0.15);
        Part(cr, cloth);
        cairo_rectangle(cr, -r * 0.85, hy - r * 2.45, r * 1.7, r * 1.55);
        Part(cr, cloth);
        // The stripes start 2.3, 1.82 and 1.34 r above the head centre. The lowest reaches down to
        // 1.14 r and the hat band starts at 1.25 r, so the band must be painted after the stripes
        // to cover that overlap.
        for (int k = 0; k < 3; ++k) {
          cairo_rectangle(cr, -r * 0.85, hy - r * 2.3 + k * r * 0.48, r * 1.7, r * 0.2);
          Flat(cr, cloth2);
        }
        cairo_rectangle(cr, -r * 0.85, hy - r * 1.25, r * 1.7, r * 0.25);
        Part(cr, accent);
      }
      break;
    case Headwear::ChefHat:
      if (!back) {
        cairo_rectangle(cr, -r * 0.85, hy - r * 1.45, r * 1.7, r * 0.6);
        Part(cr, cloth);
        // The three puffs go into one path and are filled by a single Part call, so they are
        // treated as one shape. The lower band follows afterwards and overlaps the white part's
        // bottom edge.
        Ellipse(cr, -r * 0.55, hy - r * 1.75, r * 0.55, r * 0.5);
        Ellipse(cr, r * 0.55, hy - r * 1.75, r * 0.55, r * 0.5);
        Ellipse(cr, 0, hy - r * 2.05, r * 0.7, r * 0.62);
        Part(cr, cloth);
        cairo_rectangle(cr, -r * 0.85, hy - r * 1.05, r * 1.7, r * 0.22);
        Part(cr, cloth2);
      }
      break;
    case Headwear::PirateHat:
      if (!back) {
        cairo_move_to(cr, -r * 1.55, hy - r * 0.7);
        cairo_curve_to(cr, -r * 0.8, hy - r * 2.0, r * 0.8, hy - r * 2.0, r * 1.55, hy - r * 0.7);
        cairo_curve_to(cr, r * 0.8, hy - r * 1.0, -r * 0.8, hy - r * 1.0, -r * 1.55, hy - r * 0.7);
        cairo_close_path(cr);
        Part(cr, cloth2);
        // The trim is an open curve, so it is stroked, not filled. cairo_stroke also clears the
        // path, which leaves the badge to start afresh.
        cairo_move_to(cr, -r * 1.4, hy - r * 0.78);
        cairo_curve_to(cr, -r * 0.7, hy - r * 1.05, r * 0.7, hy - r * 1.05, r * 1.4, hy - r * 0.78);
        SetRgb(cr, accent);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
        // Skull badge (a round white mark).
        Ellipse(cr, 0, hy - r * 1.35, r * 0.2, r * 0.18);
        Part(cr, kWhite);
      }
      break;
    case Headwear::Tiara:
      if (!back) {
        cairo_move_to(cr, -r * 0.6, hy - r * 0.85);
        cairo_line_to(cr, -r * 0.35, hy - r * 1.2);
        cairo_line_to(cr, -r * 0.15, hy - r * 0.98);
        cairo_line_to(cr, 0, hy - r * 1.38);
        cairo_line_to(cr, r * 0.15, hy - r * 0.98);
        cairo_line_to(cr, r * 0.35, hy - r * 1.2);
        cairo_line_to(cr, r * 0.6, hy - r * 0.85);
        cairo_close_path(cr);
        // Metal and stone have fixed colours here, as in the crown below; the member's cloth and
        // accent colours do not affect them.
        Part(cr, Hex(0xE6EEF8));
        Ellipse(cr, 0, hy - r * 1.08, r * 0.1, r * 0.12);
        Part(cr, Hex(0x6EB4FF));
      }
      break;
    case Headwear::Crown:
      if (!back) {
        cairo_move_to(cr, -r * 0.7, hy - r * 0.88);
        cairo_line_to(cr, -r * 0.8, hy - r * 1.55);
        cairo_line_to(cr, -r * 0.4, hy - r * 1.2);
        cairo_line_to(cr, 0, hy - r * 1.7);
        cairo_line_to(cr, r * 0.4, hy - r * 1.2);
        cairo_line_to(cr, r * 0.8, hy - r * 1.55);
        cairo_line_to(cr, r * 0.7, hy - r * 0.88);
        cairo_close_path(cr);
        Part(cr, Hex(0xFAC832));
        // Three jewels at -0.38, 0 and 0.38 r; the middle one gets its own colour.
        for (int k = -1; k <= 1; ++k) {
          Ellipse(cr, k * r * 0.38, hy - r * 1.02, r * 0.09, r * 0.09);
          Part(cr, k == 0 ? Hex(0xE6283C) : Hex(0x3C8CFF));
        }
      }
      break;
    case Headwear::Headband:
      if (!back) {
        cairo_move_to(cr, -r * 1.02, hy - r * 0.35);
        cairo_curve_to(cr, -r * 0.5, hy - r * 0.62, r * 0.5, hy - r * 0.62, r * 1.02, hy - r * 0.35);
        // An open line gets its border by being stroked twice: first wider in the outline colour,
        // then narrower in the accent. Half of Px(cr, 2) stays visible on each side. The curve has
        // to be built again in between because cairo_stroke clears it.
        SetRgb(cr, OutlineOf(accent));
        cairo_set_line_width(cr, r * 0.22 + Px(cr, 2));
        cairo_stroke(cr);
        cairo_move_to(cr, -r * 1.02, hy - r * 0.35);
        cairo_curve_to(cr, -r * 0.5, hy - r * 0.62, r * 0.5, hy - r * 0.62, r * 1.02, hy - r * 0.35);
        SetRgb(cr, accent);
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke(cr);
        // Knot tails at the side.
        cairo_move_to(cr, r * 1.0, hy - r * 0.35);
        cairo_curve_to(cr, r * 1.4, hy - r * 0.3, r * 1.6, hy - r * 0.1, r * 1.7, hy + r * 0.1);
        cairo_line_to(cr, r * 1.5, hy + r * 0.15);
        cairo_curve_to(cr, r * 1.35, hy - r * 0.05, r * 1.2, hy - r * 0.15, r * 0.95, hy - r * 0.2);
        cairo_close_path(cr);
        Part(cr, accent);
      }
      break;
    case Headwear::Bow:
      if (!back) {
        // The bow sits off centre, to the right of the crown. Both loops start and end at this
        // point, and the knot is drawn last to hide where they meet.
        double bx = r * 0.55, by = hy - r * 0.95;
        for (int k = -1; k <= 1; k += 2) {
          cairo_move_to(cr, bx, by);
          cairo_curve_to(cr, bx + k * r * 0.3, by - r * 0.35, bx + k * r * 0.55, by - r * 0.25, bx + k * r * 0.55, by);
          cairo_curve_to(cr, bx + k * r * 0.55, by + r * 0.25, bx + k * r * 0.3, by + r * 0.35, bx, by);
          cairo_close_path(cr);
          Part(cr, cloth);
        }
        Ellipse(cr, bx, by, r * 0.12, r * 0.12);
        Part(cr, Darker(cloth, 0.15));
      }
      break;
    // These kinds draw nothing here in either pass.
    case Headwear::Mortarboard:
    case Headwear::Sprout:
    case Headwear::None: break;
  }
}

// The hand is painted after the sleeve so that it covers the sleeve's end, and its size follows
// the sleeve's width.
void Arm(cairo_t* cr, double sx, double sy, double ex, double ey, Rgb sleeve, Rgb skin, double width) {
  Limb(cr, sx, sy, ex, ey, width, sleeve);
  Ball(cr, ex, ey, width * 0.55, skin);
}

// Turns a pose into hand positions, in the order left x, left y, right x, right y. They are
// measured from 3 outside the body width and 4 below the shoulder. For width 11 and shoulder -66,
// Wave gives the left hand (-20, -43) and the right hand (24, -80). Arm draws to these points and
// Prop hangs things on them, so a change here moves both.
ArmEnds ArmPlaces(const Pose& p, const Human& h) {
  double sy = h.shoulder_y + 4, w = h.width + 3;
  switch (p.arms) {
    case Arms::Down: return {-w - 6, sy + 19, w + 6, sy + 19};
    case Arms::Wave: return {-w - 6, sy + 19, w + 10, sy - 18};
    case Arms::Up: return {-w - 3, sy - 24, w + 3, sy - 24};
    case Arms::Cheer: return {-w - 12, sy - 17, w + 12, sy - 17};
    // The two sides differ on purpose, so the pose looks unbalanced; the other two-handed poses
    // are mirror images.
    case Arms::Flail: return {-w - 15, sy - 8, w + 13, sy - 20};
    case Arms::Hips: return {-w - 2, sy + 14, w + 2, sy + 14};
    // The hands end at the body width minus 1, the same x at which DrawHuman starts the arms, so
    // the arms hang straight down in front of the body.
    case Arms::Hold: return {-w + 4, sy + 13, w - 4, sy + 13};
  }
  // Reached only by a value that matches no case; it gives the same places as Down.
  return {-w - 6, sy + 19, w + 6, sy + 19};
}

// Paints from back to front: cape, legs, shoes, torso, then the details that lie on the torso.
// Each layer hides the raw edges of the one before, so the order matters. Many choices hang on the
// member's index, and a member with no case gets bare legs, a plain torso and no details.
void HumanBody(cairo_t* cr, const Member& m, const Human& h, const Pose& p, const ArmEnds& a) {
  Rgb cloth = ToRgb(m.cloth), cloth2 = ToRgb(m.cloth2), skin = ToRgb(m.skin), accent = ToRgb(m.accent);
  double w = h.width, sy = h.shoulder_y, wy = h.waist_y, hy = h.hem_y;
  // Capes and cloaks hang behind everything.
  if (m.index == 16 || m.index == 15) {
    // The cape's half width at the hem, in body widths. The robe's cape falls to y = -2, almost to
    // the ground; the other one stops at -10.
    double spread = m.index == 15 ? 1.9 : 1.6;
    cairo_move_to(cr, -w * 0.8, sy);
    cairo_curve_to(cr, -w * spread, sy + 20, -w * spread * 1.05, -14, -w * spread, m.index == 15 ? -2 : -10);
    cairo_line_to(cr, w * spread, m.index == 15 ? -2 : -10);
    cairo_curve_to(cr, w * spread * 1.05, -14, w * spread, sy + 20, w * 0.8, sy);
    cairo_close_path(cr);
    Part(cr, m.index == 15 ? cloth : Darker(cloth, 0.08));
    if (m.index == 15) {
      // The generator gets a fixed seed so that the stars keep their places from one drawing to
      // the next.
      Rng rng(15);
      for (int k = 0; k < 7; ++k) {
        double x = rng.Uniform(-w * 1.6, w * 1.6), y = rng.Uniform(sy + 10, -12);
        // The torso is painted later and would cover a star near the middle, so such a star moves
        // outward by one body width: with w = 20, x = 5 becomes 25.
        if (std::abs(x) < w + 2) x += x < 0 ? -w : w;
        Star(cr, x, y, 2.6, 1.0, 5);
        Flat(cr, Hex(0xFFE646));
      }
    }
  }
  // Legs and shoes.
  Rgb legs = skin, shoes = Darker(cloth, 0.3);
  // The cases replace the defaults above: skin for the legs and a darker shade of the cloth for
  // the shoes.
  switch (m.index) {
    case 3:
      legs = skin;
      shoes = Hex(0xE6323C);
      break;
    case 9:
      legs = Darker(cloth2, 0.1);
      shoes = cloth2;
      break;
    case 11:
      legs = cloth2;
      shoes = Hex(0x3C2814);
      break;
    case 8:
      legs = cloth;
      shoes = Hex(0x1E1E28);
      break;
    case 16:
      legs = skin;
      shoes = cloth;
      break;
    case 10:
      legs = Hex(0x5A5A6E);
      shoes = Hex(0x3C3C46);
      break;
    default: break;
  }
  // The legs begin 2 above the hem so that the torso, painted over them, hides where they start.
  double legTop = hy - 2, legBottom = -4;
  for (int k = -1; k <= 1; k += 2) {
    // A stride swings one foot forward (to the left, the way the walkers go) and one back.
    double swing = p.step * k * 6.0, lift = p.step != 0 && k == p.step ? 2.5 : 0;
    // With step 1 the feet land at x = -13 and 13, an open stride; with step -1 they land at 1 and
    // -1, passing each other. In both cases the foot that swings to the right, the rear one, is
    // the one lifted by 2.5. With step 0 they stand at -7 and 7.
    Limb(cr, k * 6.5, legTop, k * 7 + swing, legBottom - lift, 8, legs);
    // The shoe sits further out than the ankle, and in a stride it also shifts 1.5 to the left, so
    // that the toes point the way the figure walks.
    Ellipse(cr, k * 8.5 + swing - 1.5 * std::abs(p.step), -3.6 - lift, 7.5, 4.2);
    Part(cr, shoes);
  }
  // Torso and skirt.
  cairo_new_path(cr);
  // Dresses and robes flare to 1.75 body widths at the hem, other clothes to 1.05, and the king's
  // robe is then narrowed to 1.5. With w = 20 that is 35, 21 and 30.
  bool dress = m.index == 5 || m.index == 12 || m.index == 16 || m.index == 15;
  double hemW = dress ? w * 1.75 : w * 1.05;
  if (m.index == 15) hemW = w * 1.5;
  // The outline runs over the shoulders, down the right side to a waist of 0.95 w, out to the hem
  // and back up the left side. Points on the left repeat those on the right with the sign changed,
  // so edit them in pairs.
  cairo_move_to(cr, -w, sy + 2);
  cairo_curve_to(cr, -w - 1, sy - 2, w + 1, sy - 2, w, sy + 2);
  cairo_curve_to(cr, w + 1, wy - 4, w * 0.95, wy, w * 0.95, wy);
  cairo_curve_to(cr, hemW * 0.9, wy + 4, hemW, hy - 3, hemW, hy);
  cairo_curve_to(cr, hemW * 0.5, hy + 3, -hemW * 0.5, hy + 3, -hemW, hy);
  cairo_curve_to(cr, -hemW, hy - 3, -hemW * 0.9, wy + 4, -w * 0.95, wy);
  cairo_curve_to(cr, -w * 0.95, wy, -w - 1, wy - 4, -w, sy + 2);
  cairo_close_path(cr);
  Rgb torso = cloth;
  if (m.index == 16 || m.index == 10) torso = cloth2;  // Lulu's white dress, the chef's white coat
  if (m.index == 8) torso = cloth;
  Part(cr, torso);
  // Details by character.
  switch (m.index) {
    case 3:  // a white T with a star
      Star(cr, 0, sy + 11, 6, 2.6, 5);
      Part(cr, cloth2);
      cairo_rectangle(cr, -w * 1.05, wy, w * 2.1, 3);
      Flat(cr, Darker(cloth, 0.35));
      break;
    case 5:  // frills on the dress hem and a white collar
    case 12:
      // Nine scallops are spaced hemW / 4.6 apart, which puts the outer centres at 0.87 of the
      // half hem, still inside the skirt's edge.
      for (int k = -4; k <= 4; ++k) {
        Ellipse(cr, k * hemW / 4.6, hy - 1, hemW / 8, 3.2);
      }
      Part(cr, cloth2);
      Ellipse(cr, 0, sy + 3, w * 0.75, 4);
      Part(cr, cloth2);
      break;
    case 6:  // belt and bell
      cairo_rectangle(cr, -w * 0.98, wy - 1, w * 1.96, 4);
      Part(cr, Hex(0x8C5A28));
      Ellipse(cr, 0, sy + 3, 3.6, 3.6);
      Part(cr, accent);
      break;
    case 8:  // long coat stripes and a red bow tie
      for (int k = -1; k <= 1; k += 2) {
        // A rectangle is placed by its left edge, hence the -1: the stripes cover -4 to -2 and 2
        // to 4, even about the middle. They stop 2 above the hem.
        cairo_rectangle(cr, k * 3 - 1, sy + 4, 2, hy - sy - 6);
        Flat(cr, cloth2);
      }
      for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, 0, sy + 3);
        cairo_line_to(cr, k * 5, sy + 0.5);
        cairo_line_to(cr, k * 5, sy + 5.5);
        cairo_close_path(cr);
        Part(cr, accent);
      }
      break;
    case 9:  // a ninja sash
      cairo_move_to(cr, -w, sy + 6);
      cairo_line_to(cr, w, wy - 2);
      SetRgb(cr, Darker(cloth2, 0.2));
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      break;
    case 10:  // the apron
      // The height is chosen so that the apron starts 6 below the shoulder and ends exactly at the
      // hem.
      RoundRect(cr, -w * 0.75, sy + 6, w * 1.5, hy - sy - 6, 5);
      Part(cr, cloth2);
      Heart(cr, 0, sy + 16, 7);
      Flat(cr, Hex(0xFFFFFF), 0.8);
      break;
    case 11:  // coat with gold buttons and a belt
      cairo_rectangle(cr, -w * 0.98, wy - 2, w * 1.96, 5);
      Part(cr, Hex(0x3C2814));
      // The buckle is 1 taller than the belt and starts 0.5 higher, so both share the same centre
      // line.
      RoundRect(cr, -3, wy - 2.5, 6, 6, 1);
      Part(cr, accent);
      // Two rows of two buttons, 7 apart, are collected in one path and filled together after the
      // loop.
      for (int k = 0; k < 2; ++k) {
        Ellipse(cr, -5, sy + 6 + k * 7, 1.6, 1.6);
        Ellipse(cr, 5, sy + 6 + k * 7, 1.6, 1.6);
      }
      Flat(cr, accent);
      break;
    case 15:  // the robe's trim
      cairo_rectangle(cr, -2.5, sy + 2, 5, hy - sy - 2);
      Flat(cr, accent);
      break;
    case 16:  // Lulu: red cape clasp with a blob brooch, red sash
      // The sash takes the first cloth colour because this member's torso was painted in the
      // second.
      cairo_rectangle(cr, -w * 0.98, wy - 1, w * 1.96, 3.5);
      Part(cr, cloth);
      Ellipse(cr, 0, sy + 2.5, 4, 3.6);
      Part(cr, accent);
      break;
    default: break;
  }
}

// Builds the head in layers: ears, face, beard, front hair, cat ears, eyes, mouth and extras. It
// works in the figure's upright coordinates; DrawHuman sets up the tilt before the call.
void HumanHead(cairo_t* cr, const Member& m, const Human& h, const Expression& e) {
  Rgb skin = ToRgb(m.skin);
  double hy = h.head_y, r = h.head_r;
  // Ears.
  if (m.species != Species::Cat) {
    // Human ears come before the face, which then covers their inner halves. A cat's ears are left
    // for later, because they have to stand on top of the hair.
    for (int k = -1; k <= 1; k += 2) {
      Ellipse(cr, k * r * 0.98, hy + r * 0.12, r * 0.16, r * 0.22);
      Part(cr, skin);
    }
  }
  // Face.
  cairo_new_path(cr);
  cairo_move_to(cr, -r, hy - r * 0.05);
  cairo_curve_to(cr, -r, hy - r * 1.3, r, hy - r * 1.3, r, hy - r * 0.05);
  cairo_curve_to(cr, r, hy + r * 0.6, r * 0.55, hy + r * 0.95, 0, hy + r * 0.95);
  cairo_curve_to(cr, -r * 0.55, hy + r * 0.95, -r, hy + r * 0.6, -r, hy - r * 0.05);
  cairo_close_path(cr);
  Part(cr, skin);
  if (m.hair == Hair::Beard) Beard(cr, m, h);
  FrontHair(cr, m, h);
  if (m.species == Species::Cat) {
    Rgb hair = ToRgb(m.hair_colour);
    // Each ear is a triangle in the hair colour with a smaller one inside it, mirrored by k.
    for (int k = -1; k <= 1; k += 2) {
      cairo_move_to(cr, k * r * 0.35, hy - r * 0.85);
      cairo_line_to(cr, k * r * 0.95, hy - r * 1.5);
      cairo_line_to(cr, k * r * 0.98, hy - r * 0.55);
      cairo_close_path(cr);
      Part(cr, hair);
      cairo_move_to(cr, k * r * 0.52, hy - r * 0.85);
      cairo_line_to(cr, k * r * 0.88, hy - r * 1.28);
      cairo_line_to(cr, k * r * 0.88, hy - r * 0.75);
      cairo_close_path(cr);
      Flat(cr, Hex(0xFFB4B4));
    }
  }
  FaceGeom g;
  g.cx = 0;
  g.cy = hy;
  // Face measurements are written for a head of radius 24 and scaled from there: the magician's
  // radius of 21 gives 0.875, so a length of 9 becomes 7.875.
  g.s = r / 24.0;
  g.iris = ToRgb(m.eyes);
  // Face lines are a much darker shade of the hair colour, except for the two members that get a
  // fixed colour on the next line.
  g.line = Darker(ToRgb(m.hair_colour), 0.75);
  if (m.index == 15 || m.index == 12) g.line = Hex(0x3C3250);
  g.skin = skin;
  g.lashes = m.index == 5 || m.index == 6 || m.index == 9 || m.index == 12 || m.index == 16;
  if (m.hair == Hair::Beard) g.mouth_dy = 13;
  DrawEye(cr, g, e, -1);
  // This member's right eye is replaced, not covered. The patch moves with the look direction by
  // 2.2 units for each unit of look, and the strap is stroked over it from upper left to lower
  // right.
  if (m.index == 11) {
    // The eye patch.
    Ellipse(cr, g.eye_dx * g.s + e.look * 2.2 * g.s, hy + 2 * g.s, 7.5 * g.s, 7.5 * g.s);
    Part(cr, Hex(0x1E1E28));
    cairo_move_to(cr, -r * 0.95, hy - r * 0.6);
    cairo_line_to(cr, r * 0.95, hy - r * 0.1);
    SetRgb(cr, Hex(0x1E1E28));
    cairo_set_line_width(cr, 1.4 * g.s);
    cairo_stroke(cr);
  } else {
    DrawEye(cr, g, e, 1);
  }
  // A bearded face gets no mouth here; the test further down decides whether it shows one at all.
  if (m.hair != Hair::Beard) DrawMouth(cr, g, e);
  if (m.index == 8) {
    // A twirly moustache.
    for (int k = -1; k <= 1; k += 2) {
      // Both strokes start at the centre, 10 units below the head centre, and curl up to tips at 7
      // units below and 9 to the side, scaled by the head size.
      cairo_move_to(cr, 0, hy + 10 * g.s);
      cairo_curve_to(cr, k * 6 * g.s, hy + 7 * g.s, k * 10 * g.s, hy + 12 * g.s, k * 9 * g.s, hy + 7 * g.s);
      SetRgb(cr, ToRgb(m.hair_colour));
      cairo_set_line_width(cr, 1.8 * g.s);
      cairo_stroke(cr);
    }
  }
  // For a bearded face only these three mouths are drawn, over the beard; with the others the
  // beard stays unbroken.
  if (m.hair == Hair::Beard && (e.mouth == FMouth::Open || e.mouth == FMouth::Grin || e.mouth == FMouth::Wavy)) {
    FaceGeom mg = g;
    DrawMouth(cr, mg, e);
  }
  DrawFaceExtras(cr, g, e, r);
}

// Puts one person together, back to front. Build and hand positions come first because all later
// steps share them. Headwear and Prop are each called twice, around the parts they have to pass
// behind or in front of. Moving a call changes what covers what.
void DrawHuman(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Human h = HumanBuild(m);
  ArmEnds a = ArmPlaces(p, h);
  Rgb cloth = ToRgb(m.cloth), skin = ToRgb(m.skin);
  Rgb sleeve = cloth;
  // Matches the sleeves to the torso colour that HumanBody picks for this member.
  if (m.index == 16) sleeve = ToRgb(m.cloth2);
  if (m.index == 10) sleeve = ToRgb(m.cloth);
  Headwear(cr, m, h, true);
  BackHair(cr, m, h);
  Prop(cr, m, h, a, true);
  HumanBody(cr, m, h, p, a);
  // The same 4 below the shoulder that ArmPlaces measures from; change the two together or the
  // poses shift against the arms.
  double shy = h.shoulder_y + 4;
  Arm(cr, -h.width + 1, shy, a.lx, a.ly, sleeve, skin);
  Arm(cr, h.width - 1, shy, a.rx, a.ry, sleeve, skin);
  // The front props come after the arms, so they lie over the hand, but before the head, which
  // covers them where they meet.
  Prop(cr, m, h, a, false);
  cairo_save(cr);
  // Moving the origin, turning and moving back makes the head pivot about its lowest point, so it
  // nods on the neck and does not slide off. For the magician the pivot is at y = -86 + 21 = -65.
  // The tilt is given in degrees and cairo wants radians.
  cairo_translate(cr, 0, h.head_y + h.head_r);
  cairo_rotate(cr, p.head_tilt * M_PI / 180);
  cairo_translate(cr, 0, -(h.head_y + h.head_r));
  HumanHead(cr, m, h, e);
  Headwear(cr, m, h, false);
  // Drawn after the hat so that it stays visible, and before the restore so that it leans with the
  // head.
  if (e.bump) DrawBump(cr, -h.head_r * 0.35, h.head_y - h.head_r * 1.05, h.head_r / 24.0, skin);
  cairo_restore(cr);
}

}  // namespace pm::fig
