// JobParams: the one job of a run, as read from the job file, plus the two
// values derived from it. Single-precision reals, as the computation stores
// every working value in single precision.
#pragma once

#include <cstdint>

struct JobParams {
  float ds = 0;          // stock diameter
  int16_t toolt = 0;     // tool type: not 0 a flat tool, 0 a round-nosed tool
  float wt = 0;          // tool width (flat) or nose diameter (round-nosed)
  float dxd = 0;         // axial step from one pass to the next
  float ogdiam = 0;      // ogive diameter at its base
  float oglength = 0;    // ogive length, tip to base
  float ogive_caliber = 0;  // oglength / ogdiam, set by the driver
  float stock_radius = 0;   // ds * 0.5, set by setup_view
};

// Writers: read_job_file (the six job values), the driver (ogive_caliber),
// setup_view (stock_radius).
extern JobParams job_params;
