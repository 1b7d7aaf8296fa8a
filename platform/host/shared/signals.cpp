// signals: the handlers for the end-of-run signals, shared by the hosts.
#include "platform/host/shared/signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

volatile sig_atomic_t interrupted = 0;

// The handler must never see a half-made copy: the flag is cleared before the
// copy changes and set after, with signal fences keeping that order.
termios terminal_to_restore;
int terminal_fd = -1;
volatile sig_atomic_t terminal_armed = 0;

// What a host gives back of the terminal beyond its settings when a second
// request ends the process from the handler.
void (*volatile give_back_on_forced_end)() = nullptr;

void on_signal(int number) {
  int saved_errno = errno;
  // tcsetattr is async-signal-safe; the terminal comes back cooked and
  // echoing at once.
  if (terminal_armed) tcsetattr(terminal_fd, TCSANOW, &terminal_to_restore);
  if (interrupted) {
    // Asked twice: the user will not wait for the exit path. The signal's
    // own default ends the process; it is blocked while this handler runs
    // and strikes as soon as it returns.
    if (give_back_on_forced_end != nullptr) give_back_on_forced_end();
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
// (A crash is seen to by the host that changed the screen.)
constexpr int kSuddenEndSignals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Only async-signal-safe calls; the handler was reset on entry, so the
// signal raised again ends the process as its default does.
void on_sudden_end(int number) {
  if (give_back_on_forced_end != nullptr) give_back_on_forced_end();
  if (terminal_armed) tcsetattr(terminal_fd, TCSANOW, &terminal_to_restore);
  raise(number);
}

}  // namespace

void host_end_signals(sigset_t* set) {
  sigemptyset(set);
  for (int signal : kEndSignals) sigaddset(set, signal);
}

void host_watch_signals() {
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
}

bool host_interrupted() { return interrupted != 0; }

void host_restore_terminal_on_signal(int fd, const termios* saved) {
  terminal_armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (saved == nullptr) return;
  terminal_to_restore = *saved;
  terminal_fd = fd;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminal_armed = 1;
}

void host_give_back_on_forced_end(void (*give_back)()) { give_back_on_forced_end = give_back; }

void host_clear_interrupted() { interrupted = 0; }
