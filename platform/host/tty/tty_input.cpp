// tty_input: reading the terminal, the Esc timer, the sleep.
#include "platform/host/tty/tty_input.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include "os/exit_guard.h"
#include "os/file_watch.h"
#include "platform/host/tty/raw_input.h"

namespace {

using Clock = std::chrono::steady_clock;

bool resize_watched = false;

}  // namespace

// The handler is the exit guard's; here it only decides whether the sleep
// lets the signal in.
void TerminalInput::watch_resize() { resize_watched = true; }

bool TerminalInput::take_resized() { return exit_guard_take_resize(); }

void TerminalInput::read_once() {
  char bytes[4096];
  const ssize_t got = read(fd_, bytes, sizeof bytes);
  if (got > 0) {
    decoder.feed(bytes, static_cast<size_t>(got));
    last_byte_ = Clock::now();
  } else if (got == 0 || errno != EINTR) {
    ended_ = true;  // end of file or a broken terminal
  }
}

int TerminalInput::escape_ms_left() const {
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last_byte_).count();
  return waited >= kEscapeTimeoutMs ? 0 : static_cast<int>(kEscapeTimeoutMs - waited);
}

bool TerminalInput::take_continued() {
  const bool was = continued_;
  continued_ = false;
  return was;
}

bool TerminalInput::note_continued() {
  if (!exit_guard_take_continued()) return false;
  // Stopped and continued: what the shell did to the terminal meanwhile is
  // undone before the next key is read.
  retake_raw_input();
  continued_ = true;
  return true;
}

void TerminalInput::read_available() {
  note_continued();
  while (!ended_) {
    pollfd input{fd_, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) break;
    read_once();
  }
  if (decoder.partial() && escape_ms_left() == 0) decoder.time_out();
}

void TerminalInput::wait(int timeout_ms) {
  if (ended_) return;
  if (decoder.partial()) {
    const int left = escape_ms_left();
    if (timeout_ms < 0 || left < timeout_ms) timeout_ms = left;
  }
  sigset_t watched, before;
  exit_guard_end_signals(&watched);
  sigaddset(&watched, SIGCONT);
  if (resize_watched) sigaddset(&watched, SIGWINCH);
  pthread_sigmask(SIG_BLOCK, &watched, &before);
  if (!note_continued() && !exit_requested() && !(resize_watched && exit_guard_resize_pending())) {
    // A watched job file (ogive --watch) ends the sleep when it is saved.
    pollfd input[2] = {{fd_, POLLIN, 0}, {file_watch_fd(), POLLIN, 0}};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    const int ready = ppoll(input, input[1].fd >= 0 ? 2 : 1, timeout_ms < 0 ? nullptr : &limit, &before);
    if (ready > 0 && input[0].revents != 0) read_once();
    if (ready < 0 && errno != EINTR) ended_ = true;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  read_available();
}
