/*
 * Stands in for the game's resources and music so that shell tests can run without real assets.
 * Bitmaps and waves are built in memory from formulas and registered with the platform, and a
 * pixel read back from a surface can be checked against the same formula. SetUp resets the
 * headless platform, hooks and app state, installs the music recorders, then creates a zeroed
 * context, its window and the display; TearDown releases sounds before their device and then the
 * display. The music call list and the registered resources are static and outlive each fixture.
 */
#include "shell_support.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>

#include "file_bytes.h"
#include "platform/headless.h"
#include "platform/headless_display.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/sound.h"

#include "app.h"
#include "display.h"
#include "engine_hooks.h"
#include "scene_bitmaps.h"
#include "scene_machine.h"
#include "sound_control.h"

namespace shelltest {
namespace {

// Entries hold pointers into the names and blobs. A deque's push_back leaves existing elements
// where they are, whereas a growing vector would move the strings and entries and leave earlier
// pointers dangling.
std::deque<std::vector<uint8_t>> g_blobs;
std::deque<std::string> g_names;
std::deque<plat::ResourceEntry> g_entries;

void Register(const char* type, const std::string& name, std::vector<uint8_t> data) {
  g_blobs.push_back(std::move(data));
  g_names.push_back(name);
  g_entries.push_back({type, g_names.back().c_str(), g_blobs.back().data(), g_blobs.back().size()});
  plat::RegisterResources(&g_entries.back(), 1);
}

using filebytes::PutLe16;
using filebytes::PutLe32;

// An 8-bit DIB (no file header), rows bottom-up, with the test palette.
std::vector<uint8_t> MakeDib(int32_t id, int32_t width, int32_t height) {
  std::vector<uint8_t> v;
  PutLe32(&v, 40);
  PutLe32(&v, static_cast<uint32_t>(width));
  PutLe32(&v, static_cast<uint32_t>(height));
  PutLe16(&v, 1);
  PutLe16(&v, 8);
  PutLe32(&v, 0);
  PutLe32(&v, 0);
  PutLe32(&v, 0);
  PutLe32(&v, 0);
  // All 256 palette entries are declared used, matching the 256 four-byte entries written below in
  // blue, green, red, zero order.
  PutLe32(&v, 256);
  PutLe32(&v, 0);
  for (int i = 0; i < 256; ++i) {
    const plat::PaletteEntry c = TestColour(i);
    v.push_back(c.blue);
    v.push_back(c.green);
    v.push_back(c.red);
    v.push_back(0);
  }
  // DIB rows are padded to a multiple of four bytes: the 513-wide bitmap 2072 gets a stride of
  // 516, so three zero bytes end each row.
  const int32_t stride = (width + 3) & ~3;
  // A positive height means the last row is stored first, so counting down keeps y = 0 of
  // BitmapPixel at the top of the picture.
  for (int32_t row = height - 1; row >= 0; --row) {
    for (int32_t x = 0; x < stride; ++x) v.push_back(x < width ? BitmapPixel(id, x, row) : 0);
  }
  return v;
}

struct Size {
  int32_t w, h;
};

std::map<int32_t, Size> BitmapSizes() {
  std::map<int32_t, Size> m;
  for (int32_t id = 1000; id <= 1016; ++id) m[id] = {640, 128};
  for (int32_t id = 1020; id <= 1035; ++id) m[id] = {480, 300};
  // Must follow the loop over 1020 to 1035, which has already given 1021 the size 480 by 300.
  m[1021] = {640, 128};
  m[1036] = {480, 400};
  for (int32_t id = 1040; id <= 1056; ++id) m[id] = {512, 256};
  for (int32_t id : {2000, 2010, 2011, 2015, 2016, 2025, 2026, 2027, 2040, 2050,
                     2060, 2061, 2065, 2070, 2071, 2076, 3000, 3001, 3002, 3003}) {
    m[id] = {640, 400};
  }
  m[2001] = {176, 64};
  m[2003] = {64, 48};
  m[2004] = {640, 352};
  m[2005] = {12, 20};
  m[2007] = {640, 128};
  m[2008] = {640, 32};
  m[2020] = {240, 160};
  m[2030] = {640, 256};
  m[2041] = {416, 256};
  m[2051] = {512, 340};
  m[2062] = {640, 128};
  m[2063] = {640, 96};
  m[2064] = {160, 32};
  m[2066] = {224, 64};
  m[2072] = {513, 209};
  m[2073] = {640, 32};
  m[2074] = {192, 192};
  m[2075] = {640, 192};
  m[4000] = {320, 90};
  return m;
}

int32_t RecordSelect(void*, const char* file, int32_t loop) {
  // A null file is recorded as an empty string, since a std::string cannot be built from a null
  // pointer.
  MusicCalls().push_back({"select", file != nullptr ? file : "", loop});
  return 1;
}
int32_t RecordStop(void*, int32_t flags) {
  MusicCalls().push_back({"stop", "", flags});
  return 1;
}
int32_t RecordStart(GameContext*) {
  MusicCalls().push_back({"start", "", 0});
  return 1;
}

}  // namespace

plat::PaletteEntry TestColour(int i) {
  switch (i) {
    case 0: return {0, 0, 0, 0};
    case kIndexCyan: return {0, 248, 248, 0};
    case kIndexBlue: return {0, 0, 255, 0};
    case kIndexWhite: return {255, 255, 255, 0};
    // Red alone keeps these entries distinct, as blue repeats after 251 steps. Entry 100 becomes
    // red 100, green 155, blue 249.
    default: return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 5) % 251), 0};
  }
}

uint8_t BitmapPixel(int32_t id, int32_t x, int32_t y) {
  // Each 4 by 4 block shares one index, and the remainder of 0 to 229 plus 10 stays below the key
  // colours at 251 and up. For id 2001 at (8, 4): 26013 + 2 + 3 = 26018, remainder 28, index 38.
  return static_cast<uint8_t>(10 + (id * 13 + x / 4 + (y / 4) * 3) % 230);
}

void RegisterTestBitmaps() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const auto& [id, size] : BitmapSizes()) Register("BITMAP", std::to_string(id), MakeDib(id, size.w, size.h));
}

void RegisterTestWave(const char* name) {
  static std::set<std::string> made;
  // insert reports false in second for a name already made, so a repeated call registers nothing.
  if (!made.insert(name).second) return;
  // 1100 samples of 8-bit mono silence at 11025 Hz.
  std::vector<uint8_t> v = filebytes::WavImage(1, 11025, 8, std::vector<uint8_t>(1100, 128));
  Register("WAV", name, std::move(v));
}

uint8_t PixelAt(plat::Surface* surface, int32_t x, int32_t y) {
  plat::SurfaceLock lock;
  EXPECT_EQ(plat::LockSurface(surface, &lock), plat::DisplayResult::Ok);
  const uint8_t v = lock.pixels[y * lock.pitch + x];
  plat::UnlockSurface(surface);
  return v;
}

void FillSurface(plat::Surface* surface, uint8_t index) { plat::FillRect(surface, nullptr, index); }

std::vector<uint8_t> SurfaceBytes(plat::Surface* surface) {
  plat::SurfaceLock lock;
  std::vector<uint8_t> out;
  if (plat::LockSurface(surface, &lock) != plat::DisplayResult::Ok) return out;
  // Copies only the visible width of each row and leaves out the bytes between width and pitch, so
  // the result is width times height bytes. A failed lock yields an empty vector.
  for (int y = 0; y < lock.height; ++y)
    out.insert(out.end(), lock.pixels + y * lock.pitch, lock.pixels + y * lock.pitch + lock.width);
  plat::UnlockSurface(surface);
  return out;
}

std::vector<MusicCall>& MusicCalls() {
  static std::vector<MusicCall> calls;
  return calls;
}

void ShellTest::SetUp() {
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::headless::Reset();
  plat::headless::ResetDisplay();
  plat::headless::ResetSound();
  char dir[] = "/tmp/zavo_shell_test_XXXXXX";
  // mkdtemp writes the unique name over the X characters in place, which is why dir is a writable
  // array and not a pointer to a literal.
  ASSERT_NE(mkdtemp(dir), nullptr);
  config_dir_ = dir;
  setenv("ZAVO_CONFIG_DIR", dir, 1);

  AppResetForTests();
  SceneHooksReset();
  EngineHooksReset();
  g_scene_hooks.MusicSelect = RecordSelect;
  g_scene_hooks.MusicStop = RecordStop;
  g_scene_hooks.MusicStart = RecordStart;
  // The list is static, so calls recorded by the previous test would otherwise still be in it.
  MusicCalls().clear();
  RegisterTestBitmaps();

  owned_ = std::make_unique<GameContext>();
  std::memset(owned_.get(), 0, sizeof(GameContext));
  ctx = owned_.get();
  // The counter outlives the fixture, giving each test in the process a window class name of its
  // own.
  static int window_class = 0;
  const std::string cls = "shell test " + std::to_string(window_class++);
  ASSERT_TRUE(plat::RegisterWindowClass(cls.c_str(), AppZAVOWndProc, 1));
  ctx->hwnd = plat::CreateAppWindow(cls.c_str(), "test", 640, 480);
  ASSERT_NE(ctx->hwnd, 0u);
  plat::SetWindowLongValue(ctx->hwnd, 0, reinterpret_cast<intptr_t>(ctx));
  ASSERT_EQ(AppZAVOInitDirectDraw(ctx), 1);
  g_surfaces_reload_scene = SceneLoadBitmaps;
  for (int32_t p = 0; p < 2; ++p) {
    // The context was zeroed above, so the links between players have to be set by hand; 1 - p
    // pairs player 0 with 1 and player 1 with 0.
    ctx->players[p].next_state = kNoState;
    ctx->players[p].context = ctx;
    ctx->players[p].opponent = &ctx->players[1 - p];
  }
}

void ShellTest::TearDown() {
  // Slot 7 is filled only by EnablePauseSoundCount, and it must go before the device it was
  // created on. A test that fills another slot destroys that object itself before it ends.
  if (g_sfx_global[7] != nullptr) {
    SoundObjDestroy(g_sfx_global[7]);
    g_sfx_global[7] = nullptr;
  }
  if (g_sound_device != nullptr) {
    plat::SoundDeviceRelease(g_sound_device);
    g_sound_device = nullptr;
  }
  AppZAVOTermDirectDraw(ctx);
  g_surfaces_reload_scene = nullptr;
  plat::headless::Reset();
  std::string cmd = "rm -rf '" + config_dir_ + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "could not remove " << config_dir_;
}

void ShellTest::EnablePauseSoundCount() {
  RegisterTestWave("IDW_41");
  g_sound_device = plat::SoundDeviceCreate();
  ASSERT_NE(g_sound_device, nullptr);
  g_sfx_global[7] = SoundObjCreate(g_sound_device, "IDW_41", 8);
  ASSERT_NE(g_sfx_global[7], nullptr);
  ctx->sound_ready = 1;
  ctx->options.sound_on = 1;
}

int32_t ShellTest::PauseSoundsPlayed() {
  int32_t n = 0;
  // Counts voices that are playing at this moment: one that has stopped, or whose status cannot be
  // read, adds nothing.
  for (plat::SoundBuffer* b : g_sfx_global[7]->buffers) {
    uint32_t status = 0;
    if (plat::SoundBufferGetStatus(b, &status) && (status & plat::kSoundStatusPlaying) != 0) ++n;
  }
  return n;
}

// The phase is read after each step, so six steps begun in the leave phase give 5, 5, 5, 5, 5, 1.
std::vector<int32_t> ShellTest::Steps(int32_t n) {
  std::vector<int32_t> phases;
  for (int32_t i = 0; i < n; ++i) {
    SceneManagerStep(ctx);
    phases.push_back(ctx->scene_phase);
  }
  return phases;
}

}  // namespace shelltest
