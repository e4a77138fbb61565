// Places the game's code reads pictures from: every cell below is copied by a draw routine,
// so the sheets are generated from these numbers.
#pragma once

namespace layout {

struct Rect {
  int x, y, w, h;
};

// The 40 cells of the 16-pixel fonts: digits, capitals, the cursor arrow ('['), ':', '.', '?'.
inline constexpr const char* kFontChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ[:.?";
inline constexpr int kFontCells = 40;
// The glyph font of the cast plates and staff pages: 41 glyphs, 40 a row.
inline constexpr const char* kGlyphChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ()-.^";
inline constexpr int kGlyphCells = 41;

// Toolbar sheet: five buttons (pause, give up, title, minimise, quit), three states each.
inline constexpr int kButtonW = 64, kButtonH = 30, kButtons = 5;
// Toolbar slots on the screen.
inline constexpr int kToolbarY = 440;
inline constexpr int ToolbarSlotX(int s) { return 192 + 96 * s; }

// Blob sheet: 32x32 cells; colour c (1-6) in row 32(c-1), frame f at 32f.
inline constexpr int kCell = 32;
inline constexpr Rect BlobCell(int colour, int frame) { return {32 * frame, 32 * (colour - 1), 32, 32}; }
inline constexpr Rect kGarbageCell = {608, 160, 32, 32};
inline constexpr Rect DiggerWobble(int f) { return {32 * f, 160, 32, 32}; }
inline constexpr Rect kMarkerP = {96, 160, 32, 32};
inline constexpr Rect kWinOne = {64, 192, 16, 16};
inline constexpr Rect kWinTen = {96, 192, 16, 16};
inline constexpr Rect kWinFifty = {128, 192, 32, 32};
inline constexpr Rect kWinHundred = {160, 192, 32, 32};
inline constexpr Rect NameMarker(int k) { return {192 + 32 * k, 192, 16, 16}; }
inline constexpr Rect LargeDigit(int d) { return {224 + 32 * d, 192, 32, 32}; }  // only 1-5 are used
inline constexpr Rect Drill(int f) { return {416 + 64 * f, 192, 64, 64}; }
// Digger digging: dir 0 left, 1 down, 2 right.
inline constexpr Rect DiggerDig(int dir, int f) { return {96 * dir + 32 * f, 224, 32, 32}; }
inline constexpr Rect kGarbageOne = {288, 224, 16, 16};
inline constexpr Rect kGarbageSix = {320, 224, 32, 32};
inline constexpr Rect kGarbageThirty = {352, 224, 32, 32};

// Tile sheet 2003 (64x48): balloon pieces, window-frame tiles and name-plate pieces at once.
inline constexpr int kTileBorder = 8;

// Match screen (screen coordinates; pictures start at screen y 20).
inline constexpr int kFieldLeftX = 31, kFieldRightX = 415, kFieldTop = 20, kFieldW = 192, kFieldH = 384;
inline constexpr Rect kPreviewLeft = {239, 75, 64, 64};
inline constexpr Rect kPreviewRight = {336, 75, 64, 64};
inline constexpr Rect kPortrait = {240, 180, 160, 112};
inline constexpr Rect kScoreLeft = {240, 339, 144, 32};
inline constexpr Rect kScoreRight = {255, 372, 144, 32};

// Title figure sheet 2004.
inline constexpr Rect TitleFigure(int f) { return {0, 176 * f, 256, 176}; }
inline constexpr Rect TitleEyes(int f) { return {256, 32 * f, 80, 32}; }
inline constexpr Rect TitleMouth(int f) { return {336, 32 * f, 32, 32}; }
inline constexpr int kTitleFigureX = 190, kTitleFigureY = 240;  // screen
// Eyes and mouth places (screen) with the figure in frame 0 and in frame 1.
inline constexpr int kTitleEyesX[2] = {270, 310}, kTitleEyesY[2] = {305, 304};
inline constexpr int kTitleMouthX[2] = {285, 325}, kTitleMouthY[2] = {336, 336};

// Menu sheet 2011.
inline constexpr Rect MenuCaption(int k) { return {0, 32 * k, 256, 32}; }
inline constexpr int MenuCaptionScreenY(int k) { return 130 + 40 * k; }
inline constexpr int kMenuCaptionX = 200, kMenuMarkerX = 165;
inline constexpr Rect MenuMarker(int f) { return {32 * f, 320, 32, 32}; }
inline constexpr Rect CoursePanel(int k) { return {256, 112 * k, 160, 112}; }
inline constexpr int CoursePanelScreenX(int k) { return 64 + 176 * k; }
inline constexpr int kCoursePanelScreenY = 148;
inline constexpr Rect kNoteBalloon = {416, 0, 224, 96};
inline constexpr Rect PuzzleCursor(int f) { return {64 + 64 * f, 320, 64, 32}; }
inline constexpr int kPuzzleCursorScreenX = 140;
inline constexpr int PuzzleCursorScreenY(int k) { return 194 + 64 * k; }

// Ranking sheet 2041.
inline constexpr Rect RankCaption(int table) { return {0, table == 1 ? 0 : 32, 256, 32}; }
inline constexpr Rect BigLetter(int band, int g) { return {32 * (g % 13), 96 * band + 32 * (g / 13) + 64, 32, 32}; }
inline constexpr Rect RankDigit(int d) { return {16 * d, 129, 16, 31}; }
inline constexpr Rect RankMarker(int k) { return {32 * k, 224, 32, 32}; }

// Continue sheet 2051.
inline constexpr Rect kContinueBanner = {0, 0, 384, 64};
inline constexpr Rect ContinueDigit(int k) { return {96 * (k % 5), 64 + 128 * (k / 5), 96, 128}; }

// Puzzle-ending walkers 2074.
inline constexpr Rect WalkerA(int f) { return {64 * f, 0, 64, 120}; }
inline constexpr Rect WalkerB(int f) { return {32 * f, 134, 32, 40}; }
inline constexpr Rect WalkerC(int f) { return {64 + 32 * f, 134, 32, 48}; }

// Staff-roll frame 2072 and its text window (relative to the frame).
inline constexpr Rect kStaffWindow = {64, 28, 384, 160};

}  // namespace layout
