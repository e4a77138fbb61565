// The game's display: start-up and shut-down, the two rectangle copies, fills and the restore
// after a loss.
#include "display.h"

#include <initializer_list>

#include "game_context.h"
#include "palette.h"
#include "platform/window.h"

// Also serves as the started mark: AppZAVOTermDirectDraw returns at once while this is null, so it
// is the last pointer that routine clears.
plat::Display* spDDraw = nullptr;
plat::Surface* spSurfPrimary = nullptr;
plat::Surface* spSurfBack = nullptr;
plat::Palette* spDDPalette = nullptr;
plat::Surface* spSurfCursor = nullptr;
plat::Surface* spSurfToolbar = nullptr;
plat::Surface* spSurfBackground = nullptr;
plat::Surface* spSurfScenery = nullptr;
plat::Surface* spSurfPicture = nullptr;
plat::Surface* spSurfSprites = nullptr;
plat::Surface* spSurfDigits = nullptr;
plat::Surface* spSurfFont = nullptr;
plat::Surface* spSurfFontLarge = nullptr;
plat::Surface* spSurfMascot = nullptr;
plat::Surface* spSurfExtra = nullptr;

int32_t (*g_surfaces_reload_scene)(GameContext* ctx) = nullptr;

namespace {

// Holds the address of the global, not its value, so start-up can store each new surface through
// it and can tell a slot by comparing addresses.
struct OffscreenSlot {
  plat::Surface** surface;
  int32_t width;
  int32_t height;
};

// In the order they are made.
const OffscreenSlot kOffscreen[] = {
    {&spSurfCursor, kSurfCursorWidth, kSurfCursorHeight},
    {&spSurfToolbar, kSurfToolbarWidth, kSurfToolbarHeight},
    {&spSurfBackground, kSurfBackgroundWidth, kSurfBackgroundHeight},
    {&spSurfScenery, kSurfSceneryWidth, kSurfSceneryHeight},
    {&spSurfPicture, kSurfPictureWidth, kSurfPictureHeight},
    {&spSurfSprites, kSurfSpritesWidth, kSurfSpritesHeight},
    {&spSurfDigits, kSurfDigitsWidth, kSurfDigitsHeight},
    {&spSurfFont, kSurfFontWidth, kSurfFontHeight},
    {&spSurfFontLarge, kSurfFontLargeWidth, kSurfFontLargeHeight},
    {&spSurfMascot, kSurfMascotWidth, kSurfMascotHeight},
    {&spSurfExtra, kSurfExtraWidth, kSurfExtraHeight},
};

// Clearing the pointer after the release makes a second call do nothing and lets shut-down run
// after a start-up that made only some of the surfaces.
void ReleaseOne(plat::Surface** surface) {
  if (*surface != nullptr) {
    plat::ReleaseSurface(*surface);
    *surface = nullptr;
  }
}

int32_t SurfaceBlit(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                    const plat::Rect& src_rect, bool keyed) {
  // Only this exact rectangle counts as "nothing to draw"; every other one goes to the display.
  if (src_rect.left == 0 && src_rect.top == 0 && src_rect.right == 0 && src_rect.bottom == 0) return 0;
  // Repeats only while the copy answers StillDrawing, with no wait or limit in between; every
  // other result leaves the loop.
  for (;;) {
    const plat::DisplayResult r = plat::CopyRect(dst, x, y, src, src_rect, keyed);
    switch (r) {
      case plat::DisplayResult::Ok: return 1;
      case plat::DisplayResult::SurfaceLost:
        // The copy is dropped, not made again: the next frame draws the scene anew.
        SurfacesRestore(ctx);
        return 0;
      case plat::DisplayResult::StillDrawing: continue;
      default: return 0;
    }
  }
}

// A blit inside the scene reload may meet a loss again; the restore then must not reload
// from inside the reload (that recursion has no end while the display stays lost).
int gRestoreDepth = 0;
// Set by a nested SurfacesRestore and read by the outer one after each reload pass; cleared before
// each pass so that an earlier loss is not counted twice.
bool gReloadAgain = false;
// Bounds the reload to one run and at most two repeats, so a display that stays lost cannot hold
// the caller here.
constexpr int kMaxReloadPasses = 3;

}  // namespace

uint32_t DisplayErrorCode(plat::DisplayResult result) {
  switch (result) {
    case plat::DisplayResult::Ok: return kDDOk;
    case plat::DisplayResult::SurfaceLost: return kDDErrSurfaceLost;
    case plat::DisplayResult::StillDrawing: return kDDErrStillDrawing;
    case plat::DisplayResult::Refused: return kDDErrRefused;
    case plat::DisplayResult::Failed: break;
  }
  return kDDErrGeneric;
}

// Builds from the outside in: display, owner, mode, primary, back buffer, palette, then the
// offscreen surfaces. An early return of 0 releases nothing, so the caller has to follow it with
// the shut-down, which AppZAVODirectDrawFailed does.
int32_t AppZAVOInitDirectDraw(GameContext* ctx) {
  spDDraw = plat::CreateDisplay();
  if (spDDraw == nullptr) return 0;
  if (plat::SetDisplayOwner(spDDraw, ctx->hwnd) != plat::DisplayResult::Ok) return 0;
  if (plat::SetDisplayMode(spDDraw, plat::kScreenWidth, plat::kScreenHeight, 8) != plat::DisplayResult::Ok) return 0;
  spSurfPrimary = plat::CreatePrimarySurface(spDDraw, 1, true);
  if (spSurfPrimary == nullptr) spSurfPrimary = plat::CreatePrimarySurface(spDDraw, 1, false);
  if (spSurfPrimary == nullptr) return 0;
  spSurfBack = plat::GetBackBuffer(spSurfPrimary);
  if (spSurfBack == nullptr) return 0;
  SurfaceClear(ctx, spSurfPrimary);
  SurfaceClear(ctx, spSurfBack);
  spDDPalette = PaletteCreateBlack(spDDraw);
  // A missing palette does not stop start-up, unlike a missing surface.
  if (spDDPalette != nullptr) plat::AttachPalette(spSurfPrimary, spDDPalette);
  ctx->pointer_size[0] = kSurfCursorWidth;
  ctx->pointer_size[1] = kSurfCursorHeight;
  for (const OffscreenSlot& slot : kOffscreen) {
    *slot.surface = SurfaceCreateOffscreen(spDDraw, slot.width, slot.height);
    if (*slot.surface == nullptr) return 0;
    // Of the offscreen surfaces only the background is cleared here; the others keep whatever they
    // were created with until something draws on them.
    if (slot.surface == &spSurfBackground) SurfaceClear(ctx, spSurfBackground);
  }
  return 1;
}

plat::Surface* SurfaceCreateOffscreen(plat::Display* ddraw, int32_t width, int32_t height) {
  // Asked twice: the second time with no placement wish, which here is the same request.
  plat::Surface* s = plat::CreateOffscreenSurface(ddraw, width, height);
  if (s == nullptr) s = plat::CreateOffscreenSurface(ddraw, width, height);
  return s;
}

void AppZAVOTermDirectDraw(GameContext* ctx) {
  (void)ctx;
  if (spDDraw == nullptr) return;
  if (spSurfPrimary != nullptr) {
    plat::ReleaseSurface(spSurfPrimary);  // takes the back buffer with it
    spSurfPrimary = nullptr;
    // The back buffer went with the primary, so its pointer has to be cleared here or it would
    // point at a released surface.
    spSurfBack = nullptr;
  }
  ReleaseOne(&spSurfBackground);
  ReleaseOne(&spSurfScenery);
  ReleaseOne(&spSurfPicture);
  ReleaseOne(&spSurfDigits);
  ReleaseOne(&spSurfSprites);
  if (spDDPalette != nullptr) {
    plat::ReleasePalette(spDDPalette);
    spDDPalette = nullptr;
  }
  ReleaseOne(&spSurfFont);
  ReleaseOne(&spSurfFontLarge);
  ReleaseOne(&spSurfMascot);
  ReleaseOne(&spSurfExtra);
  ReleaseOne(&spSurfCursor);
  ReleaseOne(&spSurfToolbar);
  plat::ReleaseDisplay(spDDraw);
  spDDraw = nullptr;
}

// Releases the display before the message box opens and destroys the window last, since the box
// still uses its handle. The constant 0 can be handed straight on as the failure result of
// start-up.
int32_t AppZAVODirectDrawFailed(GameContext* ctx) {
  AppZAVOTermDirectDraw(ctx);
  plat::ShowMessageBox(ctx->hwnd, "DirectDraw Init FAILED", "錯誤", plat::MessageBoxStyle::Ok);
  plat::DestroyAppWindow(ctx->hwnd);
  return 0;
}

uint32_t SurfacesRestore(GameContext* ctx) {
  // The flags are set before anything is restored, so a full redraw stays requested even when the
  // primary's restore fails and the function returns early.
  ctx->players[0].field_dirty = 1;
  ctx->players[1].field_dirty = 1;
  ctx->redraw_static = 1;
  const plat::DisplayResult primary = plat::RestoreSurface(spSurfPrimary);  // and its back buffer
  if (primary != plat::DisplayResult::Ok) return DisplayErrorCode(primary);
  // The results of these ten are dropped; only the primary and the pointer surface decide the
  // return value.
  for (plat::Surface* s : {spSurfBackground, spSurfPicture, spSurfSprites, spSurfDigits, spSurfScenery, spSurfFont,
                           spSurfFontLarge, spSurfMascot, spSurfExtra, spSurfToolbar}) {
    plat::RestoreSurface(s);
  }
  const uint32_t pointer = DisplayErrorCode(plat::RestoreSurface(spSurfCursor));
  if (gRestoreDepth > 0) {
    // Met inside the reload below: let that reload run once more instead of nesting one.
    gReloadAgain = true;
    return pointer;
  }
  ++gRestoreDepth;
  // If a blit in the first pass meets a loss, its nested call restores the surfaces, sets
  // gReloadAgain and returns; the second pass then reloads the pictures, and the loop ends there
  // when no further loss is met.
  for (int pass = 0; pass < kMaxReloadPasses; ++pass) {
    gReloadAgain = false;
    if (g_surfaces_reload_scene != nullptr) g_surfaces_reload_scene(ctx);
    if (!gReloadAgain) break;
  }
  --gRestoreDepth;
  return pointer;
}

int32_t SurfaceBlitKeyed(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                         const plat::Rect& src_rect) {
  return SurfaceBlit(ctx, dst, src, x, y, src_rect, true);
}

int32_t SurfaceBlitOpaque(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                          const plat::Rect& src_rect) {
  return SurfaceBlit(ctx, dst, src, x, y, src_rect, false);
}

int32_t ScreenDrawBackground(GameContext* ctx) {
  return SurfaceBlitOpaque(ctx, spSurfBack, spSurfBackground, 0, 0,
                           plat::Rect{0, 0, kSurfBackgroundWidth, kSurfBackgroundHeight});
}

int32_t SurfaceClear(GameContext* ctx, plat::Surface* surface) {
  (void)ctx;
  plat::FillRect(surface, nullptr, 0);  // a refused fill is simply not made
  return 1;
}

int32_t SurfaceFillRect(GameContext* ctx, plat::Surface* surface, const plat::Rect& rect, int32_t colour_index) {
  (void)ctx;
  // Only the low eight bits of the index survive the cast, so 256 would fill with 0.
  plat::FillRect(surface, &rect, static_cast<uint8_t>(colour_index));
  return 1;
}
