#include "machining/pass_schedule.h"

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
struct NoseSamples {
  long double along[kNoseSamples];
  float below[kNoseSamples];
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
  return samples;
}

// A point at or beyond the end face (x 0 or more) has no material under it.
float finished_radius_at(const OgiveArc& arc, float x) { return x < 0 ? arc_radius(arc, -x) : 0.0f; }

// The flat tool stands at the largest finished radius under its left corner,
// its right corner and its middle. Returns the depth of cut.
float flat_tool_pass(const OgiveArc& arc, float x, float xr, float xm, float rs) {
  const float rl = arc_radius(arc, -x);
  const float rr = finished_radius_at(arc, xr);
  const float rmid = finished_radius_at(arc, xm);
  float m = rl < rr ? rr : rl;
  m = m < rmid ? rmid : m;
  if (m < rs) {
    const double bottom = static_cast<double>(-(static_cast<long double>(m) + rs));
    draw_rect(x, -m, xr, bottom, kToolColour, 0);
  }
  return static_cast<float>(static_cast<long double>(rs) - m);
}

// The round nose's centre must stand at least r + py from the axis for every
// sample that lies py nearer the axis than the centre over a finished radius
// r. Returns the depth of cut of the nose's deepest point.
float round_tool_pass(const OgiveArc& arc, float xm, float h, float rs, const NoseSamples& samples) {
  float m = 0;
  for (int n = 0; n < kNoseSamples; n++) {
    const float px = static_cast<float>(xm + samples.along[n]);
    const float r = finished_radius_at(arc, px);
    const long double need = static_cast<long double>(r) + samples.below[n];
    if (need > m) m = static_cast<float>(need);
  }
  draw_circle(xm, -m, h, kToolColour, 0);
  return static_cast<float>((static_cast<long double>(rs) - m) + h);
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
    const float doc = job.toolt != 0 ? flat_tool_pass(arc, x, xr, xm, rs) : round_tool_pass(arc, xm, h, rs, samples);
    const double c = -static_cast<double>(x);
    const double d = static_cast<double>(2 * (static_cast<long double>(rs) - doc));
    write_report_row(i, c, d, static_cast<double>(doc));
    x = static_cast<float>(static_cast<long double>(x) - job.dxd);
    i = static_cast<int16_t>(i + 1);
  }
}
