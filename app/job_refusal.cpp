#include "app/job_refusal.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "app/report_range.h"
#include "base/records.h"
#include "job/job_line_flags.h"
#include "machining/ogive_profile.h"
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

// The value of one of the real keys as the reasons name it: missing, or
// "KEY = VALUE" as stored.
struct NamedValue {
  const char* key;
  float value;
  bool set;

  std::string named() const { return std::string(key) + " = " + job_value_text(value); }
};

std::string missing_or_zero(const NamedValue (&values)[3]) {
  std::string missing;
  int missing_count = 0;
  for (const NamedValue& v : values) {
    if (v.set) continue;
    missing += missing.empty() ? "" : " and ";
    missing += v.key;
    missing_count++;
  }
  if (missing_count == 0) return "ds, wt and oglength are all 0: there is nothing to frame";
  if (missing_count == 3) return "ds, wt and oglength are missing: there is nothing to frame";
  return "ds, wt and oglength are all 0 (" + missing + (missing_count == 1 ? " is" : " are") +
         " missing): there is nothing to frame";
}

// "KEY is missing", with what the reading knows of why: no line opened the
// data block, or a line that seems meant to set the key did not.
std::string missing(const char* key, int index, const JobReading* reading) {
  std::string text = std::string(key) + " is missing";
  if (reading == nullptr) return text;
  if (!reading->block_opened) return text + ": no line holds STARTOFDATA, so no value is read";
  if (!reading->key_clue[index].empty()) return text + ": " + reading->key_clue[index];
  return text;
}

}  // namespace

const char* job_refusal_reason(const JobParams& job, const JobReading* reading) {
  // The reasons name the value read (or that no line gave one); the text
  // stays as long as the next call.
  static std::string reason;
  const auto set = [reading](int key) { return reading == nullptr || reading->key_set[key]; };
  const NamedValue ds{"ds", job.ds, set(0)}, wt{"wt", job.wt, set(2)}, dxd{"dxd", job.dxd, set(3)},
      ogdiam{"ogdiam", job.ogdiam, set(4)}, oglength{"oglength", job.oglength, set(5)};
  for (const NamedValue& v : {ds, wt, dxd, ogdiam, oglength}) {
    if (!std::isfinite(v.value)) {
      reason = v.named() + ": the value read is beyond single precision";
      return reason.c_str();
    }
  }
  if (reading != nullptr && !reading->shape_problem.empty()) {
    reason = reading->shape_problem;
    return reason.c_str();
  }
  if (job.shape == NoseShape::kSecant && !(job.shape_value >= secant_least_radius(job.ogdiam, job.oglength))) {
    // The least is named as the least single-precision value that reaches.
    const double least = secant_least_radius(job.ogdiam, job.oglength);
    float named_least = static_cast<float>(least);
    if (named_least < least) named_least = std::nextafter(named_least, INFINITY);
    reason = "shape = secant " + job_value_text(job.shape_value) +
             ": rho is less than half the distance from the tip to the base, at least " + job_value_text(named_least) +
             " (sqrt(oglength^2 + (ogdiam/2)^2) / 2)";
    return reason.c_str();
  }
  if (job.ogdiam == 0) {
    reason = ogdiam.set ? ogdiam.named() + ": the ogive needs a diameter" : missing("ogdiam", 4, reading);
    return reason.c_str();
  }
  if (!(job.dxd > 0)) {
    reason = dxd.set ? dxd.named() + " is not positive: the step must be greater than 0" : missing("dxd", 3, reading);
    return reason.c_str();
  }
  if (job.ds == 0 && job.wt == 0 && job.oglength == 0) {
    reason = missing_or_zero({ds, wt, oglength});
    return reason.c_str();
  }
  const FittedWindow window = fitted_window(job);
  if (!(window.width > 0 && window.height > 0)) {
    reason = ds.named() + ", " + wt.named() + " and " + oglength.named() + " give an empty window";
    return reason.c_str();
  }
  if (!step_moves_every_position(job, window)) {
    reason = dxd.named() + " is too small to move the tool in single precision";
    return reason.c_str();
  }
  return report_range_failure(job);
}
