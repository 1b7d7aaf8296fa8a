// The nose shapes beside the tangent ogive: their radii at the tip, a
// quarter, half way and the base against values worked apart (the
// formulas in double precision by a separate script, each result rounded
// to single precision), the secant at the tangent ogive's own radius, and
// the shape line's names, values and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/job_refusal.h"
#include "base/records.h"
#include "job/shape_line.h"
#include "machining/ogive_profile.h"
#include "tests/support/test_support.h"

namespace {

// ogdiam 0.75, oglength 1, stock 1: R = 0.375, L = 1.
void set_shape(NoseShape shape, float value) {
  // Fills the global job_params that ogive_radius and ogive_arc read, so it must run before them
  // for each case. The shape goes in after the dimensions.
  set_job_params(1.0f, 1, 0.1f, 0.1f, 0.75f, 1.0f);
  job_params.shape = shape;
  job_params.shape_value = value;
}

// The figures are compared exactly, so each must be the very float the code returns. Shapes that
// take no value carry 0, apart from kLvHaack, which carries its fixed constant.
struct ShapeRadii {
  const char* what;
  NoseShape shape;
  float value;
  float tip, quarter, half, base;  // d = 0, 0.25, 0.5, 1
};

// Some rows can be followed by hand at d = 0.25. The cone gives 0.375 * 0.25 = 0.09375, and power
// 0.5 gives 0.375 * sqrt(0.25) = 0.1875. Parabolic 0.5 gives 0.375 * (2 * 0.25 - 0.5 * 0.0625) /
// (2 - 0.5) = 0.1171875. The tip of secant 2 is a rounding residue of about 2e-16 rather than
// zero, and the exact comparison holds the code to it.
TEST(NoseShapes, RadiiAtTheTipAQuarterHalfWayAndTheBase) {
  ScratchDir dir;
  const ShapeRadii cases[] = {
      {"secant 1, bulging", NoseShape::kSecant, 1.0f, 0.0f, 0.233066306f, 0.35076645f, 0.375f},
      {"secant 2, meeting the body at an angle", NoseShape::kSecant, 2.0f, 2.22044605e-16f, 0.155148789f, 0.264847368f,
       0.375f},
      {"conical", NoseShape::kConical, 0, 0.0f, 0.09375f, 0.1875f, 0.375f},
      {"elliptical", NoseShape::kElliptical, 0, 0.0f, 0.248039186f, 0.324759513f, 0.375f},
      {"parabolic 0, the cone", NoseShape::kParabolic, 0.0f, 0.0f, 0.09375f, 0.1875f, 0.375f},
      {"parabolic 0.5", NoseShape::kParabolic, 0.5f, 0.0f, 0.1171875f, 0.21875f, 0.375f},
      {"parabolic 1", NoseShape::kParabolic, 1.0f, 0.0f, 0.1640625f, 0.28125f, 0.375f},
      {"power 0.5", NoseShape::kPower, 0.5f, 0.0f, 0.1875f, 0.265165031f, 0.375f},
      {"power 0.75", NoseShape::kPower, 0.75f, 0.0f, 0.132582515f, 0.222976327f, 0.375f},
      {"power 1, the cone", NoseShape::kPower, 1.0f, 0.0f, 0.09375f, 0.1875f, 0.375f},
      {"haack 0", NoseShape::kHaack, 0.0f, 0.0f, 0.165808156f, 0.265165031f, 0.375f},
      {"vonkarman, haack 0", NoseShape::kVonKarman, 0.0f, 0.0f, 0.165808156f, 0.265165031f, 0.375f},
      {"lvhaack, haack 1/3", NoseShape::kLvHaack, kLvHaackC, 0.0f, 0.192830682f, 0.291947395f, 0.375f},
      {"haack 2/3", NoseShape::kHaack, 2.0f / 3, 0.0f, 0.216506347f, 0.316471249f, 0.375f},
  };
  for (const ShapeRadii& c : cases) {
    SCOPED_TRACE(c.what);
    set_shape(c.shape, c.value);
    EXPECT_EQ(ogive_radius(0.0f), c.tip);
    // A negative zero must count as the tip, not as a point in front of it.
    EXPECT_EQ(ogive_radius(-0.0f), c.tip);
    EXPECT_EQ(ogive_radius(0.25f), c.quarter);
    EXPECT_EQ(ogive_radius(0.5f), c.half);
    EXPECT_EQ(ogive_radius(1.0f), c.base);
    // This is the first float above 1, so the radius jumps from 0.375 at the base to the stock's 1
    // / 2 = 0.5 in a single step.
    EXPECT_EQ(ogive_radius(1.0000001f), 0.5f) << "beyond the base: the stock";
  }
}

TEST(NoseShapes, ASecantOfTheTangentRadiusIsTheTangentOgive) {
  ScratchDir dir;
  // Needed before the caliber is read below, since this call fills job_params.
  set_shape(NoseShape::kTangent, 0);
  // rho = ogdiam (k^2 + 1/4) with k the stored caliber, stored.
  const long double k = job_params.ogive_caliber;
  // With k = 1 / 0.75 = 1.3333, rho is 0.75 * (1.7778 + 0.25) = 1.5208. That equals (R^2 + L^2) /
  // (2R) = 1.140625 / 0.75, the radius of the arc that meets the body without an angle.
  const float rho = static_cast<float>(job_params.ogdiam * (k * k + 0.25L));
  for (const float d : {0.0f, 0.05f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
    set_shape(NoseShape::kTangent, 0);
    // Both shapes are read through the same global job, so the tangent radius is saved before the
    // secant replaces it.
    const float tangent = ogive_radius(d);
    set_shape(NoseShape::kSecant, rho);
    // Within about one step of single precision at R (0.375 has steps of 3e-8).
    EXPECT_NEAR(ogive_radius(d), tangent, 4e-8) << "d " << d;
  }
}

TEST(NoseShapes, OnlyShapesThatKeepTheOrderOfTheirStepsTakeTheShortcuts) {
  ScratchDir dir;
  const struct {
    NoseShape shape;
    float value;
    bool never_falls;
  } cases[] = {
      {NoseShape::kConical, 0, true},       {NoseShape::kElliptical, 0, true}, {NoseShape::kSecant, 1.0f, false},
      {NoseShape::kParabolic, 0.5f, false}, {NoseShape::kPower, 0.5f, false},  {NoseShape::kHaack, 0.3f, false},
      {NoseShape::kVonKarman, 0.0f, false},
  };
  for (const auto& c : cases) {
    set_shape(c.shape, c.value);
    // The secant of radius 1 shows why a shape may not claim never_falls: its arc climbs to about
    // 0.396 near d = 0.797 and comes back down to 0.375 at the base. The parabolic, power and
    // Haack curves must not claim it either, although the radii tabled for them above rise from
    // tip to base.
    const OgiveArc arc = ogive_arc();
    EXPECT_EQ(arc.never_falls, c.never_falls) << nose_shape_info(c.shape).name;
    EXPECT_TRUE(arc.roots_quiet) << nose_shape_info(c.shape).name;
  }
  set_shape(NoseShape::kConical, 0);
  // Set after set_shape, which would put 0.75 back. The radius is now -0.09375 at d = 0.25 and
  // -0.375 at the base, so the answer depends on the job's dimensions as well as on the shape.
  job_params.ogdiam = -0.75f;  // a cone whose radius falls from the tip
  EXPECT_FALSE(ogive_arc().never_falls);
}

// A refused line still reports what was read before the problem: " power 0" gives kPower and 0
// with a message, while an unknown name leaves kTangent and 0.
struct LineCase {
  const char* text;  // after "="
  NoseShape shape;
  float value;
  const char* problem;  // empty when the line reads
};

// Names match in either case and with spaces around them, and a "d" exponent works like "e", so
// 6666667d-7 is 0.6666667. That rounds to the same float as 2/3 and is accepted as the upper
// limit, whereas 1.0000001 is a float above 1 and is refused.
TEST(ShapeLine, NamesValuesAndTheirLimits) {
  const LineCase cases[] = {
      {" tangent", NoseShape::kTangent, 0, ""},
      {" Secant 130 ", NoseShape::kSecant, 130, ""},
      {"CONICAL", NoseShape::kConical, 0, ""},
      {" elliptical", NoseShape::kElliptical, 0, ""},
      {" parabolic 0", NoseShape::kParabolic, 0, ""},
      {" parabolic 1", NoseShape::kParabolic, 1, ""},
      {" parabolic 0.75", NoseShape::kParabolic, 0.75f, ""},
      {" power 1", NoseShape::kPower, 1, ""},
      {" power 1e-30", NoseShape::kPower, 1e-30f, ""},
      {" haack 0", NoseShape::kHaack, 0, ""},
      {" haack 0.6666667", NoseShape::kHaack, 2.0f / 3, ""},
      {" haack 6666667d-7", NoseShape::kHaack, 2.0f / 3, ""},
      {" VonKarman", NoseShape::kVonKarman, 0, ""},
      {" lvhaack", NoseShape::kLvHaack, kLvHaackC, ""},
      {"", NoseShape::kTangent, 0,
       "no shape is named; the shapes are tangent, secant rho, conical, elliptical, parabolic K, power n, haack C, "
       "vonkarman and lvhaack"},
      {" ogive", NoseShape::kTangent, 0,
       "\"ogive\" is no shape; the shapes are tangent, secant rho, conical, elliptical, parabolic K, power n, haack C, "
       "vonkarman and lvhaack"},
      {" conical 3", NoseShape::kConical, 0, "conical takes no value"},
      {" secant", NoseShape::kSecant, 0,
       "no value: secant takes one value, rho, at least half the distance from the tip to the base"},
      {" secant 0", NoseShape::kSecant, 0, "rho = 0 is not a positive radius within single precision"},
      {" secant 1e39", NoseShape::kSecant, INFINITY, "rho = inf is not a positive radius within single precision"},
      {" secant 130mm", NoseShape::kSecant, 0,
       "the value \"130mm\" is not a number: secant takes one value, rho, at least half the distance from the tip to "
       "the base"},
      {" parabolic 0.5 0.5", NoseShape::kParabolic, 0,
       "more than one value: parabolic takes one value, K, from 0 to 1"},
      {" parabolic -0.001", NoseShape::kParabolic, -0.001f, "K = -0.001 is not from 0 to 1"},
      {" parabolic 1.001", NoseShape::kParabolic, 1.001f, "K = 1.001 is not from 0 to 1"},
      {" power 0", NoseShape::kPower, 0, "n = 0 is not above 0 and at most 1"},
      {" power 1.0000001", NoseShape::kPower, 1.0000001f, "n = 1.0000001 is not above 0 and at most 1"},
      {" haack 0.667", NoseShape::kHaack, 0.667f, "C = 0.667 is not from 0 to 2/3"},
      {" haack -1e-9", NoseShape::kHaack, -1e-9f, "C = -1e-09 is not from 0 to 2/3"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(std::string("shape =") + c.text);
    const ShapeLine line = read_shape_line(c.text);
    EXPECT_EQ(line.problem, c.problem);
    EXPECT_EQ(line.shape, c.shape);
    // 1e39 is beyond the largest float, about 3.4e38, and becomes infinity. That case is judged by
    // its message alone.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(line.value, c.value);
    }
  }
}

TEST(ShapeLine, TheSecantReachesFromTheTipToTheBaseOrIsRefused) {
  ScratchDir dir;
  // sqrt(1 + 0.375^2) / 2 = 0.53400023...; the least float that reaches is
  // 0.5340003, the one below it does not.
  const float least = 0.5340003f;
  set_shape(NoseShape::kSecant, least);
  // A null reason means the job is accepted.
  EXPECT_EQ(job_refusal_reason(job_params), nullptr);
  // At this radius the distance from tip to base is almost the circle's diameter, so the centre
  // lies close to its midpoint, at radius 0.1875. The surface half way along is then near 0.1875 +
  // 0.534 = 0.72, well outside the base radius.
  EXPECT_GT(ogive_radius(0.5f), 0.375f) << "the smallest secant bulges";
  // One float lower, the arc can no longer span both ends.
  set_shape(NoseShape::kSecant, std::nextafter(least, 0.0f));
  const char* const reason = job_refusal_reason(job_params);
  ASSERT_NE(reason, nullptr);
  // The message needs seven digits: with six, both the refused value and the least allowed one
  // would print as 0.534.
  EXPECT_STREQ(reason,
               "shape = secant 0.5340002: rho is less than half the distance from the tip to the base, at least "
               "0.5340003 (sqrt(oglength^2 + (ogdiam/2)^2) / 2)");
}

}  // namespace
