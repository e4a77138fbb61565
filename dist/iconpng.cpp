// Turns a 32-bit icon bitmap (as the picture maker draws the program icons) into a PNG of the
// given size for the desktop's icon theme. Usage: iconpng in.bmp size out.png
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d[at + static_cast<size_t>(i)];
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: iconpng in.bmp size out.png\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const int size = std::atoi(argv[2]);
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || size < 1 || size > 1024) {
    std::fprintf(stderr, "iconpng: %s is not a bitmap\n", argv[1]);
    return 1;
  }
  const uint32_t offset = Le(d, 10, 4);
  const int32_t width = static_cast<int32_t>(Le(d, 18, 4));
  const int32_t rawHeight = static_cast<int32_t>(Le(d, 22, 4));
  const uint32_t bits = Le(d, 28, 2);
  const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  if (bits != 32 || width < 1 || width > 1024 || height < 1 || height > 1024 ||
      offset + static_cast<uint64_t>(width) * height * 4 > d.size()) {
    std::fprintf(stderr, "iconpng: %s is not a 32-bit bitmap\n", argv[1]);
    return 1;
  }
  // Cairo wants premultiplied ARGB; the bitmap's rows run bottom-up unless its height is negative.
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const int stride = cairo_image_surface_get_stride(src);
  uint8_t* px = cairo_image_surface_get_data(src);
  for (int32_t y = 0; y < height; ++y) {
    const int32_t row = rawHeight < 0 ? y : height - 1 - y;
    for (int32_t x = 0; x < width; ++x) {
      const size_t at = offset + (static_cast<size_t>(row) * width + x) * 4;
      const uint32_t a = d[at + 3];
      auto* out = reinterpret_cast<uint32_t*>(px + static_cast<size_t>(y) * stride) + x;
      *out = (a << 24) | ((d[at + 2] * a / 255) << 16) | ((d[at + 1] * a / 255) << 8) | (d[at] * a / 255);
    }
  }
  cairo_surface_mark_dirty(src);
  cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(dst);
  cairo_scale(cr, static_cast<double>(size) / width, static_cast<double>(size) / height);
  cairo_set_source_surface(cr, src, 0, 0);
  // Pixel art: scaled up it keeps its edges, scaled down it is averaged.
  cairo_pattern_set_filter(cairo_get_source(cr), size >= width ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(dst, argv[3]);
  cairo_surface_destroy(dst);
  cairo_surface_destroy(src);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "iconpng: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
