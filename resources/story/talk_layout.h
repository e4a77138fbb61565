// Where the talk scenes' figures lie on a talk sheet, shared by the picture maker (which draws
// them there) and the game's talk scripts (which show them). The standing figure is the cast
// roll's rectangle; the talking figure stands beside it (or below, when the sheet is too
// narrow); the blinking figure beside those. The player's sheet (member 16) keeps its talking
// still below the standing figure and the blinking one at (112, 0).
#pragma once

namespace zavo::story {

struct SheetCell {
  int x, y, w, h;
};

inline SheetCell TalkFigureCell(int member, SheetCell standing, int sheet_w) {
  if (member == 16) return SheetCell{0, 112, 96, 112};
  int tx = standing.x + standing.w + 16;
  if (tx + standing.w > sheet_w) tx = 0;
  const int ty = tx == 0 ? standing.y + standing.h + 8 : standing.y;
  return SheetCell{tx, ty, standing.w, standing.h};
}

// False when the sheet has no room for it.
inline bool TalkBlinkCell(int member, SheetCell standing, int sheet_w, int sheet_h, SheetCell* out) {
  if (member == 16) {
    *out = SheetCell{112, 0, standing.w, standing.h};
    return true;
  }
  const SheetCell talk = TalkFigureCell(member, standing, sheet_w);
  const int bx = talk.x + talk.w + 16;
  if (bx + standing.w <= sheet_w) {
    *out = SheetCell{bx, talk.y, standing.w, standing.h};
    return true;
  }
  const int by = (talk.y > standing.y ? talk.y : standing.y) + standing.h + 8;
  if (by + standing.h <= sheet_h) {
    *out = SheetCell{0, by, standing.w, standing.h};
    return true;
  }
  return false;
}

}  // namespace zavo::story
