// window_watchdog: the window's connection cut under a call stuck after an
// end request.
#include "platform/host/desktop/window_watchdog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "os/exit_guard.h"
#include "platform/host/desktop/x11_errors.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLookMs = 50;
// Well inside the 2 s an end request may take, and far above any call to a
// server that answers.
constexpr auto kStuckAfter = std::chrono::milliseconds(500);
// A call the cut did not bring back: the library waits on the dead
// connection for an answer that cannot come. Still inside the 2 s.
constexpr auto kLostAfter = std::chrono::milliseconds(1500);

std::atomic<unsigned> calls_begun{0};
std::atomic<int> calls_open{0};

// The compositor's connections, by descriptor (-1: none); SDL holds one.
constexpr int kMostWaylandConnections = 4;
std::atomic<int> wayland_connections[kMostWaylandConnections] = {-1, -1, -1, -1};

bool connected_to(int fd, const std::string& path) {
  sockaddr_un peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) return false;
  const size_t name_length = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  return strnlen(peer.sun_path, name_length) == path.size() &&
         path.compare(0, path.size(), peer.sun_path, path.size()) == 0;
}

void cut_window_connections() {
  cut_x11_connection();
  for (const std::atomic<int>& fd : wayland_connections) {
    if (fd.load() >= 0) shutdown(fd.load(), SHUT_RDWR);
  }
}

}  // namespace

WindowCall::WindowCall() {
  calls_begun.fetch_add(1);
  calls_open.fetch_add(1);
}

WindowCall::~WindowCall() { calls_open.fetch_sub(1); }

void watch_wayland_connection(const std::string& socket_path) {
  for (std::atomic<int>& fd : wayland_connections) fd = -1;
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return;
  int found = 0;
  while (const dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) continue;
    if (found < kMostWaylandConnections && connected_to(static_cast<int>(fd), socket_path)) {
      wayland_connections[found++] = static_cast<int>(fd);
    }
  }
  closedir(fds);
}

void forget_window_connections() {
  forget_x11_connection();
  for (std::atomic<int>& fd : wayland_connections) fd = -1;
}

void watch_window_calls_after_request(int stop) {
  bool watching = false;
  bool cut = false;
  unsigned watched = 0;
  Clock::time_point since;
  pollfd stopped = {stop, POLLIN, 0};
  for (;;) {
    const int ready = poll(&stopped, 1, kLookMs);
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
    const unsigned call = calls_begun.load();
    if (calls_open.load() == 0) {
      watching = false;
      continue;
    }
    // A call counts from when it was first seen here, so never from before
    // the request.
    if (!watching || call != watched) {
      watching = true;
      watched = call;
      since = Clock::now();
      continue;
    }
    const auto stuck = Clock::now() - since;
    if (stuck >= kLostAfter) {
      std::fprintf(stderr, "ogive: the window system does not come back; the run ends at once\n");
      exit_guard_repeat_request();
      return;
    }
    if (stuck >= kStuckAfter && !cut) {
      cut_window_connections();
      cut = true;
    }
  }
}
