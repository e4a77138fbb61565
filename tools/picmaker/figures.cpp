/*
 * Picks the drawing routine for a member's species and works out where and how large the figure
 * goes: standing whole in a box, or with its head enlarged for a portrait. Both placements measure
 * the member with Extents, set a transform whose origin is at the feet, and end in DrawFigure. The
 * extents are kept by hand apart from the drawing code, so a figure that grows needs its box
 * changed too, or it is clipped or badly centred.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>

#include "figure_parts.h"

namespace pm {

using fig::DrawBat;
using fig::DrawBear;
using fig::DrawCaterpillar;
using fig::DrawCrab;
using fig::DrawDragon;
using fig::DrawFrog;
using fig::DrawHuman;
using fig::DrawOwl;
using fig::Human;
using fig::HumanBuild;

Rgb ToRgb(zavo::cast::Rgb c) { return {c.r, c.g, c.b}; }

Expression Normal() { return {}; }

// Remainders of the member number vary the look, repeating after six: member 3 gets spiral eyes
// and a wavy mouth without tears, member 4 crossed eyes, an open mouth and tears.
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
  // With the default head this is -68 - 24 * 1.35 = -100.4. Order matters below: the hat and cat
  // lines replace the top, so the cat's value wins over a hat, while parasol and staff take the
  // minimum and can only raise it.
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
  // The tighter direction decides: an owl of 84 by 92 units in a 100 by 100 box gets min(98 / 84,
  // 98.5 / 92), about 1.07. The box must be wider than 2 and taller than 1.5, or the scale is not
  // positive.
  double s = std::min((w - 2) / fw, (h - 1.5) / fh);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  // Centres the extents rather than the feet: the dragon spans -36 to 40, so its feet stand 2
  // units left of the middle.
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
  // Moves the origin so that the head centre lands on (cx, cy); the clip cuts off what falls below
  // the box. This has to follow the ground, which is laid out in box coordinates.
  cairo_translate(cr, cx - b.head_x * s, cy - b.head_y * s);
  cairo_scale(cr, s, s);
  Pose p;
  // The flag changes the ground and the pose but not the face; the caller passes a matching
  // expression in e.
  if (defeated_ground) {
    p.tilt = 0;
    p.head_tilt = -10;
    p.arms = Arms::Flail;
  }
  DrawFigure(cr, m, e, p);
  cairo_restore(cr);
}

}  // namespace pm
