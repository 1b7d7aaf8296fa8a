// The report file's creation at start-up: created or emptied as mode "wt"
// does, but only when this run can have it to itself.
#pragma once

#include "platform/crt.h"

// Creates the report `name` for a run whose job came from `job_name` and
// returns its stream, or null when it cannot be created. It cannot when it
// is the job file itself (the job would be emptied), or when another run
// holds it: a run keeps an exclusive lock on its report from here until
// the stream is closed, taken before the file is emptied, so two runs in one
// folder never write into one file. These two reasons go to standard error;
// the file is left as it was.
TextStream* create_report_file(const char* name, const char* job_name);
