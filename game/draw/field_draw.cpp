// The fields: moving blobs on the back buffer, settled blobs on the background, the copy of the
// background that starts each match frame, and the mask under a field that falls away.
#include "field_draw.h"

#include "display.h"
#include "sheet_cells.h"

using fielddraw::BlitKeyedCutTop;
using fielddraw::BlobCell;

namespace {

constexpr int32_t kFirstDrawnHalfRow = 2;  // half-rows 0 and 1 are the hidden row
constexpr int32_t kMaskTop = 52;           // the background strip copied over the band
constexpr int32_t kBandTop = 404;          // the band under a field
constexpr int32_t kBandHeight = 16;

bool ValidPlayer(const GameContext* ctx, int32_t player_index) {
  return ctx != nullptr && player_index >= 0 && player_index <= 1;
}

// A record whose place lies outside the field is not drawn at all (a column out of range would
// otherwise land on the other parts of the screen).
bool InDrawnField(const BlobSprite* blob) {
  return blob->row >= kFirstDrawnHalfRow && blob->row < kFieldHalfRows && blob->column >= 0 &&
         blob->column < kFieldColumns;
}

int32_t BlobX(int32_t side, const BlobSprite* blob) { return kFieldLeft[side] + kCellSize * blob->column; }
int32_t BlobY(const BlobSprite* blob) { return kFieldTop + kHalfRowSize * (blob->row - kFirstDrawnHalfRow); }

// The drill is one 64 x 64 picture standing a cell higher than its left record.
int32_t DrawDrill(GameContext* ctx, plat::Surface* dst, int32_t x, int32_t y, int32_t picture) {
  return BlitKeyedCutTop(ctx, dst, spSurfSprites, x, y - kCellSize, fielddraw::DrillCell(picture));
}

}  // namespace

namespace fielddraw {

int32_t BlitKeyedCutTop(GameContext* ctx, plat::Surface* dst, plat::Surface* src, int32_t x, int32_t y,
                        plat::Rect src_rect) {
  if (y < 0) {
    src_rect.top -= y;
    y = 0;
    if (src_rect.top >= src_rect.bottom) return 0;
  }
  return SurfaceBlitKeyed(ctx, dst, src, x, y, src_rect);
}

}  // namespace fielddraw

int32_t FieldDrawSide(const GameContext* ctx, int32_t player_index) {
  if (ctx->game_mode == MODE_STORY && ctx->options.reverse == 1) return 1 - player_index;
  return player_index;
}

int32_t FieldDrawBlob(GameContext* ctx, BlobSprite* blob, int32_t player_index) {
  if (!ValidPlayer(ctx, player_index) || blob == nullptr) return 0;
  if (blob->kind == BLOB_FREE || blob->kind == BLOB_SETTLED || blob->kind == BLOB_DRILL_PARTNER) return 0;
  if (!InDrawnField(blob)) return 0;
  const int32_t side = FieldDrawSide(ctx, player_index);
  const int32_t x = BlobX(side, blob);
  const int32_t y = BlobY(blob);

  if (blob->colour == COLOUR_DIGGER) {
    // The digger has its own wobble; stepping the blob animation as well would run both on
    // the same counters.
    const int32_t frame = DiggerWobbleFrame(blob);
    const plat::Rect src = ctx->players[player_index].state == PSTATE_DIGGER_DIG
                               ? fielddraw::DiggerDigCell(ctx->players[player_index].digger_dir, frame)
                               : fielddraw::DiggerWobbleCell(frame);
    return SurfaceBlitKeyed(ctx, spSurfBack, spSurfSprites, x, y, src);
  }

  int32_t frame = 0;
  if (blob->kind == BLOB_LANDED || blob->kind == BLOB_VANISHING || blob->pair_flag == 1) frame = BlobAnimFrame(blob);
  if (blob->colour == COLOUR_GARBAGE) frame = kFramePairBlink;  // its counters still stepped
  if (frame == kFrameHidden) return 0;
  if (blob->colour == COLOUR_DRILL) return DrawDrill(ctx, spSurfBack, x, y, frame);
  return SurfaceBlitKeyed(ctx, spSurfBack, spSurfSprites, x, y, BlobCell(frame, blob->colour));
}

int32_t FieldDrawSettledBlob(GameContext* ctx, BlobSprite* blob, int32_t player_index) {
  if (!ValidPlayer(ctx, player_index) || blob == nullptr) return 0;
  if (blob->kind != BLOB_SETTLED || !InDrawnField(blob)) return 0;
  const int32_t side = FieldDrawSide(ctx, player_index);
  const int32_t x = BlobX(side, blob);
  const int32_t y = BlobY(blob);
  // The items never settle in play; should one be left on a field it shows at rest, not as
  // whatever lies in the sheet row of its colour number.
  if (blob->colour == COLOUR_DIGGER)
    return SurfaceBlitKeyed(ctx, spSurfBackground, spSurfSprites, x, y, fielddraw::DiggerWobbleCell(0));
  if (blob->colour == COLOUR_DRILL) return DrawDrill(ctx, spSurfBackground, x, y, 0);
  const int32_t frame = blob->colour == COLOUR_GARBAGE ? kFramePairBlink : BlobConnectFrame(blob);
  return SurfaceBlitKeyed(ctx, spSurfBackground, spSurfSprites, x, y, BlobCell(frame, blob->colour));
}

int32_t FieldRedrawBackground(GameContext* ctx) {
  for (int32_t p = 0; p < 2; ++p) {
    PlayerRecord& player = ctx->players[p];
    if (player.field_dirty == 0) continue;
    // Cleared first: a copy that meets lost surfaces restores them, which raises it again.
    player.field_dirty = 0;
    const int32_t fx = kFieldLeft[FieldDrawSide(ctx, p)];
    if (SurfaceBlitOpaque(ctx, spSurfBackground, spSurfScenery, fx, kFieldTop,
                          fielddraw::CellRect(fx, 0, kFieldWidth, kFieldHeight)) == 0) {
      return 0;
    }
    for (BlobSprite& blob : player.blobs) FieldDrawSettledBlob(ctx, &blob, p);
  }
  return SurfaceBlitOpaque(ctx, spSurfBack, spSurfBackground, 0, 0,
                           fielddraw::CellRect(0, 0, kSurfBackgroundWidth, kSurfBackgroundHeight));
}

int32_t FieldMaskBottom(GameContext* ctx, int32_t player_index) {
  if (!ValidPlayer(ctx, player_index)) return 0;
  const int32_t fx = kFieldLeft[FieldDrawSide(ctx, player_index)];
  return SurfaceBlitOpaque(ctx, spSurfBack, spSurfBackground, fx, kBandTop,
                           fielddraw::CellRect(fx, kMaskTop, kFieldWidth, kBandHeight));
}
