#include "machining/tool_height.h"

#include <algorithm>
#include <cmath>

namespace {

// Slightly more than pi / 180: the constant the nose angles have always been
// converted with, kept so that the schedule's figures stay the same.
constexpr double kDegreesToRadians = 3.1415926535898 / 180;

// A point at or beyond the end face (x 0 or more) has no material under it.
float finished_radius_at(const OgiveArc& arc, float x) { return x < 0 ? arc_radius(arc, -x) : 0.0f; }

}  // namespace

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
  constexpr int kRightAngle = kNoseSamples / 2;  // the sample at 90 degrees
  for (n = 0; n < kNoseSamples; n++) {
    for (int later = kRightAngle; later < kNoseSamples && n < kRightAngle; later++) {
      if (samples.along[later] <= samples.along[n] && samples.below[later] >= samples.below[n]) {
        samples.covered[n] = true;
      }
    }
    samples.nearest_tip = std::max(samples.nearest_tip, samples.along[n]);
    samples.farthest_from_tip = std::min(samples.farthest_from_tip, samples.along[n]);
  }
  return samples;
}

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
    if (over_ogive && samples.covered[n]) continue;
    const float px = static_cast<float>(xm + samples.along[n]);
    const float r = finished_radius_at(arc, px);
    const long double need = static_cast<long double>(r) + samples.below[n];
    if (need > m) m = static_cast<float>(need);
  }
  return m;
}
