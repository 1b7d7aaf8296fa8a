// The notices a desktop user gets for a start that fails (--message-box):
// the notifier receives the same message as standard output, without its
// line end, once, and only when the run fails before the preview.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/start_up_failure.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> notices;
void record_notice(const char* message) { notices.push_back(message); }

TEST(StartUpFailure, EachFailedStartIsNoticedWithItsMessage) {
  const struct {
    const char* name;
    std::string job;  // empty: no OGIVE.DAT
    bool report_blocked;
    const char* notice;  // empty: none
  } cases[] = {
      {"missing job file", "", false, "FAILED TO OPEN DATA FILE: OGIVE.DAT"},
      {"refused job", "STARTOFDATA\nds = 1\ndxd = 0.1\n", false,
       "INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)"},
      {"report not creatable", kExampleJob, true, "FAILED TO OPEN OUTPUT FILE: OGIVE.OUT"},
      {"normal run", kExampleJob, false, ""},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    if (!c.job.empty()) write_file("OGIVE.DAT", c.job);
    if (c.report_blocked) {
      ASSERT_EQ(mkdir("OGIVE.OUT", 0755), 0);
    }
    notices.clear();
    install_failure_notifier(record_notice);
    const InProcessRun run = run_in_process();
    install_failure_notifier(nullptr);
    if (*c.notice == '\0') {
      EXPECT_EQ(run.status, 0) << c.name;
      EXPECT_EQ(notices.size(), 0u) << c.name;
    } else {
      EXPECT_EQ(run.status, 1) << c.name;
      ASSERT_EQ(notices.size(), 1u) << c.name;
      EXPECT_EQ(notices[0], c.notice) << c.name;
      EXPECT_EQ(run.out.rfind(c.notice, 0), 0u) << c.name << ": " << run.out;
    }
  }
}

}  // namespace
