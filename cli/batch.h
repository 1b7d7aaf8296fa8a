// The jobs of one call: `ogive [OPTIONS] FOLDER...` (and --check, --sheet)
// takes each folder in turn, as if the program had been started there.
//
// With one folder (or none) the output is that of a run alone, its failure
// naming the job file as given ("FAILED TO OPEN DATA FILE: b/OGIVE.DAT").
// With several, every line a job prints on standard output starts with its
// job file ("a/OGIVE.DAT: data written to: OGIVE.OUT"), and --check's
// explanation of each has a heading line of its own. A folder that cannot
// be entered fails alone; the others still run. A request to end the run
// (Ctrl-C, SIGTERM) ends the job under way as it always ends a run, its
// report complete, and no further job starts; main then ends the process
// by that signal.
#pragma once

#include "cli/command_line.h"

// 0 when every job ran (for --check: would run), else 1.
int run_jobs(const CommandLine& command);
