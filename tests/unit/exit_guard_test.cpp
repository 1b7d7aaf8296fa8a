// The exit guard's ways out, each in a child process of its own (the guard
// installs handlers for the whole process): an end request ends the run by
// its signal with what was printed delivered and no core; exit() gives the
// terminal back, its settings and its screen, and drops input that came
// late; the screen's bytes wait for a slow terminal within their bound and
// leave the descriptor as they found it; a resize does not break a read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "os/exit_guard.h"
#include "tests/support/test_support.h"

namespace {

// Everything a descriptor holds now, without waiting.
std::string read_available(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  fcntl(fd, F_SETFL, flags);
  return got;
}

// Lets the child dump a core where the hard limit allows it, in its folder.
void allow_core() {
  rlimit limit{};
  getrlimit(RLIMIT_CORE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_CORE, &limit);
}

// Whether a child that dies of SIGQUIT's default leaves a core here at all.
bool cores_are_dumped() {
  const pid_t child = fork();
  if (child == 0) {
    allow_core();
    signal(SIGQUIT, SIG_DFL);
    raise(SIGQUIT);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  unlink("core");
  return WIFSIGNALED(status) && WCOREDUMP(status);
}

// An end request, whether or not the program has its signal blocked when
// the run is finished: the process ends by that signal (a shell sees 128 +
// its number), what it printed reaches the reader, and an orderly end by
// Ctrl-backslash (SIGQUIT) leaves no core in the job's folder.
TEST(ExitGuard, AnEndRequestEndsTheRunByItsSignalWithWhatWasPrintedAndNoCore) {
  ScratchDir dir;
  const bool cores = cores_are_dumped();
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (bool blocked_at_the_end : {false, true}) {
      int out[2];
      ASSERT_EQ(pipe(out), 0);
      const pid_t child = fork();
      if (child == 0) {
        close(out[0]);
        allow_core();
        FILE* const printed = fdopen(out[1], "w");  // a pipe: fully buffered
        exit_guard_install();
        std::fputs("the report's last words", printed);
        raise(number);
        if (!exit_requested()) _exit(10);
        if (blocked_at_the_end) {
          sigset_t set;
          exit_guard_end_signals(&set);
          sigprocmask(SIG_BLOCK, &set, nullptr);
        }
        _exit(exit_guard_finish(3));
      }
      close(out[1]);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      const std::string what = strsignal(number) + std::string(blocked_at_the_end ? ", blocked" : "");
      ASSERT_TRUE(WIFSIGNALED(status)) << what << ": exit status " << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), number) << what;
      if (cores) {
        EXPECT_FALSE(WCOREDUMP(status)) << what;
      }
      EXPECT_FALSE(file_exists("core")) << what;
      unlink("core");
      EXPECT_EQ(read_available(out[0]), "the report's last words") << what;
      close(out[0]);
    }
  }
}

// The child ends by exit() with the terminal still taken: raw, its screen
// bytes registered, and input typed meanwhile. The shell gets the terminal
// back as it was, the screen's bytes, and none of that input.
TEST(ExitGuard, ExitGivesTheTerminalBackAsItWasWithoutTheInputThatCameLate) {
  int master = -1, terminal = -1;
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  termios cooked{};
  ASSERT_EQ(tcgetattr(terminal, &cooked), 0);
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    exit_guard_install();
    exit_guard_keep_input(terminal, cooked);
    termios raw = cooked;
    cfmakeraw(&raw);
    tcsetattr(terminal, TCSANOW, &raw);
    exit_guard_keep_screen(terminal, "\x1b[?1049l", 8);
    char byte = 'r';
    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(10);
    std::exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(write(master, "late", 4), 4);  // a mouse report, say, sent before the mouse went off
  int queued = 0;
  for (int waited = 0; waited < 10000 && queued < 4; waited += 10) {
    ioctl(terminal, FIONREAD, &queued);
    if (queued < 4) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(queued, 4);
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  termios after{};
  ASSERT_EQ(tcgetattr(terminal, &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), cooked.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_EQ(after.c_oflag, cooked.c_oflag);
  queued = -1;
  ioctl(terminal, FIONREAD, &queued);
  EXPECT_EQ(queued, 0);
  EXPECT_NE(read_available(master).find("\x1b[?1049l"), std::string::npos);
  for (int fd : {master, terminal, ready[0], ready[1], go[0], go[1]}) close(fd);
}

// A pipe whose reader has not read yet: full.
void fill(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  fcntl(fd, F_SETFL, flags);
}

// A terminal that is slow to read still gets the bytes that give its screen
// back (here it reads after 300 ms); one that never reads holds the run up
// for the bound of a second and a half and no more. Either way the
// descriptor is left blocking, as the terminal's writer had it.
TEST(ExitGuard, TheScreenIsGivenBackToASlowTerminalAndAStuckOneHoldsTheRunUpOnlyForItsBound) {
  for (bool reader_comes : {true, false}) {
    int link[2];
    ASSERT_EQ(pipe(link), 0);
    fill(link[1]);
    std::atomic<bool> done{false};
    std::thread reader([&] {
      if (!reader_comes) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      char buffer[4096];
      while (!done) {
        if (read(link[0], buffer, sizeof buffer) <= 0) break;
      }
    });
    const std::string bytes(200, 'b');
    const auto start = std::chrono::steady_clock::now();
    const bool all_went = exit_guard_give_back(link[1], bytes.data(), bytes.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
    EXPECT_EQ(all_went, reader_comes);
    if (!reader_comes) {
      EXPECT_GE(seconds, 1.4);
      EXPECT_LT(seconds, 30.0);
    }
    EXPECT_EQ(fcntl(link[1], F_GETFL) & O_NONBLOCK, 0) << (reader_comes ? "slow" : "stuck");
    close(link[1]);
    reader.join();
    close(link[0]);
  }
}

// The half-written file to remove is kept by its name when the name fits
// the guard's room (255 bytes), and refused, not cut, when it does not.
TEST(ExitGuard, AFileToRemoveIsKeptOnlyWhenItsWholeNameFits) {
  EXPECT_TRUE(exit_guard_keep_file(std::string(255, 'f').c_str()));
  EXPECT_FALSE(exit_guard_keep_file(std::string(256, 'f').c_str()));
  EXPECT_FALSE(exit_guard_keep_file(std::string(4000, 'f').c_str()));
  exit_guard_forget_file();
}

// A resize while the program waits in a read (the job file from a slow
// disk, the report to a pipe) is noted and the read goes on: it is no end
// request.
TEST(ExitGuard, AResizeDuringAReadIsNotedAndTheReadGoesOn) {
  const pid_t child = fork();
  if (child == 0) {
    exit_guard_install();
    int link[2];
    if (pipe(link) != 0) _exit(10);
    const pid_t parent = getpid();
    if (fork() == 0) {
      usleep(200 * 1000);
      kill(parent, SIGWINCH);
      usleep(200 * 1000);
      if (write(link[1], "j", 1) != 1) _exit(1);
      _exit(0);
    }
    char byte = 0;
    const ssize_t n = read(link[0], &byte, 1);
    _exit(n == 1 && byte == 'j' && exit_guard_take_resize() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
