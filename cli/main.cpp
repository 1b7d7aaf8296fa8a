// ogive: turns the job in OGIVE.DAT into the pass table OGIVE.OUT and shows
// the preview. In a window when a display can be opened, else in the
// terminal when standard input and output are one of a known type, else
// headless.
// The command line (cli/command_line.h) may name the jobs' folders, ask for
// the shop sheet instead (sheet/shop_sheet.h), for no preview or a picture
// of it (cli/preview_run.h), or for a starter job (cli/starter_job.h); the
// jobs run one after another (cli/batch.h).
#include "app/start_up_failure.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "os/exit_guard.h"
#include "platform/crt.h"
#include "platform/host/desktop/message_box.h"

int main(int argc, char** argv) {
  crt_open_standard_descriptors();
  const CommandLine command = parse_command_line(argc, argv);
  if (command.message_box) install_failure_notifier(show_error_message_box);
  if (const int status = carry_out_command_line(command); status >= 0) return status;
  exit_guard_install();
  return exit_guard_finish(run_jobs(command));
}
