// The whole program twice in one process, as the fuzzer and the benchmarks
// run it: after reset_program_state() the second run must be the first one
// again, byte for byte and pixel for pixel. A record that the reset forgets
// shows here as a difference between the two runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

TEST(RunTwice, SecondRunInTheSameProcessIsTheFirstAgain) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  // A readout, the menu hidden and shown again, the middle button's beep,
  // "Redraw" from the menu, a readout over the new picture, and Esc.
  const std::string script = script_click(400, 200, 1) + script_click(400, 300, 2) + script_click(400, 300, 2) +
                             script_click(300, 300, 4) + script_click(10, 40, 1) + script_click(300, 250, 1) +
                             "snap final.png\nkey 27\n";
  const InProcessRun first = run_in_process(script);
  const std::string first_snapshot = read_file("final.png");
  std::remove("final.png");
  const InProcessRun second = run_in_process(script);
  const std::string second_snapshot = read_file("final.png");

  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out, "data written to: OGIVE.OUT\n");
  EXPECT_EQ(first.report, dos_lines(std::string(kExampleReport) + kExampleReport));  // one more for Redraw
  EXPECT_EQ(first.log, (std::vector<std::string>{"mode 18", "speaker on 440", "speaker off", "mode 3"}));
  ASSERT_FALSE(first_snapshot.empty());

  EXPECT_EQ(second.status, first.status);
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.report, first.report);
  EXPECT_EQ(second.log, first.log);
  EXPECT_TRUE(second_snapshot == first_snapshot) << "the final snapshots differ";
  EXPECT_TRUE(second.pixels == first.pixels) << "the final framebuffers differ";
}

}  // namespace
