// The values worked out from the six job values, each in one place, so that
// the driver, the view set-up, the refusal rules, the schedule, --check and
// the tests can never work them out differently. Each is the single-precision
// store of an extended-precision quotient or product, as the computation
// stores every working value.
//
// These only compute: the driver still stores ogive_caliber and the view
// set-up stock_radius (base/records.h lists the writers).
#pragma once

// The ogive's caliber: length over base diameter.
inline float ogive_caliber(float oglength, float ogdiam) {
  return static_cast<float>(static_cast<long double>(oglength) / ogdiam);
}

// The radius of the stock: half its diameter.
inline float stock_radius_of(float ds) { return static_cast<float>(static_cast<long double>(ds) * 0.5L); }

// Half the flat tool's width (or of the round nose's diameter): how far its
// sides stand from its middle.
inline float half_tool_width(float wt) { return static_cast<float>(static_cast<long double>(wt) * 0.5L); }
