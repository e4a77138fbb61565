/// @file display.h
/// The 8-bit display: palettised surfaces in memory, one 256-entry palette, rectangle copies
/// with exact refusal rules (no clipping), colour fills, and the flip that shows the back
/// buffer through the palette in force at that moment, so a fade that only changes the
/// palette is seen without a redraw.
///
/// On screen the 640x480 picture fills a borderless full-screen window, scaled with its aspect
/// kept (whole-number factors when they fit) and black margins; ZAVO_WINDOWED=1 gives an
/// ordinary window. Surfaces are never lost by themselves; the headless backend can make them
/// lost (headless_display.h) so that the restore paths run.
#pragma once
#include <cstdint>

#include "platform/window.h"

namespace plat {

enum class DisplayResult : uint8_t {
  Ok = 0,
  SurfaceLost,   // the surface's memory is gone until RestoreSurface (contents then undefined)
  StillDrawing,  // busy with an earlier request; ask again
  Refused,       // a rectangle that does not fit, a bad argument, a missing object
  Failed,        // the display could not do it at all
};

/// Right and bottom are exclusive.
struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

/// One palette entry in the layout the game keeps its palettes in.
struct PaletteEntry {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kPaletteSize = 256;

class Display;
class Surface;
class Palette;

// ---- The display object -------------------------------------------------------------------

/// Opens the display (one per program). Null when there is none (headless: only by injection).
Display* CreateDisplay();
/// Gives the window exclusive use of the screen: the borderless full-screen window (or the
/// ordinary window with ZAVO_WINDOWED=1) shows what this display flips.
DisplayResult SetDisplayOwner(Display* display, WindowHandle window);
/// Only 640x480 at 8 bits a pixel is offered; anything else is Refused.
DisplayResult SetDisplayMode(Display* display, int width, int height, int bitsPerPixel);
/// For a program with a small window of its own (the disc launcher): 8 bits a pixel at any
/// size from 1x1 to 4096x4096, shown one to one in the owner window, never full screen (see
/// desktop.h for the window itself). The primary surface and its back buffer get this size.
DisplayResult SetWindowDisplayMode(Display* display, int width, int height);
/// Releases the display. Surfaces and palettes made from it stay valid until released, but
/// nothing more is shown.
void ReleaseDisplay(Display* display);

// ---- Surfaces ------------------------------------------------------------------------------

/// The screen surface with its back buffers (the game uses one), 640x480 (or the mode set),
/// zero-filled. videoMemory is a placement wish a display may refuse (then ask without it).
Surface* CreatePrimarySurface(Display* display, int backBufferCount, bool videoMemory);
/// An 8-bit offscreen surface of any size from 1x1 up, zero-filled, with no colour key.
Surface* CreateOffscreenSurface(Display* display, int width, int height);
/// The back buffer of a primary surface (the first one). It is released with its primary.
Surface* GetBackBuffer(Surface* primary);
/// Releases a surface; a primary takes its back buffers with it. Releasing a back buffer on
/// its own does nothing. Null is fine.
void ReleaseSurface(Surface* surface);

int SurfaceWidth(const Surface* surface);
int SurfaceHeight(const Surface* surface);

/// The source colour key: a keyed copy leaves out source pixels whose index lies in
/// low..high. A surface starts without a key; a keyed copy from it copies every pixel.
void SetColourKey(Surface* surface, uint32_t low, uint32_t high);
void ClearColourKey(Surface* surface);
/// False when the surface has no key.
bool GetColourKey(const Surface* surface, uint32_t* low, uint32_t* high);

/// Copies srcRect of src to (x, y) of dst, indices as they are; with useSourceKey the source's
/// key pixels are left out. No clipping: a copy whose rectangle is not wholly inside both
/// surfaces (negative point, right/bottom past the edge, inverted or empty rectangle) draws
/// nothing and is Refused. SurfaceLost when either surface is lost.
DisplayResult CopyRect(Surface* dst, int32_t x, int32_t y, Surface* src, const Rect& srcRect, bool useSourceKey);
/// Fills a rectangle (null: the whole surface) with a palette index. A rectangle not wholly
/// inside the surface is Refused.
DisplayResult FillRect(Surface* dst, const Rect* rect, uint8_t index);

/// Direct access to the indices (rows of pitch bytes, top row first).
struct SurfaceLock {
  uint8_t* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};
DisplayResult LockSurface(Surface* surface, SurfaceLock* out);
void UnlockSurface(Surface* surface);

bool IsSurfaceLost(const Surface* surface);
/// Gets a lost surface's memory back (its contents are undefined afterwards; headless:
/// zero). A primary restores its back buffers too. Ok for a surface that was not lost.
DisplayResult RestoreSurface(Surface* surface);

// ---- The palette ---------------------------------------------------------------------------

/// A 256-entry palette, every entry settable.
Palette* CreatePalette(Display* display, const PaletteEntry entries[kPaletteSize]);
/// Makes the palette the one the primary surface is shown through (null detaches).
DisplayResult AttachPalette(Surface* primary, Palette* palette);
DisplayResult GetPaletteEntries(Palette* palette, int first, int count, PaletteEntry* out);
DisplayResult SetPaletteEntries(Palette* palette, int first, int count, const PaletteEntry* in);
/// Releasing an attached palette detaches it. Null is fine.
void ReleasePalette(Palette* palette);
/// The palette that pictures drawn on this surface are matched against and shown through:
/// the one attached to its display's primary surface, or null.
Palette* SurfacePalette(const Surface* surface);

// ---- The flip ------------------------------------------------------------------------------

/// Shows the back buffer through the palette attached at this moment (none attached: black),
/// then paces the loop to the next 1/60 s slot (plat::PaceFrame). StillDrawing is answered
/// without pacing (flip again); every other answer, Ok or not, has paced.
DisplayResult Flip(Surface* primary);

}  // namespace plat
