// display_probe: a connection, the first bytes a client sends, and a
// bounded wait for the server's first answer.
#include "platform/host/desktop/display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "os/exit_guard.h"

namespace {

long long monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits until fd is ready for events or the deadline passes; an end
// request gives up at once (the handlers interrupt the poll).
bool wait_ready(int fd, short events, long long deadline) {
  for (;;) {
    if (exit_requested()) return false;
    const long long left = deadline - monotonic_ms();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, static_cast<int>(left));
    if (n > 0) return (p.revents & events) != 0 || (p.revents & (POLLERR | POLLHUP)) != 0;
    if (n < 0 && errno != EINTR) return false;
  }
}

// A non-blocking connection to address, made within the deadline; -1 when
// none.
int connect_within(int family, const sockaddr* address, socklen_t length, long long deadline) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, address, length) == 0) return fd;
  if (errno == EINPROGRESS && wait_ready(fd, POLLOUT, deadline)) {
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return fd;
  }
  close(fd);
  return -1;
}

int connect_unix(const std::string& path, bool abstract, long long deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  return connect_within(AF_UNIX, reinterpret_cast<sockaddr*>(&address), length, deadline);
}

// One lookup of a host's addresses, shared by the thread that makes it and
// the probe that waits for it; whichever lets go last frees it.
struct Lookup {
  std::string host, service;
  int done[2] = {-1, -1};  // readable once the lookup ended
  std::mutex lock;
  bool given_up = false;  // the probe left: the result is dropped
  addrinfo* found = nullptr;
  ~Lookup() {
    if (found != nullptr) freeaddrinfo(found);
    for (int end : done) {
      if (end >= 0) close(end);
    }
  }
};

void look_up(const std::shared_ptr<Lookup>& lookup) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(lookup->host.c_str(), lookup->service.c_str(), &hints, &found) != 0) found = nullptr;
  const std::lock_guard<std::mutex> held(lookup->lock);
  if (lookup->given_up) {
    if (found != nullptr) freeaddrinfo(found);
    return;
  }
  lookup->found = found;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = write(lookup->done[1], &byte, 1);
}

// The host's addresses within the deadline (nullptr when none), the caller
// to free them. A resolver that does not answer takes its own time, some
// seconds a try and several tries, so the lookup runs in a thread of its
// own, which is left to end by itself when the deadline or an end request
// comes first.
addrinfo* addresses_within(const std::string& host, int port, long long deadline) {
  auto lookup = std::make_shared<Lookup>();
  lookup->host = host;
  lookup->service = std::to_string(port);
  if (pipe2(lookup->done, O_CLOEXEC) != 0) return nullptr;
  // The end signals stay with the caller, whose wait they cut short.
  sigset_t ends, before;
  exit_guard_end_signals(&ends);
  pthread_sigmask(SIG_BLOCK, &ends, &before);
  try {
    std::thread([lookup] { look_up(lookup); }).detach();
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return nullptr;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  const bool ended = wait_ready(lookup->done[0], POLLIN, deadline);
  const std::lock_guard<std::mutex> held(lookup->lock);
  lookup->given_up = true;
  addrinfo* found = ended ? lookup->found : nullptr;
  if (ended) lookup->found = nullptr;
  return found;
}

int connect_tcp(const std::string& host, int port, long long deadline) {
  addrinfo* found = addresses_within(host, port, deadline);
  if (found == nullptr) return -1;
  int fd = -1;
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = connect_within(a->ai_family, a->ai_addr, a->ai_addrlen, deadline);
  }
  freeaddrinfo(found);
  return fd;
}

// The greeting written, then the first byte of the answer awaited.
bool answers(int fd, const void* greeting, size_t length, long long deadline) {
  if (fd < 0) return false;
  bool answered = false;
  if (send(fd, greeting, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length) && wait_ready(fd, POLLIN, deadline)) {
    char first = 0;
    answered = recv(fd, &first, 1, MSG_DONTWAIT) == 1;
  }
  close(fd);
  return answered;
}

// A display that refused the connection at once (no server there) is left
// to the window system, which finds that out as fast and says it its own
// way; one that took it and said nothing, or whose connection did not
// complete within the bound, does not answer.
bool answered(int fd, const void* greeting, size_t length, long long deadline, std::string* why) {
  if (exit_requested()) {
    if (fd >= 0) close(fd);
    return false;
  }
  if (fd < 0 && monotonic_ms() < deadline) return true;
  if (fd >= 0 && answers(fd, greeting, length, deadline)) return true;
  if (exit_requested()) return false;
  *why = "does not answer";
  return false;
}

}  // namespace

bool x11_display_answers(const std::string& display, int ms, std::string* why) {
  const long long deadline = monotonic_ms() + ms;
  std::string name = display;
  bool tcp_only = false;
  if (name.rfind("unix/", 0) == 0) name = name.substr(5);
  if (name.rfind("tcp/", 0) == 0) {
    name = name.substr(4);
    tcp_only = true;
  }
  const size_t colon = name.rfind(':');
  const std::string host = colon == std::string::npos ? name : name.substr(0, colon);
  const std::string number =
      colon == std::string::npos ? "0" : name.substr(colon + 1, name.find('.', colon) - colon - 1);
  // The connection setup as a client sends it, little-endian, no
  // authority, but asking for protocol 0.0, which every server refuses at
  // once. An X server with no client left resets (a bare server's
  // default), and drops a connection it took while it was seeing the last
  // one leave. An accepted probe that then hung up would be such a last
  // client, with the window's connection right behind it; a refused one is
  // hung up on by the server itself, and the answer reaches the probe only
  // as that happens, so the window's connection comes after any reset.
  const uint8_t setup[12] = {'l', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int fd = -1;
  if (!tcp_only && !host.empty() && host[0] == '/') {
    fd = connect_unix(host, false, deadline);
  } else if (!tcp_only && (host.empty() || host == "unix")) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    fd = connect_unix(path, true, deadline);
    if (fd < 0) fd = connect_unix(path, false, deadline);
  } else {
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    if (end != number.c_str() && n >= 0 && n < 59535)
      fd = connect_tcp(host.empty() ? "localhost" : host, 6000 + static_cast<int>(n), deadline);
  }
  return answered(fd, setup, sizeof setup, deadline, why);
}

bool wayland_display_answers(const std::string& display, const std::string& runtime_dir, int ms, std::string* why) {
  const long long deadline = monotonic_ms() + ms;
  const std::string path = !display.empty() && display[0] == '/' ? display : runtime_dir + "/" + display;
  // wl_display.get_registry (object 1, request 1, 12 bytes, new id 2): the
  // server answers with the globals at once.
  const uint32_t get_registry[3] = {1, (12u << 16) | 1u, 2};
  return answered(connect_unix(path, false, deadline), get_registry, sizeof get_registry, deadline, why);
}
