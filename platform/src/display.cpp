// The 8-bit display: surfaces in memory, the copy and fill rules, the palette and the flip.
// The backend supplies only the presenter (display_internal.h).
#include <algorithm>
#include <cstring>

#include "display_internal.h"
#include "midi_internal.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace plat {
namespace detail {

// One instance serves the whole process and is built on the first call. It matters in normal runs
// too: its surface list is the register of live surfaces that NewSurface and DeleteSurface keep
// and ReleasePalette walks.
DisplayFaults& Faults() {
  static DisplayFaults f;
  return f;
}

// Each step has its own plan, and a call uses up one unit of it: first the skips, which let calls
// succeed, then the failures. With skip 2 and times 1, calls one and two pass, the third fails and
// the fourth passes again. A plan whose times is 0 is left untouched, skips included.
bool DisplayFaults::ShouldFail(headless::DisplayStep step) {
  Plan& p = plans[static_cast<size_t>(step)];
  if (p.times <= 0) return false;
  if (p.skip > 0) {
    --p.skip;
    return false;
  }
  --p.times;
  return true;
}

// Copies, locks and flips draw on this one counter, so a count of 3 may be used up by any mix of
// them.
bool DisplayFaults::TakeStillDrawing() {
  if (stillDrawing <= 0) return false;
  --stillDrawing;
  return true;
}

// Alpha is forced to 0xFF, so each colour is opaque. Red 32, green 48, blue 255 becomes
// 0xFF2030FF.
void MakeArgbLut(const PaletteEntry* palette, uint32_t* lut) {
  for (int i = 0; i < kPaletteSize; ++i) {
    lut[i] = 0xFF000000u | (static_cast<uint32_t>(palette[i].red) << 16) |
             (static_cast<uint32_t>(palette[i].green) << 8) | palette[i].blue;
  }
}

void MapIndices(const uint8_t* __restrict indices, int count, const uint32_t* __restrict lut,
                uint32_t* __restrict out) {
  // Four indices a load: this runs for every pixel of every frame.
  int i = 0;
  // The bound keeps each four-byte load inside the row: a count of 10 takes two loads here and
  // leaves two pixels to the tail loop.
  for (; i + 4 <= count; i += 4) {
    uint32_t w;
    // memcpy makes the load legal at an unaligned address. The shifts below take the lowest byte
    // as the first pixel, which holds for a little-endian load.
    std::memcpy(&w, indices + i, 4);
    out[i] = lut[w & 0xFFu];
    out[i + 1] = lut[(w >> 8) & 0xFFu];
    out[i + 2] = lut[(w >> 16) & 0xFFu];
    out[i + 3] = lut[w >> 24];
  }
  for (; i < count; ++i) out[i] = lut[indices[i]];
}

}  // namespace detail

namespace {

using headless::DisplayStep;

detail::DisplayFaults& F() { return detail::Faults(); }

// Pixels start as index 0 and rows are packed, so the width is also the pitch wherever a row
// address is computed. The shared core keeps the display's state alive until the last surface or
// palette lets go of it.
Surface* NewSurface(const std::shared_ptr<detail::DisplayCore>& core, int width, int height) {
  auto* s = new Surface;
  s->core = core;
  s->width = width;
  s->height = height;
  s->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  F().surfaces.push_back(s);
  return s;
}

// The pointer leaves the live list before the object is freed, so a later walk of the list cannot
// meet a dead surface.
void DeleteSurface(Surface* s) {
  auto& v = F().surfaces;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
  delete s;
}

// A back buffer counts as lost while its primary is, whatever its own flag says.
bool IsLost(const Surface* s) { return s->lost || (s->owner != nullptr && s->owner->lost); }

// The whole-copy refusal rule: the source rectangle must lie inside the source and be
// non-empty, and its image at (x, y) inside the destination. Computed in 64 bits so that no
// rectangle, however wild, can wrap into range.
bool CopyFits(const Surface* dst, int64_t x, int64_t y, const Surface* src, const Rect& r) {
  // Right and bottom are exclusive, so they may equal the source's width and height. A 16-wide
  // rectangle fits a 640-wide destination up to x = 624; at 630 it would end at 646 and the whole
  // copy is refused, not clipped.
  if (r.left < 0 || r.top < 0 || r.right > src->width || r.bottom > src->height) return false;
  if (r.right <= r.left || r.bottom <= r.top) return false;
  const int64_t w = static_cast<int64_t>(r.right) - r.left, h = static_cast<int64_t>(r.bottom) - r.top;
  return x >= 0 && y >= 0 && x + w <= dst->width && y + h <= dst->height;
}

// One row of a keyed copy with a single key index, eight pixels at a time: the key bytes keep
// the destination, the others take the source (sprites and glyphs are most of every frame).
void KeyedRow(uint8_t* __restrict d, const uint8_t* __restrict s, int w, uint8_t key) {
  // The rows must not overlap, as __restrict promises; CopyRect meets this by staging a copy
  // within one surface.
  constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
  const uint64_t keys = kOnes * key;
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    uint64_t src, dst;
    std::memcpy(&src, s + i, 8);
    std::memcpy(&dst, d + i, 8);
    const uint64_t x = src ^ keys;                       // 0 where the pixel is the key
    // Each byte adds at most 0x7F + 0x7F = 0xFE, so no carry reaches its neighbour. For key 5, a
    // pixel 5 gives x = 0 and 0x7F, high bit clear. A pixel 133 gives x = 0x80, where the sum
    // alone stays at 0x7F and only the OR with x sets the high bit.
    const uint64_t nonZero = ((x & kLow7) + kLow7) | x;  // high bit set where x != 0, exactly
    // Each key byte is brought down to 1 and multiplied to 0xFF, and other bytes stay 0, which
    // makes a per-pixel mask for choosing between destination and source.
    const uint64_t isKey = ((~nonZero & kHigh) >> 7) * 0xFFu;
    const uint64_t out = (src & ~isKey) | (dst & isKey);
    std::memcpy(d + i, &out, 8);
  }
  for (; i < w; ++i) {
    if (s[i] != key) d[i] = s[i];
  }
}

}  // namespace

// ---- The display object -------------------------------------------------------------------

Display* CreateDisplay() {
  if (F().ShouldFail(DisplayStep::CreateDisplay)) return nullptr;
  F().counts.displayLive = true;
  return new Display;
}

// The window has to be set before the display mode, because the SDL presenter is handed the owner
// at the moment it is made.
DisplayResult SetDisplayOwner(Display* display, WindowHandle window) {
  if (display == nullptr) return DisplayResult::Refused;
  if (F().ShouldFail(DisplayStep::SetOwner)) return DisplayResult::Failed;
  display->core->owner = window;
  return DisplayResult::Ok;
}

DisplayResult SetDisplayMode(Display* display, int width, int height, int bitsPerPixel) {
  if (display == nullptr) return DisplayResult::Refused;
  if (F().ShouldFail(DisplayStep::SetMode)) return DisplayResult::Failed;
  if (width != kScreenWidth || height != kScreenHeight || bitsPerPixel != 8) return DisplayResult::Refused;
  detail::DisplayCore& core = *display->core;
  // Asking again for the mode already set keeps the presenter and whatever it shows.
  if (core.presenter && core.modeWidth == width && core.modeHeight == height) return DisplayResult::Ok;
  core.presenter = CurrentBackend() == BackendKind::Sdl ? detail::MakeSdlPresenter(core.owner, width, height)
                                                        : detail::MakeHeadlessPresenter(width, height);
  if (!core.presenter) return DisplayResult::Failed;
  detail::MidiNoteDisplayMade();
  core.modeWidth = width;
  core.modeHeight = height;
  return DisplayResult::Ok;
}

// Any size from 1x1 to 4096x4096 will do here, where SetDisplayMode takes just the one screen size
// at 8 bits.
DisplayResult SetWindowDisplayMode(Display* display, int width, int height) {
  if (display == nullptr) return DisplayResult::Refused;
  if (F().ShouldFail(DisplayStep::SetMode)) return DisplayResult::Failed;
  if (width < 1 || height < 1 || width > 4096 || height > 4096) return DisplayResult::Refused;
  detail::DisplayCore& core = *display->core;
  // Once a presenter exists the size is fixed: the same size answers Ok, another one is refused
  // and the presenter stays.
  if (core.presenter)
    return core.modeWidth == width && core.modeHeight == height ? DisplayResult::Ok : DisplayResult::Refused;
  core.presenter = CurrentBackend() == BackendKind::Sdl ? detail::MakeSdlPresenter(core.owner, width, height)
                                                        : detail::MakeHeadlessPresenter(width, height);
  if (!core.presenter) return DisplayResult::Failed;
  detail::MidiNoteDisplayMade();
  core.modeWidth = width;
  core.modeHeight = height;
  return DisplayResult::Ok;
}

// The presenter goes at once, while the core lives on for surfaces and palettes still held. They
// can be released afterwards in any order, and a Flip on a surviving primary finds the released
// flag and answers Failed.
void ReleaseDisplay(Display* display) {
  if (display == nullptr) return;
  display->core->released = true;
  display->core->presenter.reset();
  delete display;
  F().counts.displayLive = false;
}

// ---- Surfaces ------------------------------------------------------------------------------

Surface* CreatePrimarySurface(Display* display, int backBufferCount, bool videoMemory) {
  (void)videoMemory;  // memory is memory here; only an injected fault refuses a wish
  if (display == nullptr || backBufferCount != 1) return nullptr;
  detail::DisplayCore& core = *display->core;
  // The mode sizes are 0 until a mode has been set, so a primary needs that first. A display has
  // one primary at a time; ReleaseSurface makes room for another.
  if (core.modeWidth == 0 || core.primary != nullptr) return nullptr;
  if (F().ShouldFail(DisplayStep::CreatePrimary)) return nullptr;
  Surface* primary = NewSurface(display->core, core.modeWidth, core.modeHeight);
  primary->isPrimary = true;
  primary->backBuffer = NewSurface(display->core, core.modeWidth, core.modeHeight);
  // The owner link marks the back buffer as belonging to its primary: ReleaseSurface then ignores
  // it, and IsLost looks through it to the primary.
  primary->backBuffer->owner = primary;
  core.primary = primary;
  return primary;
}

Surface* CreateOffscreenSurface(Display* display, int width, int height) {
  if (display == nullptr || width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  if (F().ShouldFail(DisplayStep::CreateSurface)) return nullptr;
  return NewSurface(display->core, width, height);
}

// The caller borrows this pointer: it dies with the primary and is not to be released separately.
Surface* GetBackBuffer(Surface* primary) {
  if (primary == nullptr || !primary->isPrimary) return nullptr;
  if (F().ShouldFail(DisplayStep::GetBackBuffer)) return nullptr;
  return primary->backBuffer;
}

void ReleaseSurface(Surface* surface) {
  if (surface == nullptr || surface->owner != nullptr) return;
  if (surface->isPrimary) {
    // Clearing the link first keeps SurfacePalette, called on another surface of this display,
    // from following a freed primary.
    if (surface->core->primary == surface) surface->core->primary = nullptr;
    DeleteSurface(surface->backBuffer);
  }
  DeleteSurface(surface);
}

int SurfaceWidth(const Surface* surface) { return surface != nullptr ? surface->width : 0; }
int SurfaceHeight(const Surface* surface) { return surface != nullptr ? surface->height : 0; }

// The key is an inclusive range of indices and is stored unchecked; CopyRect decides whether it
// can match a pixel.
void SetColourKey(Surface* surface, uint32_t low, uint32_t high) {
  if (surface == nullptr) return;
  surface->hasKey = true;
  surface->keyLow = low;
  surface->keyHigh = high;
}

void ClearColourKey(Surface* surface) {
  if (surface != nullptr) surface->hasKey = false;
}

bool GetColourKey(const Surface* surface, uint32_t* low, uint32_t* high) {
  if (surface == nullptr || !surface->hasKey) return false;
  if (low != nullptr) *low = surface->keyLow;
  if (high != nullptr) *high = surface->keyHigh;
  return true;
}

// The call is counted even when it is refused. Faults and loss are answered before the rectangle
// is judged, and no pixel is written unless the result is Ok.
DisplayResult CopyRect(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& r, bool useSourceKey) {
  ++F().counts.copies;
  if (dst == nullptr || src == nullptr) return DisplayResult::Refused;
  if (F().TakeStillDrawing()) return DisplayResult::StillDrawing;
  if (IsLost(dst) || IsLost(src)) return DisplayResult::SurfaceLost;
  if (!CopyFits(dst, x, y, src, r)) return DisplayResult::Refused;

  const int w = r.right - r.left, h = r.bottom - r.top;
  const uint8_t* from = src->pixels.data();
  int fromPitch = src->width, fromX = r.left, fromY = r.top;
  std::vector<uint8_t> staged;
  if (src == dst) {
    // A copy within one surface may overlap itself: take the source out first.
    staged.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int j = 0; j < h; ++j) {
      std::memcpy(&staged[static_cast<size_t>(j) * w],
                  &src->pixels[static_cast<size_t>(r.top + j) * src->width + r.left], static_cast<size_t>(w));
    }
    // From here the source is the packed copy, whose pitch is the rectangle's width and whose
    // origin is 0, 0. The row loop needs no special case.
    from = staged.data();
    fromPitch = w;
    fromX = 0;
    fromY = 0;
  }
  // A range that starts above 255 or is reversed can match no pixel, so the copy is done as a
  // plain one. This also makes the narrowing of lo to a byte exact in the single-key case.
  const bool keyed = useSourceKey && src->hasKey && src->keyLow <= 255 && src->keyLow <= src->keyHigh;
  const uint32_t lo = src->keyLow, hi = src->keyHigh;
  for (int j = 0; j < h; ++j) {
    const uint8_t* s = from + static_cast<size_t>(fromY + j) * fromPitch + fromX;
    uint8_t* d = &dst->pixels[static_cast<size_t>(y + j) * dst->width + x];
    if (!keyed) {
      std::memcpy(d, s, static_cast<size_t>(w));
    } else if (lo == hi) {
      KeyedRow(d, s, w, static_cast<uint8_t>(lo));
    } else {
      for (int i = 0; i < w; ++i) {
        // The comparison is made in 32 bits, so an upper bound above 255 covers all indices from
        // lo upwards instead of wrapping.
        const uint32_t p = s[i];
        if (p < lo || p > hi) d[i] = s[i];
      }
    }
  }
  return DisplayResult::Ok;
}

// A null rectangle means the whole surface. Otherwise the CopyRect rule holds: one that is empty
// or sticks out is refused, not clipped. Left 2 and right 5 fill columns 2, 3 and 4.
DisplayResult FillRect(Surface* dst, const Rect* rect, uint8_t index) {
  ++F().counts.fills;
  if (dst == nullptr) return DisplayResult::Refused;
  if (IsLost(dst)) return DisplayResult::SurfaceLost;
  Rect r = rect != nullptr ? *rect : Rect{0, 0, dst->width, dst->height};
  if (r.left < 0 || r.top < 0 || r.right > dst->width || r.bottom > dst->height || r.right <= r.left ||
      r.bottom <= r.top) {
    return DisplayResult::Refused;
  }
  for (int y = r.top; y < r.bottom; ++y) {
    std::memset(&dst->pixels[static_cast<size_t>(y) * dst->width + r.left], index,
                static_cast<size_t>(r.right - r.left));
  }
  return DisplayResult::Ok;
}

// The caller gets the surface's own memory, not a copy, so writes take effect directly and the
// pointer is good until the surface is released. A second lock is refused until UnlockSurface;
// copies, fills and flips do not look at the flag.
DisplayResult LockSurface(Surface* surface, SurfaceLock* out) {
  if (surface == nullptr || out == nullptr) return DisplayResult::Refused;
  if (F().TakeStillDrawing()) return DisplayResult::StillDrawing;
  if (IsLost(surface)) return DisplayResult::SurfaceLost;
  if (surface->locked) return DisplayResult::Refused;
  surface->locked = true;
  out->pixels = surface->pixels.data();
  out->pitch = surface->width;
  out->width = surface->width;
  out->height = surface->height;
  return DisplayResult::Ok;
}

void UnlockSurface(Surface* surface) {
  if (surface != nullptr) surface->locked = false;
}

bool IsSurfaceLost(const Surface* surface) { return surface != nullptr && IsLost(surface); }

// Restoring a primary brings its back buffer back too. Contents of a surface that was lost are
// gone, so the caller has to draw it again; one that was not lost keeps its pixels.
DisplayResult RestoreSurface(Surface* surface) {
  ++F().counts.restores;
  if (surface == nullptr) return DisplayResult::Refused;
  Surface* back = surface->backBuffer;
  const bool lost = surface->lost || (back != nullptr && back->lost);
  if (!lost) return DisplayResult::Ok;
  // An injected failure leaves the lost flags set, so the caller can try again later.
  if (F().ShouldFail(DisplayStep::Restore)) return DisplayResult::SurfaceLost;
  // The memory comes back with undefined contents; zero is as good as any and reproducible.
  for (Surface* s : {surface, back}) {
    if (s == nullptr || !s->lost) continue;
    s->lost = false;
    std::fill(s->pixels.begin(), s->pixels.end(), uint8_t{0});
  }
  return DisplayResult::Ok;
}

// ---- The palette ---------------------------------------------------------------------------

Palette* CreatePalette(Display* display, const PaletteEntry entries[kPaletteSize]) {
  if (display == nullptr || entries == nullptr) return nullptr;
  if (F().ShouldFail(DisplayStep::CreatePalette)) return nullptr;
  auto* p = new Palette;
  p->core = display->core;
  std::copy(entries, entries + kPaletteSize, p->entries.begin());
  F().palettes.push_back(p);
  return p;
}

// The primary holds a plain pointer and does not own the palette. Null detaches the current one,
// after which Flip shows black.
DisplayResult AttachPalette(Surface* primary, Palette* palette) {
  if (primary == nullptr || !primary->isPrimary) return DisplayResult::Refused;
  primary->palette = palette;
  return DisplayResult::Ok;
}

DisplayResult GetPaletteEntries(Palette* palette, int first, int count, PaletteEntry* out) {
  ++F().counts.paletteReads;
  // The range has to lie wholly inside the table: with 256 entries, first 250 and count 6 pass,
  // while count 7 is refused. A count of 0 is valid and copies nothing.
  if (palette == nullptr || out == nullptr || first < 0 || count < 0 || first + count > kPaletteSize) {
    return DisplayResult::Refused;
  }
  if (F().ShouldFail(DisplayStep::GetPalette)) return DisplayResult::Failed;
  std::copy(palette->entries.begin() + first, palette->entries.begin() + first + count, out);
  return DisplayResult::Ok;
}

// The change touches only the table. It reaches the screen with the next Flip, which hands the
// current entries to the presenter, so colours can change without redrawing a pixel.
DisplayResult SetPaletteEntries(Palette* palette, int first, int count, const PaletteEntry* in) {
  ++F().counts.paletteWrites;
  if (palette == nullptr || in == nullptr || first < 0 || count < 0 || first + count > kPaletteSize) {
    return DisplayResult::Refused;
  }
  if (F().ShouldFail(DisplayStep::SetPalette)) return DisplayResult::Failed;
  std::copy(in, in + count, palette->entries.begin() + first);
  return DisplayResult::Ok;
}

void ReleasePalette(Palette* palette) {
  if (palette == nullptr) return;
  // Surfaces refer to the palette by plain pointer, so each link is cut before the delete;
  // otherwise the next Flip would read freed entries.
  for (Surface* s : F().surfaces) {
    if (s->palette == palette) s->palette = nullptr;
  }
  auto& v = F().palettes;
  v.erase(std::remove(v.begin(), v.end(), palette), v.end());
  delete palette;
}

// Any surface of a display answers with the palette of that display's primary, as an offscreen
// surface has none of its own.
Palette* SurfacePalette(const Surface* surface) {
  if (surface == nullptr || surface->core->primary == nullptr) return nullptr;
  return surface->core->primary->palette;
}

// ---- The flip ------------------------------------------------------------------------------

DisplayResult Flip(Surface* primary) {
  ++F().counts.flips;
  if (primary == nullptr || !primary->isPrimary) return DisplayResult::Refused;
  // This answer, like the refusal above, returns before PaceFrame and so does not wait for a slot.
  if (F().TakeStillDrawing()) return DisplayResult::StillDrawing;
  DisplayResult result = DisplayResult::Ok;
  detail::DisplayCore& core = *primary->core;
  if (IsLost(primary) || IsLost(primary->backBuffer)) {
    result = DisplayResult::SurfaceLost;
  } else if (core.released || !core.presenter) {
    result = DisplayResult::Failed;
  } else {
    // With no palette attached, every index maps to a zeroed entry, so the frame is black.
    static const std::array<PaletteEntry, kPaletteSize> kBlack{};
    const PaletteEntry* pal = primary->palette != nullptr ? primary->palette->entries.data() : kBlack.data();
    const Surface* back = primary->backBuffer;
    // The back buffer is shown directly and no buffers are swapped: it keeps its pixels after the
    // flip, and the primary's own pixels stay as they were.
    core.presenter->Present(back->pixels.data(), back->width, back->height, pal);
    detail::MidiNoteFramePresented();
  }
  // Every pass of the loop is paced, also one whose frame was not shown.
  PaceFrame();
  return result;
}

}  // namespace plat
