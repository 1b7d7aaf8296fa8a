// The tool heights against the plain rule they shorten: every tested point
// of the tool worked out, one after the other, by the steps the schedule
// has always taken. The heights must agree to the bit, and a square root's
// domain error must be reported as often, wherever the tool stands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/job_derived.h"
#include "base/records.h"
#include "machining/ogive_profile.h"
#include "machining/tool_height.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

// The nose lies at negative x with its end face at 0, so the distance from the end face is -x. At
// 0, at -0.0 and beyond the face there is no work under the tool and the radius is 0, without a
// call to ogive_radius.
float model_radius_at(float x) { return x < 0 ? ogive_radius(-x) : 0.0f; }

// The highest of the tool's left corner, right corner and middle. The left corner goes to
// ogive_radius without the check for x < 0 that the other two get. The form of the comparisons
// matters for a NaN: one from the left corner stays to the end, one from the right corner or the
// middle is passed over.
float model_flat_height(float x, float xr, float xm) {
  const float rl = ogive_radius(-x);
  const float rr = model_radius_at(xr);
  const float rmid = model_radius_at(xm);
  float m = rl < rr ? rr : rl;
  return m < rmid ? rmid : m;
}

// Tries 13 points of a half circle of radius h about xm, 15 degrees apart, and keeps the greatest
// sum of work radius and point height. At 90 degrees, for example, the sum is about the radius at
// xm plus h. The result starts at 0 and so is never negative, and a NaN sum fails the comparison
// and is skipped.
float model_round_height(float xm, float h) {
  float m = 0;
  for (float a = 0; a <= 180; a += 15) {
    // The widths and the places of rounding are part of the expected result, since heights are
    // compared bit by bit. The constant is slightly above pi, so the sine at 180 degrees comes out
    // just below 0.
    const double theta = static_cast<double>(static_cast<long double>(a) * (3.1415926535898 / 180));
    const float px = static_cast<float>(xm + static_cast<long double>(h) * std::cos(theta));
    const float py = static_cast<float>(static_cast<long double>(h) * std::sin(theta));
    const long double need = static_cast<long double>(model_radius_at(px)) + py;
    if (need > m) m = static_cast<float>(need);
  }
  return m;
}

struct Ogive {
  const char* what;
  float ds, wt, ogdiam, oglength;
  NoseShape shape = NoseShape::kTangent;
  float shape_value = 0;
};

// ShortcutsAreTakenOnlyWhereTheRadiusNeverFalls picks rows by index (0, 6, 9 and 12), so new rows
// belong at the end.
const Ogive kOgives[] = {
    {"the example", 1.0f, 0.1f, 0.75f, 1.0f},
    {"stock thinner than the ogive's base", 0.5f, 0.1f, 0.75f, 1.0f},
    {"ogive wider than the stock", 1.0f, 0.1f, 1.2f, 1.0f},
    {"tool wider than the ogive is long", 1.0f, 1.7f, 0.75f, 1.0f},
    {"tool of negative width", 1.0f, -0.3f, 0.75f, 1.0f},
    {"tool of no width", 1.0f, 0.0f, 0.75f, 1.0f},
    {"caliber a hair below 0.5: roots of negative numbers", 1.0f, 0.1f, 0.75f, 0.374925286f},
    {"caliber 0.5", 1.0f, 0.1f, 0.75f, 0.375f},
    {"caliber 0.1", 1.0f, 0.05f, 1.0f, 0.1f},
    {"caliber 10", 1.0f, 0.2f, 0.75f, 7.5f},
    {"negative ogive diameter", 1.0f, 0.1f, -0.75f, 1.0f},
    {"negative length", 1.0f, 0.1f, 0.75f, -1.0f},
    {"caliber overflowing to infinity", 1.0f, 0.1f, 1e-39f, 1.0f},
    {"huge values", 1e30f, 1e29f, 1e30f, 3e30f},
    {"a cone", 1.0f, 0.1f, 0.75f, 1.0f, NoseShape::kConical},
    {"an ellipse, tool wider than it is long", 1.0f, 1.7f, 0.75f, 1.0f, NoseShape::kElliptical},
    {"a cone of negative diameter", 1.0f, 0.1f, -0.75f, 1.0f, NoseShape::kConical},
    {"a bulging secant", 1.0f, 0.1f, 0.75f, 1.0f, NoseShape::kSecant, 0.6f},
    {"a bulging secant, a wide round nose", 1.0f, 0.4f, 0.75f, 1.0f, NoseShape::kSecant, 0.6f},
    {"a secant meeting the body at an angle", 1.0f, 0.1f, 0.75f, 1.0f, NoseShape::kSecant, 3.0f},
    {"von Karman", 1.0f, 0.1f, 0.75f, 1.0f, NoseShape::kVonKarman},
    {"von Karman over a stock thinner than its base", 0.5f, 0.1f, 0.75f, 1.0f, NoseShape::kVonKarman},
    {"haack 2/3, a round nose wider than the nose is long", 1.0f, 1.7f, 0.75f, 1.0f, NoseShape::kHaack, 2.0f / 3},
    {"power 0.5", 1.0f, 0.1f, 0.75f, 1.0f, NoseShape::kPower, 0.5f},
    {"parabolic 1, fine", 1.0f, 0.01f, 0.75f, 1.0f, NoseShape::kParabolic, 1.0f},
};

// Left corners from beyond the end face to beyond the base, with the end
// face, the base and their neighbours among them.
std::vector<float> tool_positions(const Ogive& o) {
  // The absolute values keep the range from collapsing for negative lengths and widths. For the
  // first row reach is 1 + 0.15 + 0.1 + 0.1 = 1.35, walked down to -1.35 in steps of 0.0009.
  const float reach = std::fabs(o.oglength) + 1.5f * std::fabs(o.wt) + 0.1f * std::fabs(o.oglength) + 0.1f;
  std::vector<float> xs;
  for (int k = 0; k <= 3000; ++k) xs.push_back(reach - 2 * reach * static_cast<float>(k) / 3000);
  for (float edge : {0.0f, -0.0f, -o.oglength, -o.oglength - o.wt, -o.wt, -0.5f * o.wt}) {
    xs.push_back(edge);
    xs.push_back(std::nextafter(edge, 1e30f));
    xs.push_back(std::nextafter(edge, -1e30f));
  }
  return xs;
}

// Unlike ==, this tells 0 from -0 and lets a NaN match a NaN of the same bits.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ToolHeight, AgreesWithEveryPointWorkedOut) {
  ScratchDir dir;
  for (const Ogive& o : kOgives) {
    set_job_params(o.ds, 0, o.wt, 0, o.ogdiam, o.oglength);
    // Set after set_job_params and before ogive_arc, which takes no arguments and depends on the
    // job set up here.
    job_params.shape = o.shape;
    job_params.shape_value = o.shape_value;
    const OgiveArc arc = ogive_arc();
    const float h = half_tool_width(o.wt);
    const NoseSamples samples = nose_samples(h);
    int flat_mismatches = 0;
    int round_mismatches = 0;
    std::string model_errors;
    std::string errors;
    for (const float x : tool_positions(o)) {
      // Both sides get the same rounded xr and xm, so a mismatch can come only from the height
      // calculations.
      const float xr = static_cast<float>(static_cast<long double>(x) + o.wt);
      const float xm = static_cast<float>(static_cast<long double>(x) + h);
      float model_flat = 0, model_round = 0, flat = 0, round = 0;
      // Flat before round here and in the capture below: the collected texts are compared as whole
      // strings, so the order of the messages counts too.
      model_errors += capture_output({STDERR_FILENO}, [&] {
        model_flat = model_flat_height(x, xr, xm);
        model_round = model_round_height(xm, h);
      });
      errors += capture_output({STDERR_FILENO}, [&] {
        flat = flat_tool_height(arc, x, xr, xm);
        round = round_tool_height(arc, xm, samples);
      });
      // The counter moves only on a mismatch, so at most three failures are printed for each ogive
      // and tool form.
      if (!same_bits(flat, model_flat) && ++flat_mismatches <= 3) {
        ADD_FAILURE() << o.what << ": flat tool at " << x << " stands at " << flat << ", not " << model_flat;
      }
      if (!same_bits(round, model_round) && ++round_mismatches <= 3) {
        ADD_FAILURE() << o.what << ": round nose at " << xm << " stands at " << round << ", not " << model_round;
      }
    }
    EXPECT_EQ(errors, model_errors) << o.what;
  }
}

TEST(ToolHeight, ShortcutsAreTakenOnlyWhereTheRadiusNeverFalls) {
  ScratchDir dir;
  const struct {
    const Ogive ogive;
    bool never_falls;
  } cases[] = {
      {kOgives[0], true},
      {kOgives[9], true},
      {kOgives[6], false},   // a negative root on the way
      {kOgives[12], false},  // infinite constants
  };
  for (const auto& c : cases) {
    set_job_params(c.ogive.ds, 0, c.ogive.wt, 0, c.ogive.ogdiam, c.ogive.oglength);
    EXPECT_EQ(ogive_arc().never_falls, c.never_falls) << c.ogive.what;
  }
  // The six samples before 90 degrees of a nose of positive radius are
  // covered (the first not by its mirror, whose stored sine is a hair below
  // 0); none of a nose turned inside out.
  for (const float h : {0.05f, 0.0625f, 0.5f}) {
    // Samples n and 12 - n are equally high, but before 90 degrees the sample lies nearer the end
    // face, where a radius that never falls is no greater. The one at 150 degrees thus covers the
    // one at 30. A negative h swaps the two sides.
    const NoseSamples nose = nose_samples(h);
    for (int n = 0; n < kNoseSamples; n++) EXPECT_EQ(nose.covered[n], n < 6) << "h " << h << " sample " << n;
  }
  for (const bool c : nose_samples(-0.05f).covered) EXPECT_FALSE(c);
}

}  // namespace
