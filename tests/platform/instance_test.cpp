// One copy at a time: the claim of a window class is atomic across processes, belongs to one
// user, and a killed holder's claim does not block the next.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace {

class Claim : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zavo_claim_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string root_;
};

// A child that claims `cls` when the gate opens, reports 'c' (claimed) or 't' (taken) on
// `report`, then holds on until `hold` closes. Pipe ends: [0] read, [1] write.
pid_t Claimant(const char* cls, const int gate[2], const int report[2], const int hold[2]) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Only the parent keeps the write ends, so that its close opens the gate and ends the hold.
  ::close(gate[1]);
  ::close(hold[1]);
  char b = 0;
  (void)!::read(gate[0], &b, 1);  // returns when the parent closes the gate
  b = plat::ClaimWindowClass(cls, false) ? 'c' : 't';
  (void)!::write(report[1], &b, 1);
  (void)!::read(hold[0], &b, 1);
  ::_exit(0);
}

TEST_F(Claim, OfCopiesStartedAtOnceExactlyOneRuns) {
  constexpr int kRounds = 20;
  constexpr int kCopies = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    int gate[2], report[2], hold[2];
    ASSERT_EQ(::pipe(gate), 0);
    ASSERT_EQ(::pipe(report), 0);
    ASSERT_EQ(::pipe(hold), 0);
    std::vector<pid_t> kids;
    for (int i = 0; i < kCopies; ++i) kids.push_back(Claimant("zavo claim test", gate, report, hold));
    ::close(gate[0]);
    ::close(gate[1]);  // all of them go at once
    int claimed = 0, taken = 0;
    for (int i = 0; i < kCopies; ++i) {
      char b = 0;
      ASSERT_EQ(::read(report[0], &b, 1), 1);
      claimed += b == 'c' ? 1 : 0;
      taken += b == 't' ? 1 : 0;
    }
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(taken, kCopies - 1);
    ::close(hold[1]);
    for (pid_t k : kids) ::waitpid(k, nullptr, 0);
    for (int fd : {report[0], report[1], hold[0]}) ::close(fd);
  }
}

TEST_F(Claim, AKilledHolderBlocksNothingAndTheLiveOneIsFound) {
  int gate[2], report[2], hold[2];
  ASSERT_EQ(::pipe(gate), 0);
  ASSERT_EQ(::pipe(report), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t holder = Claimant("zavo claim killed", gate, report, hold);
  ::close(gate[1]);
  char b = 0;
  ASSERT_EQ(::read(report[0], &b, 1), 1);
  ASSERT_EQ(b, 'c');
  // While it lives: another copy finds it and does not claim.
  int gate2[2];
  ASSERT_EQ(::pipe(gate2), 0);
  const pid_t second = Claimant("zavo claim killed", gate2, report, hold);
  ::close(gate2[1]);
  ASSERT_EQ(::read(report[0], &b, 1), 1);
  EXPECT_EQ(b, 't');
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(hold[1]);
  ::waitpid(second, nullptr, 0);
  // Its lock and socket files are still there; the next copy claims all the same.
  EXPECT_TRUE(std::filesystem::exists(root_ + "/zavo95"));
  EXPECT_FALSE(plat::FindLiveWindowClass("zavo claim killed", false));
  int hold2[2], gate3[2];
  ASSERT_EQ(::pipe(hold2), 0);
  ASSERT_EQ(::pipe(gate3), 0);
  const pid_t next = Claimant("zavo claim killed", gate3, report, hold2);
  ::close(gate3[1]);
  ASSERT_EQ(::read(report[0], &b, 1), 1);
  EXPECT_EQ(b, 'c');
  EXPECT_TRUE(plat::FindLiveWindowClass("zavo claim killed", false));
  ::close(hold2[1]);
  ::waitpid(next, nullptr, 0);
}

TEST_F(Claim, AWindowKeepsTheClaimUntilItIsDestroyed) {
  ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
  plat::headless::Reset();
  const char* cls = "zavo claim window";
  ASSERT_TRUE(plat::ClaimWindowClass(cls, false));
  ASSERT_TRUE(plat::ClaimWindowClass(cls, false));  // claimed here, no window yet
  ASSERT_TRUE(plat::RegisterWindowClass(cls, plat::DefaultWindowProc, 0));
  const plat::WindowHandle w = plat::CreateAppWindow(cls, "w", 64, 64);
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(plat::FindLiveWindowClass(cls, false));
  EXPECT_FALSE(plat::ClaimWindowClass(cls, false));  // its window is live, here
  // Another process sees it taken.
  const pid_t kid = ::fork();
  if (kid == 0) ::_exit(plat::ClaimWindowClass(cls, true) ? 1 : 0);
  int status = -1;
  ::waitpid(kid, &status, 0);
  EXPECT_EQ(status, 0);
  plat::DestroyAppWindow(w);
  const pid_t after = ::fork();
  if (after == 0) ::_exit(plat::ClaimWindowClass(cls, false) ? 0 : 1);
  ::waitpid(after, &status, 0);
  EXPECT_EQ(status, 0);
  plat::PlatformShutdown();
}

TEST_F(Claim, AFolderThatIsNotThisUsersAloneIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to make a folder of another user";
  // Another user made the folder first, or it is open to others: no claim is made there, and
  // the program is not kept from starting.
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
  };
  const Case cases[] = {{"another user's", 65534, 0700}, {"open to others", 0, 0777}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = root_ + "/zavo95";
    std::filesystem::remove_all(folder);
    ASSERT_EQ(::mkdir(folder.c_str(), c.mode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, 0), 0);
    const pid_t kid = ::fork();
    if (kid == 0) {
      testing::internal::CaptureStderr();
      const bool ok = plat::ClaimWindowClass("zavo claim folder", false);
      const std::string err = testing::internal::GetCapturedStderr();
      ::_exit(ok && err.find("not a folder of this user's alone") != std::string::npos ? 0 : 1);
    }
    int status = -1;
    ::waitpid(kid, &status, 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }

  // Another user holding the same class on the same display does not block this one.
  std::filesystem::remove_all(root_ + "/zavo95");
  int report[2], hold[2];
  ASSERT_EQ(::pipe(report), 0);
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(hold[1]);
    ::unsetenv("XDG_RUNTIME_DIR");
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const char b = plat::ClaimWindowClass("zavo claim user", false) ? 'c' : 't';
    (void)!::write(report[1], &b, 1);
    char w = 0;
    (void)!::read(hold[0], &w, 1);
    ::_exit(0);
  }
  char b = 0;
  ASSERT_EQ(::read(report[0], &b, 1), 1);
  EXPECT_EQ(b, 'c');
  const pid_t mine = ::fork();
  if (mine == 0) ::_exit(plat::ClaimWindowClass("zavo claim user", false) ? 0 : 1);
  int status = -1;
  ::waitpid(mine, &status, 0);
  EXPECT_EQ(status, 0);
  ::close(hold[1]);
  ::waitpid(other, nullptr, 0);
  std::filesystem::remove_all("/tmp/zavo95-65534");
}

}  // namespace
