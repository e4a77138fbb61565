// Window icons and the launcher's picture.
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "blobs.h"
#include "bmp.h"
#include "cast.h"
#include "figures.h"
#include "image.h"
#include "mascot.h"
#include "picture_ids.h"
#include "registry.h"
#include "scenery.h"
#include "scenes.h"

namespace pm {
namespace {

// The drawing is laid out on a 64-unit square and scaled to the requested size: size 32 gives a
// factor of 0.5.
void GameIcon(cairo_t* cr, int size) {
  double s = size / 64.0;
  cairo_scale(cr, s, s);
  DrawBlob(cr, 32, 33, 27, kRed, BlobMood::Happy);
}

void LauncherIcon(cairo_t* cr, int size) {
  double s = size / 64.0;
  cairo_scale(cr, s, s);
  // A disc with a rainbow sheen and a blob peeking over it.
  cairo_arc(cr, 32, 34, 28, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_linear(6, 8, 58, 60);
  AddStop(p, 0, Hex(0xF0F4FF));
  AddStop(p, 0.35, Hex(0xB4DCFF));
  AddStop(p, 0.55, Hex(0xFFE6B4));
  AddStop(p, 0.75, Hex(0xE6C8FF));
  AddStop(p, 1, Hex(0xA0AAC8));
  cairo_set_source(cr, p);
  // Preserving the path lets the stroke below outline the same disc. The plain cairo_stroke then
  // clears it, so the hub's arc starts a path of its own.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetRgb(cr, Hex(0x28324A));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, 32, 34, 7, 0, 2 * M_PI);
  SetRgb(cr, Hex(0xFFFFFF));
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x28324A));
  cairo_stroke(cr);
  DrawBlob(cr, 46, 47, 14, kBlueBlob, BlobMood::Happy);
}

const std::vector<Icon>& Icons() {
  static const std::vector<Icon> icons = {{1, 64, GameIcon}, {200, 64, LauncherIcon}};
  return icons;
}

// The disc's picture in the launcher window: 340x337 at the window's top, its bottom seven rows
// under the first button.
Indexed LauncherPicture() {
  Canvas c(340, 337);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 0, 340, 337, {Hex(0x6EB4FA), Hex(0xB4E1FF), Hex(0xE6F5FF)});
  // Each wedge fills half of its 1/14 turn, leaving equal gaps between the rays. The length of 500
  // passes the farthest corner, about 300 away, so no ray ends inside the picture. All wedges
  // collect in one path and are filled together after the loop.
  for (int k = 0; k < 14; ++k) {
    double a0 = k * 2 * M_PI / 14, a1 = a0 + M_PI / 14;
    cairo_move_to(cr, 170, 90);
    cairo_line_to(cr, 170 + 500 * std::cos(a0), 90 + 500 * std::sin(a0));
    cairo_line_to(cr, 170 + 500 * std::cos(a1), 90 + 500 * std::sin(a1));
    cairo_close_path(cr);
  }
  SetRgb(cr, Hex(0xFFFFFF), 0.16);
  cairo_fill(cr);
  Rng rng(100);
  SoftClouds(cr, rng, 0, 140, 340, 70, 3, Hex(0xFFFFFF));
  Hills(cr, 258, 10, 340, 337, pal::Shade("grass", 0.8), pal::Shade("grass", 0.55), 101, 1.4);
  Hills(cr, 290, 7, 340, 337, pal::Shade("green", 0.6), pal::Shade("green", 0.4), 102, 2.0);
  // Logo.
  const char* letters[4] = {"Z", "A", "V", "O"};
  for (int row = 0; row < 2; ++row) {
    double x = row == 0 ? 62 : 112;
    for (int i = 0; i < 4; ++i) {
      // The return value of LogoLetter moves x on to the next letter. Odd letters sit 7 pixels
      // higher than even ones: 46 against 53 in the first row.
      x += LogoLetter(cr, x, (row == 0 ? 50 : 108) + ((i % 2) ? -4 : 3), 52, 4, row == 0, i, letters[i]);
    }
  }
  LogoBadge(cr, 300, 132, 24, 2.5, 26, 18, 2);
  // The hero, the mascot and a handful of blobs.
  Pose p;
  p.arms = Arms::Cheer;
  Expression e = Normal();
  e.eyes = FEyes::Happy;
  e.mouth = FMouth::Grin;
  DrawFigureInBox(cr, zavo::cast::kMembers[16], 20, 170, 110, 150, e, p);
  cairo_save(cr);
  cairo_translate(cr, 150, 262);
  cairo_scale(cr, 1.6, 1.6);
  DrawMascot(cr, MascotPose());
  cairo_restore(cr);
  DrawBlob(cr, 236, 290, 22, kRed);
  DrawBlob(cr, 280, 300, 18, kBlueBlob, BlobMood::Blink);
  DrawBlob(cr, 312, 282, 15, kYellow, BlobMood::Surprised);
  DrawBlob(cr, 262, 250, 14, kGreen);
  DrawBlob(cr, 300, 244, 12, kPurple);
  return Quantise(c, Dithered());
}

}  // namespace

const std::vector<Icon>& AllIcons() { return Icons(); }

bool WriteIcon(const std::string& path, const Icon& icon) {
  Canvas c(icon.size, icon.size);
  icon.draw(c.cr(), icon.size);
  c.Flush();
  const int n = icon.size;
  // The 14-byte file header and the 124-byte info header put the pixels at byte 138. A 64-pixel
  // icon adds 16384 bytes, 16522 in all.
  const uint32_t header = 124, offset = 14 + header, bytes = static_cast<uint32_t>(n * n * 4);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + bytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, header);
  Put32(out, static_cast<uint32_t>(n));
  // A positive height means bottom row first, which is why the pixel loop below runs y downwards.
  Put32(out, static_cast<uint32_t>(n));
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 3);  // BI_BITFIELDS
  Put32(out, bytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0x00FF0000u);                             // red
  Put32(out, 0x0000FF00u);                             // green
  Put32(out, 0x000000FFu);                             // blue
  Put32(out, 0xFF000000u);                             // alpha
  Put32(out, 0x73524742u);                             // 'sRGB'
  // The header fields above take 60 bytes, so these 64 zeros bring it to the declared 124.
  for (int i = 0; i < 48 + 16; ++i) out.push_back(0);  // endpoints, gamma, intent, profile
  for (int y = n - 1; y >= 0; --y) {
    for (int x = 0; x < n; ++x) {
      uint32_t p = c.Pixel(x, y);
      int a = (p >> 24) & 0xFF;
      // Cairo stores colours multiplied by alpha and the file gets them plain, so this divides
      // with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 gives 0 instead of
      // a division by zero.
      auto un = [a](int v) { return a ? static_cast<uint8_t>(std::min(255, (v * 255 + a / 2) / a)) : uint8_t{0}; };
      out.push_back(un(p & 0xFF));
      out.push_back(un((p >> 8) & 0xFF));
      out.push_back(un((p >> 16) & 0xFF));
      out.push_back(static_cast<uint8_t>(a));
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Buffered data may only fail to reach the disk at fclose, so its result counts too. It stands
  // first so that the file is closed even after a short fwrite.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

// Hands over the drawing function, not a finished picture. The width and height must follow the
// canvas size in LauncherPicture.
void RegisterLauncher() { AddPicture({BMP_LAUNCHER, 340, 337, -1, "launcher picture", LauncherPicture}); }

}  // namespace pm
