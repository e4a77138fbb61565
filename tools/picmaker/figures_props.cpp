// What the people hold or wear beside the body: parasol, staff, scarf, tail, skateboard and the
// rest, drawn behind or in front of the body.
#include <algorithm>
#include <cmath>

#include "figure_parts.h"

namespace pm::fig {

// Called twice by DrawHuman, before the body and after the arms. Each prop draws in just one of
// the passes, chosen by back. Most hang on a hand position from ArmPlaces and so follow the pose;
// scarf and tail are tied to the shoulder and waist. Stroked props get a border by drawing the
// same path twice, wide and dark, then narrow. The path is rebuilt each time because cairo_stroke
// clears it.
void Prop(cairo_t* cr, const Member& m, const Human& h, const ArmEnds& a, bool back) {
  Rgb accent = ToRgb(m.accent), cloth = ToRgb(m.cloth), cloth2 = ToRgb(m.cloth2);
  switch (m.prop) {
    case Prop::Parasol:
      if (back) {
        // The shaft runs from 6 below the right hand to 44 above it, leaning 14 to the left.
        // Because this is the back pass, the hand is painted over the grip later.
        double px = a.rx, py = a.ry;
        cairo_move_to(cr, px, py + 6);
        cairo_line_to(cr, px - 14, py - 44);
        SetRgb(cr, Hex(0x8C5A3C));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        double cx = px - 15, cy = py - 46;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The turn matches the lean of the shaft: 14 across on 50 up is about 0.27 radians. Change
        // the shaft's slope and this angle together.
        cairo_rotate(cr, -0.28);
        cairo_move_to(cr, -30, 8);
        cairo_curve_to(cr, -28, -16, 28, -16, 30, 8);
        // Closes the canopy's lower edge from right to left with six scallops, each 10 wide, from
        // x = 30 to x = -30. The control points lie above the ends, so each one arches upward.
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
        // The star is centred just past the stick's tip and painted after it, which hides the
        // blunt end.
        Star(cr, a.rx + 10, a.ry - 23, 6, 2.6, 5);
        Part(cr, Hex(0xFFE646));
      }
      break;
    case Prop::Ladle:
      if (!back) {
        cairo_move_to(cr, a.rx, a.ry + 2);
        cairo_line_to(cr, a.rx + 6, a.ry - 24);
        SetRgb(cr, OutlineOf(accent));
        // Widths of 3.6 and 2.2 leave a border of 0.7 on each side. The bowl follows last and
        // covers the handle's upper end.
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
        // cairo_arc joins its start to any current point with a straight line, so the path is
        // emptied first.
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
        // Three lines through the centre, 60 degrees apart, give six arms of length 9. All are
        // stroked at once in the dark colour before any light one, so no border cuts across the
        // middle.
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
        // The staff stands on the ground at y = 0 and ends 20 above the head centre, whatever the
        // height of the hand. The crystal reaches down to 18 above the head centre, so it overlaps
        // the top of the shaft.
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
        // About 77 degrees, so the board stands nearly on end beside the left hand with its wheels
        // turned towards the body.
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
        // The scarf streams to the right, behind a figure walking left. Its x values are fixed and
        // do not grow with the body width.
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
        // The cap is part of cairo's state, so the second, narrower stroke gets round ends too and
        // the border stays even around the tip.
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
    case Prop::None: break;
  }
}

}  // namespace pm::fig
