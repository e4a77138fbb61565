/// @file display.h
/// The game's display: the screen, its back buffer and palette, the eleven offscreen surfaces
/// that hold the current scene's pictures and sheets, the two rectangle copies every picture
/// is built with, colour fills, and the restore after the surfaces were lost.
#pragma once
#include <cstdint>

#include "platform/display.h"

struct GameContext;

// Results in the code space the game's callers compare with.
constexpr uint32_t kDDOk = 0;
constexpr uint32_t kDDErrSurfaceLost = 0x887601C2u;
constexpr uint32_t kDDErrStillDrawing = 0x8876021Cu;
constexpr uint32_t kDDErrGeneric = 0x80004005u;  // also: a surface or bitmap is missing
constexpr uint32_t kDDErrRefused = 0x88760096u;  // a rectangle that does not fit
/// The game's code for a platform answer.
uint32_t DisplayErrorCode(plat::DisplayResult result);

// None (null) before start-up and after shut-down.
extern plat::Display* spDDraw;
extern plat::Surface* spSurfPrimary;
extern plat::Surface* spSurfBack;  // released with the primary, never on its own
extern plat::Palette* spDDPalette;
// The offscreen surfaces, in the order they are made.
extern plat::Surface* spSurfCursor;
extern plat::Surface* spSurfToolbar;
extern plat::Surface* spSurfBackground;
extern plat::Surface* spSurfScenery;
extern plat::Surface* spSurfPicture;
extern plat::Surface* spSurfSprites;
extern plat::Surface* spSurfDigits;
extern plat::Surface* spSurfFont;
extern plat::Surface* spSurfFontLarge;
extern plat::Surface* spSurfMascot;
extern plat::Surface* spSurfExtra;

// Sizes of the offscreen surfaces.
constexpr int32_t kSurfCursorWidth = 12, kSurfCursorHeight = 20;
constexpr int32_t kSurfToolbarWidth = 320, kSurfToolbarHeight = 90;
constexpr int32_t kSurfBackgroundWidth = 640, kSurfBackgroundHeight = 480;
constexpr int32_t kSurfSceneryWidth = 640, kSurfSceneryHeight = 400;
constexpr int32_t kSurfPictureWidth = 640, kSurfPictureHeight = 192;
constexpr int32_t kSurfSpritesWidth = 640, kSurfSpritesHeight = 300;
constexpr int32_t kSurfDigitsWidth = 176, kSurfDigitsHeight = 64;
constexpr int32_t kSurfFontWidth = 640, kSurfFontHeight = 16;
constexpr int32_t kSurfFontLargeWidth = 640, kSurfFontLargeHeight = 256;
constexpr int32_t kSurfMascotWidth = 640, kSurfMascotHeight = 128;
constexpr int32_t kSurfExtraWidth = 640, kSurfExtraHeight = 192;

/// The scene reload that a restore runs (SceneLoadBitmaps of the scene plans). Null: the
/// restore reloads nothing. The shell sets it at start-up; tests set their own.
extern int32_t (*g_surfaces_reload_scene)(GameContext* ctx);

/// Builds the display up; 1, or 0 with what was made left for AppZAVOTermDirectDraw.
int32_t AppZAVOInitDirectDraw(GameContext* ctx);
/// A new offscreen surface (asked for twice), or null.
plat::Surface* SurfaceCreateOffscreen(plat::Display* ddraw, int32_t width, int32_t height);
/// Releases everything; safe half way through start-up, without it, and twice.
void AppZAVOTermDirectDraw(GameContext* ctx);
/// Releases everything, shows "DirectDraw Init FAILED", destroys the main window; always 0.
int32_t AppZAVODirectDrawFailed(GameContext* ctx);
/// After a loss: redraw flags, restore every surface, reload the scene. The primary's error
/// when its restore fails, else the pointer surface's restore result (0 on success).
uint32_t SurfacesRestore(GameContext* ctx);

/// 1 when the copy was made, 0 when nothing was drawn. (x, y) in the destination; src_rect
/// in the source, right and bottom exclusive; an all-zero src_rect draws nothing. A copy that
/// meets a lost surface restores all surfaces and is dropped.
int32_t SurfaceBlitKeyed(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                         const plat::Rect& src_rect);
int32_t SurfaceBlitOpaque(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                          const plat::Rect& src_rect);
/// The whole background surface to (0, 0) of the back buffer.
int32_t ScreenDrawBackground(GameContext* ctx);
/// Fills with index 0; always 1.
int32_t SurfaceClear(GameContext* ctx, plat::Surface* surface);
/// Fills the rectangle with the palette index; always 1.
int32_t SurfaceFillRect(GameContext* ctx, plat::Surface* surface, const plat::Rect& rect, int32_t colour_index);
