// ogive-script SCRIPT [LOG]: the same program with its mouse and keys read
// from a script and its screen written to PNG files on request.
#include <cstdio>
#include <memory>
#include <string>

#include "app/program.h"
#include "cli/command_line.h"
#include "os/exit_guard.h"
#include "os/shown_text.h"
#include "platform/crt.h"
#include "platform/host/host.h"
#include "platform/host/scripted/scripted_host.h"

int main(int argc, char** argv) {
  crt_open_standard_descriptors();
  if (const int status = take_script_options(argc, argv); status >= 0) return status;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ogive-script SCRIPT [LOG]\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<ScriptedHost> machine = ScriptedHost::open(argv[1], argc == 3 ? argv[2] : nullptr, &error);
  if (!machine) {
    // The error quotes the paths and the script's line as they came.
    std::fprintf(stderr, "ogive-script: %s\n", escape_controls(error).c_str());
    return 2;
  }
  exit_guard_install();
  host_install(machine.get());
  const int status = run_ogive();
  host_install(nullptr);
  // A snapshot that could not be written fails the script, once the program
  // has ended through its own exit path; a failure of the program's own
  // keeps its status. An end request ends the process by its signal.
  const int script_status = status == 0 && machine->snapshot_failed() ? 2 : status;
  machine.reset();
  return exit_guard_finish(script_status);
}
