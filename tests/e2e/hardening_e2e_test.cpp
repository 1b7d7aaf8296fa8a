// The program under conditions a user rarely meets: a report that cannot be
// written, jobs that are valid but extreme, and several runs in one process.
// Each run of the built program is bounded in time, so a loop that never
// ends fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

const std::vector<std::string> kBeepAfterTextMode = {"mode 18", "mode 3", "speaker on 440", "speaker off"};
const std::string kWriteFailed = "FAILED TO WRITE OUTPUT FILE: OGIVE.OUT\n";

// Runs build/ogive-script in the current directory on the job with Esc as
// its only input, under `limits` (shell commands run first); a run that
// takes longer than the runner's limit ends with status 124.
ProgramRun run_bounded(const std::string& job, const std::string& limits = "") {
  write_file("OGIVE.DAT", job);
  return run_scripted(".", "key 27\n", limits);
}

class HardeningTest : public ::testing::Test {
 protected:
  ScratchDir dir;
};

// --- a report that cannot be written ------------------------------------------

TEST_F(HardeningTest, ReportOnAFullDeviceIsReportedAsNotWritten) {
  const struct {
    const char* name;
    std::string job;
  } cases[] = {
      // The header alone stays in the first block until the exit path.
      {"report shorter than a block", job_file("1.0", "1", "0.1", "0.1", "0.75", "-1.0")},
      {"report of several blocks", job_file("1.0", "1", "0.1", "0.01", "0.75", "1.0")},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(system("ln -sf /dev/full OGIVE.OUT"), 0);
    const ProgramRun r = run_bounded(c.job);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, kWriteFailed) << c.name;
    EXPECT_EQ(r.log, kBeepAfterTextMode) << c.name;
    EXPECT_EQ(read_file("OGIVE.DAT"), c.job) << c.name;
  }
}

TEST_F(HardeningTest, DiskFillingUpMidReportKeepsTheWrittenPartAndSaysSo) {
  const std::string job = job_file("1.0", "0", "0.1", "0.01", "0.75", "1.0");
  ASSERT_EQ(run_bounded(job).status, 0);
  const std::string whole = read_file("OGIVE.OUT");
  ASSERT_GT(whole.size(), 2048u);

  // Files may grow to 2048 bytes: four blocks reach the disk, the fifth is
  // refused (EFBIG once the signal is ignored).
  const ProgramRun r = run_bounded(job, "trap '' XFSZ; ulimit -f 2; ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kWriteFailed);
  EXPECT_EQ(r.log, kBeepAfterTextMode);
  EXPECT_EQ(read_file("OGIVE.OUT"), whole.substr(0, 2048));
}

// --- odd but valid jobs -------------------------------------------------------

TEST_F(HardeningTest, MillionPassesWrapThePassNumberAndEndAtTheBase) {
  const ProgramRun r = run_bounded(job_file("1", "1", "0.1", "1e-6", "0.75", "1"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "data written to: OGIVE.OUT\n");
  const std::vector<std::string> rows = report_rows(read_file("OGIVE.OUT"));
  // 990523 single-precision steps of 1e-6 stay at or above -1.
  ASSERT_EQ(rows.size(), 990523u);
  EXPECT_EQ(rows[0], "   1   0.000   0.000   0.500");
  EXPECT_EQ(rows[32765], "32766   0.033   0.056   0.472");
  EXPECT_EQ(rows[32766], "32767   0.033   0.056   0.472");
  EXPECT_EQ(rows[32767], "-32768   0.033   0.056   0.472");
  EXPECT_EQ(rows[32768], "-32767   0.033   0.056   0.472");
  EXPECT_EQ(rows[65535], "   0   0.065   0.108   0.446");
  // 990523 is 7483 past fifteen whole turns of the 16-bit counter.
  EXPECT_EQ(rows.back(), "7483   1.000   0.750   0.125");
}

TEST_F(HardeningTest, ExtremeButFiniteJobsRunToTheirEnd) {
  const struct {
    const char* name;
    std::string job;
    size_t passes;
    std::string header_line;  // one line the report must hold
    std::string last_row;
  } cases[] = {
      {"lengths near the largest single-precision value", job_file("3e38", "1", "1e38", "1e37", "2e38", "1e38"), 11,
       "stock diameter = 300000000549775600000000000000000000000.000\r\n",
       "  11   99999996802856920000000000000000000000.000   199999993605713800000000000000000000000.000   "
       "50000003472030860000000000000000000000.000"},
      {"lengths near the smallest subnormal value", job_file("1e-44", "0", "1e-45", "1e-45", "1e-44", "1e-44"), 8,
       "ogive caliber = 1.000\r\n", "   8   0.000   0.000   0.000"},
      {"negative stock, tool and ogive diameters", job_file("-1", "1", "-0.1", "0.1", "-0.75", "1"), 10,
       "tool width = -0.100\r\n", "  10   0.900   5.332   -3.166"},
      {"a stock thinner than the ogive", job_file("0.2", "1", "0.1", "0.1", "0.75", "1"), 10,
       "stock diameter = 0.200\r\n", "  10   0.900   0.743   -0.272"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run_bounded(c.job);
    ASSERT_EQ(r.status, 0) << c.name;
    const std::string report = read_file("OGIVE.OUT");
    EXPECT_NE(report.find(c.header_line), std::string::npos) << c.name;
    EXPECT_EQ(report.find("nan"), std::string::npos) << c.name;
    EXPECT_EQ(report.find("inf"), std::string::npos) << c.name;
    const std::vector<std::string> rows = report_rows(report);
    EXPECT_EQ(rows.size(), c.passes) << c.name;
    if (!rows.empty()) {
      EXPECT_EQ(rows.back(), c.last_row) << c.name;
    }
  }
}

// --- several runs in one process ---------------------------------------------

// The job in OGIVE.DAT, run in this process on the quiet host.
InProcessRun run_job_in_process(const std::string& job) {
  write_file("OGIVE.DAT", job);
  return run_in_process();
}

// What one run works out and keeps for speed (window mappings, the arc of
// the profile, the last tool outline) must never reach the next run.
TEST_F(HardeningTest, RunsInOneProcessDoNotLeakIntoEachOther) {
  // The same stock in a window of another height: equal coordinates map to
  // other pixels in the second job.
  const std::string flat = job_file("1.0", "1", "0.1", "0.01", "0.75", "1.0");
  const std::string round = job_file("1.0", "0", "0.2", "0.05", "1.2", "10.0");
  const InProcessRun first = run_job_in_process(flat);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(run_job_in_process(round).status, 0);
  const InProcessRun again = run_job_in_process(flat);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.report, first.report);
  EXPECT_TRUE(again.pixels == first.pixels);
}

}  // namespace
