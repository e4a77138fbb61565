// Starting a program: its working folder, no arguments, nothing inherited but the standard
// streams and the environment, default signals, its own session, and no child of ours left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "launcher_support.h"
#include "platform/process.h"
#include "wait.h"

namespace {

using launcher_test::ScratchFolder;

constexpr char kReporter[] =
    "#!/bin/sh\n"
    "{\n"
    "  echo \"pid $$\"\n"
    "  echo \"cwd $(pwd -P)\"\n"
    "  echo \"argc $#\"\n"
    "  echo \"report $ZAVO_TEST_REPORT\"\n"
    "  grep -E '^(SigIgn|SigBlk):' /proc/self/status\n"
    "} > \"$ZAVO_TEST_REPORT.tmp\"\n"
    "mv \"$ZAVO_TEST_REPORT.tmp\" \"$ZAVO_TEST_REPORT\"\n"
    // Keeps running until the test lets it go through the named pipe beside its report (ten
    // seconds at most, for a test that ended before it could).
    "timeout 10 sh -c 'read go < \"$1\"' sh \"$ZAVO_TEST_REPORT.go\"\n";

std::string Field(const std::string& report, const std::string& key) {
  std::istringstream in(report);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) {
      std::string v = line.substr(key.size());
      v.erase(0, v.find_first_not_of(" \t"));
      return v;
    }
  }
  return "<none>";
}

// /proc/<pid>/stat: fields after the command's closing parenthesis.
std::vector<std::string> StatFields(int pid) {
  const std::string stat = launcher_test::ReadText("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  if (end == std::string::npos || end + 2 > stat.size()) return {};
  std::istringstream in(stat.substr(end + 2));
  std::vector<std::string> f;
  std::string s;
  while (in >> s) f.push_back(s);
  return f;  // [0] state, [1] parent, [2] group, [3] session
}

TEST(StartProgram, RunsInItsFolderWithNothingOfOursAttached) {
  ScratchFolder dir;
  launcher_test::WriteText(dir / "Disc/DAT2/ZAVO95.EXE", kReporter);
  ::chmod((dir / "Disc/DAT2/ZAVO95.EXE").c_str(), 0755);
  const std::string report = dir / "report.txt";
  launcher_test::ScopedEnv env("ZAVO_TEST_REPORT", report.c_str());
  ASSERT_EQ(::mkfifo((report + ".go").c_str(), 0600), 0);

  int leak[2];
  ASSERT_EQ(::pipe(leak), 0);  // not close-on-exec: the program must not get it all the same
  struct sigaction ignore {
  }, oldInt{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &oldInt);
  sigset_t block, oldMask;
  sigemptyset(&block);
  sigaddset(&block, SIGUSR1);
  ::pthread_sigmask(SIG_BLOCK, &block, &oldMask);

  std::string why;
  // Names as the disc writes them.
  const bool started = plat::StartProgram(dir.path() + "\\disc\\dat2\\zavo95.exe", dir.path() + "\\DISC\\DAT2", &why);
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  ASSERT_TRUE(started) << why;
  ASSERT_TRUE(zavo_test::WaitFor([&] { return launcher_test::Exists(report); }, 5000));

  const std::string r = launcher_test::ReadText(report);
  const int pid = std::atoi(Field(r, "pid").c_str());
  ASSERT_GT(pid, 0) << r;
  EXPECT_EQ(Field(r, "cwd"), std::filesystem::canonical(dir / "Disc/DAT2").string());
  EXPECT_EQ(Field(r, "argc"), "0");
  EXPECT_EQ(Field(r, "report"), report);  // the environment comes along
  EXPECT_EQ(Field(r, "SigIgn:"), "0000000000000000");
  EXPECT_EQ(Field(r, "SigBlk:"), "0000000000000000");

  // Still running: nothing waited for it. Not our child, in a session of its own, and without
  // the pipe we held.
  const std::vector<std::string> stat = StatFields(pid);
  ASSERT_GE(stat.size(), 4u);
  EXPECT_NE(std::atoi(stat[1].c_str()), ::getpid());
  EXPECT_EQ(std::atoi(stat[3].c_str()), pid);
  struct stat pipeStat;
  ASSERT_EQ(::fstat(leak[1], &pipeStat), 0);
  const std::string pipeName = "pipe:[" + std::to_string(pipeStat.st_ino) + "]";
  for (const auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code ec;
    EXPECT_NE(std::filesystem::read_symlink(e.path(), ec).string(), pipeName) << e.path();
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);  // nothing of ours to reap, ever
  // Let it go once it waits at the pipe (an open for writing fails until then), then see it end.
  int go = -1;
  EXPECT_TRUE(
      zavo_test::WaitFor([&] { return (go = ::open((report + ".go").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }, 5000));
  if (go >= 0) {
    EXPECT_EQ(::write(go, "\n", 1), 1);
    ::close(go);
  }
  ::close(leak[0]);
  ::close(leak[1]);
  // Gone before its folder is: it holds the test's output streams while it runs.
  zavo_test::WaitFor(
      [&] {
        const std::vector<std::string> now = StatFields(pid);
        return now.empty() || now[0] == "Z";
      },
      5000);
}

TEST(StartProgram, SaysWhyAProgramDidNotStart) {
  ScratchFolder dir;
  launcher_test::WriteText(dir / "plain.exe", "not a program");
  launcher_test::WriteText(dir / "run.exe", "#!/bin/sh\n");
  ::chmod((dir / "run.exe").c_str(), 0755);
  struct Case {
    std::string program, folder, reason;
  };
  const Case cases[] = {
      {dir / "missing.exe", dir.path(), "no such program"},
      {dir.path(), dir.path(), "no such program"},
      {dir / "plain.exe", dir.path(), "cannot run"},
      {dir / "run.exe", dir / "no-folder", "cannot enter"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(plat::StartProgram(c.program, c.folder, &why)) << c.program;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.program << ": " << why;
  }
}

}  // namespace
