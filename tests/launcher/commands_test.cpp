// The five commands over a disc and a system folder in scratch folders: what is copied, what
// is started from where, and when the game is not started.
#include <gtest/gtest.h>

#include "launcher_harness.h"

namespace {

using launcher_test::FixturePath;
using launcher_test::ReadBytes;
using launcher_test::ReadText;
using launcher_test::TheRecorder;
using launcher_test::WriteText;
using plat::SetupResult;

// Each test gets a filled disc, a system folder of its own and an opened launcher. The commands
// are then run by calling AppZAVOMsgCmd directly, not by way of the buttons.
class Commands : public launcher_test::LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    // The disc's names in mixed case: they are found without regard to it.
    WriteText(disc_ / "Dat2/ZAVO95.EXE", "game");
    WriteText(disc_ / "Dat2/Setup.exe", "installer");
    // The run-time lies packed on the disc, so a copy in the system folder equals text.txt only if
    // it was expanded on the way.
    launcher_test::WriteBytes(disc_ / "Dat2/msvcrt40.dll", ReadBytes(FixturePath("text.txt.szdd")));
    WriteText(disc_ / "Dat2/DirectX/DDRAW.DLL", "ddraw");
    WriteText(disc_ / "DAT1/ZAVO.EXE", "other build");
    // The file names go to the disc in upper case while the contents keep the spelling of
    // wing_dname, which lets a test tell from a copy's text which file it came from.
    for (const char* name : wing_dname) {
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      WriteText(disc_ / ("DAT1/WING/" + upper), std::string("disc ") + name);
    }
    WriteText(disc_ / "zainscd.exe", "other installer");
    ASSERT_NE(Open(), nullptr);
    // Boxes shown while opening are dropped, so a test counts only those of its own command.
    plat::headless::TakeMessageBoxes();
  }
};

struct CommandCase {
  const char* what;
  uintptr_t command;
  bool runtimeThere;
  bool ddrawThere;
  SetupResult setup;
  const char* program;  // started (disc-relative, as it lies on the disc), or null
  // The folder the program is started in, disc-relative; empty means the disc root.
  const char* folder;
  bool setupRuns;
  bool restartBox;
};

class CommandTable : public Commands, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, CopiesAndStarts) {
  const CommandCase& c = GetParam();
  if (c.runtimeThere) WriteText(sys_ / "MSVCRT40.DLL", "mine");
  if (c.ddrawThere) WriteText(sys_ / "ddraw.dll", "mine");
  TheRecorder().setupResult = c.setup;

  // The answer is 1 for unknown commands too, so the return value does not tell whether a command
  // was recognised.
  EXPECT_EQ(AppZAVOMsgCmd(info_, c.command), 1);

  const auto& started = TheRecorder().started;
  if (c.program == nullptr) {
    EXPECT_TRUE(started.empty());
  } else {
    ASSERT_EQ(started.size(), 1u);
    // RecordStart stores resolved paths, so the names are compared in the case they have on the
    // disc, such as Dat2 rather than DAT2.
    EXPECT_EQ(started[0].path, disc_ / c.program);
    const std::string folder = c.folder[0] == '\0' ? disc_.path() : disc_ / c.folder;
    EXPECT_EQ(started[0].folder, folder);
  }
  // The run-time copy depends on the command, not on the outcome: in the restart case the game
  // stays unstarted and the copy is there all the same.
  const bool copiesRuntime = c.command == kCmdStartWin95 || c.command == kCmdInstallWin95;
  if (c.runtimeThere) {
    EXPECT_EQ(ReadText(sys_ / "MSVCRT40.DLL"), "mine");
  } else if (copiesRuntime) {
    EXPECT_EQ(ReadBytes(sys_ / "MSVCRT40.DLL"), ReadBytes(FixturePath("text.txt")));  // expanded
  } else {
    EXPECT_FALSE(launcher_test::Exists(sys_ / "MSVCRT40.DLL"));
  }
  if (c.setupRuns) {
    EXPECT_EQ(TheRecorder().setups, std::vector<std::string>{disc_ / "Dat2/DirectX"});
  } else {
    EXPECT_TRUE(TheRecorder().setups.empty());
  }
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), c.restartBox ? 1u : 0u);
  if (c.restartBox) {
    EXPECT_EQ(boxes[0].text, kRestartText);
  }
  EXPECT_TRUE(plat::IsWindowAlive(info_->hwdKTMain));  // the launcher stays open
}

// In the last row 0x10000 | 1000 has the low word 1000, a valid command, and still nothing starts,
// so the whole value counts. The test names are built from the index because googletest allows
// only letters, digits and underscores in them, which the descriptions would break.
INSTANTIATE_TEST_SUITE_P(
    Launcher, CommandTable,
    ::testing::Values(
        CommandCase{"everything in place: only the game starts", 1000, true, true, SetupResult::Done, "Dat2/ZAVO95.EXE",
                    "Dat2", false, false},
        CommandCase{"run-time missing: copied first", 1000, false, true, SetupResult::Done, "Dat2/ZAVO95.EXE", "Dat2",
                    false, false},
        CommandCase{"DirectX missing: set up, then the game", 1000, true, false, SetupResult::Done, "Dat2/ZAVO95.EXE",
                    "Dat2", true, false},
        CommandCase{"DirectX set-up failed: the game all the same", 1000, true, false, SetupResult::Failed,
                    "Dat2/ZAVO95.EXE", "Dat2", true, false},
        CommandCase{"DirectX wants a restart: said, and no game", 1000, false, false, SetupResult::RestartNeeded,
                    nullptr, "", true, true},
        CommandCase{"installer: run-time copy but no DirectX check", 1002, false, false, SetupResult::RestartNeeded,
                    "Dat2/Setup.exe", "Dat2", false, false},
        CommandCase{"the other build", 1001, false, false, SetupResult::Done, "DAT1/ZAVO.EXE", "DAT1", false, false},
        CommandCase{"the other installer from the disc root", 1003, false, false, SetupResult::Done, "zainscd.exe", "",
                    false, false},
        CommandCase{"an unknown command", 999, false, false, SetupResult::Done, nullptr, "", false, false},
        CommandCase{"past the last button", 1005, false, false, SetupResult::Done, nullptr, "", false, false},
        CommandCase{"a notification in the high word", 0x10000u | 1000u, false, false, SetupResult::Done, nullptr, "",
                    false, false}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Commands, TheOtherBuildGetsOnlyTheMissingWinGFilesAndStartsEvenWhenSomeFail) {
  WriteText(sys_ / "WINGDE.DLL", "mine");
  // With WING32.DLL gone from the disc one copy must fail, and the game is still expected to
  // start.
  ASSERT_EQ(std::remove((disc_ / "DAT1/WING/WING32.DLL").c_str()), 0);
  // A packed file on the disc is expanded on the way.
  launcher_test::WriteBytes(disc_ / "DAT1/WING/WING.DLL", ReadBytes(FixturePath("random.bin.szdd")));

  AppZAVOMsgCmd(info_, kCmdStartWin31);

  EXPECT_EQ(ReadText(sys_ / "WINGDE.DLL"), "mine");
  EXPECT_FALSE(launcher_test::Exists(sys_ / "wing32.dll"));
  EXPECT_EQ(ReadBytes(sys_ / "wing.dll"), ReadBytes(FixturePath("random.bin")));
  for (const char* name : {"wingding.fot", "wingding.tff", "wingdib.drv", "wingpal.wnd"}) {
    EXPECT_EQ(ReadText(sys_ / name), std::string("disc ") + name);
  }
  ASSERT_EQ(TheRecorder().started.size(), 1u);
  EXPECT_EQ(TheRecorder().started[0].path, disc_ / "DAT1/ZAVO.EXE");

  // Pressed again, nothing is copied over what is there now.
  WriteText(sys_ / "wingpal.wnd", "changed since");
  AppZAVOMsgCmd(info_, kCmdStartWin31);
  EXPECT_EQ(ReadText(sys_ / "wingpal.wnd"), "changed since");
  // The recorder is not cleared between the presses, so 2 means one start for each.
  EXPECT_EQ(TheRecorder().started.size(), 2u);
}

TEST_F(Commands, ADamagedRunTimeIsNotLeftInTheSystemFolder) {
  std::vector<uint8_t> cut = ReadBytes(FixturePath("text.txt.szdd"));
  // The first 100 bytes keep the packed file's header but not all of its data, so the expansion
  // can begin but not finish.
  cut.resize(100);
  launcher_test::WriteBytes(disc_ / "Dat2/msvcrt40.dll", cut);
  WriteText(sys_ / "DDRAW.DLL", "mine");
  AppZAVOMsgCmd(info_, kCmdStartWin95);
  // Nothing half-written that would count as present next time; the game starts anyway.
  EXPECT_EQ(launcher_test::Entries(sys_.path()), std::vector<std::string>{"DDRAW.DLL"});
  EXPECT_EQ(TheRecorder().started.size(), 1u);
}

TEST_F(Commands, CloseEndsTheLauncher) {
  // The handle is taken first because info_ must not be read once the close has freed it.
  const plat::WindowHandle window = info_->hwdKTMain;
  AppZAVOMsgCmd(info_, kCmdClose);
  EXPECT_FALSE(plat::IsWindowAlive(window));
  EXPECT_EQ(spMainInfo, nullptr);
  info_ = nullptr;  // freed with the window
  Pump();
  EXPECT_TRUE(quit_);
  EXPECT_TRUE(TheRecorder().started.empty());
}

TEST_F(Commands, AProgramThatCannotStartIsSaidInABox) {
  // This replaces RecordStart until the next SetUp puts it back.
  g_start_program = [](const std::string& path, const std::string&, std::string* why) {
    *why = path + ": no such program";
    return false;
  };
  // The system folder starts without the run-time and DirectX, so the first command also runs the
  // recorded set-up. Its default answer Done adds no box, which leaves exactly the one about the
  // program.
  for (uintptr_t command : {kCmdStartWin95, kCmdStartWin31, kCmdInstallWin95, kCmdInstallWin31}) {
    SCOPED_TRACE(command);
    testing::internal::CaptureStderr();
    AppZAVOMsgCmd(info_, command);
    testing::internal::GetCapturedStderr();
    const auto boxes = plat::headless::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, kLauncherTitle);
    // rfind from position 0 finds the text only at the very start, so this is a prefix check.
    EXPECT_EQ(boxes[0].text.rfind(kCannotStartText, 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("no such program"), std::string::npos) << boxes[0].text;
  }
}

TEST_F(Commands, TheMissingPartsOfTheDiscAreSaidInABoxOnce) {
  // All there: no box.
  WriteText(disc_ / "Dat2/libzavoplatform.so", "lib");
  WriteText(disc_ / "Dat2/libzavomidi.so", "lib");
  EXPECT_EQ(CheckDiscParts(info_), 1);
  EXPECT_TRUE(plat::headless::TakeMessageBoxes().empty());

  // ResolvePath turns the spelling DAT2 into the Dat2 on the disc; on a case-sensitive file system
  // std::filesystem alone would remove nothing.
  std::filesystem::remove(plat::ResolvePath(disc_ / "DAT2/libzavoplatform.so"));
  std::filesystem::remove_all(plat::ResolvePath(disc_ / "DAT1/WING"));
  testing::internal::CaptureStderr();
  // Posted rather than called, so the window's own handling of the message is covered; Pump holds
  // back only commands and quit.
  plat::PostAppMessage(info_->hwdKTMain, kMsgCheckDisc, 0, 0);
  Pump();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("DAT2\\libzavoplatform.so"), std::string::npos) << err;
  const auto boxes = plat::headless::TakeMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Both parts share one box, and the folder is named once instead of file by file.
  EXPECT_EQ(boxes[0].text, std::string(kMissingText) + "\nDAT2\\libzavoplatform.so\nDAT1\\WING");
}

}  // namespace
