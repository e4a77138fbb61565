// Window icons: 32-bit pictures with an alpha channel, written as BMP files with a version 5
// header so that a plain BMP loader keeps the transparency.
#pragma once
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace pm {

struct Icon {
  int id = 0;
  int size = 0;
  std::function<void(cairo_t*, int size)> draw;
};

const std::vector<Icon>& AllIcons();
bool WriteIcon(const std::string& path, const Icon& icon);

}  // namespace pm
