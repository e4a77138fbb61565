// The blob sheet (2030): five colours of blobs in their sixteen joined shapes, squash, pop and
// blink frames, garbage, the digger and drill items, the win and garbage icons, the level
// digits, the "P" marker and the name-entry markers. Cyan is the key.
#include "blobs.h"

#include <cmath>
#include <string>

#include "glyphs.h"
#include "layout.h"
#include "picture_ids.h"
#include "registry.h"
#include "shade.h"

namespace pm {
namespace {

// Besides the pupils, this near-black draws most of the outlines, brows and mouths of the faces,
// so a change here shifts the line work of the whole sheet.
const Rgb kPupil = Hex(0x16142A);
const Rgb kWhite = Hex(0xFFFFFF);

// One face a colour, so that colours can be told apart without their hue:
// red round eyes, blue sleepy eyes, yellow wide eyes, green narrow eyes, purple eyes with lashes.
void DrawFace(cairo_t* cr, double cx, double cy, double s, int colour, BlobMood mood, Rgb body) {
  // Everything up to the matching restore is in face units around (0, 0), with y downwards, sized
  // for a blob of radius 14.3 at s = 1. Line widths scale too: at s = 0.5 the 1.5 stroke of a
  // closed eye comes out 0.75 pixels wide.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s, s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double ex = 5.2, ey = -2.0;
  // Only the sleepy eyes of colour 2 use this shade; for the other colours the body argument has
  // no effect on the face.
  const Rgb lid = Darker(body, 0.25);
  // With y downwards, the negative arc runs over the top of its circle and gives an upward arch,
  // while the plain arc runs through the bottom and gives a hanging lid line. The happy arch is
  // centred lower by 2 units, so that both kinds sit at about the same eye height.
  auto closedEyes = [&](bool happy) {
    for (int k = -1; k <= 1; k += 2) {
      // Without a fresh path the arc would be joined by a straight line to any current point left
      // over from earlier drawing.
      cairo_new_path(cr);
      if (happy)
        cairo_arc_negative(cr, k * ex, ey + 1.5, 2.6, -0.15, M_PI + 0.15);
      else
        cairo_arc(cr, k * ex, ey - 0.5, 2.6, 0.25, M_PI - 0.25);
      SetRgb(cr, kPupil);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  };
  // rx and ry size the white, pr the pupil, and px and py move the pupil off the eye's centre. The
  // offset is not mirrored: with px = 0.5 both pupils move right, so the face looks to one side.
  // The glint is placed relative to the pupil and follows it.
  auto roundEye = [&](double x, double y, double rx, double ry, double pr, double px, double py) {
    Ellipse(cr, x, y, rx, ry);
    SetRgb(cr, kWhite);
    cairo_fill_preserve(cr);
    SetRgb(cr, kPupil);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    Ellipse(cr, x + px, y + py, pr, pr * 1.1);
    SetRgb(cr, kPupil);
    cairo_fill(cr);
    Ellipse(cr, x + px - pr * 0.45, y + py - pr * 0.5, pr * 0.42, pr * 0.42);
    SetRgb(cr, kWhite);
    cairo_fill(cr);
  };
  // The mood is tested before the colour, so blinking, squashed and surprised eyes are alike in
  // every colour. Only the remaining mood reaches the switch that tells the colours apart.
  if (mood == BlobMood::Blink) {
    closedEyes(false);
  } else if (mood == BlobMood::Squash) {
    // Squeezed shut: > <
    for (int k = -1; k <= 1; k += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, k * ex - k * 2.4, ey - 2.2);
      cairo_line_to(cr, k * ex + k * 1.6, ey);
      cairo_line_to(cr, k * ex - k * 2.4, ey + 2.2);
      SetRgb(cr, kPupil);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
  } else if (mood == BlobMood::Surprised) {
    closedEyes(true);
  } else {
    switch (colour) {
      case 1:  // round eyes
        for (int k = -1; k <= 1; k += 2) roundEye(k * ex, ey, 3.1, 3.6, 1.9, 0.5, 0.6);
        break;
      case 2:  // sleepy: heavy lids over round eyes
        for (int k = -1; k <= 1; k += 2) {
          roundEye(k * ex, ey + 0.3, 3.1, 3.3, 1.8, 0.2, 1.0);
          cairo_save(cr);
          // The clip ends at ey - 0.2, so only the upper part of the lid's ellipse is painted.
          // That ellipse is slightly larger than the white (3.3 by 3.5 against 3.1 by 3.3), which
          // keeps white from showing around the lid.
          cairo_rectangle(cr, k * ex - 4, ey - 4.5, 8, 4.3);
          cairo_clip(cr);
          Ellipse(cr, k * ex, ey + 0.3, 3.3, 3.5);
          SetRgb(cr, lid);
          cairo_fill(cr);
          // The clip has to go before the lid's lower line is drawn: that line runs exactly along
          // the clip's bottom edge and would lose half its thickness.
          cairo_restore(cr);
          cairo_move_to(cr, k * ex - 3.3, ey - 0.2);
          cairo_line_to(cr, k * ex + 3.3, ey - 0.2);
          SetRgb(cr, kPupil);
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
        break;
      case 3:  // wide eyes, small pupils
        for (int k = -1; k <= 1; k += 2) roundEye(k * ex, ey - 0.6, 3.7, 4.5, 1.25, 0.0, 0.3);
        break;
      case 4:  // narrow eyes: dark slits with a glint, and brows
        for (int k = -1; k <= 1; k += 2) {
          Ellipse(cr, k * ex, ey, 3.3, 1.35);
          SetRgb(cr, kPupil);
          cairo_fill(cr);
          Ellipse(cr, k * ex - 1.2, ey - 0.35, 0.75, 0.5);
          SetRgb(cr, kWhite);
          cairo_fill(cr);
          // Multiplying by k mirrors the brows. Each runs from 2.4 units off the middle at y =
          // -5.6 to 7.8 units off at y = -6.4, so the inner ends are lower and the look is stern.
          cairo_move_to(cr, k * ex - 2.8 * k, ey - 3.6);
          cairo_line_to(cr, k * ex + 2.6 * k, ey - 4.4);
          SetRgb(cr, kPupil);
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
        break;
      case 5:  // eyes with lashes
        for (int k = -1; k <= 1; k += 2) {
          roundEye(k * ex, ey, 3.0, 3.5, 1.9, 0.3, 0.6);
          for (int l = 0; l < 3; ++l) {
            // Angles are measured from straight up (-pi/2) and fan outwards: 0.35, 0.77 and 1.19
            // radians, to the left for k = -1 and to the right for k = 1. Each lash starts just
            // inside the eye's outline, so no gap shows. The three lines share one path and are
            // stroked together after the loop.
            double a = -M_PI / 2 + k * (0.35 + 0.42 * l);
            cairo_move_to(cr, k * ex + 2.9 * std::cos(a), ey + 3.4 * std::sin(a));
            cairo_line_to(cr, k * ex + 4.9 * std::cos(a), ey + 5.2 * std::sin(a));
          }
          SetRgb(cr, kPupil);
          cairo_set_line_width(cr, 1.0);
          cairo_stroke(cr);
        }
        break;
      // GarbageCell passes colour 6 to get here; any number outside 1 to 5 does the same, here and
      // in the mouth switch below.
      default:  // garbage: dull dots under flat brows
        for (int k = -1; k <= 1; k += 2) {
          Ellipse(cr, k * ex, ey + 0.5, 1.4, 1.5);
          SetRgb(cr, Hex(0x2A2A34));
          cairo_fill(cr);
          cairo_move_to(cr, k * ex - 2.5, ey - 2.4);
          cairo_line_to(cr, k * ex + 2.5, ey - 2.0);
          SetRgb(cr, Hex(0x46464F));
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
        break;
    }
  }
  // Mouths.
  SetRgb(cr, kPupil);
  // This width holds for every mouth. The pupil colour set just before it holds for those that
  // choose none of their own: colours 1, 2, 4 and 5.
  cairo_set_line_width(cr, 1.2);
  cairo_new_path(cr);
  const double my = 4.6;
  // Blink has no branch here, so a blinking blob keeps its colour's own mouth and only the eyes
  // change between the resting frame and the blink frame.
  if (mood == BlobMood::Squash) {
    Ellipse(cr, 0, my, 2.4, 1.4);
    SetRgb(cr, Hex(0x8C1E32));
    cairo_fill_preserve(cr);
    SetRgb(cr, kPupil);
    cairo_stroke(cr);
  } else if (mood == BlobMood::Surprised) {
    Ellipse(cr, 0, my + 0.3, 2.6, 2.4);
    SetRgb(cr, Hex(0x8C1E32));
    cairo_fill_preserve(cr);
    SetRgb(cr, kPupil);
    cairo_stroke(cr);
  } else {
    switch (colour) {
      case 1:
        cairo_arc(cr, 0, my - 1.6, 2.8, 0.35, M_PI - 0.35);
        cairo_stroke(cr);
        break;
      case 2:
        Ellipse(cr, 0, my + 0.3, 1.3, 1.2);
        cairo_fill(cr);
        break;
      case 3:
        cairo_move_to(cr, -3.2, my - 0.8);
        cairo_curve_to(cr, -2.5, my + 3.8, 2.5, my + 3.8, 3.2, my - 0.8);
        cairo_close_path(cr);
        SetRgb(cr, Hex(0x8C1E32));
        cairo_fill_preserve(cr);
        SetRgb(cr, kPupil);
        cairo_stroke(cr);
        break;
      case 4:
        cairo_move_to(cr, -3.6, my - 0.4);
        cairo_curve_to(cr, -1.5, my + 1.6, 1.5, my + 1.6, 3.6, my - 0.4);
        cairo_stroke(cr);
        break;
      case 5:
        cairo_move_to(cr, -3.0, my - 0.6);
        // The two curves meet at (0, my) and sag on either side, which makes a cat's mouth. The
        // stroke comes before the blush because the blush changes the source colour.
        cairo_curve_to(cr, -2.4, my + 1.6, -0.4, my + 1.6, 0, my);
        cairo_curve_to(cr, 0.4, my + 1.6, 2.4, my + 1.6, 3.0, my - 0.6);
        cairo_stroke(cr);
        // Blush.
        for (int k = -1; k <= 1; k += 2) {
          Ellipse(cr, k * 8.6, my - 1.2, 1.9, 1.1);
          SetRgb(cr, Hex(0xF08CC8));
          cairo_fill(cr);
        }
        break;
      default:
        cairo_move_to(cr, -3.0, my + 0.8);
        cairo_curve_to(cr, -1.5, my - 0.4, -0.5, my + 1.4, 0.5, my + 0.4);
        cairo_curve_to(cr, 1.5, my - 0.6, 2.5, my + 1.0, 3.0, my + 0.2);
        SetRgb(cr, Hex(0x34343E));
        cairo_stroke(cr);
        break;
    }
  }
  cairo_restore(cr);
}

// A resting blob of a colour with its links (1 up, 2 left, 4 down, 8 right). The neighbours a
// link joins are part of the shape too, so both sides of a join are shaded alike.
Sdf LinkedShape(int links) {
  // The function captures links by value, so it stays valid after LinkedShape returns. x and y are
  // pixels within the 32 by 32 cell, whose centre is (16, 16); a radius of 14.3 leaves 1.7 pixels
  // free on an unlinked side.
  return [links](double x, double y) {
    const double r = 14.3, hw = 9.0, k = 5.0;
    double d = SdCircle(x, y, 16, 16, r);
    // The entries follow the bit order of links: index 0 is bit 1 (up), 1 is bit 2 (left), 2 is
    // bit 4 (down) and 3 is bit 8 (right). Reordering them would join blobs on the wrong sides.
    const int dx[4] = {0, -1, 0, 1}, dy[4] = {-1, 0, 1, 0};
    for (int b = 0; b < 4; ++b) {
      if (!(links & (1 << b))) continue;
      // The neighbour's centre is one cell away. For links = 8, nx = 48 and ny = 16, so the bridge
      // is a box from x 16 to 48 and y 7 to 25, crossing the cell's edge at x = 32 halfway. For a
      // left link nx is -16, and min and max put the box's corners back in order.
      double nx = 16 + 32 * dx[b], ny = 16 + 32 * dy[b];
      double bridge = dx[b] != 0 ? SdBox(x, y, std::min(16.0, nx), 16 - hw, std::max(16.0, nx), 16 + hw)
                                 : SdBox(x, y, 16 - hw, std::min(16.0, ny), 16 + hw, std::max(16.0, ny));
      // The smooth minimum rounds the inner corners where bridge and circle meet; a plain minimum
      // would leave a crease there, which the shading would show.
      d = SmoothMin(d, bridge, k);
      d = SmoothMin(d, SdCircle(x, y, nx, ny, r), k);
    }
    return d;
  };
}

// Two highlights at the upper left, placed for a blob of radius 14.3 and scaled by s. The squashed
// frames do not use this, since its offsets fit only a round blob.
void Gloss(cairo_t* cr, double cx, double cy, double s) {
  Ellipse(cr, cx - 5.6 * s, cy - 7.2 * s, 3.6 * s, 2.2 * s);
  SetRgb(cr, kWhite, 0.85);
  cairo_fill(cr);
  Ellipse(cr, cx - 9.2 * s, cy - 3.0 * s, 1.1 * s, 1.3 * s);
  SetRgb(cr, kWhite, 0.7);
  cairo_fill(cr);
}

// The frame number picks the drawing: 0 to 15 are themselves the link bits (10 = 2 + 8 joins left
// and right), 16 and 17 are the squash, 18 the pop and 19 the blink. Any other number draws
// nothing.
void BlobCell(Canvas& c, int colour, int frame) {
  layout::Rect r = layout::BlobCell(colour, frame);
  auto ramp = RampColours(BlobRamp(colour));
  Rgb body = ramp[5];
  cairo_t* cr = c.cr();
  if (frame < 16 || frame == 19) {
    // The blink frame exists only for an unlinked blob, so its link bits are 0 and its outline is
    // the same as frame 0's.
    int links = frame < 16 ? frame : 0;
    PillowFillSdf(c, r.x, r.y, 32, 32, LinkedShape(links), ramp);
    cairo_save(cr);
    // The cells lie on one shared sheet, so the clip keeps gloss and face from spilling into a
    // neighbouring cell.
    cairo_rectangle(cr, r.x, r.y, 32, 32);
    cairo_clip(cr);
    Gloss(cr, r.x + 16, r.y + 16, 1.0);
    DrawFace(cr, r.x + 16, r.y + 16, 1.0, colour, frame == 19 ? BlobMood::Blink : BlobMood::Happy, body);
    cairo_restore(cr);
  } else if (frame == 16 || frame == 17) {
    // Squashed on landing: wide and low, standing on the cell's floor.
    double ry = frame == 16 ? 10.5 : 12.8, rx = frame == 16 ? 15.3 : 14.8;
    // The bottom stays at y = 30.5 in both frames while the height changes: cy is 20.0 for frame
    // 16 and 17.7 for frame 17. That is close to the resting blob's bottom at 30.3, so the blob
    // does not seem to jump when the frames change.
    double cy = 30.5 - ry;
    PillowFillSdf(
        c, r.x, r.y, 32, 32, [=](double x, double y) { return SdEllipse(x, y, 16, cy, rx, ry); }, ramp);
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, 32, 32);
    cairo_clip(cr);
    Ellipse(cr, r.x + 10.5, r.y + cy - ry * 0.5, 3.6, 1.8);
    SetRgb(cr, kWhite, 0.8);
    cairo_fill(cr);
    DrawFace(cr, r.x + 16, r.y + cy + 1, 0.95, colour, frame == 16 ? BlobMood::Squash : BlobMood::Happy, body);
    cairo_restore(cr);
  } else if (frame == 18) {
    // The pop: a bright, swollen blob breaking into sparkles.
    std::vector<Rgb> bright(ramp.begin() + 2, ramp.end());
    // Together with the line above, this gives the ramp without its first entry, the one DrawBlob
    // uses for its outline.
    bright.insert(bright.begin(), ramp[1]);
    PillowFillSdf(
        c, r.x, r.y, 32, 32, [](double x, double y) { return SdCircle(x, y, 16, 16.5, 11.0); }, bright,
        Pillow(6, 0.72, 0.55, 10));
    cairo_save(cr);
    cairo_rectangle(cr, r.x, r.y, 32, 32);
    cairo_clip(cr);
    Gloss(cr, r.x + 16, r.y + 17, 0.75);
    DrawFace(cr, r.x + 16, r.y + 17, 0.8, colour, BlobMood::Surprised, body);
    // Each row is x, y and outer radius within the cell. The top sparkle, at y = 1.8 with radius
    // 2.2, can reach 0.4 pixels beyond the cell, where the clip cuts it off.
    const double sp[6][3] = {{3.5, 4, 3.2}, {28, 3.5, 2.8}, {2.5, 25, 2.6},
                             {29, 27, 3.0}, {16, 1.8, 2.2}, {16, 30.5, 2.0}};
    for (const auto& p : sp) {
      Star(cr, r.x + p[0], r.y + p[1], p[2], p[2] * 0.38, 4);
      SetRgb(cr, Lighter(body, 0.6));
      cairo_fill_preserve(cr);
      SetRgb(cr, ramp[1]);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
}

// x and y are the cell's corner on the sheet, size its side and radius the blob's. The blob is
// centred in the cell, so one routine serves both the 16 and the 32 pixel icons.
void GarbageCell(Canvas& c, int x, int y, double radius, int size, bool angry) {
  auto ramp = RampColours("grey");
  // Takes entries 1 to 11 of the ramp, so the grey ramp must have at least 12 entries.
  std::vector<Rgb> shades(ramp.begin() + 1, ramp.begin() + 12);
  double cx = size / 2.0, cy = size / 2.0;
  PillowFillSdf(
      c, x, y, size, size, [=](double px, double py) { return SdCircle(px, py, cx, cy, radius); }, shades,
      Pillow(radius * 0.5, 0.6, 0.55, 4));
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, size, size);
  cairo_clip(cr);
  // All details were laid out for a radius of 14.3: the small icon with radius 7.0 gets s = 0.49,
  // the largest with 14.8 gets 1.03.
  double s = radius / 14.3;
  // A paler core: the blob looks half see-through.
  Ellipse(cr, x + cx + 1.5 * s, y + cy + 2.5 * s, radius * 0.55, radius * 0.45);
  SetRgb(cr, Hex(0xE6E8F0), 0.45);
  cairo_fill(cr);
  Ellipse(cr, x + cx - 5 * s, y + cy - 7 * s, 3.4 * s, 2 * s);
  SetRgb(cr, kWhite, 0.8);
  cairo_fill(cr);
  if (angry) {
    cairo_save(cr);
    cairo_translate(cr, x + cx, y + cy);
    cairo_scale(cr, s, s);
    for (int k = -1; k <= 1; k += 2) {
      // The brows fall from the outer end at y = -6.5 to the inner end at -3.0, which makes the
      // frown. This face is drawn here because DrawFace has no angry mood.
      cairo_move_to(cr, k * 8.5, -6.5);
      cairo_line_to(cr, k * 2.2, -3.0);
      SetRgb(cr, Hex(0x20202A));
      cairo_set_line_width(cr, 2.0);
      cairo_stroke(cr);
      Ellipse(cr, k * 5.0, -0.8, 1.7, 1.9);
      SetRgb(cr, Hex(0xE02836));
      cairo_fill(cr);
    }
    cairo_move_to(cr, -4, 6);
    cairo_line_to(cr, -2, 4.6);
    cairo_line_to(cr, 0, 6);
    cairo_line_to(cr, 2, 4.6);
    cairo_line_to(cr, 4, 6);
    SetRgb(cr, Hex(0x20202A));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
  } else {
    // Colour 6 selects the default eyes and mouth in DrawFace.
    DrawFace(cr, x + cx, y + cy, s, 6, BlobMood::Happy, ramp[7]);
  }
  cairo_restore(cr);
}

// The digger: a brown mole-blob in a yellow hard hat with a lamp.
void DiggerCell(Canvas& c, int x, int y, double lean, int dir, int chew) {
  // lean moves the body sideways in pixels; dir is 0 for left, 1 for down, 2 for right and -1 when
  // not digging; chew is the step of the mouth.
  auto ramp = RampColours("brown");
  std::vector<Rgb> shades(ramp.begin(), ramp.end());
  double cx = 16 + lean, cy = 18;
  // A unit vector towards the digging side, with y downwards; it is (0, 0) for dir -1. Body, lamp,
  // eyes and snout are all moved by multiples of it, and the crumbs go the opposite way.
  double sx = dir == 0 ? -1 : (dir == 2 ? 1 : 0);
  double sy = dir == 1 ? 1 : 0;
  // A lean or a sideways dig of 1.5 pixels puts the body's edge at 16 + 1.5 + 13.2 = 30.7, still
  // inside the cell. Both together would reach 32.2 and be cut off, so the callers use one at a
  // time.
  PillowFillSdf(
      c, x, y, 32, 32,
      [=](double px, double py) { return SdEllipse(px, py, cx + sx * 1.5, cy + sy * 1.5, 13.2, 12.2); }, shades,
      Pillow(6, 0.6, 0.6, 4));
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, 32, 32);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // The same offset as in the body's shape above; the two must stay equal or hat and face slide
  // off the body.
  double hx = cx + sx * 1.5, hy = cy + sy * 1.5;
  // Hard hat.
  cairo_new_path(cr);
  // From pi to 2 pi the arc passes over the top, giving the upper half of a circle, closed by a
  // flat edge that the brim then covers.
  cairo_arc(cr, hx, hy - 6.5, 10.5, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, hy - 17, 0, hy - 6);
  AddStop(p, 0, Hex(0xFFF08C));
  AddStop(p, 1, Hex(0xE6A014));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // The context keeps its own reference to the pattern while it is the source, so the one from the
  // create call can be released here. Without this each cell would leak a pattern.
  cairo_pattern_destroy(p);
  SetRgb(cr, Hex(0x5A3200));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  RoundRect(cr, hx - 13, hy - 7.5, 26, 3, 1.5);
  SetRgb(cr, Hex(0xE6A014));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x5A3200));
  cairo_stroke(cr);
  Ellipse(cr, hx + sx * 4, hy - 12, 2.6, 2.6);
  SetRgb(cr, Hex(0xFFFFE6));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x5A3200));
  cairo_stroke(cr);
  // Eyes look where it digs.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, hx + k * 4.6 + sx * 2, hy - 1.5 + sy * 1.5, 1.6, 2.0);
    SetRgb(cr, kPupil);
    cairo_fill(cr);
  }
  // Snout and buck teeth, chewing when it digs.
  double mx = hx + sx * 4, my = hy + 5 + sy * 2;
  // Step 1 opens widest, step 2 half as far, and step 0 leaves the mouth nearly shut: the mouth's
  // vertical radius is 3.8, 3.0 and 2.5. The teeth do not move.
  double open = chew == 1 ? 3.2 : (chew == 2 ? 1.6 : 0.6);
  Ellipse(cr, mx, my, 4.2, 2.2 + open * 0.5);
  SetRgb(cr, Hex(0x7A2030));
  cairo_fill(cr);
  cairo_rectangle(cr, mx - 2.2, my - 2.4, 2.0, 2.6);
  cairo_rectangle(cr, mx + 0.2, my - 2.4, 2.0, 2.6);
  SetRgb(cr, kWhite);
  cairo_fill_preserve(cr);
  SetRgb(cr, kPupil);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
  Ellipse(cr, mx, my - 3.6, 2.2, 1.5);
  SetRgb(cr, Hex(0xF08CA0));
  cairo_fill(cr);
  if (dir >= 0) {
    // Flying crumbs behind it.
    Rng rng(static_cast<uint32_t>(dir * 7 + chew));
    for (int k = 0; k < 4; ++k) {
      // For a sideways dig the crumbs lie 9 to 14 pixels behind the centre and spread vertically;
      // for a downward dig they lie above it and spread sideways. The seed depends only on dir and
      // chew, and the nine digging frames have nine different seeds (0 to 2, 7 to 9, 14 to 16).
      double bx = hx - sx * rng.Uniform(9, 14) + (sx == 0 ? rng.Uniform(-12, 12) : 0);
      double by = hy - sy * rng.Uniform(9, 14) + (sy == 0 ? rng.Uniform(-10, 8) : 0);
      Ellipse(cr, bx, by, 1.6, 1.3);
      SetRgb(cr, Hex(0x8C5A28));
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// The drill: a big golden drill bit pointing down, two columns wide.
void DrillCell(Canvas& c, int x, int y, int frame) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, 64, 64);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  // Frame 1 is pressed down the most, frame 2 is on its way back and frame 0 is at full height.
  double squash = frame == 1 ? 0.84 : (frame == 2 ? 0.93 : 1.0);
  // Cairo applies the last transform to points first: the foot (32, 63) moves to the origin, is
  // scaled, and moves back, so the drill is pressed against the floor. In frame 1 the top at y = 3
  // goes to 63 - 60 * 0.84 = 12.6, while the width grows by 1 / sqrt(0.84) = 1.09 to suggest the
  // same volume.
  cairo_translate(cr, 32, 63);
  cairo_scale(cr, 1.0 / std::sqrt(squash), squash);
  cairo_translate(cr, -32, -63);
  // Body: a housing with a face, and the cone below.
  RoundRect(cr, 9, 3, 46, 26, 9);
  // Both ends have the same y, so the colours run across the housing and make it look round; the
  // cone's gradient below works the same way.
  cairo_pattern_t* p = cairo_pattern_create_linear(9, 0, 55, 0);
  AddStop(p, 0, Hex(0xF05A46));
  AddStop(p, 0.35, Hex(0xFFA08C));
  AddStop(p, 1, Hex(0x961E28));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, Hex(0x460A14));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_move_to(cr, 10, 27);
  cairo_line_to(cr, 54, 27);
  cairo_line_to(cr, 32, 62);
  cairo_close_path(cr);
  p = cairo_pattern_create_linear(10, 0, 54, 0);
  AddStop(p, 0, Hex(0xC88C14));
  AddStop(p, 0.3, Hex(0xFFF5B4));
  AddStop(p, 0.55, Hex(0xF0C832));
  AddStop(p, 1, Hex(0x8C5000));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, Hex(0x3C2000));
  cairo_stroke(cr);
  // The spiral grooves.
  for (int k = 0; k < 4; ++k) {
    double t = 27 + k * 8.2 + (frame == 1 ? 2 : 0);
    // Half the cone's width at height t: 22 at its top (27) and 0 at its tip (62). For k = 3 in
    // frame 0, t is 51.6 and half is 6.5. Each groove thus starts on the cone's left edge. The 2
    // pixel shift in frame 1 makes the bit seem to turn.
    double half = 22 * (1 - (t - 27) / 35.0);
    cairo_move_to(cr, 32 - half, t);
    cairo_line_to(cr, 32 + half * 0.8, t + 5);
  }
  SetRgb(cr, Hex(0x6E4000));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  // Determined eyes on the housing.
  for (int k = -1; k <= 1; k += 2) {
    Ellipse(cr, 32 + k * 8, 15, 3.6, 4.2);
    SetRgb(cr, kWhite);
    cairo_fill_preserve(cr);
    SetRgb(cr, Hex(0x460A14));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Ellipse(cr, 32 + k * 8 + k * 0.5, 16, 1.9, 2.3);
    SetRgb(cr, kPupil);
    cairo_fill(cr);
    cairo_move_to(cr, 32 + k * 12, 8.5);
    cairo_line_to(cr, 32 + k * 4, 10.5);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  RoundRect(cr, 14, 5, 18, 4, 2);
  SetRgb(cr, kWhite, 0.6);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Only the colours and a one pixel edge are set; size and shadow keep the defaults of GlyphStyle.
GlyphStyle IconStyle(Rgb top, Rgb bottom, Rgb edge) {
  GlyphStyle s;
  s.top = top;
  s.bottom = bottom;
  s.edge = edge;
  s.edge_px = 1;
  return s;
}

void WinIcons(Canvas& c) {
  using layout::Rect;
  // One win: a small gold star; ten: a red medal; fifty: a trophy; a hundred: a crown.
  Rect one = layout::kWinOne;
  DrawShapeGlyph(
      c, one.x, one.y, 16, 16, [](cairo_t* cr) { Star(cr, 8, 8.6, 7.2, 3.1, 5); },
      IconStyle(Hex(0xFFFAB4), Hex(0xF0AA14), Hex(0x5A3200)));
  Rect ten = layout::kWinTen;
  DrawShapeGlyph(
      c, ten.x, ten.y, 16, 16, [](cairo_t* cr) { Ellipse(cr, 8, 8, 6.8, 6.8); },
      IconStyle(Hex(0xFFB4B4), Hex(0xD2283C), Hex(0x460A14)));
  // Drawn into the same cell as the disc, so it must come after it or the disc would hide the
  // star.
  DrawShapeGlyph(
      c, ten.x, ten.y, 16, 16, [](cairo_t* cr) { Star(cr, 8, 8.4, 4.6, 2.0, 5); },
      IconStyle(Hex(0xFFFFE6), Hex(0xFFDC50), Hex(0x8C5000)));
  Rect fifty = layout::kWinFifty;
  DrawShapeGlyph(
      c, fifty.x, fifty.y, 32, 32,
      [](cairo_t* cr) {
        // The shape is given in cell coordinates. Cup, stem, foot and both handles form one path,
        // so they share a single gradient and edge.
        cairo_move_to(cr, 7, 4);
        cairo_line_to(cr, 25, 4);
        cairo_curve_to(cr, 25, 15, 21, 19, 18, 20);
        cairo_line_to(cr, 18, 24);
        cairo_line_to(cr, 23, 24);
        cairo_line_to(cr, 24, 29);
        cairo_line_to(cr, 8, 29);
        cairo_line_to(cr, 9, 24);
        cairo_line_to(cr, 14, 24);
        cairo_line_to(cr, 14, 20);
        cairo_curve_to(cr, 11, 19, 7, 15, 7, 4);
        cairo_close_path(cr);
        Ellipse(cr, 6, 10, 4.5, 4.5);
        Ellipse(cr, 26, 10, 4.5, 4.5);
      },
      IconStyle(Hex(0xFFFAC8), Hex(0xE69614), Hex(0x503000)));
  {
    cairo_t* cr = c.cr();
    // These dark spots make the handles look like rings. They are painted straight onto the
    // canvas, hence the sheet coordinates, and after the glyph, which would otherwise cover them.
    Ellipse(cr, fifty.x + 6, fifty.y + 10, 2, 2);
    Ellipse(cr, fifty.x + 26, fifty.y + 10, 2, 2);
    SetRgb(cr, Hex(0x6E4600));
    cairo_fill(cr);
    Star(cr, fifty.x + 16, fifty.y + 11, 4.5, 2, 5);
    SetRgb(cr, Hex(0xFFFFFF));
    cairo_fill(cr);
  }
  Rect hundred = layout::kWinHundred;
  DrawShapeGlyph(
      c, hundred.x, hundred.y, 32, 32,
      [](cairo_t* cr) {
        cairo_move_to(cr, 3, 10);
        cairo_line_to(cr, 10, 17);
        cairo_line_to(cr, 16, 5);
        cairo_line_to(cr, 22, 17);
        cairo_line_to(cr, 29, 10);
        cairo_line_to(cr, 26, 26);
        cairo_line_to(cr, 6, 26);
        cairo_close_path(cr);
        Ellipse(cr, 3, 9, 2.6, 2.6);
        Ellipse(cr, 16, 4.5, 2.6, 2.6);
        Ellipse(cr, 29, 9, 2.6, 2.6);
      },
      IconStyle(Hex(0xFFFAC8), Hex(0xE6960A), Hex(0x503000)));
  {
    cairo_t* cr = c.cr();
    RoundRect(cr, hundred.x + 6, hundred.y + 21, 20, 4, 1);
    SetRgb(cr, Hex(0xB4141E));
    cairo_fill(cr);
    // The stones sit at x = 10, 16 and 22 on the red band, centred on its height; the middle one
    // is blue, the outer two green.
    for (int k = 0; k < 3; ++k) {
      Ellipse(cr, hundred.x + 10 + 6 * k, hundred.y + 23, 1.5, 1.5);
      SetRgb(cr, k == 1 ? Hex(0x3C8CFF) : Hex(0x3CDC5A));
      cairo_fill(cr);
    }
  }
}

void Markers(Canvas& c) {
  // Name entry in the match: two blink frames of a small down arrow over a bar.
  for (int k = 0; k < 2; ++k) {
    layout::Rect r = layout::NameMarker(k);
    // In the second frame the arrow rises by 2 pixels and the bar by 1, so the gap between the
    // arrow's tip and the bar grows from 1.5 to 2.5 pixels.
    double lift = k == 1 ? -2 : 0;
    DrawShapeGlyph(
        c, r.x, r.y, 16, 16,
        [lift](cairo_t* cr) {
          RoundRect(cr, 2, 11.5 + lift * 0.5, 12, 3, 1.5);
          cairo_move_to(cr, 8, 10 + lift);
          cairo_line_to(cr, 3.5, 4.5 + lift);
          cairo_line_to(cr, 12.5, 4.5 + lift);
          cairo_close_path(cr);
        },
        k == 0 ? IconStyle(Hex(0xFFFFFF), Hex(0xA0B4E6), Hex(0x0C1446))
               : IconStyle(Hex(0xFFFFB4), Hex(0xFFAA14), Hex(0x501E00)));
  }
  // Font 2's large digits 1 to 5 (the level menu).
  GlyphStyle d;
  d.size = 27;
  d.top = Hex(0xFFFFFF);
  d.bottom = Hex(0x78C8FF);
  d.edge = Hex(0x08144A);
  d.edge_px = 2;
  d.shadow = Hex(0x08144A);
  d.shadow_px = 1;
  for (int n = 1; n <= 5; ++n) {
    layout::Rect r = layout::LargeDigit(n);
    DrawGlyph(c, r.x, r.y, 32, 32, std::to_string(n), d, 27);
  }
  // The "P" marker: a gold badge with a P.
  layout::Rect p = layout::kMarkerP;
  DrawShapeGlyph(
      c, p.x, p.y, 32, 32, [](cairo_t* cr) { Ellipse(cr, 16, 16, 13.5, 13.5); },
      IconStyle(Hex(0xFFF5A0), Hex(0xE68C0A), Hex(0x502800)));
  GlyphStyle ps;
  ps.size = 20;
  ps.top = Hex(0xE63C3C);
  ps.bottom = Hex(0x961428);
  ps.edge = Hex(0xFFFFF0);
  ps.edge_px = 1;
  // The letter goes on after the badge, with a pale edge that sets it off from the gold.
  DrawGlyph(c, p.x, p.y, 32, 32, "P", ps, 23);
}

// The canvas size must agree with the 640 by 256 given in RegisterBlobs. Each drawing routine
// takes its place from layout, so moving a cell is done there and not here.
Indexed BlobSheet() {
  Canvas c(640, 256);
  for (int colour = 1; colour <= 5; ++colour) {
    for (int f = 0; f < 20; ++f) BlobCell(c, colour, f);
  }
  GarbageCell(c, layout::kGarbageCell.x, layout::kGarbageCell.y, 14.3, 32, false);
  for (int f = 0; f < 3; ++f) {
    layout::Rect r = layout::DiggerWobble(f);
    // The wobble frames lean by 0, -1.5 and 1.5 pixels. With dir -1 the digger looks straight
    // ahead, throws no crumbs and keeps its mouth nearly shut.
    DiggerCell(c, r.x, r.y, f == 0 ? 0 : (f == 1 ? -1.5 : 1.5), -1, 0);
  }
  for (int dir = 0; dir < 3; ++dir) {
    for (int f = 0; f < 3; ++f) {
      layout::Rect r = layout::DiggerDig(dir, f);
      DiggerCell(c, r.x, r.y, 0, dir, f);
    }
  }
  for (int f = 0; f < 3; ++f) DrillCell(c, layout::Drill(f).x, layout::Drill(f).y, f);
  WinIcons(c);
  Markers(c);
  GarbageCell(c, layout::kGarbageOne.x, layout::kGarbageOne.y, 7.0, 16, false);
  GarbageCell(c, layout::kGarbageSix.x, layout::kGarbageSix.y, 13.0, 32, false);
  GarbageCell(c, layout::kGarbageThirty.x, layout::kGarbageThirty.y, 14.8, 32, true);
  // The reduction to palette indices comes last, once everything is painted. It names the same
  // cyan index as RegisterBlobs, so the key used here and the key registered stay in agreement.
  return Quantise(c, Sprites(pal::CyanIndex()));
}

}  // namespace

// Any number outside 1 to 5 gives the grey ramp, so an unexpected colour still gets a valid name.
const char* BlobRamp(int colour) {
  switch (colour) {
    case 1: return "red";
    case 2: return "blue";
    case 3: return "yellow";
    case 4: return "green";
    case 5: return "purple";
    default: return "grey";
  }
}

// Draws a blob of any size at any place, unlike BlobCell, which fills fixed cells. squash runs
// from 0 (round) to below 1, where the height would vanish. The caller's source colour and line
// width are left changed.
void DrawBlob(cairo_t* cr, double cx, double cy, double r, int colour, BlobMood mood, double squash) {
  auto ramp = RampColours(BlobRamp(colour));
  Rgb body = ramp[5];
  double ry = r * (1 - squash), rx = r * (1 + squash * 0.6);
  // Moves the centre down by the lost height, so the bottom stays at cy + r. With r = 14.3 and
  // squash = 0.25, ry is 10.7 and rx 16.4, and the centre drops by 3.6.
  double by = cy + (r - ry);
  Ellipse(cr, cx, by, rx, ry);
  // The small inner circle is off to the upper left, which puts the light there. A squashed blob
  // can be wider than the outer circle; cairo extends the last stop, so its sides take ramp[2].
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.35, by - ry * 0.4, r * 0.1, cx, by, r * 1.05);
  AddStop(p, 0, ramp[8]);
  AddStop(p, 0.45, ramp[6]);
  AddStop(p, 0.8, ramp[4]);
  AddStop(p, 1, ramp[2]);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, ramp[0]);
  // At least one pixel, so that small blobs keep a visible outline; above r = 14 it grows with the
  // blob, to 2 pixels at r = 28.
  cairo_set_line_width(cr, std::max(1.0, r / 14.0));
  cairo_stroke(cr);
  double s = r / 14.3;
  Ellipse(cr, cx - 5.6 * s, by - ry * 0.5, 3.6 * s, 2.2 * s * (1 - squash));
  SetRgb(cr, Hex(0xFFFFFF), 0.85);
  cairo_fill(cr);
  // The face keeps its proportions when the body is squashed and only moves up a little from the
  // lowered centre, by 0.7 for r = 14.3 and squash = 0.25.
  DrawFace(cr, cx, by + (ry - r) * 0.2, s, colour, mood, body);
}

// BlobSheet is handed over as a function and not called here. It is local to the file, so this
// registration is how the rest of the program reaches the sheet.
void RegisterBlobs() { AddPicture({BMP_BLOB_SHEET, 640, 256, pal::CyanIndex(), "blob sheet", BlobSheet}); }

}  // namespace pm
