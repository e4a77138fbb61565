#include "figures.h"

#include <algorithm>
#include <cmath>

namespace pm {

using zavo::cast::Headwear;
using zavo::cast::Hair;
using zavo::cast::Member;
using zavo::cast::Prop;
using zavo::cast::Species;

Rgb ToRgb(zavo::cast::Rgb c) { return {c.r, c.g, c.b}; }

namespace {

const Rgb kWhite{255, 255, 255};
const Rgb kDark = Hex(0x1E1428);

// Line widths are given in screen pixels whatever the figure's scale.
double Px(cairo_t* cr, double px) {
  double dx = px, dy = 0;
  cairo_device_to_user_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

// Fills the current path lit from the upper left and outlines it in its own darkest shade.
void Part(cairo_t* cr, Rgb base, double outline_px = 1.0) {
  FillLit(cr, base, 0.3, 0.32);
  SetRgb(cr, OutlineOf(base));
  cairo_set_line_width(cr, Px(cr, outline_px));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void Flat(cairo_t* cr, Rgb base, double alpha = 1.0) {
  SetRgb(cr, base, alpha);
  cairo_fill(cr);
}

// A limb as a thick rounded stroke with its outline.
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
  if (len > 0) {
    nx /= len;
    ny /= len;
    if (nx + ny > 0) {
      nx = -nx;
      ny = -ny;
    }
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

// ---------------------------------------------------------------------------------------------
// Faces, shared by every species: big eyes with two highlights, a small mouth.

struct FaceGeom {
  double cx, cy;     // face centre
  double s;          // scale (1 for a human head of radius 24)
  double eye_dx = 9.5, eye_dy = 2, eye_rx = 6, eye_ry = 7.5;
  double mouth_dy = 15;
  Rgb iris{60, 110, 40};
  Rgb line{40, 25, 30};   // lash lines and brows
  Rgb skin{250, 210, 180};
  bool lashes = false;
  bool brows = true;
};

void DrawEye(cairo_t* cr, const FaceGeom& g, const Expression& e, int side) {
  double x = g.cx + side * g.eye_dx * g.s + e.look * 2.2 * g.s;
  double y = g.cy + g.eye_dy * g.s;
  double rx = g.eye_rx * g.s, ry = g.eye_ry * g.s;
  FEyes kind = e.eyes;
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
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1.0, M_PI * 1.08, M_PI * 1.92);
      cairo_restore(cr);
      SetRgb(cr, g.line);
      cairo_set_line_width(cr, Px(cr, 1.0) + 1.7 * g.s);
      cairo_stroke(cr);
      if (g.lashes) {
        double ox = x + side * rx * 0.95, oy = y - ry * 0.45;
        cairo_move_to(cr, ox, oy);
        cairo_line_to(cr, ox + side * 2.6 * g.s, oy - 2.2 * g.s);
        cairo_stroke(cr);
      }
      if (kind == FEyes::Teary) {
        Ellipse(cr, x, y + ry * 0.75, rx * 0.9, ry * 0.25);
        Flat(cr, Hex(0xB4E6FF), 0.8);
      }
      break;
    }
    case FEyes::Closed:
      cairo_new_path(cr);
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
    case FEyes::Wink:
      break;
  }
  if (g.brows) {
    double by = y - ry - 3.5 * g.s;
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
      Ellipse(cr, g.cx + k * (g.eye_dx + 5.5) * s + e.look * 2 * s, g.cy + (g.eye_dy + 8.5) * s, 4.2 * s, 2.3 * s);
      Flat(cr, Hex(0xFF8C96), 0.45);
    }
  }
  if (e.tears) {
    for (int k = -1; k <= 1; k += 2) {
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

// ---------------------------------------------------------------------------------------------
// People (and the cat girl).

struct Human {
  double head_y = -68, head_r = 24;
  double shoulder_y = -46, waist_y = -24, hem_y = -16, width = 15;
  double leg_len = 16;
};

Human HumanBuild(const Member& m) {
  Human h;
  switch (m.index) {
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
    case 15:  // the king: long robe
      h.hem_y = -5;
      break;
    default:
      break;
  }
  return h;
}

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
    case Hair::Ponytail:
      cairo_move_to(cr, r * 0.5, hy - r * 0.8);
      cairo_curve_to(cr, r * 1.8, hy - r * 1.1, r * 2.0, hy + r * 0.2, r * 1.55, hy + r * 0.95);
      cairo_curve_to(cr, r * 1.45, hy + r * 0.4, r * 1.2, hy - r * 0.2, r * 0.6, hy - r * 0.35);
      cairo_close_path(cr);
      Part(cr, hair);
      break;
    case Hair::Bob:
      cairo_move_to(cr, -r * 1.12, hy - r * 0.1);
      cairo_curve_to(cr, -r * 1.2, hy + r * 0.7, -r * 0.9, hy + r * 0.95, -r * 0.6, hy + r * 0.85);
      cairo_line_to(cr, r * 0.6, hy + r * 0.85);
      cairo_curve_to(cr, r * 0.9, hy + r * 0.95, r * 1.2, hy + r * 0.7, r * 1.12, hy - r * 0.1);
      cairo_close_path(cr);
      Part(cr, hair);
      break;
    default:
      break;
  }
}

void FrontHair(cairo_t* cr, const Member& m, const Human& h) {
  Rgb hair = ToRgb(m.hair_colour);
  double hy = h.head_y, r = h.head_r;
  if (m.hair == Hair::None) return;
  cairo_new_path(cr);
  switch (m.hair) {
    case Hair::Spiky: {
      cairo_move_to(cr, -r * 1.02, hy + r * 0.05);
      const int n = 7;
      for (int i = 0; i <= n; ++i) {
        double a = M_PI + i * M_PI / n;
        double rr = (i % 2) ? r * 1.45 : r * 1.02;
        cairo_line_to(cr, std::cos(a) * rr, hy - r * 0.05 + std::sin(a) * rr * 0.95);
      }
      cairo_line_to(cr, r * 1.02, hy + r * 0.05);
      cairo_curve_to(cr, r * 0.6, hy - r * 0.45, r * 0.2, hy - r * 0.35, 0, hy - r * 0.5);
      cairo_curve_to(cr, -r * 0.3, hy - r * 0.3, -r * 0.6, hy - r * 0.45, -r * 1.02, hy + r * 0.05);
      cairo_close_path(cr);
      break;
    }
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
    case Hair::TwinTails:
    case Hair::Long:
    case Hair::Bob:
      // A full fringe with a few locks over the forehead.
      cairo_move_to(cr, -r * 1.08, hy + r * 0.35);
      cairo_curve_to(cr, -r * 1.2, hy - r * 1.3, r * 1.2, hy - r * 1.3, r * 1.08, hy + r * 0.35);
      cairo_curve_to(cr, r * 0.95, hy - r * 0.2, r * 0.75, hy - r * 0.3, r * 0.62, hy - r * 0.22);
      cairo_line_to(cr, r * 0.45, hy - r * 0.42);
      cairo_line_to(cr, r * 0.22, hy - r * 0.2);
      cairo_line_to(cr, 0, hy - r * 0.45);
      cairo_line_to(cr, -r * 0.25, hy - r * 0.2);
      cairo_line_to(cr, -r * 0.48, hy - r * 0.42);
      cairo_line_to(cr, -r * 0.65, hy - r * 0.22);
      cairo_curve_to(cr, -r * 0.8, hy - r * 0.3, -r * 0.95, hy - r * 0.2, -r * 1.08, hy + r * 0.35);
      cairo_close_path(cr);
      break;
    default:
      break;
  }
  Part(cr, hair);
  // A shine band on the hair.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, -r * 0.35, hy - r * 0.82);
  cairo_rotate(cr, -0.35);
  Ellipse(cr, 0, 0, r * 0.32, r * 0.09);
  cairo_restore(cr);
  Flat(cr, Lighter(hair, 0.5), 0.75);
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

void Headwear(cairo_t* cr, const Member& m, const Human& h, bool back) {
  double hy = h.head_y, r = h.head_r;
  Rgb cloth = ToRgb(m.cloth), cloth2 = ToRgb(m.cloth2), accent = ToRgb(m.accent);
  switch (m.headwear) {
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
        RoundRect(cr, -r * 1.4, hy - r * 0.95, r * 2.8, r * 0.32, r * 0.15);
        Part(cr, cloth);
        cairo_rectangle(cr, -r * 0.85, hy - r * 2.45, r * 1.7, r * 1.55);
        Part(cr, cloth);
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
    case Headwear::Mortarboard:
    case Headwear::Sprout:
    case Headwear::None:
      break;
  }
}

void Arm(cairo_t* cr, double sx, double sy, double ex, double ey, Rgb sleeve, Rgb skin, double width = 8.5) {
  Limb(cr, sx, sy, ex, ey, width, sleeve);
  Ball(cr, ex, ey, width * 0.55, skin);
}

struct ArmEnds {
  double lx, ly, rx, ry;
};

ArmEnds ArmPlaces(const Pose& p, const Human& h) {
  double sy = h.shoulder_y + 4, w = h.width + 3;
  switch (p.arms) {
    case Arms::Down: return {-w - 6, sy + 19, w + 6, sy + 19};
    case Arms::Wave: return {-w - 6, sy + 19, w + 10, sy - 18};
    case Arms::Up: return {-w - 3, sy - 24, w + 3, sy - 24};
    case Arms::Cheer: return {-w - 12, sy - 17, w + 12, sy - 17};
    case Arms::Flail: return {-w - 15, sy - 8, w + 13, sy - 20};
    case Arms::Hips: return {-w - 2, sy + 14, w + 2, sy + 14};
    case Arms::Hold: return {-w + 4, sy + 13, w - 4, sy + 13};
  }
  return {-w - 6, sy + 19, w + 6, sy + 19};
}

void Prop(cairo_t* cr, const Member& m, const Human& h, const ArmEnds& a, bool back) {
  Rgb accent = ToRgb(m.accent), cloth = ToRgb(m.cloth), cloth2 = ToRgb(m.cloth2);
  switch (m.prop) {
    case Prop::Parasol:
      if (back) {
        double px = a.rx, py = a.ry;
        cairo_move_to(cr, px, py + 6);
        cairo_line_to(cr, px - 14, py - 44);
        SetRgb(cr, Hex(0x8C5A3C));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        double cx = px - 15, cy = py - 46;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.28);
        cairo_move_to(cr, -30, 8);
        cairo_curve_to(cr, -28, -16, 28, -16, 30, 8);
        for (int k = 5; k >= 0; --k) {
          double x0 = -30 + k * 10;
          cairo_curve_to(cr, x0 + 7, 4, x0 + 3, 4, x0, 8);
        }
        cairo_close_path(cr);
        Part(cr, cloth2);
        for (int k = -1; k <= 1; ++k) {
          cairo_move_to(cr, 0, -8);
          cairo_line_to(cr, k * 18, 7);
        }
        SetRgb(cr, cloth);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_restore(cr);
      }
      break;
    case Prop::Wand:
      if (!back) {
        cairo_move_to(cr, a.rx, a.ry);
        cairo_line_to(cr, a.rx + 9, a.ry - 20);
        SetRgb(cr, kDark);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        Star(cr, a.rx + 10, a.ry - 23, 6, 2.6, 5);
        Part(cr, Hex(0xFFE646));
      }
      break;
    case Prop::Ladle:
      if (!back) {
        cairo_move_to(cr, a.rx, a.ry + 2);
        cairo_line_to(cr, a.rx + 6, a.ry - 24);
        SetRgb(cr, OutlineOf(accent));
        cairo_set_line_width(cr, 3.6);
        cairo_stroke(cr);
        cairo_move_to(cr, a.rx, a.ry + 2);
        cairo_line_to(cr, a.rx + 6, a.ry - 24);
        SetRgb(cr, accent);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        Ellipse(cr, a.rx + 7, a.ry - 28, 7, 5);
        Part(cr, accent);
      }
      break;
    case Prop::Hook:
      if (!back) {
        cairo_new_path(cr);
        cairo_arc(cr, a.lx - 3, a.ly + 6, 5, -0.3, M_PI * 1.2);
        SetRgb(cr, Hex(0x5A5A64));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, a.lx - 3, a.ly + 6, 5, -0.3, M_PI * 1.2);
        SetRgb(cr, Hex(0xDCDCE6));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
      break;
    case Prop::Snowflake:
      if (!back) {
        double x = a.rx + 10, y = a.ry - 16;
        for (int k = 0; k < 3; ++k) {
          double ang = k * M_PI / 3;
          cairo_move_to(cr, x - std::cos(ang) * 9, y - std::sin(ang) * 9);
          cairo_line_to(cr, x + std::cos(ang) * 9, y + std::sin(ang) * 9);
        }
        SetRgb(cr, Hex(0x3C78C8));
        cairo_set_line_width(cr, 3.4);
        cairo_stroke(cr);
        for (int k = 0; k < 3; ++k) {
          double ang = k * M_PI / 3;
          cairo_move_to(cr, x - std::cos(ang) * 9, y - std::sin(ang) * 9);
          cairo_line_to(cr, x + std::cos(ang) * 9, y + std::sin(ang) * 9);
        }
        SetRgb(cr, Hex(0xE6F8FF));
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
      }
      break;
    case Prop::Staff:
      if (back) {
        cairo_move_to(cr, a.rx + 2, 0);
        cairo_line_to(cr, a.rx + 2, h.head_y - 20);
        SetRgb(cr, Hex(0x3C2814));
        cairo_set_line_width(cr, 4.4);
        cairo_stroke(cr);
        cairo_move_to(cr, a.rx + 2, 0);
        cairo_line_to(cr, a.rx + 2, h.head_y - 20);
        SetRgb(cr, Hex(0xA0643C));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        double cx = a.rx + 2, cy = h.head_y - 28;
        cairo_move_to(cr, cx, cy - 11);
        cairo_line_to(cr, cx + 7, cy);
        cairo_line_to(cr, cx, cy + 10);
        cairo_line_to(cr, cx - 7, cy);
        cairo_close_path(cr);
        Part(cr, Hex(0xC882FF));
        Ellipse(cr, cx - 2, cy - 3, 2, 3);
        Flat(cr, kWhite, 0.8);
      }
      break;
    case Prop::Skateboard:
      if (back) {
        cairo_save(cr);
        cairo_translate(cr, a.lx - 6, a.ly - 2);
        cairo_rotate(cr, -1.35);
        RoundRect(cr, -22, -4, 44, 8, 4);
        Part(cr, Hex(0xFA8C28));
        for (int k = -1; k <= 1; k += 2) {
          Ellipse(cr, k * 13, 6, 3.2, 3.2);
          Part(cr, Hex(0x50505A));
        }
        cairo_restore(cr);
      }
      break;
    case Prop::Scarf:
      if (back) {
        cairo_move_to(cr, 4, h.shoulder_y - 1);
        cairo_curve_to(cr, 22, h.shoulder_y - 6, 34, h.shoulder_y + 2, 46, h.shoulder_y - 8);
        cairo_line_to(cr, 44, h.shoulder_y + 2);
        cairo_curve_to(cr, 32, h.shoulder_y + 10, 20, h.shoulder_y + 6, 6, h.shoulder_y + 6);
        cairo_close_path(cr);
        Part(cr, accent);
      }
      break;
    case Prop::Tail:
      if (back) {
        Rgb tail = ToRgb(m.hair_colour);
        cairo_move_to(cr, 8, h.waist_y + 4);
        cairo_curve_to(cr, 30, h.waist_y + 10, 38, h.waist_y - 14, 30, h.waist_y - 30);
        SetRgb(cr, OutlineOf(tail));
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_move_to(cr, 8, h.waist_y + 4);
        cairo_curve_to(cr, 30, h.waist_y + 10, 38, h.waist_y - 14, 30, h.waist_y - 30);
        SetRgb(cr, tail);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        Ellipse(cr, 30, h.waist_y - 31, 3.2, 3.2);
        Flat(cr, Lighter(tail, 0.6));
      }
      break;
    case Prop::Glasses:
    case Prop::None:
      break;
  }
}

void HumanBody(cairo_t* cr, const Member& m, const Human& h, const Pose& p, const ArmEnds& a) {
  Rgb cloth = ToRgb(m.cloth), cloth2 = ToRgb(m.cloth2), skin = ToRgb(m.skin), accent = ToRgb(m.accent);
  double w = h.width, sy = h.shoulder_y, wy = h.waist_y, hy = h.hem_y;
  // Capes and cloaks hang behind everything.
  if (m.index == 16 || m.index == 15) {
    double spread = m.index == 15 ? 1.9 : 1.6;
    cairo_move_to(cr, -w * 0.8, sy);
    cairo_curve_to(cr, -w * spread, sy + 20, -w * spread * 1.05, -14, -w * spread, m.index == 15 ? -2 : -10);
    cairo_line_to(cr, w * spread, m.index == 15 ? -2 : -10);
    cairo_curve_to(cr, w * spread * 1.05, -14, w * spread, sy + 20, w * 0.8, sy);
    cairo_close_path(cr);
    Part(cr, m.index == 15 ? cloth : Darker(cloth, 0.08));
    if (m.index == 15) {
      Rng rng(15);
      for (int k = 0; k < 7; ++k) {
        double x = rng.Uniform(-w * 1.6, w * 1.6), y = rng.Uniform(sy + 10, -12);
        if (std::abs(x) < w + 2) x += x < 0 ? -w : w;
        Star(cr, x, y, 2.6, 1.0, 5);
        Flat(cr, Hex(0xFFE646));
      }
    }
  }
  // Legs and shoes.
  Rgb legs = skin, shoes = Darker(cloth, 0.3);
  switch (m.index) {
    case 3: legs = skin; shoes = Hex(0xE6323C); break;
    case 9: legs = Darker(cloth2, 0.1); shoes = cloth2; break;
    case 11: legs = cloth2; shoes = Hex(0x3C2814); break;
    case 8: legs = cloth; shoes = Hex(0x1E1E28); break;
    case 16: legs = skin; shoes = cloth; break;
    case 10: legs = Hex(0x5A5A6E); shoes = Hex(0x3C3C46); break;
    default: break;
  }
  double legTop = hy - 2, legBottom = -4;
  for (int k = -1; k <= 1; k += 2) {
    // A stride swings one foot forward (to the left, the way the walkers go) and one back.
    double swing = p.step * k * 6.0, lift = p.step != 0 && k == p.step ? 2.5 : 0;
    Limb(cr, k * 6.5, legTop, k * 7 + swing, legBottom - lift, 8, legs);
    Ellipse(cr, k * 8.5 + swing - 1.5 * std::abs(p.step), -3.6 - lift, 7.5, 4.2);
    Part(cr, shoes);
  }
  // Torso and skirt.
  cairo_new_path(cr);
  bool dress = m.index == 5 || m.index == 12 || m.index == 16 || m.index == 15;
  double hemW = dress ? w * 1.75 : w * 1.05;
  if (m.index == 15) hemW = w * 1.5;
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
      RoundRect(cr, -w * 0.75, sy + 6, w * 1.5, hy - sy - 6, 5);
      Part(cr, cloth2);
      Heart(cr, 0, sy + 16, 7);
      Flat(cr, Hex(0xFFFFFF), 0.8);
      break;
    case 11:  // coat with gold buttons and a belt
      cairo_rectangle(cr, -w * 0.98, wy - 2, w * 1.96, 5);
      Part(cr, Hex(0x3C2814));
      RoundRect(cr, -3, wy - 2.5, 6, 6, 1);
      Part(cr, accent);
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
      cairo_rectangle(cr, -w * 0.98, wy - 1, w * 1.96, 3.5);
      Part(cr, cloth);
      Ellipse(cr, 0, sy + 2.5, 4, 3.6);
      Part(cr, accent);
      break;
    default:
      break;
  }
}

void HumanHead(cairo_t* cr, const Member& m, const Human& h, const Expression& e) {
  Rgb skin = ToRgb(m.skin);
  double hy = h.head_y, r = h.head_r;
  // Ears.
  if (m.species != Species::Cat) {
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
  g.s = r / 24.0;
  g.iris = ToRgb(m.eyes);
  g.line = Darker(ToRgb(m.hair_colour), 0.75);
  if (m.index == 15 || m.index == 12) g.line = Hex(0x3C3250);
  g.skin = skin;
  g.lashes = m.index == 5 || m.index == 6 || m.index == 9 || m.index == 12 || m.index == 16;
  if (m.hair == Hair::Beard) g.mouth_dy = 13;
  DrawEye(cr, g, e, -1);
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
  if (m.hair != Hair::Beard) DrawMouth(cr, g, e);
  if (m.index == 8) {
    // A twirly moustache.
    for (int k = -1; k <= 1; k += 2) {
      cairo_move_to(cr, 0, hy + 10 * g.s);
      cairo_curve_to(cr, k * 6 * g.s, hy + 7 * g.s, k * 10 * g.s, hy + 12 * g.s, k * 9 * g.s, hy + 7 * g.s);
      SetRgb(cr, ToRgb(m.hair_colour));
      cairo_set_line_width(cr, 1.8 * g.s);
      cairo_stroke(cr);
    }
  }
  if (m.hair == Hair::Beard && (e.mouth == FMouth::Open || e.mouth == FMouth::Grin || e.mouth == FMouth::Wavy)) {
    FaceGeom mg = g;
    DrawMouth(cr, mg, e);
  }
  DrawFaceExtras(cr, g, e, r);
}

void DrawHuman(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Human h = HumanBuild(m);
  ArmEnds a = ArmPlaces(p, h);
  Rgb cloth = ToRgb(m.cloth), skin = ToRgb(m.skin);
  Rgb sleeve = cloth;
  if (m.index == 16) sleeve = ToRgb(m.cloth2);
  if (m.index == 10) sleeve = ToRgb(m.cloth);
  Headwear(cr, m, h, true);
  BackHair(cr, m, h);
  Prop(cr, m, h, a, true);
  HumanBody(cr, m, h, p, a);
  double shy = h.shoulder_y + 4;
  Arm(cr, -h.width + 1, shy, a.lx, a.ly, sleeve, skin);
  Arm(cr, h.width - 1, shy, a.rx, a.ry, sleeve, skin);
  Prop(cr, m, h, a, false);
  cairo_save(cr);
  cairo_translate(cr, 0, h.head_y + h.head_r);
  cairo_rotate(cr, p.head_tilt * M_PI / 180);
  cairo_translate(cr, 0, -(h.head_y + h.head_r));
  HumanHead(cr, m, h, e);
  Headwear(cr, m, h, false);
  if (e.bump) DrawBump(cr, -h.head_r * 0.35, h.head_y - h.head_r * 1.05, h.head_r / 24.0, skin);
  cairo_restore(cr);
}

// ---------------------------------------------------------------------------------------------
// Creatures.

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

void DrawOwl(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  Rgb feathers = ToRgb(m.skin), belly = ToRgb(m.cloth2), accent = ToRgb(m.accent);
  // Wings.
  double wingUp = (p.arms == Arms::Up || p.arms == Arms::Cheer || p.arms == Arms::Flail) ? -14 : 0;
  for (int k = -1; k <= 1; k += 2) {
    cairo_save(cr);
    cairo_translate(cr, k * 30, -40 + wingUp * 0.5);
    cairo_rotate(cr, k * (0.25 + (wingUp < 0 ? 0.7 : 0)));
    Ellipse(cr, 0, 0, 10, 22);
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
      Limb(cr, sx, sy, k * (40 + l * 9), -10, 5, Darker(shell, 0.1));
      Limb(cr, k * (40 + l * 9), -10, k * (44 + l * 9), -1, 4.5, Darker(shell, 0.1));
    }
  }
  // Claws: raised high and snapping.
  bool up = p.arms != Arms::Down;
  for (int k = -1; k <= 1; k += 2) {
    double cx = k * 58, cy = up ? -62 : -48;
    Limb(cr, k * 34, -34, cx - k * 6, cy + 10, 8, shell);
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
    Limb(cr, k * 10, -48, k * 13, -64, 4, shell);
  }
  // Shell.
  Ellipse(cr, 0, -32, 40, 24);
  Part(cr, shell);
  Ellipse(cr, 0, -22, 22, 9);
  Part(cr, belly);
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
    cairo_move_to(cr, -8, -32 + k * 7);
    cairo_line_to(cr, 8, -32 + k * 7);
  }
  SetRgb(cr, Darker(belly, 0.3));
  cairo_set_line_width(cr, Px(cr, 1));
  cairo_stroke(cr);
  // Arms.
  Human h;
  h.shoulder_y = -44;
  h.width = 11;
  ArmEnds a = ArmPlaces(p, h);
  Arm(cr, -12, -40, a.lx + 4, a.ly, scales, scales, 7);
  Arm(cr, 12, -40, a.rx - 4, a.ry, scales, scales, 7);
  // Head.
  for (int k = -1; k <= 1; k += 2) {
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
  if (e.bump) DrawBump(cr, -5, -90, 0.8, scales);
}

}  // namespace

Expression Normal() { return {}; }

Expression Defeated(int member) {
  Expression e;
  e.eyes = (member % 2) ? FEyes::Spiral : FEyes::Cross;
  e.mouth = (member % 3 == 0) ? FMouth::Wavy : FMouth::Open;
  e.tears = member % 2 == 0;
  e.sweat = true;
  e.bump = true;
  e.blush = false;
  return e;
}

FigureBox Extents(const Member& m) {
  switch (m.species) {
    case Species::Owl: return {-42, -92, 42, 0, 0, -54, 30};
    case Species::Frog: return {-44, -54, 44, 0, 0, -34, 30};
    case Species::Bear: return {-48, -124, 48, 0, 0, -96, 34};
    case Species::Caterpillar: return {-74, -70, 76, 0, -46, -34, 28};
    case Species::Bat: return {-64, -82, 64, 0, 0, -44, 30};
    case Species::Crab: return {-76, -88, 76, 0, 0, -60, 40};
    case Species::Dragon: return {-36, -100, 40, 0, 0, -72, 28};
    default: break;
  }
  Human h = HumanBuild(m);
  double top = h.head_y - h.head_r * 1.35;
  if (m.headwear == Headwear::TallHat) top = h.head_y - h.head_r * 2.5;
  if (m.headwear == Headwear::ChefHat) top = h.head_y - h.head_r * 2.7;
  if (m.headwear == Headwear::Crown) top = h.head_y - h.head_r * 1.75;
  if (m.headwear == Headwear::PirateHat) top = h.head_y - h.head_r * 1.8;
  if (m.species == Species::Cat) top = h.head_y - h.head_r * 1.55;
  if (m.prop == Prop::Parasol) top = std::min(top, -112.0);
  if (m.prop == Prop::Staff) top = std::min(top, h.head_y - 42);
  double half = std::max(h.width * 2.0, h.head_r * 1.5);
  if (m.hair == Hair::TwinTails) half = std::max(half, h.head_r * 1.95);
  double left = -half, right = half;
  if (m.prop == Prop::Parasol) left = -52;
  if (m.prop == Prop::Scarf) right = 48;
  if (m.prop == Prop::Tail) right = 36;
  if (m.prop == Prop::Skateboard) left = -42;
  if (m.index == 16 || m.index == 15) {
    left = std::min(left, -h.width * 2.0);
    right = std::max(right, h.width * 2.0);
  }
  if (m.prop == Prop::Staff) right = std::max(right, 32.0);
  return {left, top, right, 0, 0, h.head_y, h.head_r};
}

void DrawFigure(cairo_t* cr, const Member& m, const Expression& e, const Pose& p) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_rotate(cr, p.tilt * M_PI / 180);
  switch (m.species) {
    case Species::Owl: DrawOwl(cr, m, e, p); break;
    case Species::Frog: DrawFrog(cr, m, e, p); break;
    case Species::Bear: DrawBear(cr, m, e, p); break;
    case Species::Caterpillar: DrawCaterpillar(cr, m, e, p); break;
    case Species::Bat: DrawBat(cr, m, e, p); break;
    case Species::Crab: DrawCrab(cr, m, e, p); break;
    case Species::Dragon: DrawDragon(cr, m, e, p); break;
    default: DrawHuman(cr, m, e, p); break;
  }
  cairo_restore(cr);
}

void DrawFigureInBox(cairo_t* cr, const Member& m, double x, double y, double w, double h, const Expression& e,
                     const Pose& p) {
  FigureBox b = Extents(m);
  double fw = b.right - b.left, fh = b.bottom - b.top;
  double s = std::min((w - 2) / fw, (h - 1.5) / fh);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  double cx = x + w / 2 - (b.left + b.right) / 2 * s;
  cairo_translate(cr, cx, y + h - 1);
  cairo_scale(cr, s, s);
  DrawFigure(cr, m, e, p);
  cairo_restore(cr);
}

void DrawPortrait(cairo_t* cr, const Member& m, double x, double y, double w, double h, const Expression& e,
                  bool defeated_ground, double zoom) {
  Rgb theme = ToRgb(m.cloth);
  if (m.index == 10 || m.index == 13) theme = ToRgb(m.cloth2);
  if (m.index == 13) theme = Hex(0x50A0E6);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  Rgb light = defeated_ground ? Mix(Hex(0x9AA0C8), theme, 0.15) : Lighter(theme, 0.72);
  Rgb dark = defeated_ground ? Hex(0x464C78) : Mix(Lighter(theme, 0.3), Hex(0x5A64A0), 0.15);
  cairo_pattern_t* g = cairo_pattern_create_radial(x + w * 0.5, y + h * 0.4, 4, x + w * 0.5, y + h * 0.5, w * 0.75);
  AddStop(g, 0, light);
  AddStop(g, 1, dark);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  if (defeated_ground) {
    // Gloomy lines.
    for (int k = 0; k < 9; ++k) {
      double lx = x + 8 + k * (w - 16) / 8.0;
      cairo_move_to(cr, lx, y);
      cairo_line_to(cr, lx, y + h * 0.35 + (k % 3) * 6);
    }
    SetRgb(cr, Hex(0x2A2E50), 0.45);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  } else {
    // A soft sparkle pattern.
    Rng rng(static_cast<uint32_t>(m.index * 31 + 7));
    for (int k = 0; k < 10; ++k) {
      Star(cr, x + rng.Uniform(4, w - 4), y + rng.Uniform(4, h - 4), rng.Uniform(2, 4.5), 1, 4);
      SetRgb(cr, Hex(0xFFFFFF), 0.35);
      cairo_fill(cr);
    }
  }
  FigureBox b = Extents(m);
  // The head fills about two thirds of the height; shoulders below.
  double s = h * 0.315 / b.head_r * zoom;
  double cx = x + w / 2, cy = y + h * 0.52;
  cairo_translate(cr, cx - b.head_x * s, cy - b.head_y * s);
  cairo_scale(cr, s, s);
  Pose p;
  if (defeated_ground) {
    p.tilt = 0;
    p.head_tilt = -10;
    p.arms = Arms::Flail;
  }
  DrawFigure(cr, m, e, p);
  cairo_restore(cr);
}

}  // namespace pm
