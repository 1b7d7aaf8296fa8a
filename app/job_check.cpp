#include "app/job_check.h"

#include <cfloat>
#include <cmath>

#include "base/records.h"
#include "view/view_setup.h"

namespace {

// The spacing of single-precision values just beyond |x|: a step must be more
// than half of it to move x away from zero whatever x's last bit is.
double spacing_beyond(float magnitude) {
  if (magnitude >= FLT_MAX) return std::ldexp(1.0, 104);
  return static_cast<double>(std::nextafter(magnitude, INFINITY)) - magnitude;
}

// The positions run down from 0 by repeated subtraction, to -oglength in the
// pass loop and to the window's left edge in the outline loop. Where the step
// moves the farthest of them it moves every one nearer the end face.
bool step_moves_to_the_end(const JobParams& job) {
  const WindowExtents window = fit_window(job.ds, job.wt, job.oglength);
  const double farthest = std::fmin(-static_cast<double>(job.oglength), window.x_left);
  if (!(farthest < 0)) return true;
  const float magnitude = static_cast<float>(std::fmin(-farthest, static_cast<double>(FLT_MAX)));
  return static_cast<double>(job.dxd) > spacing_beyond(magnitude) / 2;
}

}  // namespace

const char* job_check_failure(const JobParams& job) {
  if (!std::isfinite(job.ds)) return "ds is not a finite number";
  if (!std::isfinite(job.wt)) return "wt is not a finite number";
  if (!std::isfinite(job.dxd)) return "dxd is not a finite number";
  if (!std::isfinite(job.ogdiam)) return "ogdiam is not a finite number";
  if (!std::isfinite(job.oglength)) return "oglength is not a finite number";
  if (job.ogdiam == 0) return "ogdiam is 0";
  if (!(job.dxd > 0)) return "dxd is not positive";
  if (job.ds == 0 && job.wt == 0 && job.oglength == 0) return "ds, wt and oglength are all 0";
  const WindowExtents window = fit_window(job.ds, job.wt, job.oglength);
  if (!(window.width > 0 && window.height > 0)) return "ds, wt and oglength give an empty window";
  if (!step_moves_to_the_end(job)) return "dxd is too small to move the tool";
  return nullptr;
}
