// Starting a program without waiting for it. A double fork hands the program to the system
// (its parent exits at once and is reaped here), so nothing is ever left as a zombie and no
// process-wide SIGCHLD setting is needed. Between fork and exec only async-signal-safe calls
// are made; everything else is prepared beforehand.
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace plat {
namespace {

enum Stage : int { kStageFork = 1, kStageFolder = 2, kStageExec = 3 };

struct Failure {
  int stage = 0;
  int error = 0;
};

// Async-signal-safe: tells the parent which step failed.
void Report(int fd, int stage, int error) {
  const Failure f{stage, error};
  (void)!::write(fd, &f, sizeof(f));
}

// Marks every descriptor from 3 up close-on-exec; the error pipe stays usable until the exec.
void CloseOnExecFromThree(int highest) {
#ifdef CLOSE_RANGE_CLOEXEC
  if (::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
  for (int fd = 3; fd <= highest; ++fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

}  // namespace

bool StartProgram(const std::string& path, const std::string& workingFolder, std::string* whyNot) {
  auto fail = [&](const std::string& why) {
    if (whyNot != nullptr) *whyNot = why;
    return false;
  };
  const std::string program = ResolvePath(path);
  const std::string folder = ResolvePath(workingFolder);
  struct stat st;
  if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fail(program + ": no such program");

  std::vector<char> programBuf(program.begin(), program.end());
  programBuf.push_back('\0');
  char* argv[] = {programBuf.data(), nullptr};
  rlimit lim{};
  int highest = 1024;
  if (::getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) {
    highest = static_cast<int>(lim.rlim_cur < 65536 ? lim.rlim_cur : 65536) - 1;
  }
  sigset_t none;
  sigemptyset(&none);
  struct sigaction byDefault;
  std::memset(&byDefault, 0, sizeof(byDefault));
  byDefault.sa_handler = SIG_DFL;

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));

  const pid_t middle = ::fork();
  if (middle < 0) {
    const int e = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return fail(std::string("fork: ") + std::strerror(e));
  }
  if (middle == 0) {
    const pid_t child = ::fork();
    if (child < 0) {
      Report(pipeFds[1], kStageFork, errno);
      ::_exit(1);
    }
    if (child > 0) ::_exit(0);
    ::setsid();
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &byDefault, nullptr);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(folder.c_str()) != 0) {
      Report(pipeFds[1], kStageFolder, errno);
      ::_exit(127);
    }
    CloseOnExecFromThree(highest);
    ::execve(programBuf.data(), argv, environ);
    Report(pipeFds[1], kStageExec, errno);
    ::_exit(127);
  }

  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
  // End of file: the exec went through (the pipe closed with it).
  Failure f;
  ssize_t got = 0;
  do {
    got = ::read(pipeFds[0], &f, sizeof(f));
  } while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (got == static_cast<ssize_t>(sizeof(f))) {
    const char* step =
        f.stage == kStageFolder ? "cannot enter " : (f.stage == kStageExec ? "cannot run " : "cannot start ");
    const std::string what = f.stage == kStageFolder ? folder : program;
    return fail(step + what + ": " + std::strerror(f.error));
  }
  return true;
}

}  // namespace plat
