#include "machining/ogive_profile.h"

#include <algorithm>
#include <cmath>

#include "base/records.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A root that rounding would make of a negative number is 0.
double root_or_zero(double value) { return value > 0 ? std::sqrt(value) : 0.0; }

void work_out_other_shape(const JobParams& job, OgiveArc& arc) {
  const double r = 0.5 * static_cast<double>(job.ogdiam);
  const double l = job.oglength;
  arc.base_radius = r;
  arc.length = l;
  arc.value = job.shape_value;
  arc.factor = r;
  arc.centre_along = 0;
  arc.centre_from_axis = 0;
  switch (job.shape) {
    case NoseShape::kSecant: {
      const double rho = job.shape_value;
      const double alpha = std::atan(r / l) - std::acos(std::sqrt(l * l + r * r) / (2 * rho));
      arc.centre_along = rho * std::cos(alpha);
      arc.centre_from_axis = rho * std::sin(alpha);
      break;
    }
    case NoseShape::kHaack:
    case NoseShape::kVonKarman:
    case NoseShape::kLvHaack:
      arc.factor = r / std::sqrt(kPi);
      break;
    default:
      break;
  }
  const bool keeps_order = job.shape == NoseShape::kConical || job.shape == NoseShape::kElliptical;
  arc.never_falls = keeps_order && r >= 0 && std::isfinite(r) && std::isfinite(l);
  const bool finite = std::isfinite(r) && std::isfinite(l) && std::isfinite(arc.centre_along);
  arc.rises_within_bound = r >= 0 && l > 0 && finite;
  arc.rises_up_to = l;
  arc.error_bound = std::ldexp(r, -21);
  if (job.shape == NoseShape::kSecant) {
    // The circle's top, rho above its centre; the root is at most rho.
    arc.rises_up_to = std::min(l, arc.centre_along);
    arc.error_bound = std::ldexp(std::max(r, arc.value + std::fabs(arc.centre_from_axis)), -21);
    arc.rises_within_bound = arc.rises_within_bound && arc.centre_from_axis <= 0;
  }
  arc.roots_quiet = true;
}

}  // namespace

OgiveArc ogive_arc() { return ogive_arc(job_params); }

OgiveArc ogive_arc(const JobParams& job) {
  const long double k = job.ogive_caliber;
  const long double rho = job.ogdiam * (k * k + 0.25L);
  OgiveArc arc{};
  arc.oglength = job.oglength;
  arc.stock_radius = job.stock_radius;
  arc.rho_squared = rho * rho;
  arc.centre_offset = job.ogdiam * (k * k - 0.25L);
  arc.shape = job.shape;
  if (job.shape != NoseShape::kTangent) {
    work_out_other_shape(job, arc);
    return arc;
  }
  const long double at_tip = static_cast<long double>(arc.oglength) - 0.0f;
  const long double s = arc.rho_squared - at_tip * at_tip;
  arc.never_falls = std::isfinite(arc.rho_squared) && std::isfinite(arc.centre_offset) && static_cast<double>(s) >= 0;
  arc.roots_quiet = arc.never_falls;
  return arc;
}

float ogive_radius(float d) { return arc_radius(ogive_arc(), d); }

double secant_least_radius(float ogdiam, float oglength) {
  const double r = 0.5 * static_cast<double>(ogdiam);
  const double l = oglength;
  return std::sqrt(l * l + r * r) / 2;
}

// d is at most the length here. A length of 0 has its tip at its base,
// where every shape has the base radius.
float other_shape_radius(const OgiveArc& arc, float d) {
  const double at = static_cast<double>(d) + 0.0;  // a negative zero counts as 0
  if (arc.shape == NoseShape::kSecant) {
    const double along = arc.centre_along - at;
    const double rho = arc.value;
    return static_cast<float>(root_or_zero(rho * rho - along * along) + arc.centre_from_axis);
  }
  const double u = arc.length > 0 ? at / arc.length : 1.0;
  switch (arc.shape) {
    case NoseShape::kConical:
      return static_cast<float>(arc.base_radius * u);
    case NoseShape::kElliptical: {
      const double from_base = 1 - u;
      return static_cast<float>(arc.base_radius * root_or_zero(1 - from_base * from_base));
    }
    case NoseShape::kParabolic:
      return static_cast<float>(arc.base_radius * (2 * u - arc.value * u * u) / (2 - arc.value));
    case NoseShape::kPower:
      return static_cast<float>(arc.base_radius * std::pow(u, arc.value));
    default: {  // the Haack series
      // With c = cos theta = 1 - 2u: sin theta = sqrt(1 - c^2) and
      // sin(2 theta) / 2 = sin theta cos theta. The same value in double
      // precision as the sines would give, for a third of their time.
      const double c = 1 - 2 * u;
      const double theta = std::acos(c);
      const double s = root_or_zero(1 - c * c);
      return static_cast<float>(arc.factor * root_or_zero(theta - s * c + arc.value * s * s * s));
    }
  }
}
