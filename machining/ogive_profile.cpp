#include "machining/ogive_profile.h"

#include "job/job_params.h"
#include "platform/crt.h"

// The ogive is an arc of radius rho = ogdiam (k^2 + 1/4) about a centre in
// the plane of the base, ogdiam (k^2 - 1/4) from the axis, with k the caliber
// as stored. Working in extended precision and rounding only the result
// gives the single-precision radii the machinist's tables are checked with.
float ogive_radius(float d) {
  const JobParams& job = job_params;
  if (d > job.oglength) return job.stock_radius;
  const long double k = job.ogive_caliber;
  const long double rho = job.ogdiam * (k * k + 0.25L);
  const long double from_base = static_cast<long double>(job.oglength) - d;
  const long double s = rho * rho - from_base * from_base;
  const long double root = crt_sqrt(static_cast<double>(s));
  return static_cast<float>(root - job.ogdiam * (k * k - 0.25L));
}
