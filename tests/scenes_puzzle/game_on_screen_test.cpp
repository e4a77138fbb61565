// The real game on a private X server: options changed by keys and stored, the first puzzle
// solved with the keys after its hint, and both found in the settings the game writes when
// its quit button is clicked.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

using zavo_test::Sleep;
using zavo_test::WaitFor;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GameOnScreen, OptionsAndTheFirstPuzzleAreSavedAtQuit) {
  for (const char* tool : {"xdotool", "import", "convert"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  // The test program depends on the disc: the game is always there.
  const fs::path game_dir = fs::path(ZAVO_BIN_DIR) / ".." / "disc" / "DAT2";
  ASSERT_TRUE(fs::exists(game_dir / "ZAVO95.EXE")) << game_dir;
  zavo_test::Xvfb x("1024x768x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  const std::string& d = x.display();

  char tmpl[] = "/tmp/zavo_puzzle_screen_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path cfg = tmpl;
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

  ASSERT_TRUE(leave("Return", "main menu"));
  for (int i = 0; i < 4; ++i) screen.Tap("KP_2");
  ASSERT_TRUE(leave("Return", "option screen"));
  screen.Tap("KP_6");  // VS.COM LEVEL: HARD
  screen.Tap("KP_2");
  screen.Tap("KP_6");  // PLAY SIDE: RIGHT
  for (int i = 0; i < 8; ++i) screen.Tap("KP_2");  // down to START BUTTON TO MENU
  ASSERT_TRUE(screen.Shot(&now));
  screen.Keep("options.png");
  ASSERT_TRUE(leave("Return", "main menu: the options stored"));
  for (int i = 0; i < 3; ++i) screen.Tap("KP_2");
  ASSERT_TRUE(leave("Return", "puzzle select"));
  ASSERT_TRUE(leave("Return", "hint of the first puzzle"));
  screen.Keep("hint1.png");
  ASSERT_TRUE(leave("Return", "puzzle play"));
  before = now;
  screen.Tap("Return");  // press start
  Sleep(700);             // the first pair comes
  // Puzzle 1: four pairs, each turned with its child to the left and put in columns 1 and 2,
  // then pushed down; the next pair comes once the last has settled.
  for (int i = 0; i < 4; ++i) {
    screen.Tap("a", 60);
    Sleep(200);
    screen.Tap("KP_4", 60);
    Sleep(200);
    screen.Tap("KP_2", 450);
    if (i < 3) Sleep(1500);
  }
  ASSERT_TRUE(screen.WaitForNextScreen(before, &now, 30000)) << "the puzzle was not solved";
  // The quit button answers once the hint has been written out and the screen stands still.
  ASSERT_TRUE(WaitFor(
      [&] {
        before = now;
        return screen.Shot(&now) && zavo_test::GameScreen::Changed(before, now) == 0.0;
      },
      30000));
  screen.Keep("hint2.png");

  screen.Click(512, 455);  // quit
  int status = 0;
  const bool ended = WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10000);
  if (!ended) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  ASSERT_TRUE(ended) << "the quit button did not end the game";
  const std::string settings = ReadFile(cfg / "settings.reg");
  EXPECT_NE(settings.find("\"COMLEVEL\"=dword:00000002"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"REVERSE\"=dword:00000001"), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"CLEARQUESTION\"=dword:00000000"), std::string::npos) << "puzzle 1 solved\n" << settings;
  std::error_code ec;
  if (!HasFailure()) fs::remove_all(cfg, ec);
}

}  // namespace
