// The headless display: frames are kept for the tests instead of shown, and the controls of
// headless_display.h drive the fault injection.
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "display_internal.h"
#include "platform/headless_display.h"

namespace plat {
namespace detail {

// Keeps a copy of the latest presented frame with its palette, which tests can fetch, hash or save
// as a PNG. The presenter writes to the single store returned here, and LastPresentedFrame reads
// from it. The fault controls work on a second shared object, detail::Faults(), whose plans,
// counters and surface lists they set or read. ResetDisplay clears the captures and the injected
// faults but leaves existing surfaces and palettes alone.
CaptureStore& Captures() {
  static CaptureStore c;
  return c;
}

namespace {

class HeadlessPresenter final : public Presenter {
 public:
  // Each call overwrites the last frame, so only the count tells of earlier ones. The palette must
  // hold kPaletteSize entries.
  void Present(const uint8_t* indices, int width, int height, const PaletteEntry* palette) override {
    CaptureStore& c = Captures();
    c.any = true;
    ++c.count;
    c.last.width = width;
    c.last.height = height;
    c.last.indices.assign(indices, indices + static_cast<size_t>(width) * static_cast<size_t>(height));
    std::copy(palette, palette + kPaletteSize, c.last.palette.begin());
  }
};

}  // namespace

std::unique_ptr<Presenter> MakeHeadlessPresenter(int, int) { return std::make_unique<HeadlessPresenter>(); }

}  // namespace detail

namespace headless {

// Negative numbers become 0, and a new call for the same step replaces its earlier plan.
void FailDisplayStep(DisplayStep step, int skip, int times) {
  auto& plan = detail::Faults().plans[static_cast<size_t>(step)];
  plan.skip = skip < 0 ? 0 : skip;
  plan.times = times < 0 ? 0 : times;
}

void LoseSurfaces() {
  for (Surface* s : detail::Faults().surfaces) s->lost = true;
}

void SetStillDrawing(int times) { detail::Faults().stillDrawing = times < 0 ? 0 : times; }

DisplayCounts GetDisplayCounts() {
  DisplayCounts c = detail::Faults().counts;
  // Live totals come from the registries at the time of the call, so they stay right after
  // ResetDisplay has zeroed the counters.
  c.liveSurfaces = static_cast<uint32_t>(detail::Faults().surfaces.size());
  c.livePalettes = static_cast<uint32_t>(detail::Faults().palettes.size());
  return c;
}

// Hashes the colours seen, not the indices: a palette fade changes the result, while two index
// layouts that look alike give the same one. Width and height are not mixed in.
uint64_t PresentedFrame::Hash() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  for (uint8_t i : indices) {
    mix(palette[i].red);
    mix(palette[i].green);
    mix(palette[i].blue);
  }
  return h;
}

namespace {

void PutBig32(std::vector<uint8_t>* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<uint8_t>(v >> s));
}

void PutChunk(std::vector<uint8_t>* out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // The checksum starts here, because a PNG chunk's CRC covers the type and data but not the
  // length written before them.
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out->data() + start, static_cast<uInt>(out->size() - start));
  PutBig32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool PresentedFrame::WritePng(const std::string& path) const {
  if (width <= 0 || height <= 0 || indices.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  std::vector<uint8_t> raw;
  // One filter byte plus three colour bytes a pixel: 640x480 takes 480 * 1921 = 922080 bytes.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const PaletteEntry& e = palette[indices[static_cast<size_t>(y) * width + x]];
      raw.push_back(e.red);
      raw.push_back(e.green);
      raw.push_back(e.blue);
    }
  }
  // Goes in as the buffer's capacity and comes back as the bytes really used, hence the resize
  // after compressing.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBig32(&ihdr, static_cast<uint32_t>(width));
  PutBig32(&ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(&png, "IHDR", ihdr);
  PutChunk(&png, "IDAT", packed);
  PutChunk(&png, "IEND", {});

  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose comes first so that the file is closed even after a short write; it can also report a
  // failure to flush buffered data.
  return std::fclose(f) == 0 && ok;
}

bool LastPresentedFrame(PresentedFrame* out) {
  const auto& c = detail::Captures();
  if (!c.any || out == nullptr) return false;
  *out = c.last;
  return true;
}

uint32_t PresentedFrameCount() { return detail::Captures().count; }

void ResetDisplay() {
  auto& f = detail::Faults();
  f.plans = {};
  f.stillDrawing = 0;
  // Carried across the reset, since clearing the counters does not close a display that is open.
  const bool live = f.counts.displayLive;
  f.counts = {};
  f.counts.displayLive = live;
  detail::Captures() = {};
}

}  // namespace headless
}  // namespace plat
