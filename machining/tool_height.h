// Where the tool stands at one pass: the finished radius under the points
// of the tool that are tested, for the flat tool and the round nose. The
// heights are inline: the schedule asks for one at every pass, and its loop
// runs markedly faster with the arithmetic in it.
#pragma once

#include <initializer_list>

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
  bool covered[kNoseSamples];   // by a sample from 90 degrees on
  int uncovered[kNoseSamples];  // the others, in order
  int uncovered_count;
  long double nearest_tip;  // the greatest and least of along
  long double farthest_from_tip;
};

// The samples of a nose of radius h (half the tool diameter).
NoseSamples nose_samples(float h);

// The finished radius at x: none at or beyond the end face (x 0 or more).
template <SquareRoot kRoot = crt_sqrt>
inline float finished_radius_at(const OgiveArc& arc, float x) {
  return x < 0 ? arc_radius<kRoot>(arc, -x) : 0.0f;
}

// The flat tool, left corner at x, right corner at xr, middle at xm, stands
// at the largest finished radius under the three.
//
// Where the radius never falls and the whole tool stands over the ogive
// (its right corner short of the end face, its left one never beyond the
// base), the left corner's radius is the largest, and the others are not
// worked out.
template <SquareRoot kRoot = crt_sqrt>
inline float flat_tool_height(const OgiveArc& arc, float x, float xr, float xm) {
  const float rl = arc_radius<kRoot>(arc, -x);
  if (arc.never_falls && xm <= xr && x <= xm && xr < 0 && -x <= arc.oglength) return rl;
  const float rr = finished_radius_at<kRoot>(arc, xr);
  const float rmid = finished_radius_at<kRoot>(arc, xm);
  float m = rl < rr ? rr : rl;
  m = m < rmid ? rmid : m;
  return m;
}

// Where nose sample n lies along the axis with the nose centre at xm.
inline float nose_sample_x(float xm, const NoseSamples& samples, int n) {
  return static_cast<float>(xm + samples.along[n]);
}

// The round nose, centre at xm: its centre must stand at least r + py from
// the axis for every sample that lies py nearer the axis than the centre
// over a finished radius r.
//
// A shape that rises only within its error bound (ogive_profile.h) lets a
// sample go by one worked out farther from the tip: the sample's radius is
// at most that one's and twice the bound, so when that and the sample's own
// depth ask no more than the height found so far, the sample cannot raise
// the nose, and is not worked out. The same holds across the end face and
// the base where the radius there keeps rising (round_tool_height says
// when). The samples at 180 degrees (the
// farthest) and from 90 to 120 (the deepest) are worked out first; 135 to
// 165 go by the one at 180, those before 90 by their mirror at 180 - theta
// where it was worked out, else by the one at 180.
template <SquareRoot kRoot = crt_sqrt>
inline float round_tool_height_within_bound(const OgiveArc& arc, float xm, const NoseSamples& samples) {
  constexpr int kFarthest = kNoseSamples - 1;
  float radius[kNoseSamples];
  bool worked_out[kNoseSamples] = {};
  float m = 0;
  const auto work_out = [&](int n) {
    radius[n] = finished_radius_at<kRoot>(arc, nose_sample_x(xm, samples, n));
    worked_out[n] = true;
    const long double need = static_cast<long double>(radius[n]) + samples.below[n];
    if (need > m) m = static_cast<float>(need);
  };
  const auto work_out_unless_covered = [&](int n, int by) {
    if (worked_out[by] && samples.along[by] <= samples.along[n]) {
      const long double most = static_cast<long double>(radius[by]) + 2 * arc.error_bound + samples.below[n];
      if (most <= m) return;
    }
    work_out(n);
  };
  for (const int n : {kFarthest, 6, 7, 8}) work_out(n);
  for (const int n : {9, 10, 11}) work_out_unless_covered(n, kFarthest);
  for (int n = 0; n < 6; n++) work_out_unless_covered(n, worked_out[kFarthest - n] ? kFarthest - n : kFarthest);
  return m;
}

template <SquareRoot kRoot = crt_sqrt>
inline float round_tool_height(const OgiveArc& arc, float xm, const NoseSamples& samples) {
  const float farthest = -static_cast<float>(xm + samples.farthest_from_tip);
  // Beyond the end face the radius counts 0, below every radius of these
  // shapes (less their bound); beyond the base the stock's, above every
  // one where it is not below R and the shape rises all the way.
  const bool rises_under_nose =
      farthest <= arc.rises_up_to || (arc.rises_up_to >= arc.oglength && arc.stock_radius >= arc.base_radius);
  if (!arc.never_falls && arc.rises_within_bound && rises_under_nose) {
    return round_tool_height_within_bound<kRoot>(arc, xm, samples);
  }
  const bool over_ogive =
      arc.never_falls && static_cast<float>(xm + samples.nearest_tip) < 0 && farthest <= arc.oglength;
  static constexpr int kEverySample[kNoseSamples] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const int* worked_out = over_ogive ? samples.uncovered : kEverySample;
  const int count = over_ogive ? samples.uncovered_count : kNoseSamples;
  float m = 0;
  for (int k = 0; k < count; k++) {
    const int n = worked_out[k];
    const float px = nose_sample_x(xm, samples, n);
    const float r = finished_radius_at<kRoot>(arc, px);
    const long double need = static_cast<long double>(r) + samples.below[n];
    if (need > m) m = static_cast<float>(need);
  }
  return m;
}

// A point of the tool offset from its left side at x: its right side
// (offset wt) or its middle (offset h).
inline float tool_point_x(float x, float offset) { return static_cast<float>(static_cast<long double>(x) + offset); }

// The depth of cut below the stock surface of a tool at height m: the flat
// tool's edge stands at m, the round nose's deepest point h below m.
inline float flat_tool_doc(float rs, float m) { return static_cast<float>(static_cast<long double>(rs) - m); }
inline float round_tool_doc(float rs, float m, float h) {
  return static_cast<float>((static_cast<long double>(rs) - m) + h);
}

// The diameter the cut of a pass leaves.
inline double cut_diameter(float rs, float doc) {
  return static_cast<double>(2 * (static_cast<long double>(rs) - doc));
}
