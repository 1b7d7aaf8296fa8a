#include "app/job_check.h"

#include <cfloat>
#include <cmath>

#include "app/report_range.h"
#include "base/records.h"
#include "machining/pass_positions.h"
#include "view/view_setup.h"

namespace {

// The fitted window, its height measured from its top and bottom edges as
// setup_view measures it again. The width-bound branch of the fitting moves
// those edges without measuring the height again, so a job without a stock
// diameter is framed all the same.
struct FittedWindow {
  double x_left;
  double width;
  double height;
};

FittedWindow fitted_window(const JobParams& job) {
  const WindowExtents w = fit_window(job.ds, job.wt, job.oglength);
  return FittedWindow{w.x_left, w.width, std::fabs(w.y_top - w.y_bottom)};
}

// The spacing of single-precision values just beyond |x|.
double spacing_beyond(float magnitude) {
  if (magnitude >= FLT_MAX) return std::ldexp(1.0, 104);
  return static_cast<double>(std::nextafter(magnitude, INFINITY)) - magnitude;
}

// The positions run down from 0 by repeated subtraction, to -oglength in the
// pass loop and to the window's left edge in the outline loop. The spacing
// of the positions grows with their distance from the end face, so the step
// that asks most is the one taken at the farthest position a loop reaches.
// A step of more than half the spacing there moves every position. One of
// at most half of it leaves a position unchanged: the positions below the
// farthest one's binade move one spacing of theirs, half the farthest one's,
// at a time, so they land on the binade's first value, whose last bit is 0,
// and a half spacing from there is a tie that rounds back to it.
bool step_moves_every_position(const JobParams& job, const FittedWindow& window) {
  const double farthest = std::fmin(-static_cast<double>(job.oglength), window.x_left);
  if (!(farthest < 0)) return true;
  return static_cast<double>(job.dxd) > spacing_beyond(largest_float_within(-farthest)) / 2;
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
  const FittedWindow window = fitted_window(job);
  if (!(window.width > 0 && window.height > 0)) return "ds, wt and oglength give an empty window";
  if (!step_moves_every_position(job, window)) return "dxd is too small to move the tool";
  return report_range_failure(job);
}
