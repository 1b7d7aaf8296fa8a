/*
 * Keeps one inotify descriptor on the current folder and picks out the events that carry the
 * watched name. A start drops the previous watch first, and the readiness check polls without
 * reading, so news stays pending until a take drains it.
 */
#include "os/file_watch.h"

#include <poll.h>
#include <strings.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// One watch at a time, for the run under way.
struct Watch {
  int fd = -1;
  std::string name;
} watch;

}  // namespace

bool file_watch_start(const char* name) {
  file_watch_stop();
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return false;
  if (inotify_add_watch(fd, ".", IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    // close may overwrite errno, which the caller reads for the reason.
    const int error = errno;
    close(fd);
    errno = error;
    return false;
  }
  watch.fd = fd;
  watch.name = name;
  return true;
}

void file_watch_stop() {
  if (watch.fd >= 0) close(watch.fd);
  watch = Watch{};
}

int file_watch_fd() { return watch.fd; }

bool file_watch_ready() {
  if (watch.fd < 0) return false;
  pollfd events{watch.fd, POLLIN, 0};
  return poll(&events, 1, 0) > 0;
}

bool file_watch_take_save() {
  if (watch.fd < 0) return false;
  bool saved = false;
  // Room for at least one event with the longest name, since inotify fails a read too small for
  // the next one.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = read(watch.fd, buffer, sizeof buffer);
    if (got <= 0) break;  // drained (EAGAIN), or interrupted: what came is kept for the next take
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      const bool write = (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) != 0;
      if (write && event->len > 0 && strcasecmp(event->name, watch.name.c_str()) == 0) saved = true;
      // len counts the name's padding too: a 16-byte header with len 16 moves at by 32.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return saved;
}
