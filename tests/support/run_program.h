// Running the built programs in a scratch directory, as a user would: no
// display, empty standard input, and a time limit, so that a run that never
// ends fails its test instead of hanging it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;  // 124 when the time limit ended the run
  std::string out;  // standard output, bytes as written
  std::string err;
  std::vector<std::string> log;  // the scripted host's events, the clock cut off
  std::vector<int> log_ms;       // and their times
};

constexpr int kRunTimeLimitSeconds = 300;

// Runs build/PROGRAM with ARGS (shell words: quote what needs it) in dir.
// ARGS may end in redirections of the program's own ("1>&-", ">/dev/full"),
// which then win over the capture into out and err. shell_first is shell
// text run before it in the same bash, for limits such as "ulimit -f 2; ".
ProgramRun run_built_program(const std::string& dir, const std::string& program, const std::string& args,
                             const std::string& shell_first = "");

// Root passes over file and folder permissions by two capabilities; the
// programs a test starts after this call are started without them (CI runs
// as root), so a refused permission refuses them too. The test process keeps
// its own, so it can clean up. False when they could not be dropped.
bool programs_started_without_permission_override();

// Runs build/ogive-script in dir with the script text, its log to events.log.
ProgramRun run_scripted(const std::string& dir, const std::string& script, const std::string& shell_first = "");

// Runs build/ogive (the desktop program) in dir.
ProgramRun run_headless(const std::string& dir);

// The program run in this process, as the fuzzer and the benchmarks run it:
// on OGIVE.DAT in the current directory, after reset_program_state() and
// with no OGIVE.OUT left from before; its standard output is kept out of
// the test's.
struct InProcessRun {
  int status = -1;
  std::string out;               // standard output, bytes as written
  std::string report;            // OGIVE.OUT afterwards
  std::vector<std::string> log;  // the scripted host's events, the clock cut off
  std::vector<uint8_t> pixels;   // the last picture drawn, 640x480 colour indices
};

// On the quiet host: no input, so the first wait reads Esc.
InProcessRun run_in_process();

// On the scripted host with the script text, its log to events.log.
InProcessRun run_in_process(const std::string& script);

// The script lines of one click at pixel (x, y) with the buttons of mask.
std::string script_click(int x, int y, int mask);
