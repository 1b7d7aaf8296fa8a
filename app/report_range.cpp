#include "app/report_range.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "base/job_derived.h"
#include "base/records.h"
#include "machining/ogive_profile.h"
#include "machining/pass_positions.h"
#include "machining/tool_height.h"

namespace {

// Each tested point of the tool (the flat tool's right side and middle, each
// nose sample) passes through three stretches as the passes go on: at or
// beyond the end face, where it counts 0; over the ogive; beyond the base,
// where it counts the stock radius. The flat tool's left side never leaves
// the ogive. Over the ogive the radius never falls as a point moves towards
// the base: every step of the profile keeps the order of its inputs (a
// rounded subtraction, a square, a root that gives 0 below 0, a rounding).
// So within a run of passes in which no point changes stretch the tool's
// height never falls (the nose's is its largest need, rounded) and the
// depth of cut never rises: the largest and the smallest depth of the run
// are those of its first and its last pass, and these decide whether any
// depth, and the diameter that follows from it, leaves the range.
struct RunEdges {
  const PassPositions& positions;
  float base;  // -oglength
  std::vector<int64_t> edges;

  template <typename Point>
  void add(Point point) {
    edges.push_back(positions.first_pass_where([&](float x) { return point(x) < 0; }));
    edges.push_back(positions.first_pass_where([&](float x) { return point(x) < base; }));
  }
};

// The shapes other than the tangent ogive are worked in double precision
// and need not keep the order of their inputs, so the runs above say
// nothing of them. Their radius over the nose has a bound instead: the
// secant's root is at most rho, the Haack series' root at most
// sqrt(pi + 1 + C), every other shape's radius at most R. A flat tool
// stands at one of the radii, a round nose at most h above one, so no
// depth of cut is farther from 0 than the stock radius, the bound and twice
// h; when that stays a little below the single-precision range, every row
// is finite. A job that comes nearer the range's end (lengths of 1e38) is
// refused, though some of them might still print finite rows.
bool other_shape_rows_finite(const OgiveArc& arc, float rs, float h) {
  double bound = std::fabs(arc.base_radius);
  if (arc.shape == NoseShape::kSecant) bound = arc.value + std::fabs(arc.centre_from_axis);
  if (arc.shape == NoseShape::kHaack || arc.shape == NoseShape::kVonKarman || arc.shape == NoseShape::kLvHaack) {
    bound = std::fabs(arc.factor) * std::sqrt(3.1415926535897931 + 1 + arc.value);
  }
  const double farthest = (std::fabs(rs) + bound * (1 + 1e-6) + 2 * std::fabs(static_cast<double>(h))) * (1 + 1e-6);
  return std::isfinite(farthest) && farthest < FLT_MAX;
}

}  // namespace

const char* const kCaliberNotFinite = "ogive caliber is not a finite number";
const char* const kRowsNotFinite = "d and doc of a pass are not finite numbers";

const char* report_range_failure(const JobParams& job) {
  JobParams derived = job;  // the caliber as the driver stores it, the stock radius as the view set-up does
  derived.ogive_caliber = ogive_caliber(job.oglength, job.ogdiam);
  derived.stock_radius = stock_radius_of(job.ds);
  if (!std::isfinite(derived.ogive_caliber)) return kCaliberNotFinite;

  const PassPositions positions(job.dxd, job.oglength);
  const OgiveArc arc = ogive_arc(derived);
  const bool flat = job.toolt != 0;
  const float h = half_tool_width(job.wt);
  if (arc.shape != NoseShape::kTangent) {
    return other_shape_rows_finite(arc, derived.stock_radius, h) ? nullptr : kRowsNotFinite;
  }
  const NoseSamples samples = nose_samples(h);

  RunEdges runs{positions, -job.oglength, {0, positions.count()}};
  if (flat) {
    runs.add([&](float x) { return tool_point_x(x, job.wt); });
    runs.add([&](float x) { return tool_point_x(x, h); });
  } else {
    for (int n = 0; n < kNoseSamples; n++) {
      runs.add([&](float x) { return nose_sample_x(tool_point_x(x, h), samples, n); });
    }
  }
  std::vector<int64_t>& edges = runs.edges;
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  const float rs = derived.stock_radius;
  const auto finite_at = [&](int64_t pass) {
    const float x = positions.at(pass);
    const float xr = tool_point_x(x, job.wt);
    const float xm = tool_point_x(x, h);
    const float doc = flat ? flat_tool_doc(rs, flat_tool_height<quiet_sqrt>(arc, x, xr, xm))
                           : round_tool_doc(rs, round_tool_height<quiet_sqrt>(arc, xm, samples), h);
    return std::isfinite(doc) && std::isfinite(cut_diameter(rs, doc));
  };
  for (size_t k = 0; k + 1 < edges.size(); k++) {
    if (!finite_at(edges[k]) || !finite_at(edges[k + 1] - 1)) return kRowsNotFinite;
  }
  return nullptr;
}
