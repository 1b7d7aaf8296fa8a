// Every signal that asks a run to end (Ctrl-C, a termination request, the
// terminal closed or the SSH link dropped, Ctrl-\) takes the exit path, in
// the middle of a long drawing and while the preview waits: the report is
// complete on disk, the closing message is printed, the terminal the run
// came from is exactly as it was, and then the run ends by that same
// signal, so that the shell sees 128 + its number. A write blocked on a
// stalled report gives way to the request, and a second request ends the
// run at once. The other signals that end a process at once, a crash's
// among them, still do, with the terminal given back first.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

// The terminal's own output processing adds a CR before the LF.
const std::string kDataWritten = "data written to: OGIVE.OUT\r\n";
const std::string kOgive = OGIVE_BINARY_DIR "/ogive";

// Some two million passes: the drawing takes about a second.
std::string long_job() { return job_file("1", "1", "0.1", "5e-7", "0.75", "1"); }

// How much of the report is on disk, without reading it: a poll that reads
// tens of megabytes each time lets a fast run get far between two looks.
size_t report_size() {
  struct stat info;
  return stat("OGIVE.OUT", &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

// The report a run of this job writes when it ends at its first wait.
std::string complete_report(const std::string& job) {
  ScratchDir reference;
  write_file("OGIVE.DAT", job);
  const ProgramRun r = run_scripted(reference.path(), "key 27\n");
  EXPECT_EQ(r.status, 0);
  return read_file("OGIVE.OUT");
}

struct Signal {
  const char* name;
  int number;
};
const Signal kEndSignals[] = {{"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}, {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};

class SignalTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    example_report = new std::string(complete_report(kExampleJob));
    long_report = new std::string(complete_report(long_job()));
  }
  static void TearDownTestSuite() {
    delete example_report;
    delete long_report;
  }
  static std::string* example_report;
  static std::string* long_report;
  ScratchDir dir;
};
std::string* SignalTest::example_report = nullptr;
std::string* SignalTest::long_report = nullptr;

// The terminal a user has: the host that reads keys from it without
// showing anything (a terminal of no known type).
const std::vector<std::string> kPlainTerminal = {"TERM=dumb"};

TEST_F(SignalTest, WhileWaitingEachEndsTheRunThroughTheExitPath) {
  for (const Signal& s : kEndSignals) {
    SCOPED_TRACE(s.name);
    write_file("OGIVE.DAT", kExampleJob);
    PtyProgram run(dir.path(), kOgive, kPlainTerminal);
    const termios before = run.settings_given();
    ASSERT_TRUE(run.wait_sleeping(10000));
    run.signal(s.number);
    EXPECT_EQ(run.wait_exit(10000), 128 + s.number);
    EXPECT_NE(run.output().find(kDataWritten), std::string::npos);
    EXPECT_EQ(read_file("OGIVE.OUT"), *example_report);
    EXPECT_TRUE(same_settings(run.settings(), before));
  }
}

// The terminals the run comes from: one of no known type (the host reads
// its keys and shows nothing) and one that shows the picture (the terminal
// host, on the alternate screen, with mouse reports; it answers the
// device attributes query as a terminal without graphics).
struct Terminal {
  const char* name;
  std::vector<std::string> env;
  const char* taken;  // written once the screen is taken, or ""
  // What the run must write to give the screen back: the alternate screen
  // left, the cursor shown, the mouse reports off.
  std::vector<std::string> leave;
};
const Terminal kTerminals[] = {
    {"plain terminal", kPlainTerminal, "", {}},
    {"xterm",
     {"TERM=xterm-256color"},
     "\x1b[?1006h",
     {"\x1b[?1049l", "\x1b[?25h", "\x1b[?1006l\x1b[?1002l\x1b[?1000l"}},
};

void answer_as_text_terminal(PtyProgram& run) {
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b[c") != std::string::npos) run.type("\x1b[?62;1;6c");
  };
}

// One request lets the drawing finish and takes the exit path at the first
// wait; a second one ends the run at once, by the signal, with the terminal
// given back all the same.
TEST_F(SignalTest, DuringALongDrawingEachEndsTheRunAtItsFirstWaitOrAtOnceWhenRepeated) {
  for (const Terminal& t : kTerminals) {
    for (const Signal& s : kEndSignals) {
      for (int requests = 1; requests <= 2; ++requests) {
        SCOPED_TRACE(std::string(t.name) + ", " + s.name + " sent " + std::to_string(requests) + " times");
        write_file("OGIVE.DAT", long_job());
        // The report a run ended by two requests left behind would be taken
        // for this run's progress before this run has emptied it.
        std::remove("OGIVE.OUT");
        PtyProgram run(dir.path(), kOgive, t.env, PtySize{120, 40});
        answer_as_text_terminal(run);
        const termios before = run.settings_given();
        ASSERT_TRUE(run.wait_for([] { return report_size() > 100000; }, 10000));
        // The run is held while the report's progress is read and the first
        // request is sent, so a busy machine cannot let the drawing run on
        // between the two.
        run.signal(SIGSTOP);
        const size_t reported_at_request = report_size();
        run.signal(s.number);
        run.signal(SIGCONT);
        if (requests == 2) {
          // Two signals sent together would arrive as one.
          ASSERT_TRUE(run.wait_signal_taken(s.number, 10000));
          run.signal(s.number);
        }
        // Still drawing when the signal came: the report had far to go.
        EXPECT_LT(reported_at_request, long_report->size() / 2);
        // Either way the shell sees the signal.
        EXPECT_EQ(run.wait_exit(20000), 128 + s.number);
        if (requests == 1) {
          EXPECT_NE(run.output().find(kDataWritten), std::string::npos);
          EXPECT_EQ(read_file("OGIVE.OUT"), *long_report);
        } else {
          EXPECT_LT(read_file("OGIVE.OUT").size(), long_report->size() / 2);
        }
        for (const std::string& leave : t.leave) EXPECT_NE(run.output().rfind(leave), std::string::npos);
        EXPECT_TRUE(same_settings(run.settings(), before));
      }
    }
  }
}

// The other signals whose default ends a process at once cannot take the
// exit path, but the terminal is given back before the signal ends the run;
// so do the signals of a crash, also where only raw input was taken.
TEST_F(SignalTest, OtherDeadlySignalsGiveTheTerminalBackAndStillEndTheRun) {
  const Signal sudden[] = {
      {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2},     {"SIGALRM", SIGALRM}, {"SIGVTALRM", SIGVTALRM},
      {"SIGPROF", SIGPROF}, {"SIGSYS", SIGSYS},       {"SIGTRAP", SIGTRAP}, {"SIGXCPU", SIGXCPU},
      {"SIGPWR", SIGPWR},   {"SIGSTKFLT", SIGSTKFLT}, {"SIGSEGV", SIGSEGV}, {"SIGBUS", SIGBUS},
      {"SIGFPE", SIGFPE},   {"SIGILL", SIGILL},       {"SIGABRT", SIGABRT},
  };
  for (const Terminal& t : kTerminals) {
    for (const Signal& s : sudden) {
      SCOPED_TRACE(std::string(t.name) + ", " + s.name);
      write_file("OGIVE.DAT", kExampleJob);
      PtyProgram run(dir.path(), kOgive, t.env, PtySize{120, 40});
      answer_as_text_terminal(run);
      const termios before = run.settings_given();
      ASSERT_TRUE(run.wait_output(t.taken, 10000) && run.wait_sleeping(10000));
      const size_t mark = run.output().size();
      run.signal(s.number);
      EXPECT_EQ(run.wait_exit(10000), 128 + s.number);
      for (const std::string& leave : t.leave) EXPECT_NE(run.output().find(leave, mark), std::string::npos);
      EXPECT_TRUE(same_settings(run.settings(), before));
    }
  }
}

// Without any terminal (a job run by a script or a service, headless): a
// request in the middle of the drawing lets the run write its report and
// print its closing line, and the run then ends by the signal.
TEST_F(SignalTest, WithoutATerminalEachEndsTheRunByItsSignalToo) {
  for (const Signal& s : kEndSignals) {
    SCOPED_TRACE(s.name);
    write_file("OGIVE.DAT", long_job());
    unlink("OGIVE.OUT");  // the last case's report would look like progress
    const pid_t pid = fork();
    if (pid == 0) {
      setsid();  // no controlling terminal
      const int null = open("/dev/null", O_RDWR);
      const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (null < 0 || out < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0) _exit(126);
      execl(kOgive.c_str(), kOgive.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    int raw = 0;
    const auto ended = [&] { return waitpid(pid, &raw, WNOHANG) == pid; };
    const auto within = [](int seconds, const std::function<bool()>& done) {
      for (int tick = 0; tick < seconds * 100 * PtyProgram::kPatience; ++tick) {
        if (done()) return true;
        usleep(10000);
      }
      return false;
    };
    const bool drawing = within(10, [] { return report_size() > 100000; });
    kill(pid, SIGSTOP);  // held while the progress is read and the request sent
    const size_t reported_at_request = report_size();
    kill(pid, s.number);
    kill(pid, SIGCONT);
    const bool in_time = within(20, ended);
    if (!in_time) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
    }
    ASSERT_TRUE(drawing && in_time);
    // Still drawing when the signal came (headless, with nothing shown,
    // the run writes its report fast enough that a busy machine's poll may
    // see it well on its way).
    EXPECT_LT(reported_at_request, long_report->size());
    EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == s.number) << "status " << raw;
    EXPECT_EQ(read_file("OGIVE.OUT"), *long_report);
    EXPECT_EQ(read_file("stdout.txt"), "data written to: OGIVE.OUT\n");
  }
}

// The terminal itself goes away: its writes fail, the report does not; the
// hang-up it sends ends the run as SIGHUP does.
TEST_F(SignalTest, ATerminalThatGoesAwayLeavesTheReportComplete) {
  write_file("OGIVE.DAT", kExampleJob);
  PtyProgram run(dir.path(), kOgive, kPlainTerminal);
  ASSERT_TRUE(run.wait_sleeping(10000));
  run.hang_up();
  EXPECT_EQ(run.wait_exit(10000), 128 + SIGHUP);
  EXPECT_EQ(read_file("OGIVE.OUT"), *example_report);
}

// OGIVE.OUT a FIFO that stalls the run: with a reader that never reads,
// the writes stop when the pipe is full, in the middle of the drawing;
// without any reader, the report's creation waits for one. The failure is
// reported, and the run still ends by the signal.
TEST_F(SignalTest, AStalledReportGivesWayToEach) {
  const struct {
    const char* name;
    bool reader;
    const char* message;
  } stalls[] = {
      {"a write", true, "FAILED TO WRITE OUTPUT FILE: OGIVE.OUT\r\n"},
      {"the creation", false, "FAILED TO OPEN OUTPUT FILE: OGIVE.OUT"},
  };
  for (const auto& stall : stalls) {
    for (const Signal& s : kEndSignals) {
      SCOPED_TRACE(std::string(stall.name) + " stalled, " + s.name);
      write_file("OGIVE.DAT", long_job());
      unlink("OGIVE.OUT");
      ASSERT_EQ(mkfifo("OGIVE.OUT", 0644), 0);
      const int stalled_reader = stall.reader ? open("OGIVE.OUT", O_RDONLY | O_NONBLOCK) : -1;
      ASSERT_EQ(stalled_reader >= 0, stall.reader);
      PtyProgram run(dir.path(), kOgive, kPlainTerminal);
      const termios before = run.settings_given();
      ASSERT_TRUE(run.wait_sleeping(10000));
      run.signal(s.number);
      EXPECT_EQ(run.wait_exit(20000), 128 + s.number);
      EXPECT_NE(run.output().find(stall.message), std::string::npos);
      EXPECT_TRUE(same_settings(run.settings(), before));
      if (stalled_reader >= 0) close(stalled_reader);
    }
  }
}

// A report that had already failed (a full disk) when the request came:
// the run says so and ends with the failure's status, 1, which the
// request does not turn into an interruption.
TEST_F(SignalTest, AFailureDecidedBeforeTheRequestKeepsItsStatus) {
  for (const Signal& s : kEndSignals) {
    SCOPED_TRACE(s.name);
    write_file("OGIVE.DAT", kExampleJob);
    unlink("OGIVE.OUT");
    ASSERT_EQ(symlink("/dev/full", "OGIVE.OUT"), 0);
    PtyProgram run(dir.path(), kOgive, kPlainTerminal);
    ASSERT_TRUE(run.wait_sleeping(10000));
    run.signal(s.number);
    EXPECT_EQ(run.wait_exit(10000), 1);
    EXPECT_NE(run.output().find("FAILED TO WRITE OUTPUT FILE: OGIVE.OUT"), std::string::npos) << run.output();
  }
  unlink("OGIVE.OUT");
}

}  // namespace
