// Building blocks of the scene pictures: skies, clouds, hills, stars, patterns and panels.
// Backgrounds carry no outlines; they are muted so that sprites and text stand out.
#pragma once
#include <cairo.h>

#include <vector>

#include "draw.h"

namespace pm {

void VerticalGradient(cairo_t* cr, double x, double y, double w, double h, const std::vector<Rgb>& stops);
void SoftClouds(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb colour,
                double alpha = 1.0);
// A band of rolling hills whose top wanders around y_base by amplitude.
void Hills(cairo_t* cr, double y_base, double amplitude, double width, double bottom, Rgb top, Rgb bottom_colour,
           uint32_t seed, double waves = 3);
void Stars(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, Rgb colour, double max_r = 2.5);
void PolkaDots(cairo_t* cr, double x, double y, double w, double h, double spacing, double r, Rgb colour,
               double alpha = 1.0);
void DiagonalStripes(cairo_t* cr, double x, double y, double w, double h, double period, Rgb colour,
                     double alpha = 1.0);
// A rounded board: a darker rim, a gold or light border and a face (flat unless face2 differs).
struct PanelStyle {
  Rgb rim{60, 40, 20};
  Rgb border{250, 205, 60};
  Rgb border2{200, 130, 20};
  Rgb face{255, 248, 225};
  Rgb face2{255, 248, 225};
  double radius = 18;
  double border_width = 6;
  double shadow = 6;
  double shadow_alpha = 0.25;
};
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& s);
// A simple tree, a house and a flower for landscapes.
void Tree(cairo_t* cr, double x, double base, double size, Rgb leaves, Rgb trunk);
void Flower(cairo_t* cr, double x, double y, double size, Rgb petals);
void Sun(cairo_t* cr, double x, double y, double r, Rgb core, Rgb glow);
void Moon(cairo_t* cr, double x, double y, double r, Rgb colour, Rgb sky);

}  // namespace pm
