// terminal_screen: the screen's modes and their return on every way out.
#include "platform/host/terminal/terminal_screen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include "os/exit_guard.h"
#include "os/lazy_library.h"

namespace {

// The screen taken and the bytes that give it back (the exit guard keeps a
// copy of its own for the ways out that pass no destructor).
int screen_fd = -1;
bool screen_is_taken = false;
std::string enter_bytes;
std::string leave_bytes;

bool terminal_gone = false;

// A capability of the terminfo entry, or the common form when it has none.
// Padding ("$<50>", the delay a slow terminal of old needed) is dropped:
// written as it stands it would show on the screen.
std::string capability(const char* name, const char* otherwise) {
  char* value = tigetstr(name);
  // tigetstr's answer for a name that is not a string capability is (char*)-1.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return otherwise;  // NOLINT(performance-no-int-to-ptr)
  std::string bytes = value;
  for (size_t at = bytes.find("$<"); at != std::string::npos; at = bytes.find("$<", at)) {
    const size_t end = bytes.find('>', at);
    if (end == std::string::npos) break;
    bytes.erase(at, end + 1 - at);
  }
  return bytes;
}

}  // namespace

bool terminal_type_known(int fd) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  if (!tinfo_library().usable()) {
    std::fprintf(stderr, "ogive: cannot load %s (%s): the terminal's type is not known\n", tinfo_library().soname(),
                 tinfo_library().problem().c_str());
    return false;
  }
  int error = 0;
  return setupterm(term, fd, &error) == OK;
}

int terminal_colour_count() { return tigetnum(const_cast<char*>("colors")); }

bool terminal_erases_with_background() { return tigetflag(const_cast<char*>("bce")) > 0; }

void take_screen(int fd, const ScreenModes& modes) {
  if (screen_is_taken) return;
  const std::string alternate_screen = capability("smcup", "");
  std::string enter = alternate_screen + capability("civis", "") + capability("rmam", "\x1b[?7l");
  // Press and release (1000), motion while a button is held (1002), the
  // SGR form (1006), in pixels (1016).
  enter += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  if (modes.pixel_mouse) enter += "\x1b[?1016h";
  if (modes.sixel_scrolling != 0) enter += "\x1b[?80l";  // images stand at the cursor
  std::string leave;
  if (modes.pixel_mouse) leave += "\x1b[?1016l";
  leave += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  if (modes.sixel_scrolling == 1) leave += "\x1b[?80h";
  leave += capability("sgr0", "\x1b[m") + capability("smam", "\x1b[?7h") + capability("cnorm", "");
  // Without an alternate screen the picture would stay, and the closing
  // line would follow its last cell: the screen is cleared, in the
  // terminal's own colours, the cursor at the top left. So it is also where
  // the entry has one that the terminal may ignore (GNU screen leaves it
  // off unless its user turns it on); where it is honoured, the alternate
  // screen is cleared, and the user's own comes back.
  leave += capability("clear", "\x1b[H\x1b[2J") + capability("rmcup", "");
  leave_bytes = leave;
  enter_bytes = enter;
  screen_fd = fd;
  exit_guard_keep_screen(fd, leave.data(), leave.size());
  screen_is_taken = true;
  write_to_terminal(fd, enter);
}

void give_back_screen() {
  if (!screen_is_taken) return;
  screen_is_taken = false;
  exit_guard_forget_screen();
  // Bounded, also after an end request: a terminal that stopped reading
  // must not hold the run, whose report is still to be written.
  if (!terminal_gone) exit_guard_give_back(screen_fd, leave_bytes.data(), leave_bytes.size());
  // Answers that come late, and mouse reports sent before the mouse was
  // turned off, are not the shell's input.
  tcflush(screen_fd, TCIFLUSH);
}

void retake_screen() {
  if (screen_is_taken) write_to_terminal(screen_fd, enter_bytes);
}

bool write_to_terminal(int fd, const std::string& bytes) {
  size_t done = 0;
  // After an end request nothing more is sent: the terminal may have
  // stopped reading, and a write blocked on it wakes with EINTR.
  while (!terminal_gone && done < bytes.size() && !exit_requested()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      terminal_gone = true;  // hung up, or the link dropped
    }
  }
  return !terminal_gone;
}

std::string park_cursor_bytes(int rows, int cols) {
  if (!capability("civis", "").empty() || rows <= 0 || cols <= 0) return "";
  return "\x1b[" + std::to_string(rows) + ";" + std::to_string(cols) + "H";
}

std::string bell_sequence() { return capability("bel", "\a"); }
