/// @file picture_ids.h
/// The bitmap resource numbers: the picture maker writes each under its number, the game loads it
/// by the same name. The numbers themselves are part of the resource script and stay as they are.
#pragma once
#include <cstdint>

enum PictureId : int32_t {
  BMP_LAUNCHER = 100,  // the launcher's disc picture

  BMP_PORTRAIT_FIRST = 1000,  // + opponent 0..15: portrait sheet
  BMP_VERSUS_LOSS = 1016,
  BMP_TALK_SHEET_FIRST = 1020,  // + opponent 0..15: talk figure sheet
  BMP_LESSON_END_SHEET = 1035,  // the last talk sheet, used by the lesson end
  BMP_TALK_MASCOT = 1036,
  BMP_DIALOGUE_GLYPHS_FIRST = 1040,  // + script 0..16: dialogue glyph sheet
  BMP_LESSON_END_GLYPHS = 1056,

  BMP_TITLE = 2000,
  BMP_SCORE_DIGITS = 2001,
  BMP_TILES = 2003,
  BMP_TITLE_FIGURE = 2004,
  BMP_POINTER = 2005,
  BMP_FONT_16 = 2007,  // 16x16 font in eight colours; also the option screen's palette
  BMP_FONT_32 = 2008,
  BMP_MAIN_MENU = 2010,
  BMP_MENU_SHEET = 2011,
  BMP_COURSE_SELECT = 2015,
  BMP_OPTIONS = 2016,
  BMP_INTRO_TILE = 2020,
  BMP_TALK_MEADOW = 2025,
  BMP_TALK_PALACE = 2026,
  BMP_TALK_COAST = 2027,
  BMP_BLOB_SHEET = 2030,
  BMP_RANKING = 2040,
  BMP_RANKING_SHEET = 2041,
  BMP_CONTINUE = 2050,
  BMP_CONTINUE_SHEET = 2051,
  BMP_PUZZLE_SELECT = 2060,
  BMP_PUZZLE_PLAY = 2061,
  BMP_MASCOT = 2062,
  BMP_GOAL_GLYPHS = 2063,
  BMP_PUZZLE_DIGITS = 2064,
  BMP_PUZZLE_HINT = 2065,
  BMP_NUMBER_BOX = 2066,
  BMP_ENDING_PARTY = 2070,
  BMP_ENDING_SUNSET = 2071,
  BMP_STAFF_FRAME = 2072,
  BMP_GLYPH_FONT = 2073,
  BMP_WALKERS = 2074,
  BMP_ENDING_STRIP = 2075,
  BMP_PUZZLE_ENDING = 2076,

  BMP_MATCH_STAGES = 3000,  // stages 3 to 10; also the palette of every match
  BMP_MATCH_LATE = 3001,    // stages 11 to 15
  BMP_MATCH_VERSUS = 3002,
  BMP_MATCH_LESSONS = 3003,  // the lessons, two-player and the demo

  BMP_TOOLBAR = 4000,
};

constexpr int32_t BmpPortrait(int32_t opponent) { return BMP_PORTRAIT_FIRST + opponent; }
constexpr int32_t BmpTalkSheet(int32_t opponent) { return BMP_TALK_SHEET_FIRST + opponent; }
constexpr int32_t BmpDialogueGlyphs(int32_t script) { return BMP_DIALOGUE_GLYPHS_FIRST + script; }
