// A live window class is found from another process through an abstract-namespace UNIX socket
// named after the user and the class: "find" is a connect, "bring to top" one byte over it.
// Abstract sockets vanish with their process, so a crash leaves nothing to clean up.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "backend.h"
#include "platform/window.h"

namespace plat {
namespace {

constexpr char kRaiseByte = 'T';

socklen_t MakeAddress(const char* className, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  std::string name = "zavo95-window-" + std::to_string(::getuid()) + "-";
  // Per desktop: a window on another X display (another seat, a test's own server) is not
  // in the way of this one.
  if (const char* display = std::getenv("DISPLAY"); display != nullptr) name += std::string(display) + "-";
  name += className;
  const size_t room = sizeof(addr->sun_path) - 1;
  if (name.size() > room) name.resize(room);
  std::memcpy(addr->sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

struct Listener {
  int fd = -1;
  int wakePipe[2] = {-1, -1};
  std::thread thread;
};

std::mutex gMutex;
std::map<WindowHandle, Listener*> gListeners;
std::atomic<WindowHandle> gRaiseRequest{0};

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

bool FindLiveWindowClass(const char* className, bool bringToTop) {
  if (className == nullptr) return false;
  sockaddr_un addr;
  socklen_t len = MakeAddress(className, &addr);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool found = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
  if (found && bringToTop) {
    char b = kRaiseByte;
    (void)!::write(fd, &b, 1);
  }
  ::close(fd);
  return found;
}

namespace detail {

void StartInstanceListener(const char* className, WindowHandle window) {
  sockaddr_un addr;
  socklen_t len = MakeAddress(className, &addr);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // When the name is taken (a second window of the class), the first stays the one found.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return;
  }
  auto* l = new Listener;
  l->fd = fd;
  if (::pipe2(l->wakePipe, O_CLOEXEC) != 0) {
    ::close(fd);
    delete l;
    return;
  }
  l->thread = std::thread(ListenLoop, l, window);
  std::lock_guard<std::mutex> lock(gMutex);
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
  delete l;
}

void ServeInstanceRequests() {
  WindowHandle w = gRaiseRequest.exchange(0);
  if (w != 0) BringAppWindowToTop(w);
}

}  // namespace detail
}  // namespace plat
