// The job file's explanation touches none of the PC: with a host installed,
// as a run would have one, a missing file and a refused job (the two that
// beep in a run) sound nothing, change no video mode and draw nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/job_explain.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

TEST(JobExplain, SoundsAndShowsNothing) {
  const struct {
    const char* job;  // null: no OGIVE.DAT
    int status;
  } cases[] = {
      {nullptr, 1},
      {"STARTOFDATA\nds = 1\ndxd = 0.1\n", 1},  // refused: no ogdiam
      {"STARTOFDATA\nds = 1\nogdiam = 0.75\noglength = 1\ndxd = 0.1\n", 0},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    InstalledFakeHost fake;
    if (c.job != nullptr) write_file("OGIVE.DAT", c.job);
    int status = -1;
    const std::string out = capture_output({STDOUT_FILENO}, [&] {
      status = explain_job_file();
      std::fflush(stdout);
    });
    EXPECT_EQ(status, c.status) << out;
    EXPECT_NE(out.find("verdict: "), std::string::npos) << out;
    EXPECT_TRUE(fake.host.events.empty()) << c.job << ": " << fake.host.events[0];
    EXPECT_FALSE(file_exists("OGIVE.OUT"));
  }
}

}  // namespace
