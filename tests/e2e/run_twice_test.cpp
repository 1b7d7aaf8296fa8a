// The whole program twice in one process, as the fuzzer and the benchmarks
// run it: after reset_program_state() the second run must be the first one
// again, byte for byte and pixel for pixel. A record that the reset forgets
// shows here as a difference between the two runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_reset.h"
#include "platform/host/host.h"
#include "platform/host/scripted_host.h"
#include "platform/vga.h"
#include "tests/e2e/run_program.h"
#include "tests/support/test_support.h"

namespace {

struct WholeRun {
  int status = -1;
  std::string out;
  std::string report;
  std::string log;
  std::string snapshot;
  std::vector<uint8_t> pixels;  // the last picture drawn
};

// The log without the clock readings at the start of its lines.
std::string events_only(const std::string& log) {
  std::string events;
  size_t start = 0;
  while (start < log.size()) {
    const size_t space = log.find(' ', start);
    const size_t end = log.find('\n', start);
    events += log.substr(space + 1, end - space);
    start = end == std::string::npos ? log.size() : end + 1;
  }
  return events;
}

WholeRun run_in_process(const std::string& script) {
  unlink("OGIVE.OUT");
  write_file("input.script", script);
  reset_program_state();
  std::string error;
  std::unique_ptr<ScriptedHost> machine = ScriptedHost::open("input.script", "events.log", &error);
  if (!machine) ADD_FAILURE() << error;
  host_install(machine.get());
  const int saved = dup(STDOUT_FILENO);
  const int out = open("stdout.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  close(out);
  WholeRun run;
  run.status = run_ogive();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  host_install(nullptr);
  machine.reset();  // closes the log
  run.out = read_file("stdout.bin");
  run.report = read_file("OGIVE.OUT");
  run.log = events_only(read_file("events.log"));
  run.snapshot = read_file("final.png");
  run.pixels.assign(vga_pixels(), vga_pixels() + 640 * 480);
  return run;
}

std::string click(int x, int y, int mask) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress " + std::to_string(mask) +
         "\nrelease " + std::to_string(mask) + "\n";
}

TEST(RunTwice, SecondRunInTheSameProcessIsTheFirstAgain) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  // A readout, the menu hidden and shown again, the middle button's beep,
  // "Redraw" from the menu, a readout over the new picture, and Esc.
  const std::string script = click(400, 200, 1) + click(400, 300, 2) + click(400, 300, 2) +
                             click(300, 300, 4) + click(10, 40, 1) + click(300, 250, 1) +
                             "snap final.png\nkey 27\n";
  const WholeRun first = run_in_process(script);
  const WholeRun second = run_in_process(script);

  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out, "data written to: OGIVE.OUT\r\n");
  EXPECT_EQ(first.report, dos_lines(std::string(kExampleReport) + kExampleReport));  // one more for Redraw
  EXPECT_EQ(first.log, "mode 18\nspeaker on 440\nspeaker off\nmode 3\n");
  ASSERT_FALSE(first.snapshot.empty());

  EXPECT_EQ(second.status, first.status);
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(second.report, first.report);
  EXPECT_EQ(second.log, first.log);
  EXPECT_TRUE(second.snapshot == first.snapshot) << "the final snapshots differ";
  EXPECT_TRUE(second.pixels == first.pixels) << "the final framebuffers differ";
}

}  // namespace
