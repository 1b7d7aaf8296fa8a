// exit_guard: the handlers for every way out, and what they give back.
#include "platform/host/shared/exit_guard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t resize_pending = 0;
bool installed = false;

// The handlers must never see a half-made copy: the flag is cleared before
// the copy changes and set after, with signal fences keeping that order.
termios terminal_to_restore;
int terminal_fd = -1;
volatile sig_atomic_t terminal_armed = 0;

// The bytes that give the screen back, ready for a handler, which must not
// build them.
char screen_bytes[512];
size_t screen_length = 0;
int screen_fd = -1;
volatile sig_atomic_t screen_armed = 0;

// A file half written, by its name, to remove when the run ends from a
// handler (the shop sheet's temporary file).
char file_to_remove[256];
volatile sig_atomic_t file_armed = 0;

// For the handlers: only async-signal-safe calls. The screen gets one
// write, as much as the terminal takes at once: a handler must not wait on
// a terminal that stopped reading.
void restore_terminal() {
  if (terminal_armed) tcsetattr(terminal_fd, TCSANOW, &terminal_to_restore);
}

void give_back_at_once() {
  if (screen_armed) {
    ssize_t ignored = write(screen_fd, screen_bytes, screen_length);
    (void)ignored;
  }
  restore_terminal();
  if (file_armed) unlink(file_to_remove);
}

void on_signal(int number) {
  int saved_errno = errno;
  // tcsetattr is async-signal-safe; the terminal comes back cooked and
  // echoing at once.
  restore_terminal();
  if (interrupted) {
    // Asked twice: the user will not wait for the exit path. The signal's
    // own default ends the process; it is blocked while this handler runs
    // and strikes as soon as it returns.
    give_back_at_once();
    std::signal(number, SIG_DFL);
    std::raise(number);
  }
  interrupted = 1;
  errno = saved_errno;
}

// Ctrl-C, a termination request, the terminal closed or the SSH link
// dropped (SIGHUP), Ctrl-\ (SIGQUIT): each is a request to end the run.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A reader of the report that went away, a file size limit: each means that
// a write failed. Ignored, the write returns EPIPE or EFBIG and the run says
// that the report was not written, instead of dying without a word.
constexpr int kWriteFailureSignals[] = {SIGPIPE, SIGXFSZ};

// Signals whose default action ends the process at once, that are no end
// request and no write failure: a stray SIGUSR1 or SIGALRM, a CPU time
// limit, a power failure. The run cannot go its exit path for them, but the
// terminal is given back before the signal does what it would have done.
constexpr int kSuddenEndSignals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A sudden end and a crash alike: the handler was reset on entry, so the
// signal raised again ends the process as its default does.
void on_sudden_end(int number) {
  give_back_at_once();
  raise(number);
}

void on_resize(int) { resize_pending = 1; }

// From the first registration on: before it there is nothing to give back.
void watch_crashes() {
  static bool watched = false;
  if (!installed || watched) return;
  watched = true;
  struct sigaction action {};
  action.sa_handler = on_sudden_end;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

// exit(): the screen's bytes all written (through interruptions and a
// terminal that is slow to take them), input sent before that dropped, then
// the settings.
void give_back_on_exit() {
  if (screen_armed) {
    screen_armed = 0;
    size_t done = 0;
    while (done < screen_length) {
      const ssize_t n = write(screen_fd, screen_bytes + done, screen_length - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno == EAGAIN) {
        pollfd out{screen_fd, POLLOUT, 0};
        poll(&out, 1, 100);
      } else if (n < 0 && errno != EINTR) {
        break;  // the terminal is gone
      }
    }
    // Answers that come late, and mouse reports sent before the mouse was
    // turned off, are not the shell's input.
    tcflush(screen_fd, TCIFLUSH);
  }
  restore_terminal();
  terminal_armed = 0;
}

}  // namespace

void host_end_signals(sigset_t* set) {
  sigemptyset(set);
  for (int signal : kEndSignals) sigaddset(set, signal);
}

void exit_guard_install() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  host_end_signals(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must wake up
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
  for (int number : kWriteFailureSignals) std::signal(number, SIG_IGN);
  struct sigaction sudden {};
  sudden.sa_handler = on_sudden_end;
  sudden.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int number : kSuddenEndSignals) {
    // One that the parent ignores (as nohup does) stays ignored.
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &sudden, nullptr);
  }
  // Only the terminal host's sleep needs to wake on a resize, and ppoll
  // always does (it is never restarted); every other call goes on as if
  // nothing had come.
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, nullptr);
  if (!installed) std::atexit(give_back_on_exit);
  installed = true;
}

bool host_interrupted() { return interrupted != 0; }

void host_clear_interrupted() { interrupted = 0; }

bool host_resize_pending() { return resize_pending != 0; }

bool host_take_resize() {
  if (!resize_pending) return false;
  resize_pending = 0;
  return true;
}

void exit_guard_keep_input(int fd, const termios& saved) {
  exit_guard_forget_input();
  terminal_to_restore = saved;
  terminal_fd = fd;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminal_armed = 1;
  watch_crashes();
}

void exit_guard_forget_input() {
  terminal_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void exit_guard_keep_screen(int fd, const char* bytes, size_t length) {
  exit_guard_forget_screen();
  screen_length = std::min(length, sizeof screen_bytes);
  std::memcpy(screen_bytes, bytes, screen_length);
  screen_fd = fd;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  screen_armed = 1;
  watch_crashes();
}

void exit_guard_forget_screen() {
  screen_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool exit_guard_keep_file(const char* name) {
  exit_guard_forget_file();
  const size_t length = std::strlen(name);
  if (length >= sizeof file_to_remove) return false;
  std::memcpy(file_to_remove, name, length + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  file_armed = 1;
  return true;
}

void exit_guard_forget_file() {
  file_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}
