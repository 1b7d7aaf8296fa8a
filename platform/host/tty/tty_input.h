// tty_input: what a terminal sends, read as keys and reports.
//
// Reads standard input (a terminal in raw mode) without ever blocking the
// program: read_available() takes whatever has arrived, wait() sleeps until
// more comes. Both run the bytes through the key decoder and turn an Esc
// that no other byte followed within kEscapeTimeoutMs into the Esc key.
//
// The sleep also ends when one of the end-of-run signals comes, when the
// process is continued after a stop (SIGCONT: raw input is then taken
// again, and take_continued() tells the host, once), and, once
// watch_resize() was called, when the terminal's size changes (SIGWINCH):
// the signals are let in only inside the sleep, so one that comes just
// before it cannot be missed.
#pragma once

#include <chrono>

#include "platform/host/tty/tty_keys.h"

// Long enough for the rest of a key's sequence to arrive over a slow link
// (a terminal sends a key's bytes at once), short enough to feel at once.
constexpr int kEscapeTimeoutMs = 50;

class TerminalInput {
 public:
  explicit TerminalInput(int fd) : fd_(fd) {}

  void read_available();
  // Sleeps until a byte comes, a partial Esc has waited long enough, a
  // watched signal comes, a watched file has news (os/file_watch.h), or
  // timeout_ms have passed (-1: no limit).
  void wait(int timeout_ms);

  // End of file or a terminal that is gone: nothing more will come.
  bool ended() const { return ended_; }

  // SIGWINCH wakes wait(); take_resized() tells, once, that it came.
  static void watch_resize();
  static bool take_resized();

  // True once after the process was continued and raw input taken again.
  bool take_continued();

  KeyDecoder decoder;

 private:
  void read_once();
  bool note_continued();
  int escape_ms_left() const;

  int fd_;
  bool ended_ = false;
  bool continued_ = false;
  std::chrono::steady_clock::time_point last_byte_{};
};
