// The check of a job before anything is computed: a job that the schedule
// or the preview cannot finish (no ogive diameter, a step that never moves
// the tool, a value beyond the single-precision range, an empty window) is
// refused with a short reason instead of hanging or dividing by zero.
#pragma once

struct JobParams;

// Null when the job can run, else the reason, naming the key.
const char* job_check_failure(const JobParams& job);
