// `cmake --install` into a temporary prefix: what lands where, the desktop entries and the
// metainfo through their validators, the manual page through groff's warnings, and the
// installed starter under a private X server up to the game's first frames on screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_on_screen.h"
#include "xvfb.h"

namespace {

namespace fs = std::filesystem;
using zavo_test::RunOn;

// Runs a command; its exit status, with what it printed on both outputs in *out.
int Shell(const std::string& command, std::string* out = nullptr) {
  std::string text;
  // Appending 2>&1 puts error output into the same pipe, so the checks for an empty output also
  // catch what a tool writes to stderr.
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p) != nullptr) text += buf;
  const int status = ::pclose(p);
  if (out != nullptr) *out = text;
  // A child ended by a signal has no exit status and gives -1, which matches neither of the
  // expected statuses 0 and 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as empty text
// rather than as an error.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Executable(const fs::path& p) { return ::access(p.c_str(), X_OK) == 0; }

// The install runs once for the suite and its tests share the tree below prefix_, so a test that
// changed an installed file would change what the others see.
class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // mkdtemp replaces the X characters in place, so the name has to be a writable array.
    char tmpl[] = "/tmp/zavo_install_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    prefix_ = tmpl;
    std::string out;
    const int rc = Shell(std::string("'") + ZAVO_CMAKE_COMMAND + "' --install '" + ZAVO_BUILD_DIR + "' --prefix '" +
                             prefix_.string() + "'",
                         &out);
    ASSERT_EQ(rc, 0) << out;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(prefix_, ec);
  }
  static fs::path prefix_;
};
fs::path Install::prefix_;

TEST_F(Install, PutsTheDiscImageStarterEntriesIconsMetainfoAndManualInPlace) {
  const fs::path share = prefix_ / "share";
  EXPECT_TRUE(Executable(prefix_ / "bin" / "zavo95"));
  EXPECT_TRUE(Executable(share / "zavo95" / "ZAVOSEL"));
  EXPECT_TRUE(Executable(share / "zavo95" / "DAT2" / "ZAVO95.EXE"));
  EXPECT_TRUE(fs::exists(share / "zavo95" / "DAT2" / "libzavomidi.so"));
  EXPECT_TRUE(fs::exists(share / "zavo95" / "DAT2" / "gg_zavo.mid"));
  EXPECT_TRUE(fs::is_directory(share / "zavo95" / "DAT2" / "DIRECTX"));
  EXPECT_TRUE(fs::exists(share / "man" / "man6" / "zavo95.6"));
  EXPECT_TRUE(fs::exists(share / "metainfo" / "org.zavo95.Game.metainfo.xml"));
  for (const char* id : {"org.zavo95.Game", "org.zavo95.Launcher"}) {
    SCOPED_TRACE(id);
    const std::string entry = ReadText(share / "applications" / (std::string(id) + ".desktop"));
    ASSERT_FALSE(entry.empty());
    // The entry starts the installed starter by name and shows an installed icon.
    EXPECT_NE(entry.find("\nExec=zavo95"), std::string::npos);
    // The newlines on both sides make the whole line match, so a longer icon name that merely
    // begins with the id does not pass.
    EXPECT_NE(entry.find(std::string("\nIcon=") + id + "\n"), std::string::npos);
    for (const char* size : {"32x32", "48x48", "64x64", "128x128", "256x256"}) {
      const fs::path png = share / "icons" / "hicolor" / size / "apps" / (std::string(id) + ".png");
      ASSERT_TRUE(fs::exists(png)) << png;
      // A PNG of the size its folder names.
      std::string dims;
      if (zavo_test::ProgramExists("identify")) {
        // The format prints, say, 48x48 without a line end, so the output can be compared with the
        // folder name as it stands.
        Shell("identify -format '%wx%h' '" + png.string() + "'", &dims);
        EXPECT_EQ(dims, size);
      }
    }
  }
}

TEST_F(Install, EntriesMetainfoAndManualPassTheirCheckers) {
  for (const char* tool : {"desktop-file-validate", "appstreamcli", "groff"}) {
    // The skip leaves the whole test: one missing tool drops the checks of the other two as well.
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const fs::path share = prefix_ / "share";
  std::string out;
  for (const char* id : {"org.zavo95.Game", "org.zavo95.Launcher"}) {
    const fs::path entry = share / "applications" / (std::string(id) + ".desktop");
    EXPECT_EQ(Shell("desktop-file-validate '" + entry.string() + "'", &out), 0) << out;
    // The validator can print hints and still exit with 0, so silence is asked for as well.
    EXPECT_EQ(out, "") << "desktop-file-validate has remarks on " << id;
  }
  const fs::path meta = share / "metainfo" / "org.zavo95.Game.metainfo.xml";
  EXPECT_EQ(Shell("appstreamcli validate --no-net '" + meta.string() + "'", &out), 0) << out;
  // The metainfo and the entry it launches agree as a whole installed tree.
  EXPECT_EQ(Shell("appstreamcli validate-tree --no-net '" + prefix_.string() + "'", &out), 0) << out;
  // -z suppresses the formatted page and -ww turns on all warnings, so the captured text holds
  // nothing but messages. Warnings alone leave the status at 0, hence the second check.
  EXPECT_EQ(Shell("groff -man -ww -z -Tutf8 '" + (share / "man" / "man6" / "zavo95.6").string() + "'", &out), 0) << out;
  EXPECT_EQ(out, "") << "groff warns about the manual page";
}

TEST_F(Install, TheStarterAnswersItsOptions) {
  const std::string starter = (prefix_ / "bin" / "zavo95").string();
  std::string out;
  EXPECT_EQ(Shell("'" + starter + "' --help", &out), 0);
  EXPECT_NE(out.find("--game"), std::string::npos) << out;
  EXPECT_EQ(Shell("'" + starter + "' --no-such-option", &out), 2);
  EXPECT_NE(out.find("unknown option"), std::string::npos) << out;
}

TEST_F(Install, TheInstalledStarterBringsTheGameToTheScreen) {
  for (const char* tool : {"xdotool", "import", "convert"}) {
    if (!zavo_test::ProgramExists(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  zavo_test::Xvfb x("1024x768x24");
  if (!x.ok()) GTEST_SKIP() << "Xvfb is not available";
  // The home folder lies below the prefix, so the suite's teardown removes the configuration and
  // the log with the rest.
  const fs::path home = prefix_ / "home";
  fs::create_directories(home / "config");
  const std::string log = (home / "game.log").string();
  const pid_t pid = ::fork();
  // The child has to end in execl or _exit; returning from here would run the remaining tests in a
  // second process.
  if (pid == 0) {
    // Started from elsewhere: the starter finds its disc image by itself.
    if (::chdir("/") != 0) ::_exit(126);
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::setenv("ZAVO_WINDOWED", "1", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ZAVO_CONFIG_DIR", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    // Both streams append to the same file, so neither overwrites what the other wrote.
    std::freopen(log.c_str(), "a", stdout);
    std::freopen(log.c_str(), "a", stderr);
    const std::string starter = (prefix_ / "bin" / "zavo95").string();
    ::execl(starter.c_str(), "zavo95", "--game", nullptr);
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  const std::string window = zavo_test::FindGameWindow(x.display(), 15000);
  // The title fades in from black: its frames are on screen once the window is not black.
  const std::string png = std::string(ZAVO_BIN_DIR) + "/installed_game_title.png";
  const bool drawn = !window.empty() && zavo_test::WaitFor(
                                            [&] {
                                              RunOn(x.display(), "import -window " + window + " " + png);
                                              const std::string mean =
                                                  RunOn(x.display(), "convert " + png + " -format '%[fx:mean]' info:");
                                              // The mean runs from 0 for black to 1 for white, so
                                              // 0.05 is about 13 of 255. An empty answer, as after
                                              // a failed capture, counts as not drawn yet.
                                              return !mean.empty() && std::atof(mean.c_str()) > 0.05;
                                            },
                                            15000);
  int status = 0;
  // With WNOHANG a result of 0 means the child is still running. This has to be asked before the
  // kill, after which an early exit and the requested end would look alike.
  const bool alive = ::waitpid(pid, &status, WNOHANG) == 0;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  // The expectations wait until the process is gone, since a failing ASSERT returns at once and
  // would leave the game running.
  EXPECT_TRUE(alive) << ReadText(log);
  ASSERT_FALSE(window.empty()) << "no game window; " << ReadText(log);
  EXPECT_TRUE(drawn) << "the window stayed black; " << ReadText(log);
  std::printf("screenshot: %s\n", png.c_str());
}

}  // namespace
