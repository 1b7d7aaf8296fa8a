#include "cli/batch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/program_reset.h"
#include "cli/job_explain.h"
#include "cli/preview_run.h"
#include "job/job_file_name.h"
#include "os/exit_guard.h"
#include "os/shown_text.h"
#include "platform/crt.h"
#include "sheet/shop_sheet.h"

namespace {

// The folder as messages show it before the job file's name: the place as
// given, or the folder part of PATH/OGIVE.DAT; nothing for the current one.
std::string folder_shown(const std::string& place) {
  std::string error;
  const std::string folder = folder_of_place(place, &error);
  return folder == "." || folder == "./" ? std::string() : folder;
}

int run_job(const CommandLine& command) {
  switch (command.action) {
    case CommandAction::kCheck:
      return output_status("ogive", explain_job_file());
    case CommandAction::kSheet:
      return write_shop_sheet(command.sheet_unit);
    default:
      return run_with_preview(command);
  }
}

}  // namespace

int run_jobs(const CommandLine& command) {
  const std::vector<std::string> places = command.places.empty() ? std::vector<std::string>{""} : command.places;
  const bool named = places.size() > 1;
  // Each job starts from the folder the program was started in.
  const int start = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int status = 0;
  for (size_t i = 0; i < places.size(); i++) {
    if (exit_requested()) break;
    if (i > 0) reset_program_state();
    if (i > 0 && (start < 0 || fchdir(start) != 0)) {
      std::fprintf(stderr, "ogive: cannot go back to the folder started in\n");
      return 1;
    }
    const std::string& place = places[i];
    set_job_folder_shown(folder_shown(place));
    if (enter_place(place) != 0) {
      status = 1;
      continue;
    }
    const std::string job = escape_controls(job_file_shown(locate_job_file()));
    if (named && command.action == CommandAction::kCheck) {
      std::printf("%s%s:\n", i > 0 ? "\n" : "", job.c_str());
      std::fflush(stdout);
    }
    if (named) crt_set_console_prefix((job + ": ").c_str());
    if (run_job(command) != 0) status = 1;
    if (named) {
      crt_end_console_line();  // a message without a line end stays on its own line
      crt_set_console_prefix(nullptr);
    }
  }
  if (start >= 0) close(start);
  return status;
}
