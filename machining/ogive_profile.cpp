/*
 * Derives an ogive arc's constants from a job's stored values, for arc_radius to turn into radii.
 */
#include "machining/ogive_profile.h"

#include <cmath>

#include "base/records.h"

OgiveArc ogive_arc() { return ogive_arc(job_params); }

OgiveArc ogive_arc(const JobParams& job) {
  const long double k = job.ogive_caliber;
  // With ogdiam 2 and caliber 2, rho is 8.5 and centre_offset 7.5, giving radius 1 at the base.
  const long double rho = job.ogdiam * (k * k + 0.25L);
  OgiveArc arc;
  arc.oglength = job.oglength;
  arc.stock_radius = job.stock_radius;
  arc.rho_squared = rho * rho;
  arc.centre_offset = job.ogdiam * (k * k - 0.25L);
  const long double at_tip = static_cast<long double>(arc.oglength) - 0.0f;
  const long double s = arc.rho_squared - at_tip * at_tip;
  // The cast matches arc_radius, whose root takes a double.
  arc.never_falls = std::isfinite(arc.rho_squared) && std::isfinite(arc.centre_offset) && static_cast<double>(s) >= 0;
  return arc;
}

float ogive_radius(float d) { return arc_radius(ogive_arc(), d); }
