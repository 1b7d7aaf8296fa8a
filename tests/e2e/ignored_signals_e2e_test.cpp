// A signal that the parent left ignored (a supervisor's SIGUSR1, nohup's
// SIGHUP, a shell's `trap '' INT`) stays ignored in the run: it neither ends
// the run nor changes anything, and the run ends as usual on Esc. The four
// that ask a run to end are no exception: ignoring them is what nohup and
// `trap ''` are for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <string>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

// Ignores a signal in this process, and so in the programs it starts, for
// the scope of one case.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int number) : number_(number) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(number_, &ignore, &before_);
  }
  ~IgnoredSignal() { sigaction(number_, &before_, nullptr); }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int number_;
  struct sigaction before_ {};
};

TEST(IgnoredSignals, ASignalTheParentIgnoresLeavesTheRunAlone) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM}, {"SIGXCPU", SIGXCPU},
                 {"SIGINT", SIGINT},   {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP},   {"SIGQUIT", SIGQUIT}};
  const std::string expected_report = dos_lines(kExampleReport);
  for (const auto& s : signals) {
    SCOPED_TRACE(s.name);
    ScratchDir dir;
    write_file("OGIVE.DAT", kExampleJob);
    const IgnoredSignal ignored(s.number);
    PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", {"TERM=dumb"});
    ASSERT_TRUE(run.wait_sleeping(10000));
    run.signal(s.number);
    ASSERT_TRUE(run.wait_signal_taken(s.number, 10000));
    run.type("\x1b");
    EXPECT_EQ(run.wait_exit(10000), 0);
    EXPECT_NE(run.output().find("data written to: OGIVE.OUT"), std::string::npos);
    EXPECT_EQ(read_file("OGIVE.OUT"), expected_report);
  }
}

// `nohup ogive` from a terminal window that is closed while it draws: the
// hang-up leaves the run going (nohup gives it no terminal input, so it
// ends at its first wait, as a run without input does), with its whole
// report and its usual status.
TEST(IgnoredSignals, UnderNohupAHangUpLeavesTheRunGoing) {
  // Some two million passes: the drawing takes about a second.
  const std::string job = job_file("1", "1", "0.1", "5e-7", "0.75", "1");
  std::string expected_report;
  {
    ScratchDir reference;
    write_file("OGIVE.DAT", job);
    ASSERT_EQ(run_scripted(reference.path(), "key 27\n").status, 0);
    expected_report = read_file("OGIVE.OUT");
  }
  ScratchDir dir;
  write_file("OGIVE.DAT", job);
  write_file("run-nohup", std::string("#!/bin/sh\nexec nohup ") + OGIVE_BINARY_DIR + "/ogive\n");
  chmod("run-nohup", 0755);
  PtyProgram run(dir.path(), dir.path() + "/run-nohup", {"TERM=dumb"});
  ASSERT_TRUE(run.wait_for([] { return read_file("OGIVE.OUT").size() > 100000; }, 10000));
  run.signal(SIGHUP);
  EXPECT_EQ(run.wait_exit(20000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), expected_report);
}

}  // namespace
