// Shared set-up of the shell tests: the headless platform with a display, a game window and a
// context, a full set of small stand-in bitmaps whose pixels tell where they came from, and
// recorders for the music calls and the pause sound.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

#include "game_context.h"

namespace shelltest {

/// Palette entry i of every test bitmap: black at 0, cyan at 251, blue at 252, white at 255,
/// everything else distinct by its red channel.
plat::PaletteEntry TestColour(int index);
/// The index a test bitmap holds at (x, y): 10..239, never a key colour's index.
uint8_t BitmapPixel(int32_t id, int32_t x, int32_t y);
/// Pixels set to these indices in a test bitmap show as the key colours.
constexpr uint8_t kIndexCyan = 251;
constexpr uint8_t kIndexBlue = 252;
constexpr uint8_t kIndexWhite = 255;

/// Every bitmap a scene plan loads, at its own size (registered once per test program).
void RegisterTestBitmaps();
/// A short silent WAV under the name (registered once per name).
void RegisterTestWave(const char* name);

uint8_t PixelAt(plat::Surface* surface, int32_t x, int32_t y);
void FillSurface(plat::Surface* surface, uint8_t index);
std::vector<uint8_t> SurfaceBytes(plat::Surface* surface);

/// A recorded music call.
struct MusicCall {
  std::string what;  // "select", "stop", "start"
  std::string file;
  int32_t arg = 0;  // loop for select, flags for stop
};
std::vector<MusicCall>& MusicCalls();

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Makes the pause sound an eight-voice object so that plays can be counted.
  void EnablePauseSoundCount();
  /// Pause sounds played since EnablePauseSoundCount (voices started, up to 8).
  int32_t PauseSoundsPlayed();

  /// Runs steps of the scene machine; returns the phase after each.
  std::vector<int32_t> Steps(int32_t n);

  std::unique_ptr<GameContext> owned_;
  GameContext* ctx = nullptr;
  std::string config_dir_;
};

}  // namespace shelltest
