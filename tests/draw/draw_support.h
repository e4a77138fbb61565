// Shared set-up of the match drawing tests: the headless display with the game's surfaces,
// stand-in sheets whose pixels tell which cell of which sheet was copied where, players with
// fields from text, and frames captured from the flip.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display.h"

#include "game_context.h"

namespace drawtest {

/// The key index of the stand-in blob sheet.
constexpr uint8_t kSheetKey = 255;
/// What the back buffer is filled with before a routine under test draws on it.
constexpr uint8_t kBackFill = 7;

/// Stand-in sheets: at the top-left of each 16 x 16 block two pixels name the block (x / 16
/// and y / 16); the block's bottom-right pixel is the key index on the blob sheet.
uint8_t SheetPixel(int32_t x, int32_t y);    // blob sheet and large font
uint8_t DigitPixel(int32_t x, int32_t y);    // digit sheet
uint8_t SceneryPixel(int32_t x, int32_t y);  // the scene picture

/// The sheet cell whose top-left block lies at (x, y) of a surface: {sheet x, sheet y}, or
/// {-1, -1} when no block of the blob sheet (or large font) starts there.
struct Cell {
  int32_t x = -1, y = -1;
  bool operator==(const Cell&) const = default;
};
Cell SheetCellAt(plat::Surface* surface, int32_t x, int32_t y);
/// The digit-sheet cell at (x, y): {digit column 0..10, row 0..1}, or {-1, -1}.
Cell DigitCellAt(plat::Surface* surface, int32_t x, int32_t y);

/// A sheet cell drawn at a place.
struct Placed {
  int32_t x, y;  // where on the surface
  Cell cell;     // which sheet cell
  bool operator==(const Placed&) const = default;
  bool operator<(const Placed& o) const {
    return std::tie(y, x, cell.y, cell.x) < std::tie(o.y, o.x, o.cell.y, o.cell.x);
  }
};
/// Every place in the rectangle where one of the listed sheet cells starts, sorted by y, x.
std::vector<Placed> FindCells(plat::Surface* surface, const std::vector<Cell>& cells, const plat::Rect& area);
std::string ToString(const std::vector<Placed>& placed);

uint8_t PixelAt(plat::Surface* surface, int32_t x, int32_t y);
std::vector<uint8_t> Bytes(plat::Surface* surface);
void Fill(plat::Surface* surface, uint8_t index);
/// FNV-1a 64 over the indices.
uint64_t HashIndices(const std::vector<uint8_t>& indices);

/// Rows top to bottom, the last one row 12: R B Y G P colours 1..5, X garbage, '.' empty;
/// every blob settled, links computed as the engine does.
void LoadField(PlayerRecord* p, const std::vector<std::string>& rows);
int32_t ColourOf(char c);

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// The scene's surfaces as a match plan leaves them: stand-in sheets, the scene picture on
  /// the scenery and at y 20 on the background; the sprites keyed. Also the restore's reload.
  static int32_t LoadStandInSurfaces(GameContext* ctx);

  /// Both players zeroed and linked, empty fields, preview records of kind preview.
  void ResetPlayers();

  /// The frame the last flip presented, as indices.
  std::vector<uint8_t> PresentedIndices();

  std::unique_ptr<GameContext> owned_;
  GameContext* ctx = nullptr;
};

}  // namespace drawtest
