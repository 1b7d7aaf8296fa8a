// Jobs at the edges of what the job check lets through, run as a user runs
// them: the report byte for byte as the schedule's arithmetic gives it, or
// the refusal with nothing created.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

class JobRefusalRunTest : public ::testing::Test {
 protected:
  ProgramRun run(const std::string& job) {
    write_file("OGIVE.DAT", job);
    return run_scripted(dir.path(), "key 27\n");
  }
  std::string report() { return read_file("OGIVE.OUT"); }
  ScratchDir dir;
};

// The example job without a stock: the window is framed by the tool and the
// ogive alone (x from -1.1 to 0.11), the stock radius is 0, so each depth
// of cut is the tool's height negated and each diameter twice the height.
TEST_F(JobRefusalRunTest, JobsWithoutAStockDiameterRun) {
  const std::string flat_rows =
      "   1   0.000   0.000   -0.000\n"  // the tip's radius, 2.6e-8, negated
      "   2   0.100   0.160   -0.080\n"
      "   3   0.200   0.295   -0.148\n"
      "   4   0.300   0.409   -0.204\n"
      "   5   0.400   0.503   -0.252\n"
      "   6   0.500   0.581   -0.290\n"
      "   7   0.600   0.643   -0.321\n"
      "   8   0.700   0.690   -0.345\n"
      "   9   0.800   0.724   -0.362\n"
      "  10   0.900   0.743   -0.372\n";
  const std::string round_rows =
      "   1   0.000   0.000   0.000\n"
      "   2   0.100   0.109   -0.055\n"
      "   3   0.200   0.250   -0.125\n"
      "   4   0.300   0.369   -0.184\n"
      "   5   0.400   0.468   -0.234\n"
      "   6   0.500   0.551   -0.275\n"
      "   7   0.600   0.618   -0.309\n"
      "   8   0.700   0.671   -0.335\n"
      "   9   0.800   0.709   -0.355\n"
      "  10   0.900   0.735   -0.368\n";
  const std::string rest = "dxd = 0.1\nogdiam = 0.75\noglength = 1.0\nENDOFDATA\n";
  const struct {
    const char* name;
    std::string job;
    std::string report;
  } cases[] = {
      {"ds = 0", "STARTOFDATA\nds = 0\ntoolt = 1\nwt = 0.1\n" + rest,
       report_header(true, "0.000", "0.100", "0.100", "0.750", "1.000", "1.333") + flat_rows},
      {"ds = -0", "STARTOFDATA\nds = -0\ntoolt = 1\nwt = 0.1\n" + rest,
       report_header(true, "0.000", "0.100", "0.100", "0.750", "1.000", "1.333") + flat_rows},
      {"no ds line", "STARTOFDATA\ntoolt = 1\nwt = 0.1\n" + rest,
       report_header(true, "0.000", "0.100", "0.100", "0.750", "1.000", "1.333") + flat_rows},
      {"no ds line, round nose", "STARTOFDATA\ntoolt = 0\nwt = 0.1\n" + rest,
       report_header(false, "0.000", "0.100", "0.100", "0.750", "1.000", "1.333") + round_rows},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run(c.job);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, "data written to: OGIVE.OUT\n") << c.name;
    EXPECT_EQ(report(), dos_lines(c.report)) << c.name;
  }
}

// The farthest position, the window's left edge, lies just short of 1, where
// the spacing is 2^-24 and a step of 0.7 of it moves every position: the
// job ends after 23964 passes, every one at the same height.
TEST_F(JobRefusalRunTest, StepThatMovesEveryPositionRunsToTheEnd) {
  const ProgramRun r = run(job_file("0.1875", "1", "7.450580596923828e-09", "4.17232506322307e-08", "0.25", "0.001"));
  ASSERT_EQ(r.status, 0);
  const std::string text = report();
  std::string expected = dos_lines(report_header(true, "0.188", "0.000", "0.000", "0.250", "0.001", "0.004"));
  for (int i = 1; i <= 23964; i++) {
    // c is below 0.0005 for the first 11983 passes.
    char row[64];
    std::snprintf(row, sizeof row, "%4d   %s   0.250   -0.031\r\n", i, i <= 11983 ? "0.000" : "0.001");
    expected += row;
  }
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_TRUE(text == expected);
}

// Jobs whose report would print a value that is not a finite number are
// refused before anything is created; their neighbours that stay in range
// run. The ogive of length 2^116 on a base of -2^105 has the radius
// L^2/|R| - |R| = 2^128 - 2^104, the largest single-precision value, at the
// tip, and passes it about 0.29 of the way to the base.
TEST_F(JobRefusalRunTest, JobsAtTheEdgeOfTheSinglePrecisionRange) {
  const std::string length = "8.307674973655724e+34";   // 2^116
  const std::string base = "-4.056481920730334e+31";    // -2^105
  const std::string beyond = "1.6615349947311448e+35";  // 2^117: one pass
  const std::string header =
      report_header(true, "1.000", "0.100", "166153499473114500000000000000000000.000",
                    "-40564819207303340000000000000000.000", "83076749736557240000000000000000000.000", "-2048.000");
  const struct {
    const char* name;
    std::string job;
    std::string outcome;  // the report, or the reason of the refusal
    bool refused;
  } cases[] = {
      // The flat tool's left corner at the tip: doc = 0.5 - (2^128 - 2^104).
      {"one pass, at the tip", job_file("1", "1", "0.1", beyond, base, length),
       header + "   1   0.000   680564693277057700000000000000000000000.000   "
                "-340282346638528900000000000000000000000.000\n",
       false},
      // The nose stands beyond the end face: d 0 and doc the stock radius.
      {"one pass, the round nose off the part", job_file("1", "0", "0.1", beyond, base, length),
       report_header(false, "1.000", "0.100", "166153499473114500000000000000000000.000",
                     "-40564819207303340000000000000000.000", "83076749736557240000000000000000000.000", "-2048.000") +
           "   1   0.000   0.000   0.500\n",
       false},
      {"the second pass halfway to the base", job_file("1", "1", "0.1", "4.153837486827862e+34", base, length),
       "d and doc of a pass are not finite numbers", true},
      {"caliber 1e39", job_file("1", "1", "0.1", "0.1", "1e-39", "1"), "ogive caliber is not a finite number", true},
      {"caliber 7e44", job_file("1", "1", "0.1", "0.1", "1e-45", "1"), "ogive caliber is not a finite number", true},
      {"rows of inf", job_file("1", "1", "0.1", "1e4", "-1e-30", "1e5"), "d and doc of a pass are not finite numbers",
       true},
      {"rows of inf, round nose", job_file("1", "0", "0.1", "1e4", "-1e-30", "1e5"),
       "d and doc of a pass are not finite numbers", true},
  };
  for (const auto& c : cases) {
    std::remove("OGIVE.OUT");
    const ProgramRun r = run(c.job);
    if (c.refused) {
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_EQ(r.out, "INVALID JOB IN DATA FILE: " + c.outcome + " (see ogive --check)\n") << c.name;
      EXPECT_FALSE(file_exists("OGIVE.OUT")) << c.name;
    } else {
      EXPECT_EQ(r.status, 0) << c.name;
      EXPECT_EQ(r.out, "data written to: OGIVE.OUT\n") << c.name;
      EXPECT_EQ(report(), dos_lines(c.outcome)) << c.name;
    }
  }
}

}  // namespace
