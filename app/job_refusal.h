// The check of a job before anything is computed: a job that the schedule
// or the preview cannot finish (no ogive diameter, a step that leaves some
// position unchanged, a value beyond the single-precision range, an empty
// window), or whose report would print a value that is not a finite number,
// is refused with a short reason instead of hanging, dividing by zero or
// writing nan and inf.
#pragma once

struct JobParams;
struct JobReading;

// Null when the job can run, else the reason, naming the key and the value
// read, or that no line set the key (known from reading; without it every
// key counts as set). The text stays valid until the next call.
const char* job_refusal_reason(const JobParams& job, const JobReading* reading = nullptr);
