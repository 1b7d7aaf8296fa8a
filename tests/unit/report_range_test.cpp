// The check that every value the report prints is finite, held against the
// report itself: generated jobs of every size, from subnormal to the largest
// single-precision values, are written as the program writes them, and the
// check must refuse exactly those whose report holds "nan" or "inf".
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "app/job_refusal.h"
#include "app/report_range.h"
#include "base/records.h"
#include "machining/pass_schedule.h"
#include "machining/schedule_report.h"
#include "platform/crt.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

// A value of either sign whose binary exponent is anywhere from low to
// high, now and then 0.
float any_value(std::mt19937_64& random, int low, int high) {
  if (random() % 10 == 0) return 0;
  const int exponent = low + static_cast<int>(random() % static_cast<uint64_t>(high - low + 1));
  const double significand = 1 + static_cast<double>(random() % 1000000) / 1000000;
  const float value = static_cast<float>(std::ldexp(significand, exponent));
  return random() % 3 == 0 ? -value : value;
}

// The report as the program writes it for the job, header and rows.
std::string written_report(const JobParams& job) {
  set_job_params(job.ds, job.toolt, job.wt, job.dxd, job.ogdiam, job.oglength);
  io_stream = crt_fopen("OGIVE.OUT", "wt");
  OutputCapture quiet({STDERR_FILENO});  // the square root's reports
  write_report_header();
  run_pass_schedule(PassToolSink{});
  crt_fclose(io_stream);
  io_stream = nullptr;
  quiet.finish();
  return read_file("OGIVE.OUT");
}

bool holds_a_value_that_is_not_finite(const std::string& report) {
  return report.find("nan") != std::string::npos || report.find("inf") != std::string::npos;
}

TEST(ReportRange, RefusesExactlyTheJobsWhoseReportIsNotFinite) {
  ScratchDir dir;
  std::mt19937_64 random(20261225);
  int accepted = 0;
  int refused = 0;
  for (int n = 0; n < 6000 && accepted + refused < 1000; n++) {
    JobParams job;
    job.ds = any_value(random, -149, 127);
    job.toolt = static_cast<int16_t>(random() % 2);
    job.wt = any_value(random, -149, 127);
    job.ogdiam = any_value(random, -149, 127);
    job.oglength = std::fabs(any_value(random, -149, 127));
    const double passes = 1 + static_cast<double>(random() % 1500);
    job.dxd = static_cast<float>(job.oglength / passes);
    // Only the jobs that every other rule of the check lets through.
    const char* reason = report_range_failure(job);
    if (job_refusal_reason(job) != reason) continue;
    const bool not_finite = holds_a_value_that_is_not_finite(written_report(job));
    EXPECT_EQ(reason != nullptr, not_finite) << "ds " << job.ds << " toolt " << job.toolt << " wt " << job.wt << " dxd "
                                             << job.dxd << " ogdiam " << job.ogdiam << " oglength " << job.oglength;
    (reason != nullptr ? refused : accepted)++;
  }
  // Both kinds are well represented.
  EXPECT_GT(accepted, 500);  // about 760 and 240
  EXPECT_GT(refused, 150);
}

}  // namespace
