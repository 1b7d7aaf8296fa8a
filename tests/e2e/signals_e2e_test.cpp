// Every signal that asks a run to end (Ctrl-C, a termination request, the
// terminal closed or the SSH link dropped, Ctrl-\) takes the exit path, in
// the middle of a long drawing and while the preview waits: the report is
// complete on disk, the closing message is printed, the status is 0 and the
// terminal the run came from is exactly as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

// The terminal's own output processing adds a CR before the LF.
const std::string kDataWritten = "data written to: OGIVE.OUT\r\r\n";
const std::string kOgive = OGIVE_BINARY_DIR "/ogive";

// Some two million passes: the drawing takes about a second.
std::string long_job() { return job_file("1", "1", "0.1", "5e-7", "0.75", "1"); }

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
const Signal kEndSignals[] = {
    {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}, {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}};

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
    const termios before = run.settings();
    ASSERT_TRUE(run.wait_sleeping(10000));
    run.signal(s.number);
    EXPECT_EQ(run.wait_exit(10000), 0);
    EXPECT_NE(run.output().find(kDataWritten), std::string::npos);
    EXPECT_EQ(read_file("OGIVE.OUT"), *example_report);
    EXPECT_TRUE(same_settings(run.settings(), before));
  }
}

TEST_F(SignalTest, DuringALongDrawingEachEndsTheRunAtItsFirstWait) {
  for (const Signal& s : kEndSignals) {
    SCOPED_TRACE(s.name);
    write_file("OGIVE.DAT", long_job());
    PtyProgram run(dir.path(), kOgive, kPlainTerminal);
    const termios before = run.settings();
    ASSERT_TRUE(run.wait_for([] { return read_file("OGIVE.OUT").size() > 100000; }, 10000));
    run.signal(s.number);
    // Still drawing when the signal came: the report had far to go.
    EXPECT_LT(read_file("OGIVE.OUT").size(), long_report->size() / 2);
    EXPECT_EQ(run.wait_exit(20000), 0);
    EXPECT_NE(run.output().find(kDataWritten), std::string::npos);
    EXPECT_EQ(read_file("OGIVE.OUT"), *long_report);
    EXPECT_TRUE(same_settings(run.settings(), before));
  }
}

// The terminal itself goes away: its writes fail, the report does not.
TEST_F(SignalTest, ATerminalThatGoesAwayLeavesTheReportComplete) {
  write_file("OGIVE.DAT", kExampleJob);
  PtyProgram run(dir.path(), kOgive, kPlainTerminal);
  ASSERT_TRUE(run.wait_sleeping(10000));
  run.hang_up();
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), *example_report);
}

}  // namespace
