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
  using Picture = std::vector<uint8_t>;
  using zavo_test::GameScreen;
  Picture now;
  ASSERT_TRUE(screen.WaitForFirstScreen(&now, 60000)) << "the title never showed";
  // Player 2's level list: the marker beside row k (levels 1, 3 and 5) of "SELECT LEVEL".
  auto level_list = [](const Picture& p) { return GameScreen::Ink(p, 420, 40, 620, 66) > 100; };
  auto marker_at = [](const Picture& p, int k) {
    return GameScreen::Ink(p, 437, 120 + 65 * k, 458, 141 + 65 * k) > 40;
  };
  // The name entry on player 2's side: "YOUR NAME?" and three letter places under it; a place
  // not reached yet shows a wide bar on its top row, a letter does not, a blank shows nothing.
  auto overlay_shown = [](const Picture& p) { return GameScreen::Ink(p, 432, 212, 464, 228) > 20; };
  auto slot_ink = [](const Picture& p, int k) { return GameScreen::Ink(p, 481 + 16 * k, 240, 495 + 16 * k, 262); };
  auto slot_letter = [](const Picture& p, int k) {
    for (int y = 240; y < 262; ++y) {
      const int row = GameScreen::Ink(p, 481 + 16 * k, y, 495 + 16 * k, y + 1);
      if (row > 0) return row < 8;  // the first lit row: narrow for a letter, wide for the bar
    }
    return false;
  };

  ASSERT_TRUE(screen.Leave("Return", &now)) << "no main menu";
  ASSERT_TRUE(screen.MenuTo(2, &now)) << "the highlight did not reach the two-player row";
  ASSERT_TRUE(screen.Leave("Return", &now)) << "no two-player screen";
  ASSERT_TRUE(screen.Press("Return", level_list)) << "player 2 did not join";
  ASSERT_TRUE(screen.Press("KP_2", [&](const Picture& p) { return marker_at(p, 1); }));
  ASSERT_TRUE(screen.Press("KP_2", [&](const Picture& p) { return marker_at(p, 2); }));
  // Level 5: the game starts at 90000.
  ASSERT_TRUE(screen.Press("Return", [&](const Picture& p) { return !level_list(p); })) << "no game";
  // Each pair pushed down for a few steps at a time until the field tops out and the name is
  // asked for. A press of at most six steps that spans the game's end moves no letter.
  bool asked = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!asked && std::chrono::steady_clock::now() < deadline) {
    screen.Tap("KP_2");
    zavo_test::Sleep(100);
    asked = screen.Shot(&now) && overlay_shown(now);
  }
  ASSERT_TRUE(asked) << "no name entry on player 2's side";
  screen.Keep("name_entry.png");
  // Z (up from A through the blank), A as it stands, and a blank (up once from A).
  ASSERT_TRUE(screen.Press("KP_8", [&](const Picture& p) { return slot_ink(p, 0) < 5; })) << "no blank";
  ASSERT_TRUE(screen.Press("KP_8", [&](const Picture& p) { return slot_ink(p, 0) > 20; })) << "no Z";
  ASSERT_TRUE(screen.Press("Return", [&](const Picture& p) { return slot_letter(p, 1); })) << "no second letter";
  ASSERT_TRUE(screen.Press("Return", [&](const Picture& p) { return slot_letter(p, 2); })) << "no third letter";
  ASSERT_TRUE(screen.Press("KP_8", [&](const Picture& p) { return slot_ink(p, 2) < 5; })) << "no blank";
  screen.Keep("name_typed.png");
  // The last letter decided: the row is written and player 2's side shows "press start" again.
  ASSERT_TRUE(screen.Press("Return", [&](const Picture& p) { return !overlay_shown(p); }))
      << "the name entry did not end";
  // The quit button of the toolbar.
  screen.Click(512, 455);
  int status = 0;
  const bool ended = zavo_test::WaitForExit(pid, &status, 10000);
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
  EXPECT_EQ(Le32(rec, 8), 26);  // blank
  EXPECT_EQ(Le32(rec, 64), 5000) << "the old row 0 moved down";
  std::error_code ec;
  if (!HasFailure()) fs::remove_all(cfg, ec);
}

}  // namespace
