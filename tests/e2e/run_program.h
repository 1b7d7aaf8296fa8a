// Running the built programs in a scratch directory, as a user would.
#pragma once

#include <string>
#include <vector>

#include "tests/support/png_reader.h"

struct ProgramRun {
  int status = -1;
  std::string out;  // standard output, bytes as written
  std::string err;
  std::vector<std::string> log;  // the scripted host's events, the clock cut off
  std::vector<int> log_ms;       // and their times
};

// Runs build/ogive-script in dir with the script text; standard input is
// empty and there is no display.
ProgramRun run_scripted(const std::string& dir, const std::string& script);

// Runs build/ogive (the desktop program) in dir with no display and no input.
ProgramRun run_headless(const std::string& dir);

// Runs build/PROGRAM with ARGS (shell words: quote what needs it) in dir,
// with no display and no input.
ProgramRun run_built_program(const std::string& dir, const std::string& program, const std::string& args);

// The example job of the user guide, and its report.
extern const char* const kExampleJob;
extern const char* const kExampleReport;

// The snapshot written by a "snap" line, as palette indices would show: the
// RGB of the standard palette entry of each colour index the tests look for.
uint32_t standard_rgb(int index);
RgbImage load_snapshot(const std::string& path);
