#include "machining/pass_schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "job/job_params.h"
#include "machining/ogive_profile.h"
#include "machining/schedule_report.h"
#include "view/draw_helpers.h"

namespace {

constexpr short kToolColour = 14;
constexpr int kNoseSamples = 13;  // 0, 15, ..., 180 degrees

// Slightly more than pi / 180: the constant the nose angles have always been
// converted with, kept so that the schedule's figures stay the same.
constexpr double kDegreesToRadians = 3.1415926535898 / 180;

// The nose samples' offsets from the nose centre, px - xm and py, for a
// nose of radius h. The angles and h are the same at every pass, so the
// offsets are worked out once per schedule, by the steps each pass would
// take: h cos theta kept in extended precision, h sin theta stored.
//
// A sample n before 90 degrees has a mirror, 180 - theta, farther from the
// tip and (nearly always) as far from the centre line. Where the radius
// never falls from the tip to the base, and the whole nose stands over the
// ogive, the mirror's radius is at least the sample's, so the sample cannot
// raise the nose above what its mirror asks for and is not worked out.
// Which sample asks for most does not change the result, only how high.
struct NoseSamples {
  long double along[kNoseSamples];
  float below[kNoseSamples];
  bool covered_by_mirror[kNoseSamples];
  long double nearest_tip;  // the greatest and least of along
  long double farthest_from_tip;
};

NoseSamples nose_samples(float h) {
  NoseSamples samples{};
  int n = 0;
  for (float a = 0; a <= 180; a += 15) {
    const double theta = static_cast<double>(static_cast<long double>(a) * kDegreesToRadians);
    samples.along[n] = static_cast<long double>(h) * std::cos(theta);
    samples.below[n] = static_cast<float>(static_cast<long double>(h) * std::sin(theta));
    n++;
  }
  samples.nearest_tip = samples.farthest_from_tip = samples.along[0];
  for (n = 0; n < kNoseSamples; n++) {
    const int mirror = kNoseSamples - 1 - n;
    samples.covered_by_mirror[n] = n < mirror && samples.along[mirror] <= samples.along[n] &&
                                   samples.below[mirror] >= samples.below[n];
    samples.nearest_tip = std::max(samples.nearest_tip, samples.along[n]);
    samples.farthest_from_tip = std::min(samples.farthest_from_tip, samples.along[n]);
  }
  return samples;
}

// A point at or beyond the end face (x 0 or more) has no material under it.
float finished_radius_at(const OgiveArc& arc, float x) { return x < 0 ? arc_radius(arc, -x) : 0.0f; }

// The flat tool stands at the largest finished radius under its left corner,
// its right corner and its middle.
//
// Where the radius never falls and the whole tool stands over the ogive
// (its right corner short of the end face, its left one never beyond the
// base), the left corner's radius is the largest, and the others are not
// worked out.
float flat_tool_height(const OgiveArc& arc, float x, float xr, float xm) {
  const float rl = arc_radius(arc, -x);
  if (arc.never_falls && xm <= xr && x <= xm && xr < 0 && -x <= arc.oglength) return rl;
  const float rr = finished_radius_at(arc, xr);
  const float rmid = finished_radius_at(arc, xm);
  float m = rl < rr ? rr : rl;
  m = m < rmid ? rmid : m;
  return m;
}

// The round nose's centre must stand at least r + py from the axis for every
// sample that lies py nearer the axis than the centre over a finished radius
// r.
float round_tool_height(const OgiveArc& arc, float xm, const NoseSamples& samples) {
  const bool over_ogive = arc.never_falls && static_cast<float>(xm + samples.nearest_tip) < 0 &&
                          -static_cast<float>(xm + samples.farthest_from_tip) <= arc.oglength;
  float m = 0;
  for (int n = 0; n < kNoseSamples; n++) {
    if (over_ogive && samples.covered_by_mirror[n]) continue;
    const float px = static_cast<float>(xm + samples.along[n]);
    const float r = finished_radius_at(arc, px);
    const long double need = static_cast<long double>(r) + samples.below[n];
    if (need > m) m = static_cast<float>(need);
  }
  return m;
}

}  // namespace

void run_pass_schedule() {
  const JobParams& job = job_params;
  const float rs = job.stock_radius;
  const float h = static_cast<float>(static_cast<long double>(job.wt) * 0.5L);
  const OgiveArc arc = ogive_arc();
  const NoseSamples samples = nose_samples(h);
  float x = 0;
  int16_t i = 1;
  while (x >= -job.oglength) {
    const float xr = static_cast<float>(static_cast<long double>(x) + job.wt);
    const float xm = static_cast<float>(static_cast<long double>(x) + h);
    float doc;
    if (job.toolt != 0) {
      const float m = flat_tool_height(arc, x, xr, xm);
      if (m < rs) {
        const double bottom = static_cast<double>(-(static_cast<long double>(m) + rs));
        draw_rect(x, -m, xr, bottom, kToolColour, 0);
      }
      doc = static_cast<float>(static_cast<long double>(rs) - m);
    } else {
      const float m = round_tool_height(arc, xm, samples);
      draw_circle(xm, -m, h, kToolColour, 0);
      doc = static_cast<float>((static_cast<long double>(rs) - m) + h);
    }
    const double c = -static_cast<double>(x);
    const double d = static_cast<double>(2 * (static_cast<long double>(rs) - doc));
    write_report_row(i, c, d, static_cast<double>(doc));
    x = static_cast<float>(static_cast<long double>(x) - job.dxd);
    i = static_cast<int16_t>(i + 1);
  }
}
