// Where the passes of the schedule stand along the axis: the first at the
// end face (x = 0), each next one dxd further towards the chuck, stored in
// single precision, for as long as x has not passed the ogive's base.
// The schedule steps with these, and `ogive --check` counts its passes with
// them, so the count is the number of rows the report gets.
#pragma once

#include <cstdint>

inline bool pass_within_ogive(float x, float oglength) { return x >= -oglength; }

inline float next_pass_x(float x, float dxd) { return static_cast<float>(static_cast<long double>(x) - dxd); }

// The number of passes of a job that the job check accepts (a step that
// moves every position, finite values).
int64_t count_passes(float dxd, float oglength);
