/*
 * Forks a program onto a pseudo-terminal and plays the terminal from the parent. Output reaches
 * output_ through read_some alone; the waits call it in their loops, so a program that fills the
 * terminal's buffer is drained while a test waits for something else. What the process is doing
 * comes from Linux's /proc. status_ stays negative until the child is reaped, and both wait_exit
 * and the destructor rely on that.
 */
#include "tests/e2e/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

winsize window_of(PtySize size) {
  winsize w{};
  w.ws_col = size.cols;
  w.ws_row = size.rows;
  w.ws_xpixel = size.width_px;
  w.ws_ypixel = size.height_px;
  return w;
}

int elapsed_ms(Clock::time_point since) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

}  // namespace

PtyProgram::PtyProgram(const std::string& dir, const std::string& program, const std::vector<std::string>& env,
                       PtySize size, const std::function<void()>& in_child) {
  winsize window = window_of(size);
  if (openpty(&master_, &slave_, nullptr, nullptr, &window) != 0) return;
  // Taken before the fork, while the program cannot have changed anything yet.
  tcgetattr(slave_, &given_);
  pid_ = fork();
  if (pid_ == 0) {
    // The terminal becomes the child's controlling terminal and its
    // standard streams, as a shell gives it to a program it starts.
    close(master_);
    // A failed setup step ends the child with 126 and a failed exec with 127, which wait_exit
    // returns like the program's own status. _exit leaves the stdio buffers copied from the test
    // unflushed.
    if (login_tty(slave_) != 0) _exit(126);
    if (chdir(dir.c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("COLORTERM");
    // Applied after the removals above, so a test can put DISPLAY or COLORTERM back.
    for (const std::string& setting : env) {
      if (setting.find('=') == std::string::npos) {
        unsetenv(setting.c_str());
      } else {
        putenv(const_cast<char*>(setting.c_str()));
      }
    }
    if (in_child) in_child();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Non-blocking, so the loop in read_some stops when nothing is left and type can read output
  // while the input side is full.
  if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyProgram::~PtyProgram() {
  // Once reaped, the pid may belong to another process, so it is not signalled again.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

termios PtyProgram::settings() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

bool PtyProgram::read_some(int timeout_ms) {
  if (master_ < 0 || stopped_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return false;
  }
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return false;
  char buffer[65536];
  bool got = false;
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;  // EAGAIN, or EIO once the program's side is closed
    const std::string piece(buffer, static_cast<size_t>(n));
    output_ += piece;
    // output_ already holds the piece when answer runs. A piece is whatever one read returned, so
    // a sequence may be split over two calls.
    got = true;
    if (answer) answer(piece);
  }
  // Keeps the callers' loops from spinning when poll reports the terminal ready but the read
  // yields nothing.
  if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  return got;
}

// The time can run out between the two clock readings; the floor of 1 keeps a negative timeout,
// which means no limit, away from poll.
void PtyProgram::pump(int ms) {
  const auto start = Clock::now();
  while (elapsed_ms(start) < ms) read_some(std::max(1, ms - elapsed_ms(start)));
}

bool PtyProgram::wait_for(const std::function<bool()>& ready, int timeout_ms) {
  const auto start = Clock::now();
  while (!ready()) {
    if (elapsed_ms(start) >= timeout_ms * kPatience) return false;
    read_some(10);
  }
  return true;
}

// Searches the collected output, not single pieces, so text that arrived in two reads is found.
bool PtyProgram::wait_output(const std::string& text, int timeout_ms, size_t from) {
  return wait_for([&] { return output_.find(text, from) != std::string::npos; }, timeout_ms);
}

char PtyProgram::process_state() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program's name stands in parentheses and may itself hold one, so the last counts: in "42
  // (a) b) S" it is at 8 and the state at 10.
  const size_t close_paren = line.rfind(')');
  return close_paren == std::string::npos || close_paren + 2 >= line.size() ? '?' : line[close_paren + 2];
}

bool PtyProgram::blocked_writing() const {
  // The system call it sleeps in: its number (1, write, on x86-64) and its
  // first argument, the descriptor (standard output or error, the terminal).
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  std::string number, fd;
  syscall >> number >> fd;
  return process_state() == 'S' && number == std::to_string(SYS_write) && (fd == "0x1" || fd == "0x2");
}

bool PtyProgram::wait_signal_taken(int number, int timeout_ms) {
  // Signal n is bit n - 1 of the hexadecimal masks: signal 2 gives 0x2. SigPnd is the thread's
  // mask, ShdPnd the whole process's, where kill puts a signal.
  const uint64_t bit = uint64_t{1} << (number - 1);
  return wait_for(
      [&] {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        uint64_t pending = 0;
        for (std::string line; std::getline(status, line);) {
          if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            pending |= std::stoull(line.substr(7), nullptr, 16);
          }
        }
        return (pending & bit) == 0;
      },
      timeout_ms);
}

bool PtyProgram::wait_sleeping(int timeout_ms) {
  const auto start = Clock::now();
  int quiet_checks = 0;
  // Asleep ten times in a row, 20 ms apart, with nothing written between.
  while (quiet_checks < 10) {
    if (elapsed_ms(start) >= timeout_ms * kPatience) return false;
    const bool wrote = read_some(20);
    // Any output or other state starts the count again, so success takes about 200 ms of unbroken
    // quiet.
    quiet_checks = !wrote && process_state() == 'S' ? quiet_checks + 1 : 0;
  }
  return true;
}

void PtyProgram::type(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      read_some(5);  // the program must read before more fits
    }
  }
}

void PtyProgram::resize(PtySize size) {
  const winsize window = window_of(size);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  ioctl(master_, TIOCSWINSZ, &window);
}

void PtyProgram::signal(int number) { kill(pid_, number); }

void PtyProgram::hang_up() {
  // Collects what was already written, which closing the master would discard.
  read_some(0);
  close(master_);
  close(slave_);
  master_ = -1;
  slave_ = -1;
}

int PtyProgram::wait_exit(int timeout_ms) {
  if (status_ >= 0) return status_;
  const auto start = Clock::now();
  for (;;) {
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      // The last output is still readable because the test holds slave_ open.
      read_some(0);
      // A program killed by signal 9 gives 137.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      return status_;
    }
    if (elapsed_ms(start) >= timeout_ms * kPatience) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      // Marks the child as reaped, so the destructor leaves the pid alone.
      status_ = 1000;
      return -1;
    }
    read_some(10);
  }
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b);
}
