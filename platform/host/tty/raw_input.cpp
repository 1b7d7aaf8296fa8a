// raw_input: the saved settings and their return.
#include "platform/host/tty/raw_input.h"

#include <cstdlib>

#include <termios.h>
#include <unistd.h>

#include "platform/host/shared/signals.h"

namespace {

// Kept outside any object: exit() and the signal handler must be able to
// put the terminal back after the host is out of reach.
int input_fd = -1;
termios input_before;
bool input_taken = false;

}  // namespace

bool take_raw_input(int fd, bool suspend) {
  if (tcgetattr(fd, &input_before) != 0) return false;
  termios raw = input_before;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (!suspend) raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl-Z is then a key like any other
  static bool exit_hook_registered = false;
  if (!exit_hook_registered) {
    std::atexit(give_back_input);
    exit_hook_registered = true;
  }
  input_fd = fd;
  host_restore_terminal_on_signal(fd, &input_before);
  input_taken = true;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    give_back_input();
    return false;
  }
  return true;
}

// Also called from a crash handler: only async-signal-safe calls.
void give_back_input() {
  if (!input_taken) return;
  host_restore_terminal_on_signal(input_fd, nullptr);
  tcsetattr(input_fd, TCSANOW, &input_before);
  input_taken = false;
}
