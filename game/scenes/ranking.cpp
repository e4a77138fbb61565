/*
 * Places scores in the ranking tables, takes a name letter by letter and shows the tables in a
 * scene of their own. RankingFindSlot has to come first: it picks the row, moves the lower ones
 * down and leaves the row in rank_slot, or -1 when the score is too low. NameEntryBegin then fills
 * that row, and NameEntryStep edits its letters directly in the table, where the draw routines
 * read them. The same entry serves as an overlay in a match and as a scene for player 0. The
 * ranking scene wipes from one table to the other by its tick count.
 */
#include "ranking.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/crt.h"

#include "bitmaps.h"
#include "display.h"
#include "engine_hooks.h"
#include "fonts.h"
#include "input.h"
#include "picture_ids.h"
#include "scene_machine.h"
#include "sound_queue.h"

namespace {

constexpr int32_t kLetterCodes = 27;  // A..Z and the blank, entered as a ring
constexpr int32_t kLastLetter = kRankingNameLetters - 1;
constexpr int32_t kRankingTicks = 350;
constexpr int32_t kWipeFirstTick = 151;
constexpr int32_t kWipeSoundTick = 200;
constexpr int32_t kRankingPicture = BMP_RANKING;

// The free-running blink counters of the overlay (3 a frame) and of scene 22 (1 a frame).
int32_t g_overlay_blink = 0;
int32_t g_entry_blink = 0;
constexpr int32_t kEntryMarkerColumns[4] = {0, 1, 0, 2};

// Story mode ranks in table 1, two-player mode in table 0.
RankingTable& SlotTable(GameContext* ctx) {
  return ctx->records[ctx->game_mode == MODE_STORY ? RANKING_STORY : RANKING_TWO_PLAYER];
}
RankingTable& EntryTable(GameContext* ctx) {
  return ctx->records[ctx->game_mode == MODE_TWO_PLAYER ? RANKING_TWO_PLAYER : RANKING_STORY];
}

bool SlotValid(int32_t slot) { return slot >= 0 && slot < kRankingRows; }

// The 32x32 capital of a letter code on the ranking sheet.
plat::Rect BigLetterCell(int32_t code) {
  // Thirteen letters to a row: code 15 gives column 2, row 1, so x 64 and y 96.
  const int32_t x = 32 * (code % 13), y = 64 + 32 * (code / 13);
  return plat::Rect{x, y, x + 32, y + 32};
}

// Digits of a formatted number as 16x31 cells; anything but a digit is left out (a
// stored value could hold a minus sign).
void DrawDigits(GameContext* ctx, plat::Surface* dst, const char* text, int32_t count, int32_t x, int32_t y) {
  for (int32_t j = 0; j < count && text[j] != '\0'; ++j) {
    const char c = text[j];
    // A skipped character still takes up its 16 pixels, since x follows j; the digits after it
    // keep their columns.
    if (c < '0' || c > '9') continue;
    const int32_t d = c - '0';
    SurfaceBlitKeyed(ctx, dst, spSurfSprites, x + 16 * j, y, plat::Rect{16 * d, 129, 16 * d + 16, 160});
  }
}

// With letters false the name is left out, for the row whose letters are drawn live on top.
void DrawRow(GameContext* ctx, plat::Surface* dst, const RankingTable& t, int32_t r, int32_t y, bool letters) {
  if (letters) {
    for (int32_t i = 0; i < kRankingNameLetters; ++i) {
      const int32_t c = t.name[r][i];
      if (c < 0 || c >= kRankingLetterBlank) continue;
      SurfaceBlitKeyed(ctx, dst, spSurfSprites, 96 + 32 * i, y, BigLetterCell(c));
    }
  }
  char buf[32];
  plat::FormatText(buf, sizeof buf, "%09d", t.score[r]);
  DrawDigits(ctx, dst, buf, 9, 260, y);
  plat::FormatText(buf, sizeof buf, "%04d", t.cleared[r]);
  DrawDigits(ctx, dst, buf, 4, 476, y);
}

// Returns 0 for NameEntryStep to pass on as the end of the entry. In two-player mode the player
// goes back to the start prompt and no scene change is asked for; any other mode leaves for the
// continue scene.
int32_t NameEntryComplete(GameContext* ctx, PlayerRecord* p) {
  if (ctx->game_mode == MODE_TWO_PLAYER) {
    p->next_state = PSTATE_PRESS_START;
  } else {
    p->next_state = PSTATE_LEAVE;
    ctx->next_scene = SCENE_CONTINUE;
  }
  return 0;
}

int32_t SceneNameEntryInit(GameContext* ctx) { return NameEntryBegin(ctx, 0); }
int32_t SceneNameEntryRun(GameContext* ctx) { return NameEntryStep(ctx, 0); }

}  // namespace

// The wipe slows down towards its end.
const int32_t g_wipe_heights[kWipeSteps] = {
    20,  40,  60,  80,  100, 120, 140, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250,
    260, 270, 280, 290, 300, 310, 320, 325, 330, 335, 340, 345, 350, 355, 360, 365, 368,
    370, 372, 374, 376, 378, 380, 382, 384, 386, 388, 390, 392, 394, 396, 398, 400,
};

int32_t RankingFindSlot(PlayerRecord* p) {
  RankingTable& t = SlotTable(p->context);
  p->rank_slot = -1;
  for (int32_t i = 0; i < kRankingRows; ++i) {
    // Strictly lower, so a tie ranks below the older score: 500 against 900, 500, 100 takes row 2.
    // This counts on the scores falling from row to row.
    if (t.score[i] < p->score) {
      p->rank_slot = i;
      break;
    }
  }
  if (p->rank_slot == -1) return 0;
  // Works from the bottom up so a row is copied before it is overwritten; the last row drops out.
  // The row at rank_slot keeps its old contents until NameEntryBegin writes it.
  for (int32_t r = kRankingRows - 2; r >= p->rank_slot; --r) {
    std::memcpy(t.name[r + 1], t.name[r], sizeof t.name[r]);
    t.score[r + 1] = t.score[r];
    t.cleared[r + 1] = t.cleared[r];
  }
  return 1;
}

int32_t NameEntryBegin(GameContext* ctx, int32_t player_index) {
  PlayerRecord* p = &ctx->players[player_index];
  if (!SlotValid(p->rank_slot)) return 1;
  RankingTable& t = EntryTable(ctx);
  const int32_t r = p->rank_slot;
  for (int32_t& c : t.name[r]) c = 0;
  ctx->redraw_static = 1;
  if (ctx->scene == SCENE_NAME_ENTRY || p->state == PSTATE_NAME_ENTRY) p->gaming = 0;
  t.score[r] = p->score;
  t.cleared[r] = p->erased_total;
  p->menu_cursor = 0;
  p->menu_cursor_prev = 0;
  p->name_letter = 0;
  return 1;
}

int32_t NameEntryStep(GameContext* ctx, int32_t player_index) {
  PlayerRecord* p = &ctx->players[player_index];
  // No row to fill (nothing ranked): the entry ends as a finished one would.
  if (!SlotValid(p->rank_slot)) return NameEntryComplete(ctx, p);
  RankingTable& t = EntryTable(ctx);
  const int32_t r = p->rank_slot;
  // Only the name entry scene polls here; in a match p->command is taken as it stands.
  if (ctx->scene == SCENE_NAME_ENTRY) InputPollOnePlayer(ctx, player_index);
  p->menu_cursor = std::clamp(p->menu_cursor, 0, kLastLetter);
  switch (p->command) {
    case CMD_LEFT:
      if (p->menu_cursor > 0) --p->menu_cursor;
      // Going back picks up the letter already in that column, so the store below does not replace
      // it with the current one.
      p->name_letter = t.name[r][p->menu_cursor];
      break;
    case CMD_DOWN:
      p->name_letter = (p->name_letter + 1) % kLetterCodes;
      SoundQueueGlobal(ctx, GSFX_CURSOR);
      break;
    case CMD_UP:
      // Adding 26 instead of taking away 1 keeps the remainder from going negative: 0 steps back
      // to 26, the blank.
      p->name_letter = (p->name_letter + kLetterCodes - 1) % kLetterCodes;
      SoundQueueGlobal(ctx, GSFX_CURSOR);
      break;
    case CMD_DECIDE:
      SoundQueueGlobal(ctx, GSFX_DECIDE);
      p->name_letter = 0;
      // The last letter is already in the table from earlier steps. Returning here skips the store
      // at the end, which would put the 0 just set into its place as an A.
      if (p->menu_cursor == kLastLetter) {
        t.score[r] = p->score;
        t.cleared[r] = p->erased_total;
        return NameEntryComplete(ctx, p);
      }
      ++p->menu_cursor;
      break;
    default: break;
  }
  if (p->menu_cursor != p->menu_cursor_prev) {
    p->menu_cursor_prev = p->menu_cursor;
    SoundQueueGlobal(ctx, GSFX_CURSOR);
  }
  p->name_letter = std::clamp(p->name_letter, 0, kLetterCodes - 1);
  // Stored on steps without a decide too, so the table holds the name exactly as shown.
  t.name[r][p->menu_cursor] = p->name_letter;
  return 1;
}

int32_t NameEntryDrawOverlay(GameContext* ctx, int32_t player_index) {
  const PlayerRecord& p = ctx->players[player_index];
  if (!SlotValid(p.rank_slot)) return 1;
  const RankingTable& t = EntryTable(ctx);
  // The side the player's field is drawn on: the play side swaps the fields in story mode only.
  const int32_t reversed = ctx->game_mode == MODE_STORY && ctx->options.reverse == 1 ? 1 : 0;
  const int32_t side = (player_index & 1) ^ reversed;
  const int32_t x0 = side == 1 ? kSideShift : 0;
  char buf[16];
  plat::FormatText(buf, sizeof buf, "RANK %d", p.rank_slot + 1);
  TextDraw(ctx, spSurfBack, 0, 0, x0 + 80, 160, buf);
  TextDraw(ctx, spSurfBack, 0, 0, x0 + 48, 192, "YOUR NAME?");
  for (int32_t k = 0; k < kRankingNameLetters; ++k) {
    const int32_t x = x0 + 96 + 16 * k;
    if (k <= p.menu_cursor) {
      const int32_t c = t.name[p.rank_slot][k];
      if (c >= 0 && c < kRankingLetterBlank) {
        const char letter[2] = {static_cast<char>('A' + c), '\0'};
        // The counter runs 0 to 31, so the letter under the cursor cycles through colour rows 0 to
        // 7 while decided letters stay on row 0.
        const int32_t row = k == p.menu_cursor ? g_overlay_blink / 4 : 0;
        TextDrawColoured(ctx, spSurfBack, spSurfExtra, row, x, 224, letter);
      }
    } else {
      const int32_t sx = (g_overlay_blink / 16) * 32 + 192;
      SurfaceBlitKeyed(ctx, spSurfBack, spSurfSprites, x, 244, plat::Rect{sx, 192, sx + 16, 208});
    }
    g_overlay_blink = (g_overlay_blink + 1) % 32;
  }
  return 1;
}

int32_t SceneNameEntryDraw(GameContext* ctx) {
  const PlayerRecord& p = ctx->players[0];
  const RankingTable& t = ctx->records[RANKING_STORY];
  if (ctx->redraw_static == 1) {
    ctx->redraw_static = 0;
    // The scene's background comes with the two-player table on it, and the sheet's cells are
    // keyed: drawn over it, the two tables' letters and digits would mix. The story table goes
    // onto the bare picture, with its own caption, before the frame shows it.
    SurfaceLoadBitmapRegion(ctx, spSurfBackground, kRankingPicture, 0, kPlayAreaTop, 640, 400, 0, 0, 0);
    SurfaceBlitKeyed(ctx, spSurfBackground, spSurfSprites, 192, 380, plat::Rect{0, 0, 256, 32});
    // Leaves out the letters of the row being entered: painted into the background, they would
    // show through as the letter changes.
    for (int32_t r = 0; r < kRankingRows; ++r) DrawRow(ctx, spSurfBackground, t, r, 150 + 48 * r, r != p.rank_slot);
  }
  ScreenDrawBackground(ctx);
  if (SlotValid(p.rank_slot)) {
    // The row being entered stands where the table's letters stand (screen y 148 + 48 r).
    const int32_t y = 148 + 48 * p.rank_slot;
    for (int32_t k = 0; k < kRankingNameLetters; ++k) {
      const int32_t x = 96 + 32 * k;
      if (k <= p.menu_cursor) {
        const int32_t c = t.name[p.rank_slot][k];
        if (c >= 0 && c < kRankingLetterBlank) {
          const char letter[2] = {static_cast<char>('A' + c), '\0'};
          const int32_t band = k == p.menu_cursor ? g_entry_blink / 8 : 0;
          TextDrawBigLetters(ctx, spSurfBack, spSurfSprites, band, x, y - kPlayAreaTop, letter);
        }
      } else {
        const int32_t sx = 32 * kEntryMarkerColumns[g_entry_blink / 4];
        SurfaceBlitKeyed(ctx, spSurfBack, spSurfSprites, x, y, plat::Rect{sx, 224, sx + 32, 256});
      }
    }
  }
  g_entry_blink = (g_entry_blink + 1) % 16;
  return 1;
}

int32_t RankingWaitDecide(GameContext* ctx) {
  InputPollOnePlayer(ctx, 0);
  if (ctx->menu_command == CMD_DECIDE || ctx->players[0].command == CMD_DECIDE) return 0;
  return 1;
}

int32_t SceneRankingInit(GameContext* ctx) {
  ctx->scene_ticks = 0;
  ctx->scene_limit = kRankingTicks;
  ctx->redraw_static = 0;
  return 1;
}

int32_t SceneRankingRun(GameContext* ctx) {
  if (RankingWaitDecide(ctx) == 0) {
    ctx->next_scene = SCENE_TITLE;
    return 0;
  }
  // One tick per call at most, when more than 10 ms have passed. Ticks 151 to 199 ask for a
  // redraw, tick 200 queues the sound, and the scene moves on to the demo after tick 350.
  if (ctx->scene_ticks <= ctx->scene_limit) {
    const uint32_t now = plat::TickCount();
    if (now - ctx->scene_tick_time > 10) {
      ctx->scene_tick_time = now;
      if (ctx->scene_ticks >= kWipeFirstTick && ctx->scene_ticks <= kWipeSoundTick - 1) ctx->redraw_static = 1;
      if (ctx->scene_ticks == kWipeSoundTick) SoundQueueGlobal(ctx, GSFX_WIPE);
      ++ctx->scene_ticks;
    }
    return 1;
  }
  ctx->next_scene = SCENE_DEMO;
  ctx->stage = plat::CrtRand() % 13;
  return 0;
}

int32_t SceneRankingDraw(GameContext* ctx) {
  if (ctx->redraw_static == 1) {
    ctx->redraw_static = 0;
    // A restore can ask for a redraw before the wipe has begun: the reloaded background
    // already shows table 0 then.
    if (ctx->scene_ticks > kWipeFirstTick) {
      // The tick has already moved on when the requested redraw comes: the request of tick 151 is
      // drawn at 152, giving step 2 and height 60. That of tick 199 is drawn at 200, where 50 is
      // clamped to 49 and the height is 400.
      const int32_t k = std::clamp(ctx->scene_ticks - 150, 2, kWipeSteps - 1);
      const int32_t h = g_wipe_heights[k];
      // The bottom edge stays at y 420 and the picture's top rows show first, so it appears to
      // rise: height 60 covers y 360 to 419.
      SurfaceBlitOpaque(ctx, spSurfBackground, spSurfScenery, 0, 420 - h, plat::Rect{0, 0, 640, h});
    }
  }
  ScreenDrawBackground(ctx);
  return 1;
}

int32_t RankingDrawTable(GameContext* ctx, plat::Surface* dst, int32_t table) {
  if (table != RANKING_TWO_PLAYER && table != RANKING_STORY) return 1;
  const bool story = table == RANKING_STORY;
  // The story table sits 20 pixels higher because the finished wipe copies its picture down to y
  // 420 - 400 = 20: its row 0 goes from 130 to 150, where the two-player row 0 stands.
  const int32_t cy = story ? 0 : 32;
  SurfaceBlitKeyed(ctx, dst, spSurfSprites, 192, story ? 360 : 380, plat::Rect{0, cy, 256, cy + 32});
  const RankingTable& t = ctx->records[table];
  for (int32_t r = 0; r < kRankingRows; ++r) DrawRow(ctx, dst, t, r, (story ? 130 : 150) + 48 * r, true);
  return 1;
}

void ScenesInstallRanking() {
  SceneHooks& h = g_scene_hooks;
  h.scenes[SCENE_RANKING] = SceneRoutines{SceneRankingInit, SceneRankingRun, SceneRankingDraw, nullptr};
  h.scenes[SCENE_NAME_ENTRY] = SceneRoutines{SceneNameEntryInit, SceneNameEntryRun, SceneNameEntryDraw, nullptr};
  h.RankingDrawTable = RankingDrawTable;
  h.NameEntryDrawOverlay = NameEntryDrawOverlay;
  g_engine_hooks.RankingFindSlot = RankingFindSlot;
  g_engine_hooks.NameEntryBegin = NameEntryBegin;
  g_engine_hooks.NameEntryStep = NameEntryStep;
}
