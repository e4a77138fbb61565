// The status items of a match: next pair, score or chain, waiting garbage, versus wins, and
// the puzzle's goal and number.
#include <algorithm>

#include "platform/crt.h"

#include "display.h"
#include "field_draw.h"
#include "sheet_cells.h"

using fielddraw::BlobCell;
using fielddraw::CellRect;
using fielddraw::DigitCell;

namespace {

struct Point {
  int32_t x, y;
};

// The next pair's child (the upper blob); the pivot stands a cell lower, and a drill pair is
// one 64 x 64 picture half a cell to the left of the child.
constexpr Point kPreviewChild[2] = {{255, 75}, {352, 75}};
constexpr Point kPreviewChildPuzzle = {305, 95};
constexpr int32_t kDrillPreviewShift = 16;

constexpr Point kScorePlace[2] = {{240, 339}, {255, 372}};
constexpr int32_t kScoreDigits = 9;
constexpr int32_t kScoreMax = 999999999;  // "%09d" of anything larger would not fit nine cells
constexpr int32_t kDigitWidth = 16;

constexpr int32_t kGarbageTop = 20;
constexpr int32_t kGarbageIconLimit = 420;  // no icon starts at or below this line
constexpr int32_t kGarbageColumnHeight = 400;
constexpr int32_t kGarbageColumnWidth = 32;

constexpr int32_t kWinsTop = 180;
constexpr int32_t kWinsUnitsBottomRow = 276;

constexpr int32_t kGoalGlyphsPerRow = 20;
constexpr int32_t kGoalPitch = 37;
constexpr Point kGoalOrigin = {370, 265};
constexpr Point kPuzzleNumberPlace = {540, 193};
constexpr int32_t kPuzzleNumberDigits = 3;

bool ValidPlayer(const GameContext* ctx, int32_t player_index) {
  return ctx != nullptr && player_index >= 0 && player_index <= 1;
}

int32_t KeyedToBack(GameContext* ctx, int32_t x, int32_t y, const plat::Rect& src) {
  return SurfaceBlitKeyed(ctx, spSurfBack, spSurfSprites, x, y, src);
}

// Preview records only ever show 0, 17 and 18; the drill strip has one picture for each.
int32_t DrillPictureOfPreviewFrame(int32_t frame) {
  if (frame == kFrameSquashMore) return 1;
  if (frame == kFrameVanishLast) return 2;
  return 0;
}

// Digits are drawn opaque from the digit sheet; a character that is not a digit is skipped.
int32_t DrawDigitChar(GameContext* ctx, char c, int32_t row, int32_t x, int32_t y) {
  if (c < '0' || c > '9') return 1;
  return SurfaceBlitOpaque(ctx, spSurfBack, spSurfDigits, x, y, DigitCell(c - '0', row));
}

int32_t DrawGarbageColumn(GameContext* ctx, PlayerRecord& player, int32_t side) {
  const int32_t x = kGarbageColumnX[side];
  if (SurfaceBlitOpaque(ctx, spSurfBackground, spSurfScenery, x, kGarbageTop,
                        CellRect(x, 0, kGarbageColumnWidth, kGarbageColumnHeight)) == 0) {
    return 0;
  }
  const int32_t n = std::max<int32_t>(player.garbage_pending, 0);
  struct Icons {
    int32_t count;
    plat::Rect cell;
    int32_t height;
  };
  const Icons icons[3] = {
      {n / 30, CellRect(352, 224, 32, 32), 32},
      {(n % 30) / 6, CellRect(320, 224, 32, 32), 32},
      {n % 6, CellRect(288, 224, 16, 16), 16},
  };
  int32_t y = kGarbageTop;
  for (const Icons& kind : icons) {
    for (int32_t i = 0; i < kind.count && y < kGarbageIconLimit; ++i, y += kind.height) {
      if (SurfaceBlitKeyed(ctx, spSurfBackground, spSurfSprites, x, y, kind.cell) == 0) return 0;
    }
  }
  SurfaceFillRect(ctx, spSurfBackground,
                  CellRect(x, kGarbageIconLimit, kGarbageColumnWidth, kSurfBackgroundHeight - kGarbageIconLimit), 0);
  return 1;
}

int32_t DrawWinsOf(GameContext* ctx, int32_t wins, int32_t base, int32_t dir) {
  int32_t w = std::clamp<int32_t>(wins, 0, 100);
  // The 32-wide icons of the right player end where its 16-wide ones do.
  const int32_t big_x = dir > 0 ? base : base - 16;
  if (w == 100) return KeyedToBack(ctx, big_x, kWinsTop, CellRect(160, 192, 32, 32));
  bool fifty = false;
  if (w >= 50) {
    if (KeyedToBack(ctx, big_x, kWinsTop, CellRect(128, 192, 32, 32)) == 0) return 0;
    fifty = true;
    w -= 50;
  }
  if (w >= 10) {
    const int32_t aside = fifty ? dir * 32 : 0;
    for (int32_t j = 0; j < w / 10; ++j) {
      const int32_t x = base + dir * 16 * (j / 2) + aside;
      if (KeyedToBack(ctx, x, kWinsTop + 16 * (j % 2), CellRect(96, 192, 16, 16)) == 0) return 0;
    }
  }
  for (int32_t j = 0; j < w % 10; ++j) {
    const int32_t x = base + dir * 16 * (j / 5);
    if (KeyedToBack(ctx, x, kWinsUnitsBottomRow - 16 * (j % 5), CellRect(64, 192, 16, 16)) == 0) return 0;
  }
  return 1;
}

}  // namespace

int32_t NextPairDraw(GameContext* ctx, int32_t player_index) {
  if (!ValidPlayer(ctx, player_index)) return 0;
  PlayerRecord& player = ctx->players[player_index];
  const bool puzzle = ctx->game_mode == MODE_PUZZLE;
  int32_t pos = player.pair_pos;
  if (pos >= kPairQueueLength || pos < 0) pos = puzzle ? kPairQueueLength - 1 : 0;
  const ColourPair pair = player.pair_queue[pos];

  const Point child = puzzle ? kPreviewChildPuzzle : kPreviewChild[FieldDrawSide(ctx, player_index)];
  const Point pivot = {child.x, child.y + kCellSize};

  if (pair.child != COLOUR_DRILL) {
    plat::Rect src;
    if (pair.pivot == COLOUR_DIGGER) {
      src = fielddraw::DiggerWobbleCell(DiggerWobbleFrame(&player.next_blobs[1]));
    } else {
      src = BlobCell(BlobAnimFrame(&player.next_blobs[1]), pair.child);
    }
    if (KeyedToBack(ctx, child.x, child.y, src) == 0) return 0;
  }
  if (pair.child == COLOUR_DIGGER) return 1;  // the digger shows as one blob

  const int32_t frame = BlobAnimFrame(&player.next_blobs[0]);
  if (pair.pivot == COLOUR_DRILL) {
    return KeyedToBack(ctx, child.x - kDrillPreviewShift, child.y,
                       fielddraw::DrillCell(DrillPictureOfPreviewFrame(frame)));
  }
  return KeyedToBack(ctx, pivot.x, pivot.y, BlobCell(frame, pair.pivot)) == 0 ? 0 : 1;
}

int32_t ScoreDraw(GameContext* ctx, int32_t player_index) {
  if (!ValidPlayer(ctx, player_index)) return 0;
  const PlayerRecord& player = ctx->players[player_index];
  const int32_t side = FieldDrawSide(ctx, player_index);
  const Point at = kScorePlace[side];

  if (player.chain_active != 1) {
    char text[16];
    plat::FormatText(text, sizeof text, "%09d", std::clamp<int32_t>(player.score, 0, kScoreMax));
    for (int32_t i = 0; i < kScoreDigits; ++i) {
      if (DrawDigitChar(ctx, text[i], side, at.x + kDigitWidth * i, at.y) == 0) return 0;
    }
    return 1;
  }

  // Right-aligned on the score's last cell, drawn from the last character leftward: the rate,
  // the multiplication sign, the points ("120x8"); a rate of 1 or less shows the points alone.
  int32_t x = at.x + kDigitWidth * (kScoreDigits - 1);
  auto draw_number_leftward = [&](int32_t value) {
    char text[16];
    const int32_t len = plat::FormatText(text, sizeof text, "%d", std::max<int32_t>(value, 0));
    for (int32_t i = len - 1; i >= 0; --i, x -= kDigitWidth) {
      if (DrawDigitChar(ctx, text[i], side, x, at.y) == 0) return false;
    }
    return true;
  };
  if (player.chain_rate > 1) {
    if (!draw_number_leftward(player.chain_rate)) return 0;
    if (SurfaceBlitOpaque(ctx, spSurfBack, spSurfDigits, x, at.y, DigitCell(fielddraw::kDigitTimes, side)) == 0)
      return 0;
    x -= kDigitWidth;
  }
  return draw_number_leftward(player.chain_points) ? 1 : 0;
}

int32_t PendingGarbageDraw(GameContext* ctx) {
  for (int32_t p = 0; p < 2; ++p) {
    PlayerRecord& player = ctx->players[p];
    // A raised field flag means the background may have been loaded again (scene entry, or a
    // restore after lost surfaces, which raises only that flag): the column goes with it.
    if (player.garbage_dirty == 0 && player.field_dirty == 0) continue;
    player.garbage_dirty = 0;
    if (DrawGarbageColumn(ctx, player, FieldDrawSide(ctx, p)) == 0) return 0;
  }
  return 1;
}

int32_t VersusDrawWins(GameContext* ctx) {
  if (DrawWinsOf(ctx, ctx->players[0].wins, 240, +1) == 0) return 0;
  return DrawWinsOf(ctx, ctx->players[1].wins, 384, -1);
}

int32_t PuzzleGoalDraw(GameContext* ctx) {
  const PuzzleState& puzzle = ctx->puzzle;
  for (int32_t n = 0; n < kPuzzleGoalGlyphs; ++n) {
    const int32_t g = puzzle.goal_glyphs[n];
    if (g < 0) break;  // -1 ends the list
    const plat::Rect src = CellRect(32 * (g % kGoalGlyphsPerRow), 32 * (g / kGoalGlyphsPerRow), 32, 32);
    const int32_t x = kGoalOrigin.x + kGoalPitch * (n % 4);
    const int32_t y = kGoalOrigin.y + kGoalPitch * (n / 4);
    if (SurfaceBlitOpaque(ctx, spSurfBack, spSurfFontLarge, x, y, src) == 0) return 0;
  }
  return 1;
}

int32_t PuzzleNumberDraw(GameContext* ctx) {
  char text[16];
  const int32_t len = plat::FormatText(text, sizeof text, "%d", ctx->puzzle.number + 1);
  for (int32_t k = 0; k < len && k < kPuzzleNumberDigits; ++k) {
    if (DrawDigitChar(ctx, text[k], 0, kPuzzleNumberPlace.x + kDigitWidth * k, kPuzzleNumberPlace.y) == 0) return 0;
  }
  return 1;
}
