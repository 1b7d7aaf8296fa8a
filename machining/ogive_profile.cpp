#include "machining/ogive_profile.h"

#include <cstring>

#include "job/job_params.h"
#include "platform/crt.h"

namespace {

// The arc's constants depend on ogdiam and the caliber alone. They are kept
// from one call to the next (a schedule asks for millions of radii) and
// worked out again, by the same extended-precision steps, whenever either
// value differs in any bit from the one they were made from.
struct ArcConstants {
  float ogdiam = 0;
  float caliber = 0;
  long double rho_squared = 0;
  long double centre_offset = 0;  // of the arc's centre from the axis
  bool valid = false;
};

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const ArcConstants& arc_constants(const JobParams& job) {
  static ArcConstants arc;
  if (!arc.valid || !same_bits(arc.ogdiam, job.ogdiam) || !same_bits(arc.caliber, job.ogive_caliber)) {
    const long double k = job.ogive_caliber;
    const long double rho = job.ogdiam * (k * k + 0.25L);
    arc.ogdiam = job.ogdiam;
    arc.caliber = job.ogive_caliber;
    arc.rho_squared = rho * rho;
    arc.centre_offset = job.ogdiam * (k * k - 0.25L);
    arc.valid = true;
  }
  return arc;
}

}  // namespace

// The ogive is an arc of radius rho = ogdiam (k^2 + 1/4) about a centre in
// the plane of the base, ogdiam (k^2 - 1/4) from the axis, with k the caliber
// as stored. Working in extended precision and rounding only the result
// gives the single-precision radii the machinist's tables are checked with.
float ogive_radius(float d) {
  const JobParams& job = job_params;
  if (d > job.oglength) return job.stock_radius;
  const ArcConstants& arc = arc_constants(job);
  const long double from_base = static_cast<long double>(job.oglength) - d;
  const long double s = arc.rho_squared - from_base * from_base;
  const long double root = crt_sqrt(static_cast<double>(s));
  return static_cast<float>(root - arc.centre_offset);
}
