// The check of a job before anything is computed: a job that the schedule
// or the preview cannot finish (no ogive diameter, a step that leaves some
// position unchanged, a value beyond the single-precision range, an empty
// window), or whose report would print a value that is not a finite number,
// is refused with a short reason instead of hanging, dividing by zero or
// writing nan and inf.
#pragma once

struct JobParams;

// Null when the job can run, else the reason, naming the key or the value.
const char* job_refusal_reason(const JobParams& job);
