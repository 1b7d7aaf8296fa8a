#include "machining/pass_positions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "machining/pass_steps.h"

namespace {

// Magnitudes from the power of two at or below |x| up to this one share
// |x|'s spacing; the subnormals and the first normal binade share one.
double end_of_spacing(float x) {
  const float magnitude = std::fabs(x);
  if (magnitude < 2 * FLT_MIN) return 2.0 * FLT_MIN;
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  return std::ldexp(1.0, exponent);
}

}  // namespace

float largest_float_within(double limit) {
  if (limit >= FLT_MAX) return FLT_MAX;
  float magnitude = static_cast<float>(limit);
  if (magnitude > limit) magnitude = std::nextafter(magnitude, 0.0f);
  return magnitude;
}

// Within one spacing u a position is a whole number of u, and |x| + dxd
// is exact in extended precision (the step is more than half of u, so the
// two lie within 26 binary places), so the step rounds |x| + dxd to a whole
// number of u: always the same one, unless dxd is a whole number and a half
// of u, when the tie goes to the even neighbour and the step depends on
// whether |x| is an even or odd number of u. Then the first step lands on
// one parity and every later step keeps it. Either way, two equal steps in
// a row within one spacing mean that every further step is the same until
// a position reaches the next spacing.
PassPositions::PassPositions(float dxd, float oglength) {
  float x = 0;
  if (!pass_within_ogive(x, oglength)) return;
  runs_.push_back(Run{0, 1, 0.0, 0.0});
  count_ = 1;
  for (;;) {
    const float next = next_pass_x(x, dxd);
    if (!pass_within_ogive(next, oglength) || next == x) break;  // the loop ends (a stuck step is refused before)
    const double step = static_cast<double>(next) - x;
    Run& run = runs_.back();
    if (run.length == 1) run.step = step;
    if (run.step == step) {
      run.length++;
    } else {
      runs_.push_back(Run{count_, 1, next, 0.0});
    }
    count_++;
    x = next;

    const Run& current = runs_.back();
    if (current.length < 3) continue;
    const float two_back = static_cast<float>(current.start + static_cast<double>(current.length - 3) * step);
    const double end = end_of_spacing(x);
    if (end_of_spacing(two_back) != end) continue;
    // Every sum below is a whole number of u below 2^24 u: exact.
    const double magnitude = -static_cast<double>(x);
    const double stride = -step;
    const double limit = static_cast<double>(oglength);
    const auto within = [&](int64_t more) {
      const double reached = magnitude + static_cast<double>(more) * stride;
      return reached < end && reached <= limit;
    };
    int64_t more = static_cast<int64_t>(std::max(0.0, (std::min(end, limit + stride) - magnitude) / stride));
    while (more > 0 && !within(more)) more--;
    while (within(more + 1)) more++;
    runs_.back().length += more;
    count_ += more;
    x = static_cast<float>(-(magnitude + static_cast<double>(more) * stride));
  }
}

float PassPositions::at(int64_t i) const {
  const auto after =
      std::upper_bound(runs_.begin(), runs_.end(), i, [](int64_t pass, const Run& run) { return pass < run.first; });
  const Run& run = *(after - 1);
  return static_cast<float>(run.start + static_cast<double>(i - run.first) * run.step);
}
