// The figures' drawing helpers and the faces every species shares.
#include "figure_parts.h"

#include <cmath>

namespace pm::fig {

// Converts a length in device pixels to user units under the current transform: at a scale of 2,
// one pixel is 0.5. Call it under the same transform as the stroke that uses the result, so that
// outlines keep their thickness at any figure size.
double Px(cairo_t* cr, double px) {
  double dx = px, dy = 0;
  cairo_device_to_user_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

// Unlike Outline, this ends with a plain stroke, so the path is gone afterwards and the next part
// can start at once.
void Part(cairo_t* cr, Rgb base, double outline_px) {
  FillLit(cr, base, 0.3, 0.32);
  SetRgb(cr, OutlineOf(base));
  cairo_set_line_width(cr, Px(cr, outline_px));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Flat(cairo_t* cr, Rgb base, double alpha) {
  SetRgb(cr, base, alpha);
  cairo_fill(cr);
}

// Strokes the same line twice, first in the outline colour and two pixels wider, which leaves a
// one-pixel rim on either side and round the caps. It does not clear the path first, so anything
// still on it would be stroked too.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetRgb(cr, OutlineOf(colour));
  cairo_set_line_width(cr, width + Px(cr, 2.0));
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetRgb(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // A lighter stripe along the upper-left side.
  double nx = -(y1 - y0), ny = x1 - x0, len = std::hypot(nx, ny);
  // A limb of no length has no direction to normalise, so it skips the stripe and stays a round
  // dot.
  if (len > 0) {
    nx /= len;
    ny /= len;
    // Flips the normal when it points down or right. A level limb gets (0, -1) and an upright one
    // (-1, 0), whichever end comes first.
    if (nx + ny > 0) {
      nx = -nx;
      ny = -ny;
    }
    // With a width of 10 the stripe is 3 wide and 2.2 off centre, so it covers 0.7 to 3.7 of the 5
    // units on that side.
    double o = width * 0.22;
    cairo_move_to(cr, x0 + nx * o, y0 + ny * o);
    cairo_line_to(cr, x1 + nx * o, y1 + ny * o);
    SetRgb(cr, Lighter(colour, 0.25));
    cairo_set_line_width(cr, width * 0.3);
    cairo_stroke(cr);
  }
}

void Ball(cairo_t* cr, double x, double y, double r, Rgb c) {
  Ellipse(cr, x, y, r, r);
  Part(cr, c);
}

// Faces.

void DrawEye(cairo_t* cr, const FaceGeom& g, const Expression& e, int side) {
  // side is -1 or 1 and mirrors the eye about the face's centre. look moves both eyes the same
  // way, and the iris below moves a further 1.2 units within the white.
  double x = g.cx + side * g.eye_dx * g.s + e.look * 2.2 * g.s;
  double y = g.cy + g.eye_dy * g.s;
  double rx = g.eye_rx * g.s, ry = g.eye_ry * g.s;
  FEyes kind = e.eyes;
  // Settles a wink before the switch: the eye on the positive side takes the happy arc and the
  // other stays open. The second test must follow this one, or both eyes would be open.
  if (kind == FEyes::Wink && side > 0) kind = FEyes::Happy;
  if (kind == FEyes::Wink) kind = FEyes::Open;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (kind) {
    case FEyes::Open:
    case FEyes::Teary:
    case FEyes::Angry:
    case FEyes::Shock: {
      Ellipse(cr, x, y, rx, ry);
      Flat(cr, kWhite);
      // Shock leaves out the iris and highlights and puts a tiny pupil in the white, which makes
      // the eye look wide.
      if (kind != FEyes::Shock) {
        double ix = x + e.look * 1.2 * g.s, iy = y + 0.6 * g.s;
        Ellipse(cr, ix, iy, rx * 0.78, ry * 0.8);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, iy - ry, 0, iy + ry);
        AddStop(p, 0, Darker(g.iris, 0.55));
        AddStop(p, 1, Lighter(g.iris, 0.25));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Ellipse(cr, ix, iy + 0.3 * g.s, rx * 0.38, ry * 0.42);
        Flat(cr, Darker(g.iris, 0.85));
        // The larger highlight sits up and to the left on both eyes, not mirrored by side, to
        // agree with the light on the rest of the figure.
        Ellipse(cr, ix - rx * 0.32, iy - ry * 0.38, rx * 0.3, rx * 0.3);
        Flat(cr, kWhite);
        Ellipse(cr, ix + rx * 0.3, iy + ry * 0.32, rx * 0.14, rx * 0.14);
        Flat(cr, kWhite);
      } else {
        Ellipse(cr, x, y + 0.5 * g.s, rx * 0.22, ry * 0.22);
        Flat(cr, kDark);
      }
      // The upper lid: a thick dark line over the eye.
      cairo_new_path(cr);
      // The arc is built in a space scaled to the eye and stroked after the restore, so it follows
      // the ellipse but keeps an even thickness. With y pointing down, angles between pi and 2 pi
      // are the upper half.
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1.0, M_PI * 1.08, M_PI * 1.92);
      cairo_restore(cr);
      SetRgb(cr, g.line);
      // The one-pixel part keeps the line visible on small figures, while the other part grows
      // with the face.
      cairo_set_line_width(cr, Px(cr, 1.0) + 1.7 * g.s);
      cairo_stroke(cr);
      // The lash relies on the colour and width left by the lid's stroke, so it has to come
      // straight after it.
      if (g.lashes) {
        double ox = x + side * rx * 0.95, oy = y - ry * 0.45;
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + side * 2.6 * g.s, oy - 2.2 * g.s);
        cairo_stroke(cr);
      }
      if (kind == FEyes::Teary) {
        // The film covers the lowest quarter of the eye's height, from 0.5 ry below the centre
        // down to the rim, and is drawn last so the iris shows through it.
        Ellipse(cr, x, y + ry * 0.75, rx * 0.9, ry * 0.25);
        Flat(cr, Hex(0xB4E6FF), 0.8);
      }
      break;
    }
    case FEyes::Closed:
      cairo_new_path(cr);
      // Uses the lower part of the circle, so the closed lid sags; the happy eye uses the upper
      // part and arches.
      cairo_arc(cr, x, y - ry * 0.2, rx * 0.95, 0.35, M_PI - 0.35);
      SetRgb(cr, g.line);
      cairo_set_line_width(cr, Px(cr, 1.0) + 1.4 * g.s);
      cairo_stroke(cr);
      break;
    case FEyes::Happy:
      cairo_new_path(cr);
      cairo_arc(cr, x, y + ry * 0.35, rx * 0.95, M_PI + 0.4, 2 * M_PI - 0.4);
      SetRgb(cr, g.line);
      cairo_set_line_width(cr, Px(cr, 1.0) + 1.6 * g.s);
      cairo_stroke(cr);
      break;
    case FEyes::Spiral: {
      Ellipse(cr, x, y, rx, ry * 0.92);
      Flat(cr, kWhite);
      cairo_new_path(cr);
      for (int t = 0; t <= 40; ++t) {
        // The angle reaches 16.8 radians, about 2.7 turns, while the radius grows to 0.9 rx.
        // Multiplying by side makes the two spirals turn opposite ways, and ry / rx fits them to
        // the eye's oval.
        double a = t * 0.42 * side, r = rx * 0.9 * t / 40.0;
        double px = x + r * std::cos(a), py = y + r * std::sin(a) * ry / rx;
        if (t == 0)
          cairo_move_to(cr, px, py);
        else
          cairo_line_to(cr, px, py);
      }
      SetRgb(cr, g.line);
      cairo_set_line_width(cr, Px(cr, 1.0) + 0.7 * g.s);
      cairo_stroke(cr);
      break;
    }
    case FEyes::Cross:
      cairo_new_path(cr);
      cairo_move_to(cr, x - rx * 0.8, y - ry * 0.6);
      cairo_line_to(cr, x + rx * 0.8, y + ry * 0.6);
      cairo_move_to(cr, x + rx * 0.8, y - ry * 0.6);
      cairo_line_to(cr, x - rx * 0.8, y + ry * 0.6);
      SetRgb(cr, g.line);
      cairo_set_line_width(cr, Px(cr, 1.0) + 1.5 * g.s);
      cairo_stroke(cr);
      break;
    case FEyes::Wink: break;
  }
  if (g.brows) {
    double by = y - ry - 3.5 * g.s;
    // Positive offsets lower an end of the brow because y points down. Angry drops the inner end
    // by 3.2 and lifts the outer by 1.5; the unhappy eyes do the reverse, and the others keep a
    // level, slightly arched brow.
    double inner = 0, outer = 0;
    if (e.eyes == FEyes::Angry) {
      inner = 3.2;
      outer = -1.5;
    } else if (e.eyes == FEyes::Teary || e.eyes == FEyes::Spiral || e.eyes == FEyes::Cross) {
      inner = -2.5;
      outer = 1.5;
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x - side * rx * 0.9, by + inner * g.s);
    cairo_curve_to(cr, x - side * rx * 0.3, by - 1.6 * g.s + inner * g.s * 0.6, x + side * rx * 0.4,
                   by - 1.6 * g.s + outer * g.s * 0.6, x + side * rx * 0.9, by + outer * g.s);
    SetRgb(cr, g.line);
    cairo_set_line_width(cr, Px(cr, 1.0) + 1.0 * g.s);
    cairo_stroke(cr);
  }
}

void DrawMouth(cairo_t* cr, const FaceGeom& g, const Expression& e) {
  double x = g.cx + e.look * 2.5 * g.s, y = g.cy + g.mouth_dy * g.s, s = g.s;
  const Rgb inside = Hex(0x9C2838), tongue = Hex(0xF07888);
  cairo_new_path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // This colour and width serve the mouths that are only stroked. A case that changes the source
  // for a filled inside has to set the line colour again before its stroke.
  SetRgb(cr, g.line);
  cairo_set_line_width(cr, Px(cr, 1.0) + 0.6 * s);
  auto open = [&](double w, double h) {
    cairo_move_to(cr, x - w, y - h * 0.3);
    cairo_curve_to(cr, x - w, y + h, x + w, y + h, x + w, y - h * 0.3);
    cairo_curve_to(cr, x + w * 0.5, y - h * 0.5, x - w * 0.5, y - h * 0.5, x - w, y - h * 0.3);
    cairo_close_path(cr);
    SetRgb(cr, inside);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Ellipse(cr, x, y + h * 0.75, w * 0.7, h * 0.45);
    Flat(cr, tongue);
    cairo_restore(cr);
    SetRgb(cr, g.line);
    cairo_stroke(cr);
  };
  switch (e.mouth) {
    case FMouth::Smile:
      // The circle's centre lies 3.2 above the mouth and its radius is 4.2, so the smile's lowest
      // point is 1 unit below y. Frown turns this round with a centre below and the upper arc.
      cairo_arc(cr, x, y - 3.2 * s, 4.2 * s, 0.45, M_PI - 0.45);
      cairo_stroke(cr);
      break;
    case FMouth::Open: open(3.6 * s, 4.5 * s); break;
    case FMouth::Grin: open(5.6 * s, 5.0 * s); break;
    case FMouth::Frown:
      cairo_arc(cr, x, y + 3.6 * s, 4.0 * s, M_PI + 0.5, 2 * M_PI - 0.5);
      cairo_stroke(cr);
      break;
    case FMouth::Wavy:
      cairo_move_to(cr, x - 5 * s, y + 0.5 * s);
      // Five steps of 2 units run from -5 to 5, alternating between 1.2 above and 1.0 below the
      // mouth line.
      for (int k = 1; k <= 5; ++k) cairo_line_to(cr, x - 5 * s + 2 * k * s, y + ((k % 2) ? -1.2 : 1.0) * s);
      cairo_stroke(cr);
      break;
    case FMouth::O:
      Ellipse(cr, x, y + 0.5 * s, 2.6 * s, 3.2 * s);
      SetRgb(cr, inside);
      cairo_fill_preserve(cr);
      SetRgb(cr, g.line);
      cairo_stroke(cr);
      break;
    case FMouth::Flat:
      cairo_move_to(cr, x - 3.5 * s, y);
      cairo_line_to(cr, x + 3.5 * s, y);
      cairo_stroke(cr);
      break;
    case FMouth::Smirk:
      cairo_move_to(cr, x - 4 * s, y + 0.3 * s);
      cairo_curve_to(cr, x - 1 * s, y + 2 * s, x + 2 * s, y + 1 * s, x + 4.5 * s, y - 1.8 * s);
      cairo_stroke(cr);
      break;
  }
}

void DrawFaceExtras(cairo_t* cr, const FaceGeom& g, const Expression& e, double head_r) {
  double s = g.s;
  if (e.blush) {
    for (int k = -1; k <= 1; k += 2) {
      // The cheeks follow look so they stay in place beneath the shifted eyes.
      Ellipse(cr, g.cx + k * (g.eye_dx + 5.5) * s + e.look * 2 * s, g.cy + (g.eye_dy + 8.5) * s, 4.2 * s, 2.3 * s);
      Flat(cr, Hex(0xFF8C96), 0.45);
    }
  }
  if (e.tears) {
    for (int k = -1; k <= 1; k += 2) {
      // Each stream begins at the eye's lower rim, a little outside its centre, and k bends it
      // outwards on both sides.
      double x = g.cx + k * (g.eye_dx + 1.5) * s, y = g.cy + (g.eye_dy + g.eye_ry) * s;
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + k * 1 * s, y + 5 * s, x + k * 2.5 * s, y + 9 * s, x + k * 1.5 * s, y + 12 * s);
      SetRgb(cr, Hex(0x78C8FF));
      cairo_set_line_width(cr, 2.6 * s);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  if (e.sweat) {
    // The drop's place comes from the head's radius but its size from the face scale, so a wider
    // head moves it out without enlarging it.
    double x = g.cx + head_r * 0.85, y = g.cy - head_r * 0.35;
    cairo_move_to(cr, x, y - 6 * s);
    cairo_curve_to(cr, x + 4 * s, y, x + 4 * s, y + 4 * s, x, y + 4 * s);
    cairo_curve_to(cr, x - 4 * s, y + 4 * s, x - 4 * s, y, x, y - 6 * s);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0xB4E6FF));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x3C78C8));
    cairo_set_line_width(cr, Px(cr, 1.0));
    cairo_stroke(cr);
  }
}

void DrawBump(cairo_t* cr, double x, double y, double s, Rgb skin) {
  Ellipse(cr, x, y, 6 * s, 5 * s);
  Part(cr, Mix(skin, Hex(0xFF6E78), 0.35));
  for (int k = 0; k < 3; ++k) {
    // The stars fan out above the bump, 0.9 radians apart. At s = 1 the middle one is 11 above its
    // centre, and the outer two are about 11.7 to either side and 8.4 above.
    double a = -M_PI / 2 + (k - 1) * 0.9;
    double sx = x + std::cos(a) * 15 * s, sy = y - 4 * s + std::sin(a) * 7 * s;
    Star(cr, sx, sy, 4.2 * s, 1.7 * s, 5);
    SetRgb(cr, Hex(0xFFE646));
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x8C5A00));
    cairo_set_line_width(cr, Px(cr, 1.0));
    cairo_stroke(cr);
  }
}

}  // namespace pm::fig
