// A signal that the parent left ignored (a supervisor's SIGUSR1, nohup's
// kind of care) stays ignored in the run: it neither ends the run nor
// changes anything, and the run ends as usual on Esc.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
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
  } signals[] = {{"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM}, {"SIGXCPU", SIGXCPU}};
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

}  // namespace
