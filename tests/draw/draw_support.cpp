#include "draw_support.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/crt.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/platform.h"
#include "platform/window.h"

#include "display.h"
#include "engine.h"
#include "engine_hooks.h"
#include "scene_machine.h"

namespace drawtest {
namespace {

intptr_t QuietWndProc(plat::WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// Rows advance by the pitch, which may exceed the width. A failed lock ends only this function,
// since ASSERT_EQ returns from the function it stands in.
void Paint(plat::Surface* surface, uint8_t (*pixel)(int32_t, int32_t)) {
  plat::SurfaceLock lock;
  ASSERT_EQ(plat::LockSurface(surface, &lock), plat::DisplayResult::Ok);
  for (int32_t y = 0; y < lock.height; ++y)
    for (int32_t x = 0; x < lock.width; ++x) lock.pixels[y * lock.pitch + x] = pixel(x, y);
  plat::UnlockSurface(surface);
}

}  // namespace

// The marker ranges do not overlap, so a pixel pair identifies one block: (416, 192) is block 26,
// 12 and gives 27 and then 62. The back buffer fill of 7 lies within 1..40, but its right
// neighbour is 7 too, not 50..68, so plain fill is not taken for a cell.
uint8_t SheetPixel(int32_t x, int32_t y) {
  const int32_t bx = x / 16, by = y / 16, lx = x % 16, ly = y % 16;
  if (lx == 0 && ly == 0) return static_cast<uint8_t>(1 + bx);   // 1..40
  if (lx == 1 && ly == 0) return static_cast<uint8_t>(50 + by);  // 50..68
  if (lx == 15 && ly == 15) return kSheetKey;
  // The filling changes every 4 pixels, so a slightly shifted copy shows. Pixel (433, 214) gives
  // 100 + (189 + 39 + 0 + 5) % 90 = 153.
  return static_cast<uint8_t>(100 + (bx * 7 + by * 3 + lx / 4 + (ly / 4) * 5) % 90);  // 100..189
}

uint8_t DigitPixel(int32_t x, int32_t y) {
  const int32_t bx = x / 16, by = y / 16;
  if (x % 16 == 0 && y % 16 == 0) return static_cast<uint8_t>(201 + bx);  // 201..211
  if (x % 16 == 1 && y % 16 == 0) return static_cast<uint8_t>(220 + by);  // 220..223
  return static_cast<uint8_t>(230 + (bx + by) % 10);
}

// Stays within 70..89, outside the marker ranges of both kinds of sheet, so scenery is not
// mistaken for a cell.
uint8_t SceneryPixel(int32_t x, int32_t y) { return static_cast<uint8_t>(70 + ((x / 8) * 3 + y / 8) % 20); }

uint8_t PixelAt(plat::Surface* surface, int32_t x, int32_t y) {
  plat::SurfaceLock lock;
  if (plat::LockSurface(surface, &lock) != plat::DisplayResult::Ok) {
    ADD_FAILURE() << "surface cannot be read";
    return 0;
  }
  uint8_t v = 0;
  // A place outside the surface reads as 0, which is no marker, so a cell lookup at the right edge
  // comes back empty.
  if (x >= 0 && y >= 0 && x < lock.width && y < lock.height) v = lock.pixels[y * lock.pitch + x];
  plat::UnlockSurface(surface);
  return v;
}

// Rows are packed without the pitch padding, so pixel (x, y) is at y * width + x and two snapshots
// compare by picture alone.
std::vector<uint8_t> Bytes(plat::Surface* surface) {
  std::vector<uint8_t> out;
  plat::SurfaceLock lock;
  if (plat::LockSurface(surface, &lock) != plat::DisplayResult::Ok) return out;
  for (int32_t y = 0; y < lock.height; ++y)
    out.insert(out.end(), lock.pixels + y * lock.pitch, lock.pixels + y * lock.pitch + lock.width);
  plat::UnlockSurface(surface);
  return out;
}

void Fill(plat::Surface* surface, uint8_t index) { plat::FillRect(surface, nullptr, index); }

uint64_t HashIndices(const std::vector<uint8_t>& indices) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t v : indices) {
    h ^= v;
    h *= 1099511628211ull;
  }
  return h;
}

Cell SheetCellAt(plat::Surface* surface, int32_t x, int32_t y) {
  const uint8_t a = PixelAt(surface, x, y), b = PixelAt(surface, x + 1, y);
  if (a < 1 || a > 40 || b < 50 || b > 68) return {};
  return {16 * (a - 1), 16 * (b - 50)};
}

Cell DigitCellAt(plat::Surface* surface, int32_t x, int32_t y) {
  const uint8_t a = PixelAt(surface, x, y), b = PixelAt(surface, x + 1, y);
  // A digit is two blocks high, so an odd block row is the lower half of one and is refused. The
  // pair 202, 222 gives {1, 1}.
  if (a < 201 || a > 211 || b < 220 || b > 223 || (b - 220) % 2 != 0) return {};
  return {a - 201, (b - 220) / 2};
}

std::vector<Placed> FindCells(plat::Surface* surface, const std::vector<Cell>& cells, const plat::Rect& area) {
  std::vector<Placed> out;
  const std::vector<uint8_t> px = Bytes(surface);
  const int32_t w = plat::SurfaceWidth(surface);
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // The pair needs x + 1 inside the area as well. A 32 x 32 cell carries four block markers; the
    // list of wanted cells keeps the inner ones out of the result.
    for (int32_t x = area.left; x + 1 < area.right; ++x) {
      const uint8_t a = px[y * w + x], b = px[y * w + x + 1];
      if (a < 1 || a > 40 || b < 50 || b > 68) continue;
      const Cell c{16 * (a - 1), 16 * (b - 50)};
      if (std::find(cells.begin(), cells.end(), c) != cells.end()) out.push_back({x, y, c});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ToString(const std::vector<Placed>& placed) {
  std::ostringstream s;
  for (const Placed& p : placed) s << "(" << p.x << "," << p.y << ":" << p.cell.x << "," << p.cell.y << ") ";
  return s.str();
}

int32_t ColourOf(char c) {
  switch (c) {
    case 'R': return COLOUR_RED;
    case 'B': return COLOUR_BLUE;
    case 'Y': return COLOUR_YELLOW;
    case 'G': return COLOUR_GREEN;
    case 'P': return COLOUR_PURPLE;
    case 'X': return COLOUR_GARBAGE;
    default: return COLOUR_NONE;
  }
}

void LoadField(PlayerRecord* p, const std::vector<std::string>& rows) {
  BlobTableClear(p);
  // The text is aligned to the bottom of the field: three lines fill rows 10 to 12. BlobSpawn
  // takes half rows, so these become 20, 22 and 24.
  const int32_t first = kFieldRows - static_cast<int32_t>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int32_t x = 0; x < kFieldColumns && x < static_cast<int32_t>(rows[i].size()); ++x) {
      const int32_t c = ColourOf(rows[i][x]);
      if (c != COLOUR_NONE) BlobSpawn(p, x, (first + static_cast<int32_t>(i)) * 2, c, BLOB_SETTLED);
    }
  }
  FieldRebuildColours(p);
  FieldUpdateLinks(p);
}

int32_t DrawTest::LoadStandInSurfaces(GameContext* ctx) {
  Paint(spSurfSprites, SheetPixel);
  Paint(spSurfFontLarge, SheetPixel);
  Paint(spSurfDigits, DigitPixel);
  Paint(spSurfScenery, SceneryPixel);
  plat::SetColourKey(spSurfSprites, kSheetKey, kSheetKey);
  // The scenery covers only y 20 to 419 of the background, so the clear gives the strips above and
  // below it a known content.
  SurfaceClear(ctx, spSurfBackground);
  plat::CopyRect(spSurfBackground, 0, 20, spSurfScenery, plat::Rect{0, 0, 640, 400}, false);
  return 1;
}

void DrawTest::SetUp() {
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::headless::Reset();
  plat::headless::ResetDisplay();
  SceneHooksReset();
  EngineHooksReset();
  owned_ = std::make_unique<GameContext>();
  std::memset(owned_.get(), 0, sizeof(GameContext));
  ctx = owned_.get();
  // The counter outlives the fixture object, so each test in the process registers a class name of
  // its own.
  static int window_class = 0;
  const std::string cls = "draw test " + std::to_string(window_class++);
  ASSERT_TRUE(plat::RegisterWindowClass(cls.c_str(), QuietWndProc, 1));
  ctx->hwnd = plat::CreateAppWindow(cls.c_str(), "draw test", 640, 480);
  ASSERT_NE(ctx->hwnd, 0u);
  ASSERT_EQ(AppZAVOInitDirectDraw(ctx), 1);
  g_surfaces_reload_scene = LoadStandInSurfaces;
  LoadStandInSurfaces(ctx);
  Fill(spSurfBack, kBackFill);
  ResetPlayers();
  // Seeded last, so a test starts from the same random sequence whatever the set-up drew from it.
  plat::CrtSrand(1);
}

void DrawTest::TearDown() {
  AppZAVOTermDirectDraw(ctx);
  g_surfaces_reload_scene = nullptr;
  SceneHooksReset();
  plat::headless::Reset();
}

// Also called between the cases of one test, to drop the blobs and counters the previous case
// left.
void DrawTest::ResetPlayers() {
  PlayerRecordsSetUp(ctx);
  for (PlayerRecord& p : ctx->players) {
    p.state = PSTATE_TURN_WAIT;
    p.next_blobs[0].kind = BLOB_PREVIEW;
    p.next_blobs[1].kind = BLOB_PREVIEW;
  }
}

std::vector<uint8_t> DrawTest::PresentedIndices() {
  plat::headless::PresentedFrame f;
  EXPECT_TRUE(plat::headless::LastPresentedFrame(&f));
  return f.indices;
}

}  // namespace drawtest
