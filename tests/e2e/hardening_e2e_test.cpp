// The program under conditions a user rarely meets: a report that cannot be
// written, jobs that are valid but extreme, and several runs in one process.
// Each run of the built program is bounded in time, so a loop that never
// ends fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_reset.h"
#include "platform/vga.h"
#include "tests/e2e/run_program.h"
#include "tests/support/test_support.h"

namespace {

const std::vector<std::string> kBeepAfterTextMode = {"mode 18", "mode 3", "speaker on 440", "speaker off"};
const std::string kWriteFailed = "FAILED TO WRITE OUTPUT FILE: OGIVE.OUT\r\n";
constexpr size_t kHeaderLines = 15;

struct BoundedRun {
  int status = -1;
  std::string out;
  std::vector<std::string> log;  // the events, the clock cut off
};

// Runs build/ogive-script in the current directory on OGIVE.DAT with Esc as
// its only input, under `limits` (shell commands run first) and at most five
// minutes; a run that takes longer ends with status 124.
BoundedRun run_bounded(const std::string& job, const std::string& limits = "") {
  write_file("OGIVE.DAT", job);
  write_file("input.script", "key 27\n");
  const std::string program = OGIVE_BINARY_DIR "/ogive-script";
  const std::string run_it =
      "exec env -u DISPLAY -u WAYLAND_DISPLAY timeout 300 '" + program + "' input.script events.log";
  const std::string command = "bash -c \"" + limits + run_it + "\" </dev/null >stdout.bin 2>stderr.bin";
  const int raw = std::system(command.c_str());
  BoundedRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = read_file("stdout.bin");
  const std::string log = read_file("events.log");
  size_t start = 0;
  while (start < log.size()) {
    const size_t end = log.find('\n', start);
    const std::string line = log.substr(start, end - start);
    run.log.push_back(line.substr(line.find(' ') + 1));
    start = end == std::string::npos ? log.size() : end + 1;
  }
  return run;
}

// The report's lines after the header, without their CR LF.
std::vector<std::string> report_rows(const std::string& report) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t line = 0; start < report.size(); line++) {
    const size_t end = report.find("\r\n", start);
    if (end == std::string::npos) break;
    if (line >= kHeaderLines) rows.push_back(report.substr(start, end - start));
    start = end + 2;
  }
  return rows;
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
    const BoundedRun r = run_bounded(c.job);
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
  const BoundedRun r = run_bounded(job, "trap '' XFSZ; ulimit -f 2; ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kWriteFailed);
  EXPECT_EQ(r.log, kBeepAfterTextMode);
  EXPECT_EQ(read_file("OGIVE.OUT"), whole.substr(0, 2048));
}

// --- odd but valid jobs -------------------------------------------------------

TEST_F(HardeningTest, MillionPassesWrapThePassNumberAndEndAtTheBase) {
  const BoundedRun r = run_bounded(job_file("1", "1", "0.1", "1e-6", "0.75", "1"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "data written to: OGIVE.OUT\r\n");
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
      {"lengths near the largest single-precision value",
       job_file("3e38", "1", "1e38", "1e37", "2e38", "1e38"), 11,
       "stock diameter = 300000000549775600000000000000000000000.000\r\n",
       "  11   99999996802856920000000000000000000000.000   199999993605713800000000000000000000000.000   "
       "50000003472030860000000000000000000000.000"},
      {"lengths near the smallest subnormal value",
       job_file("1e-44", "0", "1e-45", "1e-45", "1e-44", "1e-44"), 8,
       "ogive caliber = 1.000\r\n", "   8   0.000   0.000   0.000"},
      {"negative stock, tool and ogive diameters", job_file("-1", "1", "-0.1", "0.1", "-0.75", "1"), 10,
       "tool width = -0.100\r\n", "  10   0.900   5.332   -3.166"},
      {"a stock thinner than the ogive", job_file("0.2", "1", "0.1", "0.1", "0.75", "1"), 10,
       "stock diameter = 0.200\r\n", "  10   0.900   0.743   -0.272"},
  };
  for (const auto& c : cases) {
    const BoundedRun r = run_bounded(c.job);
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

struct InProcessRun {
  int status = -1;
  std::string report;
  std::vector<uint8_t> pixels;  // the last picture drawn
};

// The program as the fuzzer and the benchmarks run it: in this process, on
// the quiet host, after reset_program_state(). Its closing line goes to a
// file instead of the test's output.
InProcessRun run_in_process(const std::string& job) {
  write_file("OGIVE.DAT", job);
  reset_program_state();
  const int saved = dup(STDOUT_FILENO);
  const int out = open("stdout.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  close(out);
  InProcessRun run;
  run.status = run_ogive();
  dup2(saved, STDOUT_FILENO);
  close(saved);
  run.report = read_file("OGIVE.OUT");
  run.pixels.assign(vga_pixels(), vga_pixels() + 640 * 480);
  return run;
}

// What one run works out and keeps for speed (window mappings, the arc of
// the profile, the last tool outline) must never reach the next run.
TEST_F(HardeningTest, RunsInOneProcessDoNotLeakIntoEachOther) {
  // The same stock in a window of another height: equal coordinates map to
  // other pixels in the second job.
  const std::string flat = job_file("1.0", "1", "0.1", "0.01", "0.75", "1.0");
  const std::string round = job_file("1.0", "0", "0.2", "0.05", "1.2", "10.0");
  const InProcessRun first = run_in_process(flat);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(run_in_process(round).status, 0);
  const InProcessRun again = run_in_process(flat);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.report, first.report);
  EXPECT_TRUE(again.pixels == first.pixels);
}

}  // namespace
