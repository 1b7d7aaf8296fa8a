// Where the tool stands at one pass: the finished radius under the points
// of the tool that are tested, for the flat tool and the round nose.
#pragma once

#include "machining/ogive_profile.h"

constexpr int kNoseSamples = 13;  // 0, 15, ..., 180 degrees

// The nose samples' offsets from the nose centre, px - xm and py, for a
// nose of radius h. The angles and h are the same at every pass, so the
// offsets are worked out once per schedule, by the steps each pass would
// take: h cos theta kept in extended precision, h sin theta stored.
//
// A sample before 90 degrees has its mirror, at 180 - theta, as far below
// the centre and farther from the tip. Where the radius never falls from the
// tip to the base and the whole nose stands over the ogive, a sample from
// 90 degrees on that lies no nearer the tip and no less far below the
// centre has at least the radius and asks for at least as much; the earlier
// sample then cannot raise the nose and is not worked out. The mirror
// nearly always serves, but the stored sines of theta and 180 - theta may
// differ in the last bit, so every later sample is tried. Which sample asks
// for most does not change the result, only how high.
struct NoseSamples {
  long double along[kNoseSamples];
  float below[kNoseSamples];
  bool covered[kNoseSamples];  // by a sample from 90 degrees on
  long double nearest_tip;  // the greatest and least of along
  long double farthest_from_tip;
};

// The samples of a nose of radius h (half the tool diameter).
NoseSamples nose_samples(float h);

// The flat tool, left corner at x, right corner at xr, middle at xm: the
// largest finished radius under the three.
float flat_tool_height(const OgiveArc& arc, float x, float xr, float xm);

// The round nose, centre at xm: how far from the axis the centre must stand
// so that no sample cuts below the finished part.
float round_tool_height(const OgiveArc& arc, float xm, const NoseSamples& samples);
