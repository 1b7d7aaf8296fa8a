/*
 * Runs the program for a test in one of two ways and gathers what it leaves behind. As a child
 * process, everything goes through run_built_program, which composes a shell command, sends the
 * output to files in the scratch directory and reads them back together with the event log. Inside
 * the test process, the run_in_process overloads clear the old report and the program's state,
 * install a host around run_ogive and then pick up the report and the screen. The second way uses
 * relative file names, so the test must already stand in its scratch directory.
 */
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "app/program.h"
#include "app/program_reset.h"
#include "platform/host/host.h"
#include "platform/host/scripted/scripted_host.h"
#include "platform/vga.h"
#include "tests/support/output_capture.h"
#include "tests/support/test_support.h"

namespace {

// The text as one shell word, whatever it holds.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped between single quotes, so a quote in the text closes them, adds an
  // escaped quote and opens them again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The scripted host's log, "<ms> <event>" a line, split into the events and
// their times.
void read_event_log(const std::string& path, std::vector<std::string>* events, std::vector<int>* times) {
  std::istringstream log(read_file(path));
  std::string line;
  while (std::getline(log, line)) {
    // "12 mode 18" gives 12 and "mode 18". Without a space, find returns npos and npos + 1 wraps
    // to 0, so the whole line is kept as the event.
    const size_t space = line.find(' ');
    if (times != nullptr) times->push_back(std::atoi(line.substr(0, space).c_str()));
    events->push_back(line.substr(space + 1));
  }
}

InProcessRun run_ogive_here(Host* host) {
  InProcessRun run;
  host_install(host);
  run.out = capture_output({STDOUT_FILENO}, [&] { run.status = run_ogive(); });
  // The caller owns the host and may destroy it next, so the installed pointer must not outlive
  // the run.
  host_install(nullptr);
  return run;
}

void keep_results(InProcessRun* run) {
  run->report = read_file("OGIVE.OUT");
  run->pixels.assign(vga_pixels(), vga_pixels() + kScreenWidth * kScreenHeight);
}

}  // namespace

ProgramRun run_built_program(const std::string& dir, const std::string& program, const std::string& args,
                             const std::string& shell_first) {
  // exec puts timeout in the place of bash, so the status that comes back is the one timeout
  // gives. The program's path is quoted for bash here, and the whole text once more below for the
  // shell that system() starts.
  const std::string run_it = "exec env -u DISPLAY -u WAYLAND_DISPLAY timeout " + std::to_string(kRunTimeLimitSeconds) +
                             " " + shell_quoted(OGIVE_BINARY_DIR "/" + program) + " " + args;
  // bash, not sh: its ulimit -f counts in 1024-byte blocks.
  const std::string command = "cd " + shell_quoted(dir) + " && bash -c " + shell_quoted(shell_first + run_it) +
                              " </dev/null >stdout.bin 2>stderr.bin";
  unlink((dir + "/events.log").c_str());  // a log left by an earlier run is not this run's
  ProgramRun run;
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not the exit code: code 3 arrives as 0x0300. A shell that
  // could not be started or did not exit normally gives -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = read_file(dir + "/stdout.bin");
  run.err = read_file(dir + "/stderr.bin");
  read_event_log(dir + "/events.log", &run.log, &run.log_ms);
  return run;
}

bool programs_started_without_permission_override() {
  if (geteuid() != 0) return true;
  // The bounding set limits what a program gains at exec, so the drop takes hold in children and
  // leaves the capabilities of this process as they are. It cannot be taken back while the process
  // lives.
  return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
         prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

ProgramRun run_scripted(const std::string& dir, const std::string& script, const std::string& shell_first) {
  write_file(dir + "/input.script", script);
  return run_built_program(dir, "ogive-script", "input.script events.log", shell_first);
}

ProgramRun run_headless(const std::string& dir) { return run_built_program(dir, "ogive", ""); }

InProcessRun run_in_process() {
  // A run that ends without writing a report would otherwise hand back the one before it.
  unlink("OGIVE.OUT");
  reset_program_state();
  InProcessRun run = run_ogive_here(nullptr);
  keep_results(&run);
  return run;
}

InProcessRun run_in_process(const std::string& script) {
  unlink("OGIVE.OUT");
  write_file("input.script", script);
  reset_program_state();
  std::string error;
  std::unique_ptr<ScriptedHost> machine = ScriptedHost::open("input.script", "events.log", &error);
  if (!machine) {
    // ADD_FAILURE does not end the test, so the caller goes on with an empty result whose status
    // is -1.
    ADD_FAILURE() << error;
    return InProcessRun{};
  }
  InProcessRun run = run_ogive_here(machine.get());
  machine.reset();  // closes the log
  keep_results(&run);
  read_event_log("events.log", &run.log, nullptr);
  return run;
}

// script_click(10, 20, 1) gives the lines "move 10 20", "press 1" and "release 1".
std::string script_click(int x, int y, int mask) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress " + std::to_string(mask) + "\nrelease " +
         std::to_string(mask) + "\n";
}
