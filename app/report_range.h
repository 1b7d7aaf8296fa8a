// Whether every value the report would print is a finite number, worked out
// before anything is created and without running the schedule.
//
// The job values are finite (the job check tests them first). The caliber
// overflows when oglength / ogdiam leaves the single-precision range, and
// every radius is then nan. With a finite caliber the arc's constants and
// the square root's argument stay far inside extended and double precision,
// so nothing is nan, but a radius, a nose sample's need or a depth of cut
// may round beyond the largest single-precision value to an infinity; doc
// is then infinite, and d with it. c never is: the loop ends before x
// leaves the range.
#pragma once

struct JobParams;

// Null when every printed value is finite, else one of the two reasons
// below, naming the value. The job must pass every other rule of the job
// check first (a step that moves every position, a non-zero ogdiam).
const char* report_range_failure(const JobParams& job);

extern const char* const kCaliberNotFinite;  // "ogive caliber is not a finite number"
extern const char* const kRowsNotFinite;     // "d and doc of a pass are not finite numbers"
