// raw_input: the saved settings and their return.
#include "platform/host/tty/raw_input.h"

#include <termios.h>
#include <unistd.h>

#include "os/exit_guard.h"

namespace {

// The exit guard keeps its own copy for exit() and the signal handlers.
int input_fd = -1;
termios input_before;
termios input_raw;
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
  input_fd = fd;
  input_raw = raw;
  exit_guard_keep_input(fd, input_before);
  input_taken = true;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    give_back_input();
    return false;
  }
  return true;
}

void retake_raw_input() {
  if (input_taken) tcsetattr(input_fd, TCSANOW, &input_raw);
}

void give_back_input() {
  if (!input_taken) return;
  exit_guard_forget_input();
  tcsetattr(input_fd, TCSANOW, &input_before);
  input_taken = false;
}

void hold_signal_keys(bool held) {
  if (!input_taken) return;
  termios settings = input_raw;
  if (held) settings.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  tcsetattr(input_fd, TCSANOW, &settings);
}
