// The report file's creation at start-up: created or emptied as mode "wt"
// does, but only when this run can have it to itself.
#pragma once

#include <string>

#include "platform/crt.h"

// The report, in the current directory.
inline constexpr const char* kReportFileName = "OGIVE.OUT";

// Creates the report `name` for a run whose job came from `job_name` and
// returns its stream, or null when it cannot be created. It cannot when it
// is the job file itself (the job would be emptied), or when another run
// holds it: a run keeps an exclusive lock on its report from here until
// the stream is closed, taken before the file is emptied, so two runs in one
// folder never write into one file. The reason goes to standard error
// ("ogive: NAME: REASON" when the system refused it); the file is left as
// it was.
TextStream* create_report_file(const char* name, const char* job_name);

// Why the report `name` could not be created or written here, found
// without creating or changing anything: a folder of that name, the job
// file `job_name` itself under that name (a hard or a symbolic link), no
// write permission on the file (when it exists) or on the current folder
// (when it does not), or another run holding it (its lock). Empty when nothing stands in the way.
std::string report_file_obstacle(const char* name, const char* job_name);
