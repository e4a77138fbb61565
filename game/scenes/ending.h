/// @file ending.h
/// The end of the story course (two ending stills, the cast roll and the staff roll) and the
/// puzzle ending.
#pragma once
#include <cstdint>

#include "platform/display.h"

#include "game_context.h"

constexpr int32_t kCastRows = 20;
constexpr int32_t kStaffRows = 60;
constexpr int32_t kStaffRowBytes = 24;  // up to 20 characters and the ending zero
/// The staff roll's lines, one a row; the first five are blank.
extern const char g_staff_table_a[kStaffRows][kStaffRowBytes];
/// The puzzle ending's lines, the same way.
extern const char g_staff_table_b[kStaffRows][kStaffRowBytes];
/// The puzzle ending's walkers: frames of A (4), B and C (2 each) on the extra surface.
extern const plat::Rect g_walker_frames_a[4];
extern const plat::Rect g_walker_frames_b[2];
extern const plat::Rect g_walker_frames_c[2];

// Module state of the rolls (read by the tests).
extern int32_t g_cast_index;
extern uint32_t g_cast_stamp;
extern int32_t g_bounce_y;
extern int32_t g_bounce_speed;
extern int32_t g_bounce_kick;
extern int32_t g_roll_scroll;
extern int32_t g_roll_line;
extern int32_t g_roll_overrun;
// Module state of the puzzle ending.
extern int32_t g_strip_x;          // first strip column in the window, 0 to 639
extern int32_t g_walker_x[3];      // walkers A, B and C
extern int32_t g_walker_run[2];    // B and C: 1 while catching up
extern int32_t g_walker_frame[2];  // B and C: frame 0 or 1

/// Scenes 13 and 14 share these.
int32_t SceneEndingPicInit(GameContext* ctx);
int32_t SceneEndingPicRun(GameContext* ctx);
int32_t SceneEndingPicDraw(GameContext* ctx);

int32_t SceneCastRollInit(GameContext* ctx);
int32_t SceneCastRollRun(GameContext* ctx);
int32_t SceneCastRollDraw(GameContext* ctx);
/// One row of the cast table as a name plate centred on x 320.
int32_t CastRollDrawPlate(GameContext* ctx, int32_t row);

int32_t SceneStaffRollInit(GameContext* ctx);
int32_t SceneStaffRollRun(GameContext* ctx);
int32_t SceneStaffRollDraw(GameContext* ctx);
/// Six rows of the staff table from `g_roll_line` onto the scenery surface, 32 pixels apart.
int32_t StaffRollRenderPage(GameContext* ctx);
/// The same for any table of `kStaffRowBytes`-byte rows and line pitch (the puzzle ending's).
int32_t StaffPageRender(GameContext* ctx, const char (*rows)[kStaffRowBytes], int32_t row_count, int32_t first,
                        int32_t pitch);
/// The cell of a character in the 16x16 roll font, -1 for a blank.
int32_t RollGlyphOf(char c);

int32_t ScenePuzzleEndingInit(GameContext* ctx);
int32_t ScenePuzzleEndingRun(GameContext* ctx);
int32_t ScenePuzzleEndingDraw(GameContext* ctx);
/// Six rows of the second staff table from `g_roll_line` onto the scenery surface, 24 apart.
int32_t PuzzleEndingRenderPage(GameContext* ctx);

/// Installs the story endings and the puzzle ending.
void ScenesInstallEndings();
