// The finished part's radius at a distance from the tip: the job's nose
// shape (a tangent ogive unless its `shape` line names another) of diameter
// ogdiam and length oglength, and the uncut stock beyond it.
//
// The tangent ogive is worked in extended precision between single-precision
// stores, its square root reporting a negative argument. The other shapes
// are worked in double precision from the stored job values and only their
// radius is stored; a square root of an argument that rounding made
// negative is taken as 0 without a report (that report belongs to the
// tangent ogive's arithmetic).
#pragma once

#include <cmath>

#include "base/nose_shape.h"
#include "platform/crt.h"

struct JobParams;

// d is the distance from the tip (a negative zero counts as 0). For a caller
// that asks now and then: the program's own loops work with the arc below,
// and the tests hold their plain rules to this one.
float ogive_radius(float d);

// The nose of one job, worked out once for the callers that ask for a
// radius millions of times (the pass schedule and the outline). The job
// must not change while it is in use. The name is the tangent ogive's,
// whose arc the first constants are; the other shapes keep theirs after it.
struct OgiveArc {
  float oglength;
  float stock_radius;
  long double rho_squared;
  long double centre_offset;  // of the arc's centre from the axis
  NoseShape shape;
  // The other shapes, in double precision: R and L, and per shape the
  // secant's radius rho and its centre (rho cos alpha along the axis from
  // the tip, rho sin alpha from the axis), or the value (K, n, C) and the
  // factor before the variable part (R / sqrt(pi)).
  double base_radius, length;
  double value, factor;
  double centre_along, centre_from_axis;
  // True when the radius never falls from the tip to the base: a point
  // farther from the tip, up to oglength, never has a smaller radius. Every
  // step of arc_radius keeps the order of its inputs (each is one rounded
  // subtraction, square or root), unless a square root meets a negative
  // argument and gives 0; the argument is least at the tip, so it is enough
  // that the tip's is not negative, and that the constants are finite.
  // Of the other shapes only the cone and the ellipse are known never to
  // fall (each step a rounded operation that keeps the order, R not
  // negative); the parabola's difference, the power, the Haack series'
  // arc cosine and sine and the secant, which may bulge past R, are not.
  bool never_falls;
  // Of the other shapes, all but the secant rise from the tip to the base
  // as exact functions (R not negative, a positive length), the secant up
  // to the top of its circle (rises_up_to, the distance from the tip); the radius
  // worked out lies within error_bound of the exact one (a rounding to
  // single precision, a few steps of double precision, a loss of digits
  // near the tip of at most R / 10^8; the Haack series' C may be the float
  // a hair above 2/3, whose fall before the base is below R / 10^18). So
  // a radius farther from the tip is never smaller by more than twice the
  // bound, which is what the round nose's and the outline's shortcuts ask
  // of these shapes.
  bool rises_within_bound;
  double rises_up_to;
  double error_bound;  // the largest radius / 2^21, four single-precision steps there
  // True when no radius can report a square root of a negative number:
  // every shape but the tangent ogive, and a tangent ogive that never falls.
  bool roots_quiet;
};

// The radius of a shape other than the tangent ogive, d not beyond its
// length.
float other_shape_radius(const OgiveArc& arc, float d);

// The secant ogive's least radius: half the distance from the tip to the
// base, sqrt(L^2 + R^2) / 2, in double precision.
double secant_least_radius(float ogdiam, float oglength);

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
  if (arc.shape != NoseShape::kTangent) return other_shape_radius(arc, d);
  const long double from_base = static_cast<long double>(arc.oglength) - d;
  const long double s = arc.rho_squared - from_base * from_base;
  const long double root = kRoot(static_cast<double>(s));
  return static_cast<float>(root - arc.centre_offset);
}
