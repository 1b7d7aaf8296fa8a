// The headless host: no input without a terminal; with one (a pseudo
// terminal stands in as standard input) raw keys, a sleeping wait, and the
// terminal put back by the destructor and by the signal handler.
#include "platform/host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "os/exit_guard.h"

namespace {

using Clock = std::chrono::steady_clock;

// Puts fd in the place of standard input for the life of the object.
class StdinReplaced {
 public:
  explicit StdinReplaced(int fd) : saved_(dup(0)) { dup2(fd, 0); }
  ~StdinReplaced() {
    dup2(saved_, 0);
    close(saved_);
  }
  StdinReplaced(const StdinReplaced&) = delete;
  StdinReplaced& operator=(const StdinReplaced&) = delete;

 private:
  int saved_;
};

// The exit guard's handlers, installed here as the program's main installs
// them, stay for good; the test binary gets its own back, so Ctrl-C still
// stops a test run.
class SignalHandlersKept {
 public:
  SignalHandlersKept() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], nullptr, &kept_[i]);
    exit_guard_install();
  }
  ~SignalHandlersKept() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &kept_[i], nullptr);
    exit_guard_clear_request();
  }
  SignalHandlersKept(const SignalHandlersKept&) = delete;
  SignalHandlersKept& operator=(const SignalHandlersKept&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  struct sigaction kept_[std::size(kSignals)]{};
};

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST(HeadlessWithoutTerminal, EveryWaitReadsEscAtOnce) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ASSERT_EQ(write(pipe_fds[1], "a", 1), 1);  // piped bytes are not keys
  {
    SignalHandlersKept handlers;
    StdinReplaced stdin_is(pipe_fds[0]);
    HeadlessHost h;
    h.warp_pointer(12, 34);
    PointerState p = h.poll_pointer(true);  // must not block
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 34);
    EXPECT_EQ(p.buttons, 0u);
    EXPECT_TRUE(h.key_waiting());
    EXPECT_EQ(h.read_key(), 27);
    EXPECT_EQ(h.read_key(), 27);
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

class HeadlessOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    stdin_is = std::make_unique<StdinReplaced>(slave);
  }
  void TearDown() override {
    stdin_is.reset();
    if (master >= 0) close(master);
    close(slave);
  }

  termios now() const {
    termios t{};
    tcgetattr(slave, &t);
    return t;
  }

  void type(const char* bytes) const {
    ASSERT_EQ(write(master, bytes, strlen(bytes)), static_cast<ssize_t>(strlen(bytes)));
  }

  // A byte written to the master takes a moment to reach the slave.
  static bool key_arrives(HeadlessHost& h) {
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
      if (h.key_waiting()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  SignalHandlersKept handlers;
  int master = -1;
  int slave = -1;
  termios before{};
  std::unique_ptr<StdinReplaced> stdin_is;
};

TEST_F(HeadlessOnTerminal, TerminalIsRawAndSilentButSignalsWhileTheHostLives) {
  {
    HeadlessHost h;
    termios raw = now();
    EXPECT_FALSE(raw.c_lflag & ICANON);
    EXPECT_FALSE(raw.c_lflag & ECHO);
    EXPECT_TRUE(raw.c_lflag & ISIG);
  }
  termios after = now();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST_F(HeadlessOnTerminal, KeysArriveOneByteAtATimeWithoutEnter) {
  HeadlessHost h;
  EXPECT_FALSE(h.key_waiting());
  type("q\x1b");
  ASSERT_TRUE(key_arrives(h));
  EXPECT_EQ(h.read_key(), 'q');
  EXPECT_EQ(h.read_key(), 27);
  type("\r");
  EXPECT_EQ(h.read_key(), '\r');  // Enter is CR, as the console gives it
}

// A cursor key's sequence begins with the Esc byte: it is 0 and the scan
// code, never an Esc. Esc alone is 27 once nothing followed it in time.
TEST_F(HeadlessOnTerminal, CursorKeysAreScanCodesAndEscAloneIsEsc) {
  HeadlessHost h;
  type("\x1b[A\x1b[24~");
  ASSERT_TRUE(key_arrives(h));
  EXPECT_EQ(h.read_key(), 0);
  EXPECT_EQ(h.read_key(), 0x48);
  EXPECT_EQ(h.read_key(), 0);
  EXPECT_EQ(h.read_key(), 0x86);
  type("\x1b");
  const auto start = Clock::now();
  EXPECT_EQ(h.read_key(), 27);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(40));
}

TEST_F(HeadlessOnTerminal, WaitingPollSleepsUntilAKeyComes) {
  HeadlessHost h;
  // The clock starts before the typist does: however late this thread gets
  // the processor back, the key cannot come sooner than 200 ms after it.
  double cpu_before = cpu_seconds();
  auto start = Clock::now();
  std::thread typist([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    type("x");
  });
  h.poll_pointer(true);
  auto waited = Clock::now() - start;
  double cpu_used = cpu_seconds() - cpu_before;
  typist.join();
  EXPECT_GE(waited, std::chrono::milliseconds(150));
  EXPECT_LT(cpu_used, 0.05);  // asleep, not spinning
  EXPECT_TRUE(h.key_waiting());
  EXPECT_FALSE(h.poll_pointer(false).buttons);
}

TEST_F(HeadlessOnTerminal, ASignalWakesTheWaitRestoresTheTerminalAndReadsEsc) {
  HeadlessHost h;
  pthread_t waiter = pthread_self();
  std::thread interrupter([waiter] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(waiter, SIGINT);
  });
  h.poll_pointer(true);
  interrupter.join();
  EXPECT_TRUE(exit_requested());
  termios restored = now();  // by the handler, with the host still alive
  EXPECT_EQ(restored.c_lflag, before.c_lflag);
  type("a");
  EXPECT_TRUE(h.key_waiting());
  EXPECT_EQ(h.read_key(), 27);
}

TEST_F(HeadlessOnTerminal, TheEndOfInputReadsEsc) {
  HeadlessHost h;
  close(master);
  master = -1;
  EXPECT_EQ(h.read_key(), 27);
  EXPECT_TRUE(h.key_waiting());
  h.poll_pointer(true);  // must not block
  EXPECT_EQ(h.read_key(), 27);
}

}  // namespace
