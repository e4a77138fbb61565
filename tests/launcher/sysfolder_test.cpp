// The system folder stand-in, path joining, and the DirectX set-up stand-in.
#include <gtest/gtest.h>

#include "launcher_support.h"
#include "platform/files.h"
#include "platform/sysfolder.h"

namespace {

using launcher_test::ScopedEnv;
using launcher_test::ScratchFolder;

// A slash is added only when neither side brings a separator, even after a backslash path. When
// both bring one, the folder's is kept: "/a/sys/" and "\MSVCRT40.DLL" give "/a/sys/MSVCRT40.DLL".
// An empty folder gives the bare name.
TEST(JoinPath, OneSeparatorWhateverEitherSideHas) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  const Case cases[] = {
      {"/a/sys", "MSVCRT40.DLL", "/a/sys/MSVCRT40.DLL"},
      {"/a/sys", "\\MSVCRT40.DLL", "/a/sys\\MSVCRT40.DLL"},
      {"/a/sys/", "\\MSVCRT40.DLL", "/a/sys/MSVCRT40.DLL"},
      {"/", "\\MSVCRT40.DLL", "/MSVCRT40.DLL"},
      {"/", "x", "/x"},
      {"C:\\", "\\MSVCRT40.DLL", "C:\\MSVCRT40.DLL"},
      {"C:\\WINDOWS\\SYSTEM", "wing.dll", "C:\\WINDOWS\\SYSTEM/wing.dll"},
      {"", "x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
  // What the launcher builds for a system folder at the root resolves without a doubled slash.
  EXPECT_EQ(plat::ResolvePath(plat::JoinPath("/", "\\MSVCRT40.DLL")), "/MSVCRT40.DLL");
}

// Checks the order of precedence: ZAVO_SYSTEM_DIR, then XDG_DATA_HOME, then HOME. Each step unsets
// the variables ahead of it, so values from the developer's own environment cannot decide the
// result.
TEST(SystemFolder, ChosenByTheEnvironmentAndMadeWhenMissing) {
  ScratchFolder dir;
  {
    ScopedEnv a("ZAVO_SYSTEM_DIR", (dir / "own/sys/").c_str());
    // The trailing slash given in the variable is dropped from the result, and the call itself
    // creates both missing levels, "own" and "sys".
    EXPECT_EQ(plat::SystemFolder(), dir / "own/sys");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "own/sys"));
  }
  ScopedEnv a("ZAVO_SYSTEM_DIR", nullptr);
  {
    ScopedEnv b("XDG_DATA_HOME", (dir / "data").c_str());
    EXPECT_EQ(plat::SystemFolder(), dir / "data/zavo95/system");
  }
  ScopedEnv b("XDG_DATA_HOME", nullptr);
  ScopedEnv c("HOME", (dir / "home").c_str());
  EXPECT_EQ(plat::SystemFolder(), dir / "home/.local/share/zavo95/system");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/zavo95/system"));
}

TEST(InstallSystemFiles, CopiesWhatIsMissingAndKeepsWhatIsThere) {
  ScratchFolder dir;
  ScopedEnv sys("ZAVO_SYSTEM_DIR", (dir / "sys").c_str());
  launcher_test::WriteText(dir / "DIRECTX/DDRAW.DLL", "ddraw stand-in");
  // Packed content under an ordinary name: the installed file must match the expanded text.txt, so
  // a plain byte copy would fail here.
  launcher_test::WriteBytes(dir / "DIRECTX/DSOUND.DLL",
                            launcher_test::ReadBytes(launcher_test::FixturePath("text.txt.szdd")));
  launcher_test::WriteText(dir / "DIRECTX/DINPUT.DLL", "new one");
  // Differs from the disc's DINPUT.DLL only in case, so the existing file must be found regardless
  // of case.
  launcher_test::WriteText(dir / "sys/dinput.dll", "already there");

  std::string why;
  // The folder is passed with a backslash and in lower case, while on disk it is DIRECTX.
  EXPECT_EQ(plat::InstallSystemFiles(dir.path() + "\\directx", &why), plat::SetupResult::Done) << why;
  EXPECT_EQ(launcher_test::ReadText(dir / "sys/DDRAW.DLL"), "ddraw stand-in");
  EXPECT_EQ(launcher_test::ReadBytes(dir / "sys/DSOUND.DLL"),
            launcher_test::ReadBytes(launcher_test::FixturePath("text.txt")));
  EXPECT_EQ(launcher_test::ReadText(dir / "sys/dinput.dll"), "already there");
  // Three entries show that no second DINPUT.DLL was written beside dinput.dll and that no
  // temporary file remains.
  EXPECT_EQ(launcher_test::Entries(dir / "sys"), (std::vector<std::string>{"DDRAW.DLL", "DSOUND.DLL", "dinput.dll"}));

  EXPECT_EQ(plat::InstallSystemFiles(dir / "nowhere", &why), plat::SetupResult::Failed);
  EXPECT_NE(why.find("nowhere"), std::string::npos);
}

}  // namespace

namespace {

// Both slash and backslash separate parts. A part that is empty, "." or ".." refuses the whole
// name, so "sub\.\x" is refused although it would not climb out. Dots inside a longer part, as in
// "..x", are fine.
TEST(NameStaysInFolder, NamesThatLeaveTheFolderAreRefused) {
  struct Case {
    const char* name;
    bool stays;
  };
  const Case cases[] = {
      {"DDRAW.DLL", true}, {"sub\\x.txt", true},    {"a/b", true},       {"..x", true},
      {"x..", true},       {"..\\x.txt", false},    {"../x.txt", false}, {"..", false},
      {".", false},        {"a\\..\\..\\b", false}, {"/etc/x", false},   {"\\x", false},
      {"", false},         {"a\\\\b", false},       {"a\\", false},      {"sub\\.\\x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::NameStaysInFolder(c.name), c.stays) << c.name;
}

TEST(InstallSystemFiles, ANameFromTheDiscThatLeavesTheSystemFolderIsRefused) {
  ScratchFolder dir;
  ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
  // With this unset, the system folder is data/zavo95/system. One step up would put x.txt in
  // data/zavo95, and two steps up would put y.txt in data, which are the places checked below.
  ScopedEnv sys("ZAVO_SYSTEM_DIR", nullptr);
  // On this system a backslash is an ordinary character of a file name on the disc.
  launcher_test::WriteText(dir / "DIRECTX/..\\x.txt", "escapes");
  launcher_test::WriteText(dir / "DIRECTX/..\\..\\y.txt", "escapes further");
  launcher_test::WriteText(dir / "DIRECTX/DDRAW.DLL", "stays");
  std::string why;
  // One refused name makes the whole result Failed, yet DDRAW.DLL is still installed.
  EXPECT_EQ(plat::InstallSystemFiles(dir / "DIRECTX", &why), plat::SetupResult::Failed);
  EXPECT_NE(why.find("leaves the system folder"), std::string::npos) << why;
  EXPECT_EQ(launcher_test::ReadText(dir / "data/zavo95/system/DDRAW.DLL"), "stays");
  EXPECT_FALSE(std::filesystem::exists(dir / "data/zavo95/x.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "data/y.txt"));
  // Counts regular files anywhere under data, so an escaped file would also be noticed under an
  // unexpected name; the one allowed is DDRAW.DLL.
  int entries = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "data")) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

}  // namespace
