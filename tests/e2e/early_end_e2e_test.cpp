// An end that comes before the drawing never costs the report: the
// terminal's answers are read with input raw, so a byte in them is never
// a signal, and every library a host needs is loaded before OGIVE.OUT is
// created, so a library that ends the process as it loads leaves an
// earlier report as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <string>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";
constexpr size_t npos = std::string::npos;
const std::string kEarlierReport = "an earlier report\r\n";

class EarlyEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file("OGIVE.DAT", kExampleJob);
    write_file("OGIVE.OUT", kEarlierReport);
  }
  ScratchDir dir;
};

// A terminal whose answer to the device attributes holds a Ctrl-\ (and a
// Ctrl-C) among its bytes: the run goes on, shows its picture, and ends on
// Esc with the whole report.
TEST_F(EarlyEndTest, ASignalByteInTheTerminalsAnswerIsNoSignal) {
  PtyProgram run(dir.path(), kOgive, {"TERM=xterm-256color"});
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;\x1c;\x03;1;6c");
  };
  ASSERT_TRUE(run.wait_output("\x1b[?1006h", 10000)) << run.output();
  ASSERT_TRUE(run.wait_sleeping(10000));
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0) << run.output();
  EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
}

// libchafa's file is one whose constructor aborts: the run ends as it
// loads, before OGIVE.OUT is created, so the earlier report stays.
TEST_F(EarlyEndTest, ALibraryThatAbortsAsItLoadsLeavesTheEarlierReport) {
  mkdir("libs", 0755);
  write_file("libs/libchafa.so.0", read_file(OGIVE_ABORTING_LIBRARY));
  PtyProgram run(dir.path(), kOgive, {"LD_LIBRARY_PATH=" + dir.path() + "/libs", "TERM=xterm-256color"});
  run.answer = [&run](const std::string& piece) {
    if (piece.find("\x1b[c") != npos) run.type("\x1b[?62;1;6c");
  };
  EXPECT_EQ(run.wait_exit(10000), 128 + SIGABRT) << run.output();
  EXPECT_EQ(read_file("OGIVE.OUT"), kEarlierReport);
}

}  // namespace
