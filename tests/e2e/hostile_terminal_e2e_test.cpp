// The terminal host against terminals that misbehave: answers and window
// sizes far beyond any screen, a terminal that stops reading (a stuck SSH
// link), a memory limit the picture library's threads cannot start under,
// and a stop from outside after which the shell set the terminal cooked.
// Each run keeps its report complete, ends within its bound with the status
// its way out gives, and leaves the terminal's settings as they were.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";
const std::string kDataWritten = "data written to: OGIVE.OUT\r\n";
const std::vector<std::string> kXterm = {"TERM=xterm-256color"};
const std::string kScreenGivenBack = "\x1b[?1049l";
const std::string kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr size_t npos = std::string::npos;

class HostileTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file("OGIVE.DAT", kExampleJob); }
  ScratchDir dir;
};

// A terminal says what it is; `extra` is what it answers besides, before
// the device attributes that close its answers.
void answer_with(PtyProgram& run, const std::string& attributes, const std::string& extra) {
  run.answer = [&run, attributes, extra](const std::string& piece) {
    if (piece.find("\x1b[c") != npos) run.type(extra + attributes);
  };
}

bool wait_picture(PtyProgram& run) { return run.wait_output("\x1b[?1006h", 20000) && run.wait_sleeping(20000); }

// Sizes that would make a picture of gigabytes: a cell size answered as
// 100000 or 3000 pixels, a window of 10000x10000 cells, one of 65535x65535
// cells and pixels. Each gets a picture it can draw (or falls back to one),
// and Esc ends the run as always.
TEST_F(HostileTerminalTest, HugeSizesGiveAPictureThatFitsAndTheReportStays) {
  const struct {
    const char* name;
    PtySize size;
    const char* attributes;
    const char* extra;
  } cases[] = {
      {"a cell of 100000 pixels", {120, 40}, "\x1b[?62;4c", "\x1b[6;100000;100000t"},
      {"a cell of 3000 pixels", {120, 40}, "\x1b[?62;4c", "\x1b[6;3000;3000t"},
      {"a cell of -5 pixels", {120, 40}, "\x1b[?62;4c", "\x1b[6;-5;-5t"},
      {"10000x10000 cells", {10000, 10000}, "\x1b[?62;1c", ""},
      {"65535x65535 cells and pixels", {65535, 65535, 65535, 65535}, "\x1b[?62;4c", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram run(dir.path(), kOgive, kXterm, c.size);
    answer_with(run, c.attributes, c.extra);
    const termios before = run.settings_given();
    ASSERT_TRUE(wait_picture(run));
    run.type("\x1b");
    ASSERT_EQ(run.wait_exit(20000), 0);
    EXPECT_NE(run.output().rfind(kMouseOff), npos);
    EXPECT_NE(run.output().rfind(kScreenGivenBack), npos);
    EXPECT_NE(run.output().find(kDataWritten), npos);
    EXPECT_TRUE(same_settings(run.settings(), before));
    EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
  }
}

// The terminal stops reading (a stuck link) and the program, sending it
// pictures (each resize a whole new one), blocks writing to it: each end
// request still ends the run soon, by its signal, with the report complete
// and the terminal's settings put back, while the terminal reads nothing.
TEST_F(HostileTerminalTest, AStuckTerminalHoldsNoEndRequest) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    PtyProgram run(dir.path(), kOgive, {"TERM=xterm-256color", "COLORTERM=truecolor"}, PtySize{200, 60});
    answer_with(run, "\x1b[?62;1c", "");
    const termios before = run.settings_given();
    ASSERT_TRUE(wait_picture(run));
    run.stop_reading(true);
    int resizes = 0;
    ASSERT_TRUE(run.wait_for(
        [&] {
          if (run.blocked_writing()) return true;
          run.resize(++resizes % 2 != 0 ? PtySize{160, 50} : PtySize{200, 60});
          return false;
        },
        20000));
    const auto sent = std::chrono::steady_clock::now();
    run.signal(signal);
    EXPECT_EQ(run.wait_exit(20000), 128 + signal);
    // The whole way out, the closing line's try included, is bounded at 2 s
    // (a little more for the blocked write to wake, the process to end and
    // the end to be seen).
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    EXPECT_LT(took.count(), 2400);
    run.stop_reading(false);
    EXPECT_TRUE(same_settings(run.settings(), before));
    EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
  }
}

// Under a limit of 30 MB of address space (ulimit -v 30000) the picture
// library could start no thread and waited for them without end; drawn on
// one thread, the run answers a termination request as always.
TEST_F(HostileTerminalTest, UnderATightMemoryLimitTheRunStillEnds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory needs more address space";
#endif
  const auto limit = [] {
    const rlimit thirty_mb{30000 * 1024, 30000 * 1024};
    setrlimit(RLIMIT_AS, &thirty_mb);
  };
  PtyProgram run(dir.path(), kOgive, kXterm, PtySize{120, 40}, limit);
  answer_with(run, "\x1b[?62;1c", "");
  const termios before = run.settings_given();
  ASSERT_TRUE(run.wait_output("\x1b[?1006h", 20000));
  ASSERT_TRUE(run.wait_sleeping(20000));
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait_exit(20000), 128 + SIGTERM);
  EXPECT_NE(run.output().find(kDataWritten), npos);
  EXPECT_NE(run.output().rfind(kScreenGivenBack), npos);
  EXPECT_TRUE(same_settings(run.settings(), before));
  EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
}

// Stopped from outside and continued after the shell made the terminal
// cooked and echoing again (as a shell does for its own prompt): the run
// takes the terminal again, so Esc is a key at once instead of an echoed
// "^[" that waits for Enter; the terminal host also takes its screen again
// and draws the whole picture anew. The stop is SIGSTOP: the program here
// leads a session of its own, an orphaned process group, which SIGTSTP
// does not stop.
TEST_F(HostileTerminalTest, ContinuedAfterAStopTheRunTakesTheTerminalAgain) {
  const struct {
    const char* name;
    std::vector<std::string> env;
    bool shows_picture;
  } terminals[] = {{"terminal host", kXterm, true}, {"headless on a terminal", {"TERM=dumb"}, false}};
  for (const auto& t : terminals) {
    SCOPED_TRACE(t.name);
    PtyProgram run(dir.path(), kOgive, t.env, PtySize{120, 40});
    answer_with(run, "\x1b[?62;1c", "");
    const termios before = run.settings_given();
    ASSERT_TRUE(t.shows_picture ? wait_picture(run) : run.wait_sleeping(20000));
    run.signal(SIGSTOP);
    ASSERT_TRUE(run.wait_for([&] { return run.stopped(); }, 10000));
    ASSERT_EQ(tcsetattr(run.terminal(), TCSANOW, &before), 0);
    const size_t mark = run.output().size();
    run.signal(SIGCONT);
    if (t.shows_picture) {
      ASSERT_TRUE(run.wait_output("\x1b[2J", 10000, mark));
      EXPECT_NE(run.output().find("\x1b[?1049h", mark), npos);
      EXPECT_NE(run.output().find("\x1b[?1000h\x1b[?1002h\x1b[?1006h", mark), npos);
    }
    ASSERT_TRUE(run.wait_for([&] { return !(run.settings().c_lflag & (ECHO | ICANON)); }, 10000));
    ASSERT_TRUE(run.wait_sleeping(20000));
    run.type("\x1b");
    ASSERT_EQ(run.wait_exit(10000), 0);
    EXPECT_EQ(run.output().find("^["), npos);
    EXPECT_TRUE(same_settings(run.settings(), before));
    EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
  }
}

}  // namespace
