// ogive --watch on a terminal: a save of the job file draws the new job and
// rewrites the report; a saved job that cannot run keeps the last picture
// and report and says why (standard error for the headless host, the
// terminal's title for the terminal host); Esc ends the run as always.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

const std::string kOgive = OGIVE_BINARY_DIR "/ogive";

// The example job with another step: the report says which job it is.
std::string job_with_step(const char* dxd) {
  std::string job = kExampleJob;
  const size_t at = job.find("dxd = 0.1");
  return job.replace(at, 9, std::string("dxd = ") + dxd);
}

size_t copies_of_table(const std::string& report) {
  size_t copies = 0;
  for (size_t at = report.find("axial cutting increment"); at != std::string::npos;
       at = report.find("axial cutting increment", at + 1)) {
    copies++;
  }
  return copies;
}

class WatchEndToEnd : public ::testing::TestWithParam<const char*> {};

// A terminal of no known type: the headless host; a known one: the
// terminal host with its picture.
INSTANTIATE_TEST_SUITE_P(Hosts, WatchEndToEnd, ::testing::Values("TERM=dumb", "TERM=xterm-256color"));

TEST_P(WatchEndToEnd, ASaveRedrawsAndRewritesABadOneKeepsTheLastAndSaysWhy) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  write_file("watch.sh", "#!/bin/sh\nexec " + kOgive + " --watch\n");
  chmod("watch.sh", 0755);
  PtyProgram run(dir.path(), dir.path() + "/watch.sh", {GetParam(), "OGIVE_TERMINAL_PICTURE=symbols"});
  // The terminal host asks the terminal first, which this one never answers.
  ASSERT_TRUE(run.wait_for([] { return read_file("OGIVE.OUT") == dos_lines(kExampleReport); }, 10000));
  ASSERT_TRUE(run.wait_sleeping(10000));

  // Saved in place: the new job's report, one copy of it, and a new picture.
  size_t mark = run.output().size();
  write_file("OGIVE.DAT", job_with_step("0.2"));
  ASSERT_TRUE(run.wait_for(
      [] {
        const std::string report = read_file("OGIVE.OUT");
        return report.find("axial cutting increment = 0.200\r\n") != std::string::npos && copies_of_table(report) == 1;
      },
      10000))
      << read_file("OGIVE.OUT");
  ASSERT_TRUE(run.wait_sleeping(10000));
  if (std::string(GetParam()) != "TERM=dumb") {
    EXPECT_GT(run.output().size(), mark) << "no new picture: only what changed is sent";
  }
  const std::string good_report = read_file("OGIVE.OUT");
  EXPECT_EQ(good_report.find("dxd"), std::string::npos);
  EXPECT_NE(good_report.find("   5   0.800"), std::string::npos) << good_report;

  // Saved as a new file renamed over it, as many editors save: a job that
  // cannot run is refused with its reason, the last report stays.
  mark = run.output().size();
  write_file("OGIVE.DAT.new", "STARTOFDATA\nds = 1\nENDOFDATA\n");
  std::rename("OGIVE.DAT.new", "OGIVE.DAT");
  ASSERT_TRUE(run.wait_output("INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)", 10000, mark))
      << run.output().substr(mark);
  ASSERT_TRUE(run.wait_sleeping(10000));
  EXPECT_EQ(read_file("OGIVE.OUT"), good_report);

  // The job file saved under another name of its case is found as at the
  // start, and taken.
  std::remove("OGIVE.DAT");
  write_file("ogive.dat", kExampleJob);
  ASSERT_TRUE(run.wait_for([] { return read_file("OGIVE.OUT") == dos_lines(kExampleReport); }, 10000))
      << read_file("OGIVE.OUT");
  ASSERT_TRUE(run.wait_sleeping(10000));

  run.type("\x1b");
  EXPECT_EQ(run.wait_exit(10000), 0);
  EXPECT_NE(run.output().find("data written to: OGIVE.OUT\r\n"), std::string::npos);
  if (std::string(GetParam()) != "TERM=dumb") {
    EXPECT_NE(run.output().find("\x1b[23;0t"), std::string::npos) << "the terminal's own title not put back";
  }
  EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
}

}  // namespace
