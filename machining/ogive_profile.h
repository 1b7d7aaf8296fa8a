// The finished part's radius at a distance from the tip: a tangent ogive of
// diameter ogdiam and length oglength, and the uncut stock beyond it.
#pragma once

#include <cmath>

#include "platform/crt.h"

struct JobParams;

// d is the distance from the tip (a negative zero counts as 0). For a caller
// that asks now and then: the program's own loops work with the arc below,
// and the tests hold their plain rules to this one.
float ogive_radius(float d);

// The ogive of one job, worked out once for the callers that ask for a
// radius millions of times (the pass schedule and the outline). The job
// must not change while it is in use.
struct OgiveArc {
  float oglength;
  float stock_radius;
  long double rho_squared;
  long double centre_offset;  // of the arc's centre from the axis
  // True when the radius never falls from the tip to the base: a point
  // farther from the tip, up to oglength, never has a smaller radius. Every
  // step of arc_radius keeps the order of its inputs (each is one rounded
  // subtraction, square or root), unless a square root meets a negative
  // argument and gives 0; the argument is least at the tip, so it is enough
  // that the tip's is not negative, and that the constants are finite.
  bool never_falls;
};

// The arc of the job in job_params, and of another job (its caliber and
// stock radius set as the driver and the view set-up set them).
OgiveArc ogive_arc();
OgiveArc ogive_arc(const JobParams& job);

// The square root the profile takes: the program's own, which gives 0 for
// a negative argument and reports it on the error output, or for a look at
// the radii before the run (the job check) a quiet one that gives the same
// 0 without the report.
using SquareRoot = double (*)(double);
inline double quiet_sqrt(double value) { return value < 0 ? 0.0 : std::sqrt(value); }

// What ogive_radius gives, by the same steps, with the arc at hand.
//
// The ogive is an arc of radius rho = ogdiam (k^2 + 1/4) about a centre in
// the plane of the base, ogdiam (k^2 - 1/4) from the axis, with k the caliber
// as stored. Working in extended precision and rounding only the result
// gives the single-precision radii the machinist's tables are checked with.
template <SquareRoot kRoot = crt_sqrt>
inline float arc_radius(const OgiveArc& arc, float d) {
  if (d > arc.oglength) return arc.stock_radius;
  const long double from_base = static_cast<long double>(arc.oglength) - d;
  const long double s = arc.rho_squared - from_base * from_base;
  const long double root = kRoot(static_cast<double>(s));
  return static_cast<float>(root - arc.centre_offset);
}
