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

#include "game_on_screen.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;

using zavo_test::RunOn;
using zavo_test::Sleep;
using zavo_test::WaitFor;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GameOnScreen, OptionsAndTheFirstPuzzleAreSavedAtQuit) {
  for (const char* tool : {"xdotool", "import"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const fs::path game_dir = fs::path(ZAVO_BIN_DIR) / ".." / "disc" / "DAT2";
  if (!fs::exists(game_dir / "ZAVO95.EXE")) GTEST_SKIP() << "the game is not built";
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
  RunOn(d, "xdotool mousemove --window " + window + " 300 150");
  Sleep(2500);  // the title's fade-in
  auto key = [&](const char* k, int hold_ms, int after_ms) {
    RunOn(d, std::string("xdotool keydown ") + k);
    Sleep(hold_ms);
    RunOn(d, std::string("xdotool keyup ") + k);
    Sleep(after_ms);
  };
  auto shot = [&](const char* name) { RunOn(d, "import -window root " + (cfg / name).string()); };

  key("Return", 110, 1800);  // title -> main menu
  for (int i = 0; i < 4; ++i) key("KP_2", 110, 250);
  key("Return", 110, 2200);  // options
  key("KP_6", 110, 250);     // VS.COM LEVEL: HARD
  key("KP_2", 110, 250);
  key("KP_6", 110, 250);     // PLAY SIDE: RIGHT
  for (int i = 0; i < 8; ++i) key("KP_2", 110, 250);  // down to START BUTTON TO MENU
  shot("options.png");
  key("Return", 110, 2200);  // stored, back to the main menu
  for (int i = 0; i < 3; ++i) key("KP_2", 110, 250);
  key("Return", 110, 2200);  // puzzle select
  key("Return", 110, 2800);  // START: the first puzzle's hint
  shot("hint1.png");
  key("Return", 110, 2500);  // play
  key("Return", 110, 800);   // press start
  // Puzzle 1: four pairs, each turned with its child to the left and put in columns 1 and 2.
  for (int i = 0; i < 4; ++i) {
    key("a", 60, 300);
    key("KP_4", 60, 300);
    key("KP_2", 450, 1600);
  }
  Sleep(3500);
  shot("hint2.png");

  RunOn(d, "xdotool mousemove --window " + window + " 512 455 click 1");  // quit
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
