// headless_host: terminal keys, a still pointer, no screen.
#include "platform/host/headless_host.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/host/signals.h"
#include "platform/pc.h"

namespace {

constexpr int kStdin = 0;

// Kept outside the host object because exit() and the signal handler must
// be able to put the terminal back after the host is out of reach.
termios terminal_before;
bool terminal_taken = false;

void restore_terminal() {
  if (!terminal_taken) return;
  host_restore_terminal_on_signal(kStdin, nullptr);
  tcsetattr(kStdin, TCSANOW, &terminal_before);
  terminal_taken = false;
}

// Raw enough for one key at a time without echo; ISIG stays so Ctrl-C
// still reaches the signal handler, and output processing stays so other
// messages on the terminal keep their line ends.
bool take_terminal() {
  if (tcgetattr(kStdin, &terminal_before) != 0) return false;
  termios raw = terminal_before;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  static bool exit_hook_registered = false;
  if (!exit_hook_registered) {
    std::atexit(restore_terminal);
    exit_hook_registered = true;
  }
  host_restore_terminal_on_signal(kStdin, &terminal_before);
  terminal_taken = true;
  if (tcsetattr(kStdin, TCSANOW, &raw) != 0) {
    restore_terminal();
    return false;
  }
  return true;
}

}  // namespace

HeadlessHost::HeadlessHost() {
  host_watch_signals();
  if (isatty(kStdin)) keys_from_terminal_ = take_terminal();
}

HeadlessHost::~HeadlessHost() {
  if (keys_from_terminal_) restore_terminal();
}

bool HeadlessHost::no_more_keys() const {
  return !keys_from_terminal_ || end_of_input_ || host_interrupted();
}

// Sleeps until standard input is readable or a signal came. The signals are
// blocked around the check of the flag and let in only inside ppoll(), so
// one arriving just before the sleep cannot be missed.
void HeadlessHost::wait_for_input() {
  sigset_t watched, before;
  host_end_signals(&watched);
  pthread_sigmask(SIG_BLOCK, &watched, &before);
  while (!no_more_keys()) {
    pollfd input{kStdin, POLLIN, 0};
    int ready = ppoll(&input, 1, nullptr, &before);
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) end_of_input_ = true;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

PointerState HeadlessHost::poll_pointer(bool waiting) {
  if (waiting) wait_for_input();
  return pointer_;
}

void HeadlessHost::warp_pointer(int x, int y) {
  pointer_.x = x;
  pointer_.y = y;
}

bool HeadlessHost::key_waiting() {
  if (no_more_keys()) return true;
  pollfd input{kStdin, POLLIN, 0};
  // Readable includes the end of input and errors; read_key turns those
  // into Esc.
  return poll(&input, 1, 0) > 0;
}

int HeadlessHost::read_key() {
  for (;;) {
    wait_for_input();
    if (no_more_keys()) return kEscKey;
    unsigned char byte = 0;
    ssize_t got = read(kStdin, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    end_of_input_ = true;  // end of file or a broken terminal
  }
}

std::unique_ptr<Host> make_headless_host() { return std::make_unique<HeadlessHost>(); }
