// The keys of a real terminal reach the program decoded: cursor, editing
// and function keys and Alt-keys are read and discarded as on the PC, only
// Esc itself ends the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";
const std::string kDataWritten = "data written to: OGIVE.OUT\r\n";

class TerminalKeysEndToEnd : public ::testing::TestWithParam<const char*> {};

// A terminal of no known type: the headless host reads its keys; a known
// one: the terminal host.
INSTANTIATE_TEST_SUITE_P(Hosts, TerminalKeysEndToEnd, ::testing::Values("TERM=dumb", "TERM=xterm-256color"));

TEST_P(TerminalKeysEndToEnd, OnlyEscEndsTheRun) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  PtyProgram run(dir.path(), kOgive, {GetParam()});
  ASSERT_TRUE(run.wait_sleeping(10000));
  const char* const keys[] = {"\x1b[A",  "\x1b[B",  "\x1bOD",  "\x1b[1;5C", "\x1b[H",   "\x1b[4~",  "\x1b[5~",
                              "\x1b[6~", "\x1b[2~", "\x1b[3~", "\x1bOP",    "\x1b[15~", "\x1b[24~", "\x1bx",
                              "\x1b[[A", "q",       "\r",      "\x7f",      "\x1b[",    "\x1b[99~"};
  for (const char* key : keys) {
    run.type(key);
    run.pump(80);  // longer than the Esc timeout: a partial key is dropped
  }
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_EQ(run.output().find(kDataWritten), std::string::npos) << "a key ended the run";
  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_NE(run.output().find(kDataWritten), std::string::npos);
  EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
}

}  // namespace
