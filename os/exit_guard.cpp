// exit_guard: the handlers for every way out, and what they give back.
#include "os/exit_guard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t end_signal = 0;  // the first end request's signal
volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t failed_before_request = 0;
bool installed = false;

// A pipe whose read end becomes readable at the first end request, for a
// sleep in a library that no signal cuts short (exit_guard_wake_fd).
int wake_pipe[2] = {-1, -1};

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

// A terminal that stopped reading (a stuck link) gets this long, in all,
// for the bytes that give the screen back; then the run goes on without.
constexpr int kGiveBackMs = 1500;
// And the whole way out after an end request, the closing line's try
// included, ends within this much of its first wait on a terminal or a
// reader (a drawing the request came during still ends first).
constexpr int kWayOutMs = 2000;
volatile long long way_out_since_ms = 0;  // 0: no such wait yet

long long monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes bytes to fd within ms milliseconds, as far as the terminal takes
// them; true when all went. Only async-signal-safe calls. The descriptor is
// made non-blocking meanwhile, so that a write never waits for room that a
// stuck reader will not make; its flags are put back before returning.
int way_out_ms_left();

bool write_within(int fd, const char* bytes, size_t length, int ms) {
  const int left_of_way_out = way_out_ms_left();
  if (left_of_way_out >= 0 && left_of_way_out < ms) ms = left_of_way_out;
  const int flags = fcntl(fd, F_GETFL);
  const bool made_non_blocking = flags >= 0 && (flags & O_NONBLOCK) == 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  const long long deadline = monotonic_ms() + ms;
  size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;  // the terminal is gone
    const long long left = deadline - monotonic_ms();
    if (left <= 0) break;
    pollfd out{fd, POLLOUT, 0};
    poll(&out, 1, static_cast<int>(left));
  }
  if (made_non_blocking) fcntl(fd, F_SETFL, flags);
  return done == length;
}

int way_out_ms_left() {
  if (!interrupted) return -1;
  if (way_out_since_ms == 0) way_out_since_ms = monotonic_ms();
  const long long left = way_out_since_ms + kWayOutMs - monotonic_ms();
  return left > 0 ? static_cast<int>(left) : 0;
}

// For the handlers: only async-signal-safe calls.
void restore_terminal() {
  if (terminal_armed) tcsetattr(terminal_fd, TCSANOW, &terminal_to_restore);
}

void give_back_at_once() {
  if (screen_armed) write_within(screen_fd, screen_bytes, screen_length, kGiveBackMs);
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
  if (!interrupted) end_signal = number;
  interrupted = 1;
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
  }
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

void on_continue(int) { continued = 1; }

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

// exit(): the screen's bytes written (through interruptions and a terminal
// that is slow to take them, within the bound), input sent before that
// dropped, then the settings.
void give_back_on_exit() {
  if (screen_armed) {
    screen_armed = 0;
    write_within(screen_fd, screen_bytes, screen_length, kGiveBackMs);
    // Answers that come late, and mouse reports sent before the mouse was
    // turned off, are not the shell's input.
    tcflush(screen_fd, TCIFLUSH);
  }
  restore_terminal();
  terminal_armed = 0;
}

// Ignored as the process started (a parent's SIG_IGN survives exec). Once
// installed, the guard's own handlers are never SIG_IGN, so a second
// install keeps them.
bool ignored_by_parent(int number) {
  struct sigaction before {};
  return sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
}

}  // namespace

void exit_guard_end_signals(sigset_t* set) {
  sigemptyset(set);
  for (int signal : kEndSignals) sigaddset(set, signal);
}

void exit_guard_install() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  exit_guard_end_signals(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read must wake up
  for (int signal : kEndSignals) {
    // One that the parent ignores stays ignored: that is what nohup (a
    // hang-up) and a shell's `trap ''` ask for.
    if (!ignored_by_parent(signal)) sigaction(signal, &action, nullptr);
  }
  for (int number : kWriteFailureSignals) std::signal(number, SIG_IGN);
  struct sigaction sudden {};
  sudden.sa_handler = on_sudden_end;
  sudden.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int number : kSuddenEndSignals) {
    if (!ignored_by_parent(number)) sigaction(number, &sudden, nullptr);
  }
  // Only the terminal host's sleep needs to wake on a resize, and ppoll
  // always does (it is never restarted); every other call goes on as if
  // nothing had come.
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, nullptr);
  // Continued after a stop from outside: the shell may have set the
  // terminal its own way meanwhile, so a host takes it again.
  struct sigaction resume {};
  resume.sa_handler = on_continue;
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, nullptr);
  if (!installed) std::atexit(give_back_on_exit);
  installed = true;
}

bool exit_requested() { return interrupted != 0; }

int exit_guard_way_out_ms_left() { return way_out_ms_left(); }

int exit_guard_wake_fd() {
  if (wake_pipe[0] < 0) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    wake_pipe[0] = ends[0];
    std::atomic_signal_fence(std::memory_order_seq_cst);
    wake_pipe[1] = ends[1];
    // A request that came before the pipe was made still wakes its reader.
    if (interrupted) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t ignored = write(wake_pipe[1], &byte, 1);
    }
  }
  return wake_pipe[0];
}

void exit_guard_repeat_request() {
  // To the process, not this thread, which may hold the signal blocked.
  if (interrupted && end_signal != 0) kill(getpid(), end_signal);
}

void exit_guard_clear_request() {
  interrupted = 0;
  end_signal = 0;
  failed_before_request = 0;
  way_out_since_ms = 0;
  char drained[16];
  if (wake_pipe[0] >= 0) {
    while (read(wake_pipe[0], drained, sizeof drained) > 0) {
    }
  }
}

void exit_guard_note_failure() {
  if (!interrupted) failed_before_request = 1;
}

int exit_guard_finish(int status) {
  const int number = end_signal;
  if (number == 0) return status;
  if (failed_before_request && status != 0) {
    give_back_on_exit();
    return status;
  }
  std::fflush(nullptr);
  give_back_on_exit();
  // The run ended in order; a core of it would only litter the job's folder.
  if (number == SIGQUIT) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
  }
  std::signal(number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, number);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  std::raise(number);
  return status;  // not reached while the signal's default ends the process
}

bool exit_guard_resize_pending() { return resize_pending != 0; }

bool exit_guard_take_continued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

bool exit_guard_give_back(int fd, const char* bytes, size_t length) {
  return write_within(fd, bytes, length, kGiveBackMs);
}

bool exit_guard_take_resize() {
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
