// The real game on a private X server: two-player mode from the main menu with player 2's
// keypad keys, a game played to its end, the name entry on player 2's side, and the new
// ranking row found in the settings the game writes when its quit button is clicked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game_on_screen.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

using zavo_test::WaitFor;

// 200 bytes of ranking records: table 0 (two-player) with low scores, table 1 zero.
std::string RecordsHex() {
  std::vector<uint8_t> b(200, 0);
  const int32_t scores[5] = {5000, 4000, 3000, 2000, 1000};
  for (int r = 0; r < 5; ++r)
    for (int i = 0; i < 4; ++i) b[60 + 4 * r + i] = static_cast<uint8_t>(scores[r] >> (8 * i));
  std::string hex;
  char cell[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%02x", b[i]);
    hex += (i ? "," : "") + std::string(cell);
  }
  return hex;
}

// The RECORDS value of a settings file, or empty.
std::vector<uint8_t> ReadRecords(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const size_t at = text.find("\"RECORDS\"=hex:");
  std::vector<uint8_t> out;
  if (at == std::string::npos) return out;
  size_t end = text.find("\n\"", at + 1);
  const std::string body = text.substr(at + 14, end == std::string::npos ? std::string::npos : end - at - 14);
  // Pairs of hex digits between the commas, line continuations and indents.
  for (size_t i = 0; i + 1 < body.size(); ++i) {
    if (std::isxdigit(static_cast<unsigned char>(body[i])) && std::isxdigit(static_cast<unsigned char>(body[i + 1]))) {
      out.push_back(static_cast<uint8_t>(std::stoi(body.substr(i, 2), nullptr, 16)));
      ++i;
    }
  }
  return out;
}

int32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(GameOnScreen, TwoPlayerGameEndsInTheNameEntryAndTheRowIsSavedAtQuit) {
  for (const char* tool : {"xdotool", "import", "convert"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  // The test program depends on the disc: the game is always there.
  const fs::path game_dir = fs::path(ZAVO_BIN_DIR) / ".." / "disc" / "DAT2";
  ASSERT_TRUE(fs::exists(game_dir / "ZAVO95.EXE")) << game_dir;
  zavo_test::Xvfb x("1024x768x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const std::string& d = x.display();

  char tmpl[] = "/tmp/zavo_modes_screen_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path cfg = tmpl;
  {
    std::ofstream out(cfg / "settings.reg");
    out << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\DWERN\\ZAVO95]\n; class: OPTION\n";
    out << "\"ENABLE10KEY\"=dword:00000001\n\"RECORDS\"=hex:" << RecordsHex() << "\n";
  }
  const std::string log = (cfg / "game.log").string();
  const pid_t pid = zavo_test::StartGame(game_dir, d, cfg, log);
  ASSERT_GT(pid, 0);
  const std::string window = zavo_test::FindGameWindow(d, 15000);
  if (window.empty()) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "no game window";
  }
  zavo_test::GameScreen screen(d, window, cfg);
  // The pointer rests on the window, away from the menus, so the keys go to it.
  screen.MovePointer(600, 20);
  std::vector<uint8_t> before, now;
  ASSERT_TRUE(screen.WaitForFirstScreen(&now, 20000)) << "the title never showed";
  // A key that leaves a screen is let go long before the next screen can read keys.
  auto leave = [&](const char* k, const char* what) {
    before = now;
    screen.Tap(k, 150);
    return screen.WaitForNextScreen(before, &now, 20000) ? ::testing::AssertionSuccess()
                                                         : ::testing::AssertionFailure() << "no " << what;
  };
  // Is the name-entry overlay on player 2's side? The start of "YOUR NAME?" is light on the
  // dark field, over the two left columns, which the pairs dropped straight down never reach.
  auto overlay_shown = [&] {
    if (!screen.Shot(&now)) return false;
    double light = 0;
    for (int y = 212; y < 228; ++y)
      for (int x = 432; x < 464; ++x)
        for (int c = 0; c < 3; ++c) light = std::max(light, now[(static_cast<size_t>(y) * 640 + x) * 3 + c] / 255.0);
    return light > 0.7;
  };

  ASSERT_TRUE(leave("Return", "main menu"));
  screen.Tap("KP_2");
  screen.Tap("KP_2");
  ASSERT_TRUE(leave("Return", "two-player screen"));
  screen.Tap("Return");  // player 2 joins
  screen.Tap("KP_2");
  screen.Tap("KP_2");
  screen.Tap("Return");  // level 5: the game starts at 90000
  // Each pair pushed down for a few steps at a time until the field tops out and the name is
  // asked for. A hold of 120 ms (about seven steps) ends before a held key could move the first
  // letter of a name entry that opened during it (the tenth step after the game ends).
  bool asked = false;
  for (int i = 0; i < 400 && !asked; ++i) {
    screen.Tap("KP_2", 120);
    asked = overlay_shown();
  }
  ASSERT_TRUE(asked) << "no name entry on player 2's side";
  screen.Keep("name_entry.png");
  screen.Tap("KP_8");  // blank
  screen.Tap("KP_8");  // Z
  screen.Tap("Return");
  screen.Tap("Return");
  screen.Tap("KP_2");  // B
  // The last letter decided: the row is written and player 2's side shows "press start" again.
  screen.Tap("Return");
  ASSERT_TRUE(WaitFor([&] { return !overlay_shown(); }, 20000)) << "the name entry did not end";
  // The quit button of the toolbar.
  screen.Click(512, 455);
  int status = 0;
  const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10000);
  if (!ended) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(ended) << "the game did not quit";

  const std::vector<uint8_t> rec = ReadRecords(cfg / "settings.reg");
  ASSERT_EQ(rec.size(), 200u);
  EXPECT_GE(Le32(rec, 60), 90000) << "player 2's game took row 0";
  EXPECT_EQ(Le32(rec, 0), 25);  // Z
  EXPECT_EQ(Le32(rec, 4), 0);   // A
  EXPECT_EQ(Le32(rec, 8), 1);   // B
  EXPECT_EQ(Le32(rec, 64), 5000) << "the old row 0 moved down";
  std::error_code ec;
  fs::remove_all(cfg, ec);
}

}  // namespace
