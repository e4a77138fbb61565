// One live window class per user and display, found from other processes.
//
// A class is claimed with a lock and a UNIX socket file in a folder that only this user can
// enter ($XDG_RUNTIME_DIR/zavo95, else /tmp/zavo95-<uid>; mode 0700, owned by the user, or it
// is not used). The lock (flock on "<name>.lock") makes the claim atomic and ends with its
// process, so a killed program leaves no claim behind; the socket "<name>.sock" is how the
// holder is found ("find" is a connect) and asked to come to the front (one byte over it).
// Set-up of a claim is done under a second lock, so whoever finds the class taken also finds
// its socket ready.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "backend.h"
#include "platform/log.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr char kRaiseByte = 'T';

// The claim folder, made when missing; empty when there is none this user alone owns.
std::string ClaimFolder(std::string* whyNot) {
  std::string folder;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && run[0] == '/') {
    folder = std::string(run) + "/zavo95";
  } else {
    folder = "/tmp/zavo95-" + std::to_string(::geteuid());
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    *whyNot = folder + ": " + std::strerror(errno);
    return {};
  }
  struct stat st;
  // Not followed: a link or a folder another user made first is not this user's.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0) {
    *whyNot = folder + " is not a folder of this user's alone";
    return {};
  }
  return folder;
}

// "<folder>/<display>-<class>" with characters that do not belong in a file name replaced; a
// name too long for a socket address is shortened to a hash of itself.
std::string ClaimBase(const std::string& folder, const char* className) {
  std::string name;
  if (const char* display = std::getenv("DISPLAY"); display != nullptr) name = std::string(display) + "-";
  name += className;
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  const size_t room = sizeof(sockaddr_un::sun_path) - 1 - std::strlen(".sock");
  if (folder.size() + 1 + name.size() > room) {
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>()(name));
    name = hash;
  }
  return folder + "/" + name;
}

bool SocketAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof(addr->sun_path)) return false;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return true;
}

// Connects to a holder's socket; with raise, asks its window to come to the front.
bool Knock(const std::string& socketPath, bool raise) {
  sockaddr_un addr;
  if (!SocketAddress(socketPath, &addr)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool found = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  if (found && raise) {
    const char b = kRaiseByte;
    (void)!::write(fd, &b, 1);
  }
  ::close(fd);
  return found;
}

int OpenLock(const std::string& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600); }

struct Claim {
  std::string socketPath;
  int lockFd = -1;
  int listenFd = -1;
  pid_t owner = 0;  // a forked child inherits the record, not the claim
};

struct Listener {
  int fd = -1;
  int wakePipe[2] = {-1, -1};
  std::thread thread;
  std::string className;
};

std::mutex gMutex;
std::map<std::string, Claim> gClaims;  // by class name, for this process
std::map<WindowHandle, Listener*> gListeners;
std::atomic<WindowHandle> gRaiseRequest{0};

enum class ClaimResult { Claimed, Taken, Unguarded };

// Claims the class unless this process holds it already. Taken: another live process holds it
// (asked to come to the front with raise). Unguarded: no claim can be made here; the caller
// runs without one.
ClaimResult ClaimLocked(const char* className, bool raise, std::string* whyNot) {
  if (auto it = gClaims.find(className); it != gClaims.end()) {
    if (it->second.owner == ::getpid()) {
      // Claimed here before; once its window serves the socket, the class is taken.
      if (it->second.listenFd >= 0) return ClaimResult::Claimed;
      Knock(it->second.socketPath, raise);
      return ClaimResult::Taken;
    }
    // The parent's, copied by a fork: its descriptors are let go (the parent's lock stays).
    if (it->second.listenFd >= 0) ::close(it->second.listenFd);
    ::close(it->second.lockFd);
    gClaims.erase(it);
  }
  const std::string folder = ClaimFolder(whyNot);
  if (folder.empty()) return ClaimResult::Unguarded;
  const std::string base = ClaimBase(folder, className);
  Claim claim;
  claim.socketPath = base + ".sock";
  // A holder that dies between our lock attempt and our knock frees the lock: try again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int setup = OpenLock(folder + "/.setup.lock");
    if (setup < 0 || ::flock(setup, LOCK_EX) != 0) {
      if (setup >= 0) ::close(setup);
      *whyNot = folder + "/.setup.lock: " + std::strerror(errno);
      return ClaimResult::Unguarded;
    }
    const int lock = OpenLock(base + ".lock");
    if (lock < 0) {
      *whyNot = base + ".lock: " + std::strerror(errno);
      ::close(setup);
      return ClaimResult::Unguarded;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
      // Ours: a socket left by a holder that was killed goes first.
      ::unlink(claim.socketPath.c_str());
      sockaddr_un addr;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0 || !SocketAddress(claim.socketPath, &addr) ||
          ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
        *whyNot = claim.socketPath + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        ::close(lock);
        ::close(setup);
        return ClaimResult::Unguarded;
      }
      claim.lockFd = lock;
      claim.listenFd = fd;
      claim.owner = ::getpid();
      gClaims[className] = claim;
      ::close(setup);
      return ClaimResult::Claimed;
    }
    ::close(lock);
    // The holder made its socket under the set-up lock, which we hold now: it is there.
    const bool knocked = Knock(claim.socketPath, raise);
    ::close(setup);
    if (knocked) return ClaimResult::Taken;
  }
  return ClaimResult::Taken;
}

void ReleaseLocked(const std::string& className) {
  auto it = gClaims.find(className);
  if (it == gClaims.end()) return;
  // Still under our lock: the socket removed is our own (not a parent's, after a fork).
  if (it->second.owner == ::getpid()) ::unlink(it->second.socketPath.c_str());
  if (it->second.listenFd >= 0) ::close(it->second.listenFd);
  ::close(it->second.lockFd);
  gClaims.erase(it);
}

void ListenLoop(Listener* l, WindowHandle window) {
  for (;;) {
    pollfd fds[2] = {{l->fd, POLLIN, 0}, {l->wakePipe[0], POLLIN, 0}};
    int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents != 0)) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    int c = ::accept4(l->fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    pollfd cf = {c, POLLIN, 0};
    char byte = 0;
    // A finder that only looks closes at once; a raise request sends one byte.
    if (::poll(&cf, 1, 500) > 0 && ::read(c, &byte, 1) == 1 && byte == kRaiseByte) {
      gRaiseRequest.store(window);
      detail::Events().Wake();
    }
    ::close(c);
  }
}

}  // namespace

bool ClaimWindowClass(const char* className, bool bringToTop) {
  if (className == nullptr) return false;
  std::string why;
  std::lock_guard<std::mutex> lock(gMutex);
  switch (ClaimLocked(className, bringToTop, &why)) {
    case ClaimResult::Claimed: return true;
    case ClaimResult::Taken: return false;
    case ClaimResult::Unguarded: break;
  }
  plat::LogLine("cannot make sure that only one copy runs (%s); starting anyway", why.c_str());
  return true;
}

bool FindLiveWindowClass(const char* className, bool bringToTop) {
  if (className == nullptr) return false;
  std::string why;
  const std::string folder = ClaimFolder(&why);
  if (folder.empty()) return false;
  return Knock(ClaimBase(folder, className) + ".sock", bringToTop);
}

namespace detail {

void StartInstanceListener(const char* className, WindowHandle window) {
  std::lock_guard<std::mutex> lock(gMutex);
  // A class nobody claimed before its window is claimed now; when another process holds it,
  // that one stays the one found.
  std::string why;
  if (ClaimLocked(className, false, &why) != ClaimResult::Claimed) return;
  Claim& claim = gClaims[className];
  if (claim.listenFd < 0) return;  // a second window of the class: the first serves
  auto* l = new Listener;
  l->fd = claim.listenFd;
  l->className = className;
  if (::pipe2(l->wakePipe, O_CLOEXEC) != 0) {
    delete l;
    return;
  }
  claim.listenFd = -1;  // the listener's now
  l->thread = std::thread(ListenLoop, l, window);
  gListeners[window] = l;
}

void StopInstanceListener(WindowHandle window) {
  Listener* l = nullptr;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto it = gListeners.find(window);
    if (it == gListeners.end()) return;
    l = it->second;
    gListeners.erase(it);
  }
  char b = 0;
  (void)!::write(l->wakePipe[1], &b, 1);
  l->thread.join();
  ::close(l->fd);
  ::close(l->wakePipe[0]);
  ::close(l->wakePipe[1]);
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // The window's work is done (the game saved at its destruction): the next copy may start.
    auto it = gClaims.find(l->className);
    if (it != gClaims.end()) it->second.listenFd = -1;
    ReleaseLocked(l->className);
  }
  delete l;
}

void ServeInstanceRequests() {
  WindowHandle w = gRaiseRequest.exchange(0);
  if (w != 0) BringAppWindowToTop(w);
}

}  // namespace detail
}  // namespace plat
