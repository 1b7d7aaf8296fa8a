// One run of the job in the current folder, its preview shown as the
// command line asks: in a window, else in the terminal, else headless;
// not at all (--no-preview: the quiet host, no display or picture library
// loaded, the run ends at its first wait); as a file (--picture: the
// screen after drawing as PNG, or the scene as SVG); or watched (--watch).
#pragma once

#include "cli/command_line.h"

// The run's exit status (app/program.h), or 1 when the picture asked for
// could not be written.
int run_with_preview(const CommandLine& command);
