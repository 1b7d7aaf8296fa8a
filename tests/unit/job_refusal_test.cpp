#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "app/job_refusal.h"
#include "base/records.h"
#include "job/job_line_flags.h"

namespace {

JobParams job(float ds, float wt, float dxd, float ogdiam, float oglength) {
  JobParams j;
  j.ds = ds;
  j.toolt = 1;
  j.wt = wt;
  j.dxd = dxd;
  j.ogdiam = ogdiam;
  j.oglength = oglength;
  return j;
}

TEST(JobRefusal, RefusesJobsThatCannotBeComputed) {
  const float inf = INFINITY;
  const struct {
    JobParams j;
    const char* reason;
  } cases[] = {
      {job(1, 0.1f, 0.1f, 0, 1), "ogdiam = 0: the ogive needs a diameter"},
      {job(inf, 0.1f, 0.1f, 0.75f, 1), "ds = inf: the value read is beyond single precision"},
      {job(1, -inf, 0.1f, 0.75f, 1), "wt = -inf: the value read is beyond single precision"},
      {job(1, 0.1f, NAN, 0.75f, 1), "dxd = nan: the value read is beyond single precision"},
      {job(1, 0.1f, 0.1f, inf, 1), "ogdiam = inf: the value read is beyond single precision"},
      {job(1, 0.1f, 0.1f, 0.75f, inf), "oglength = inf: the value read is beyond single precision"},
      {job(1, 0.1f, 0, 0.75f, 1), "dxd = 0 is not positive: the step must be greater than 0"},
      {job(1, 0.1f, -0.1f, 0.75f, 1), "dxd = -0.1 is not positive: the step must be greater than 0"},
      {job(0, 0, 0.1f, 0.75f, 0), "ds, wt and oglength are all 0: there is nothing to frame"},
      {job(0, 1, 0.1f, 0.75f, -1), "ds = 0, wt = 1 and oglength = -1 give an empty window"},
      // 1e-8 cannot move x at 1.0 in single precision.
      {job(1, 0.1f, 1e-8f, 0.75f, 1), "dxd = 1e-08 is too small to move the tool in single precision"},
      // The outline must reach the window's left edge, far beyond the ogive.
      {job(1e6f, 0.1f, 0.01f, 0.75f, 1), "dxd = 0.01 is too small to move the tool in single precision"},
  };
  for (const auto& c : cases) {
    const char* reason = job_refusal_reason(c.j);
    ASSERT_NE(reason, nullptr) << c.reason;
    EXPECT_EQ(std::string(reason), c.reason);
  }
}

TEST(JobRefusal, LetsOddButComputableJobsThrough) {
  const JobParams cases[] = {
      job(1, 0.1f, 0.1f, 0.75f, 1),
      job(1, 0.1f, 1e-6f, 0.75f, 1),  // a million passes
      job(1, 0.1f, 0.1f, 1.2f, 1),
      job(1, 0.1f, 0.1f, 0.75f, -1),  // no passes
      job(1, 0.1f, 0.1f, 0.75f, 0),
      job(-1, -0.1f, 0.1f, -0.75f, 1),
      job(1, 0, 0.1f, 0.75f, 0),
      job(FLT_MAX, 0.1f, FLT_MAX, 0.75f, 1),
      job(1e-30f, 1e-30f, 1e-31f, 1e-30f, 1e-30f),
      // No stock: the width-bound fitting frames the window by the tool
      // and the ogive (x from -1.1 to 0.11).
      job(0, 0.1f, 0.1f, 0.75f, 1),
      job(-0.0f, 0.1f, 0.1f, 0.75f, 1),
      job(0, 0, 0.1f, 0.75f, 1),
      job(0, 0.1f, 0.1f, 0.75f, 0),
  };
  for (const JobParams& j : cases) {
    EXPECT_EQ(job_refusal_reason(j), nullptr) << j.ds << " " << j.wt << " " << j.dxd << " " << j.oglength;
  }
}

TEST(JobRefusal, StepOfHalfTheSpacingIsRefusedWhateverTheLastBit) {
  // The outline runs to -1.1, where the spacing is 2^-23; half of it rounds
  // back to x at every x whose last bit is 0.
  EXPECT_NE(job_refusal_reason(job(0.1f, 0.1f, std::ldexp(1.0f, -24), 0.75f, 1)), nullptr);
  EXPECT_EQ(job_refusal_reason(job(0.1f, 0.1f, std::nextafter(std::ldexp(1.0f, -24), 1.0f), 0.75f, 1)), nullptr);
}

// The steps are judged at the farthest position a loop reaches, the
// window's left edge here (x_right = 1.1 wt, the window 16/3 ds wide): the
// spacing is that of the largest single-precision value not beyond it.
// Half that spacing rounds back to a position whose last bit is 0; a hair
// more moves every position.
TEST(JobRefusal, StepIsJudgedByTheSpacingAtTheFarthestPosition) {
  const float below_one_wt = 7.450580596923828e-09f;  // the left edge at 1 - 8.2e-9
  const struct {
    const char* name;
    float wt;
    float dxd;
    bool runs;
  } cases[] = {
      {"edge at -1: spacing 2^-23", 0, std::ldexp(1.0f, -24), false},
      {"edge at -1, a hair more", 0, std::nextafter(std::ldexp(1.0f, -24), 1.0f), true},
      {"edge just short of -1: spacing 2^-24", below_one_wt, std::ldexp(1.0f, -25), false},
      {"edge just short of -1, a hair more", below_one_wt, std::nextafter(std::ldexp(1.0f, -25), 1.0f), true},
      {"edge just short of -1, 0.7 of the spacing", below_one_wt, 4.17232506322307e-08f, true},
  };
  for (const auto& c : cases) {
    const char* reason = job_refusal_reason(job(0.1875f, c.wt, c.dxd, 0.25f, 0.001f));
    if (c.runs) {
      EXPECT_EQ(reason, nullptr) << c.name << ": " << reason;
    } else {
      ASSERT_NE(reason, nullptr) << c.name;
      EXPECT_EQ(std::string(reason),
                "dxd = " + job_value_text(c.dxd) + " is too small to move the tool in single precision")
          << c.name;
    }
  }
}

JobParams round_nose(JobParams j) {
  j.toolt = 0;
  return j;
}

// The report prints the job values, the caliber and every row's c, d and
// doc; a job is refused when one of them would not be a finite number.
TEST(JobRefusal, RefusesTheJobsWhoseReportWouldPrintAValueThatIsNotFinite) {
  const char* const caliber = "ogive caliber is not a finite number";
  const char* const rows = "d and doc of a pass are not finite numbers";
  // An ogive of length 2^116 on a base of -2^105: the radius is the largest
  // single-precision value at the tip and passes it about 0.29 of the way
  // to the base.
  const float length = std::ldexp(1.0f, 116);
  const float base = -std::ldexp(1.0f, 105);
  const struct {
    const char* name;
    JobParams j;
    const char* reason;  // null: the job runs
  } cases[] = {
      {"caliber 1e39: every radius nan", job(1, 0.1f, 0.1f, 1e-39f, 1), caliber},
      {"caliber 7e44", job(1, 0.1f, 0.1f, 1e-45f, 1), caliber},
      {"caliber -1e39 and no passes", job(1, 0.1f, 0.1f, 1e-39f, -1), caliber},
      {"radii beyond the range", job(1, 0.1f, 1e4f, -1e-30f, 1e5f), rows},
      {"radii beyond the range, round nose", round_nose(job(1, 0.1f, 1e4f, -1e-30f, 1e5f)), rows},
      {"the second pass halfway to the base", job(1, 0.1f, length / 2, base, length), rows},
      {"one pass, at the tip", job(1, 0.1f, length * 2, base, length), nullptr},
      {"one pass, the round nose off the part", round_nose(job(1, 0.1f, length * 2, base, length)), nullptr},
      {"the largest caliber", job(1, 0.1f, FLT_MAX, 1, FLT_MAX), nullptr},
  };
  for (const auto& c : cases) {
    const char* reason = job_refusal_reason(c.j);
    if (c.reason == nullptr) {
      EXPECT_EQ(reason, nullptr) << c.name << ": " << reason;
    } else {
      ASSERT_NE(reason, nullptr) << c.name;
      EXPECT_EQ(std::string(reason), c.reason) << c.name;
    }
  }
}

}  // namespace
