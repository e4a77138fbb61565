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
  using Picture = std::vector<uint8_t>;
  using zavo_test::GameScreen;
  Picture before, now;
  ASSERT_TRUE(screen.WaitForFirstScreen(&now, 60000)) << "the title never showed";
  // The option screen's rows of text (eight settings, then "RANKING INITIALIZE" and "START
  // BUTTON TO MENU"); the chosen one blinks between orange and the others' light blue.
  int row = 0;
  auto row_top = [](int k) { return k < 8 ? 52 + 32 * k : (k == 8 ? 356 : 388); };
  auto orange_in = [&](const Picture& p, int k) {
    int n = 0;
    for (int y = row_top(k); y < row_top(k) + 15; ++y)
      for (int x = 40; x < 620; ++x) {
        const uint8_t* c = p.data() + (static_cast<size_t>(y) * 640 + x) * 3;
        if (c[0] > 200 && c[1] > 110 && c[1] < 200 && c[2] < 100) ++n;
      }
    return n > 20;
  };
  // The text of the chosen row's value, lit pixels whatever colour they blink in.
  auto value_lit = [&](const Picture& p) {
    std::vector<bool> lit;
    for (int y = row_top(row); y < row_top(row) + 15; ++y)
      for (int x = 330; x < 620; ++x) lit.push_back(GameScreen::Ink(p, x, y, x + 1, y + 1) > 0);
    return lit;
  };
  auto option_down = [&] {
    ++row;
    return screen.Press("KP_2", [&](const Picture& p) { return orange_in(p, row); });
  };
  auto option_right = [&] {
    if (!screen.Shot(&now)) return false;
    const std::vector<bool> was = value_lit(now);
    return screen.Press("KP_6", [&](const Picture& p) {
      const std::vector<bool> is = value_lit(p);
      int differ = 0;
      for (size_t i = 0; i < is.size(); ++i) differ += is[i] != was[i];
      return differ > 20;
    });
  };
  // The puzzle's field, six columns of 32 pixels from x = 32: is there a blob in column c
  // near the top, where pairs come in (the stack of this puzzle never gets that high)?
  auto high = [](const Picture& p, int c) { return GameScreen::Ink(p, 38 + 32 * c, 0, 58 + 32 * c, 112) > 40; };
  auto pair_came = [&](const Picture& p) { return high(p, 2) && !high(p, 0) && !high(p, 1); };

  ASSERT_TRUE(screen.Leave("Return", &now)) << "no main menu";
  ASSERT_TRUE(screen.MenuTo(4, &now)) << "the highlight did not reach the options row";
  ASSERT_TRUE(screen.Leave("Return", &now)) << "no option screen";
  ASSERT_TRUE(option_right()) << "VS.COM LEVEL did not become HARD";
  ASSERT_TRUE(option_down());
  ASSERT_TRUE(option_right()) << "PLAY SIDE did not become RIGHT";
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(option_down()) << "down to START BUTTON TO MENU, step " << i;
  screen.Keep("options.png");
  ASSERT_TRUE(screen.Leave("Return", &now)) << "no main menu: the options stored";
  ASSERT_TRUE(screen.MenuTo(3, &now)) << "the highlight did not reach the puzzle row";
  ASSERT_TRUE(screen.Leave("Return", &now)) << "no puzzle select";
  ASSERT_TRUE(screen.Leave("Return", &now)) << "no hint of the first puzzle";
  screen.Keep("hint1.png");
  ASSERT_TRUE(screen.Leave("Return", &now)) << "no puzzle play";
  before = now;
  ASSERT_TRUE(screen.Press("Return", pair_came)) << "no first pair";  // press start
  // Puzzle 1: four pairs, each turned with its child to the left and put in columns 1 and 2,
  // then pushed down; the next pair comes once the last has settled.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(screen.Press("a", [&](const Picture& p) { return high(p, 1) && high(p, 2); }))
        << "pair " << i << " not turned";
    ASSERT_TRUE(screen.Press("KP_4", [&](const Picture& p) { return high(p, 0) && high(p, 1) && !high(p, 2); }))
        << "pair " << i << " not moved";
    ASSERT_TRUE(screen.Hold("KP_2", [&](const Picture& p) { return !high(p, 0) && !high(p, 1); }))
        << "pair " << i << " not pushed down";
    if (i < 3) {
      ASSERT_TRUE(WaitFor([&] { return screen.Shot(&now) && pair_came(now); }, 30000)) << "no pair " << i + 1;
    }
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
  const bool ended = zavo_test::WaitForExit(pid, &status, 10000);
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
