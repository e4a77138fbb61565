/*
 * Draws texts and boxes by cutting fixed-size cells out of sheet surfaces and copying them one at
 * a time through the blits of display.h. The text routines turn a character into a cell, the cell
 * into a source rectangle, and the character's index into a pen position. The caption routines
 * build their strings from the game context and draw on the back buffer or, for stage title,
 * banner and labels, on the background surface. LevelSelectDraw can also move a menu cursor, and
 * PressStartDraw restarts its own blink clock.
 */
#include "fonts.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"

#include "display.h"
#include "input.h"

// The cast's four-letter labels.
const char* const g_fighter_labels[17] = {
    "LULU",                                                  // the player's character
    "HOOT", "TOBY", "BOBO",                                  // the three lessons
    "RICK", "INCH", "LILY", "FELK", "FLAP", "ZIGZ", "KIRI",  // stages 1 to 7
    "MOMO", "GRUF", "FROS", "CRAB", "DRAC", "VARS",          // stages 8 to 13
};

int32_t FontCellOf(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
  switch (c) {
    case '[': return 36;
    case ':': return 37;
    case '.': return 38;
    case '?': return 39;
    default: return -1;
  }
}

namespace {

// Both the cell width and the pen step; TextDraw steps by it even for the 32-pixel glyphs of font
// 2.
constexpr int32_t kCell = 16;

plat::Rect CellRect(int32_t x, int32_t y, int32_t w, int32_t h) { return plat::Rect{x, y, x + w, y + h}; }

}  // namespace

int32_t TextDraw(GameContext* ctx, plat::Surface* dst, int32_t font, int32_t side, int32_t x, int32_t y,
                 const char* text) {
  if (text == nullptr) return 1;
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    const int32_t cell = FontCellOf(c);
    if (cell < 0) continue;
    plat::Surface* sheet = nullptr;
    plat::Rect src;
    switch (font) {
      case 0:
        sheet = spSurfFont;
        src = CellRect(kCell * cell, 0, kCell, 16);
        break;
      case 1:
        sheet = spSurfFontLarge;
        src = CellRect(kCell * cell, 0, kCell, 32);
        break;
      case 2:
        sheet = spSurfSprites;
        // The digit 3 is cut from x 224 + 96 = 320, while "P" has a place of its own. The pen step
        // is half a glyph here, so the captions below pass one character at a time.
        src = c == 'P' ? CellRect(96, 160, 32, 32) : CellRect(224 + 32 * cell, 192, 32, 32);
        break;
      default: return 1;
    }
    SurfaceBlitKeyed(ctx, dst, sheet, kSideShift * side + x + kCell * i, y + kPlayAreaTop, src);
  }
  return 1;
}

int32_t TextDrawColoured(GameContext* ctx, plat::Surface* dst, plat::Surface* sheet, int32_t row, int32_t x, int32_t y,
                         const char* text) {
  if (text == nullptr) return 1;
  int32_t dx = 0, dy = 0, i = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const uint8_t c = static_cast<uint8_t>(*p);
    // The line feed takes up no column, and both offsets grow: with "AB", a line feed and "C"
    // drawn at x 256, A lands at 256, B and C at 272, and C is 16 lower.
    if (c == '\n') {
      i = 0;
      dx += kCell;
      dy += kCell;
      continue;
    }
    const int32_t cell = FontCellOf(c);
    if (cell >= 0) {
      SurfaceBlitKeyed(ctx, dst, sheet, x + dx + kCell * i, y + dy + kPlayAreaTop,
                       CellRect(kCell * cell, kCell * row, kCell, kCell));
    }
    ++i;
  }
  return 1;
}

int32_t TextDrawBigLetters(GameContext* ctx, plat::Surface* dst, plat::Surface* sheet, int32_t band, int32_t x,
                           int32_t y, const char* text) {
  if (text == nullptr) return 1;
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    // The filter also keeps g within 0 to 26. A skipped character still takes up its 32-pixel
    // column.
    if (c < 'A' || c > '[') continue;
    const int32_t g = c - 'A';
    // N is g 13, so it sits in column 0 of the second row; in band 1 it is cut from y 96 + 32 + 64
    // = 192.
    SurfaceBlitKeyed(ctx, dst, sheet, x + 32 * i, y + kPlayAreaTop,
                     CellRect(32 * (g % 13), 96 * band + 32 * (g / 13) + 64, 32, 32));
  }
  return 1;
}

int32_t WindowFrameDraw(GameContext* ctx, plat::Surface* sheet, int32_t columns, int32_t rows, int32_t x, int32_t y) {
  const int32_t X = x;
  // Only here is the play-area offset added; the two lambdas below take screen coordinates and
  // blit directly.
  const int32_t Y = y + kPlayAreaTop;
  const int32_t R = x + kCell * columns + kCell;
  const int32_t B = Y + kCell * rows + kCell;
  auto frame = [&](int32_t tx, int32_t ty, int32_t at_x, int32_t at_y) {
    SurfaceBlitKeyed(ctx, spSurfBack, sheet, at_x, at_y, CellRect(tx, ty, kCell, kCell));
  };
  auto fill = [&](int32_t at_x, int32_t at_y) {
    SurfaceBlitOpaque(ctx, spSurfBack, sheet, at_x, at_y, CellRect(16, 16, kCell, kCell));
  };
  frame(0, 0, X, Y);
  for (int32_t c = 0; c < columns; ++c) frame(16, 0, X + kCell + kCell * c, Y);
  frame(48, 0, R, Y);
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t ry = Y + kCell + kCell * r;
    frame(0, 16, X, ry);
    for (int32_t c = 0; c < columns; ++c) fill(X + kCell + kCell * c, ry);
    frame(48, 16, R, ry);
  }
  frame(0, 32, X, B);
  for (int32_t c = 0; c < columns; ++c) frame(16, 32, X + kCell + kCell * c, B);
  frame(48, 32, R, B);
  return 1;
}

int32_t TwoPlayerDrawLevels(GameContext* ctx) {
  char buf[16];
  TextDraw(ctx, spSurfBack, 1, 0, 304, 160, "LV");
  TextDraw(ctx, spSurfBack, 2, 0, 304, 192, "P");
  for (int32_t p = 0; p < 2; ++p) {
    const PlayerRecord& player = ctx->players[p];
    plat::FormatText(buf, sizeof buf, "%2d", player.level + 1);
    TextDraw(ctx, spSurfBack, 1, 0, 256 + 96 * p, 160, buf);
    plat::FormatText(buf, sizeof buf, "%04d", player.erased_total);
    TextDraw(ctx, spSurfBack, 1, 0, 240 + 96 * p, 192, buf);
  }
  return 1;
}

int32_t LevelSelectDraw(GameContext* ctx, int32_t side) {
  PlayerRecord& player = ctx->players[side == 1 ? 1 : 0];
  TextDraw(ctx, spSurfBack, 1, side, 32, 16, "SELECT LEVEL");
  // The marker is drawn before the mouse test below, so a choice made with the pointer shows on
  // the next call.
  TextDraw(ctx, spSurfBack, 2, side, 48, 96 + 32 * player.menu_cursor, "P");
  char buf[4];
  for (int32_t n = 0; n < 5; ++n) {
    // Two-player mode offers only levels 1, 3 and 5.
    if (ctx->game_mode == MODE_TWO_PLAYER && n % 2 != 0) continue;
    plat::FormatText(buf, sizeof buf, "%c", '1' + n);
    TextDraw(ctx, spSurfBack, 2, side, 80, 96 + 32 * n, buf);
    // Asks for movement, so a resting pointer does not keep overriding a cursor that was set in
    // another way. Only the right side listens, which is why the x passed is fixed at 384 + 80.
    if (side == 1 && ctx->paused == 0 && ctx->mouse_moved == 1 &&
        InputMouseOverText(ctx, buf, 32, 32, kSideShift + 80, 96 + 32 * n)) {
      player.menu_cursor = n;
    }
  }
  return 1;
}

int32_t StoryDrawResult(GameContext* ctx) {
  const int32_t side = ctx->options.reverse;
  const PlayerRecord& player = ctx->players[0];
  char buf[24];
  if (player.round_won == 0) {
    TextDraw(ctx, spSurfBack, 1, side, 56, 80, "GAME OVER");
  } else if (player.round_won == 1) {
    TextDraw(ctx, spSurfBack, 1, side, 64, 160, "YOU  WIN");
    TextDraw(ctx, spSurfBack, 0, side, 64, 214, "PLAYTIME");
    plat::FormatText(buf, sizeof buf, "%3d SEC", player.clear_seconds);
    TextDraw(ctx, spSurfBack, 0, side, 80, 240, buf);
    // time_bonus only decides which text appears; the number shown is bonus_left.
    if (player.time_bonus != 0) {
      TextDraw(ctx, spSurfBack, 0, side, 64, 272, "BONUS");
      plat::FormatText(buf, sizeof buf, "%5dPTS", player.bonus_left);
      TextDraw(ctx, spSurfBack, 0, side, 64, 304, buf);
    } else {
      TextDraw(ctx, spSurfBack, 1, side, 64, 272, "NO BONUS");
    }
  }
  return 1;
}

int32_t VersusDrawResult(GameContext* ctx, int32_t side) {
  const PlayerRecord& player = ctx->players[side == 1 ? 1 : 0];
  if (player.round_won == 0) {
    TextDraw(ctx, spSurfBack, 1, side, 64, 112, "YOU LOSE");
    TextDraw(ctx, spSurfBack, 0, side, 64, 240, "CONTINUE");
    TextDraw(ctx, spSurfBack, 0, side, 88, 272, "YES");
    TextDraw(ctx, spSurfBack, 0, side, 88, 304, "NO");
    TextDraw(ctx, spSurfBack, 0, side, 64, 272 + 32 * player.menu_cursor, "[");
  } else if (player.round_won == 1) {
    TextDraw(ctx, spSurfBack, 1, side, 64, 112, "YOU  WIN");
  }
  return 1;
}

int32_t PressStartDraw(GameContext* ctx, int32_t side) {
  const uint32_t now = plat::TickCount();
  // The unsigned difference stays right when the tick counter wraps. The text is drawn while k is
  // 0 and left out while it is 1. At 1500 ms k is 2, which restarts the clock but leaves this
  // frame blank too, so the text returns on the next call.
  const uint32_t k = (now - ctx->scene_tick_time) / 700u;
  if (k >= 2) ctx->scene_tick_time = now;
  if (k != 0) return 1;
  char buf[16];
  plat::FormatText(buf, sizeof buf, "PRESS %dP", side + 1);
  TextDraw(ctx, spSurfBack, 0, side, 64, 160, buf);
  TextDraw(ctx, spSurfBack, 0, side, 32, 192, "START BUTTON");
  return 1;
}

int32_t GiveUpDraw(GameContext* ctx) {
  TextDraw(ctx, spSurfBack, 0, 0, 384, 256, "GIVE UP?");
  TextDraw(ctx, spSurfBack, 0, 0, 416, 288, "YES");
  TextDraw(ctx, spSurfBack, 0, 0, 416, 320, "NO");
  TextDraw(ctx, spSurfBack, 0, 0, 400, 288 + 32 * ctx->players[0].menu_cursor, "[");
  return 1;
}

int32_t StageTitleDraw(GameContext* ctx) {
  char buf[16];
  // Stages 0 to 2 are shown as lessons 1 to 3, and stage 3 becomes STAGE 1.
  if (ctx->stage <= 2) {
    plat::FormatText(buf, sizeof buf, "LESSON %d", ctx->stage + 1);
  } else {
    plat::FormatText(buf, sizeof buf, "STAGE %d", ctx->stage - 2);
  }
  TextDrawColoured(ctx, spSurfBackground, spSurfSprites, 5, 256, 120, buf);
  return 1;
}

int32_t FighterLabelsDraw(GameContext* ctx, const char* left, const char* right) {
  // Each plate holds four cells; a shorter label sits in its middle.
  const int32_t plate_x[2] = {240, 337};
  const char* label[2] = {left, right};
  for (int32_t s = 0; s < 2; ++s) {
    // Both labels have to be non-null, as strlen reads them untested.
    const size_t len = std::strlen(label[s]);
    const int32_t n = len < 4 ? static_cast<int32_t>(len) : 4;
    // A two-letter label on the left plate starts at 240 + 16 = 256; letters past the fourth are
    // dropped.
    const int32_t x = plate_x[s] + kCell * (4 - n) / 2;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t cell = FontCellOf(static_cast<uint8_t>(label[s][k]));
      if (cell >= 0)
        SurfaceBlitKeyed(ctx, spSurfBackground, spSurfFont, x + kCell * k, 52, CellRect(kCell * cell, 0, kCell, kCell));
    }
  }
  return 1;
}

int32_t StageBannerDraw(GameContext* ctx, int32_t stage) {
  // Stage 15 reads the last label, entry 16, so this range test also guards the table lookup
  // below.
  if (stage < 0 || stage > 15) return 1;
  auto cell_at = [&](int32_t cell, int32_t x, int32_t y) {
    if (cell < 0) return;
    SurfaceBlitKeyed(ctx, spSurfBackground, spSurfFont, x, y, CellRect(kCell * cell, 0, kCell, kCell));
  };
  // The caption: LESSON n for the lessons, the stage's number for the main course.
  int32_t caption[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  if (stage <= 2) {
    const char* word = "LESSON";
    for (int32_t k = 0; k < 6; ++k) caption[k] = FontCellOf(static_cast<uint8_t>(word[k]));
    // Cells 0 to 9 are the digits themselves, so a number below ten can be stored as its own cell.
    caption[7] = stage + 1;
  } else if (stage <= 11) {
    caption[7] = stage - 2;
  } else {
    // From here the number has two digits: stage 12 gives cells 1 and 0, stage 15 gives 1 and 3.
    caption[7] = 1;
    caption[8] = stage - 12;
  }
  for (int32_t k = 0; k < 9; ++k) cell_at(caption[k], 250 + kCell * k, 156);

  const char* own = g_fighter_labels[0];
  const char* rival = g_fighter_labels[1 + stage];
  // A reversed story match has the player on the right, so the two labels change places.
  if (ctx->game_mode == MODE_STORY && ctx->options.reverse == 1) {
    FighterLabelsDraw(ctx, rival, own);
  } else {
    FighterLabelsDraw(ctx, own, rival);
  }
  return 1;
}
