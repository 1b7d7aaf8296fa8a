#include "machining/tool_height.h"

#include <algorithm>
#include <cmath>

namespace {

// Slightly more than pi / 180: the constant the nose angles have always been
// converted with, kept so that the schedule's figures stay the same.
constexpr double kDegreesToRadians = 3.1415926535898 / 180;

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
    if (!samples.covered[n]) samples.uncovered[samples.uncovered_count++] = n;
    samples.nearest_tip = std::max(samples.nearest_tip, samples.along[n]);
    samples.farthest_from_tip = std::min(samples.farthest_from_tip, samples.along[n]);
  }
  return samples;
}
