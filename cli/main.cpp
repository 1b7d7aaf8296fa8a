// ogive: turns the job in OGIVE.DAT into the pass table OGIVE.OUT and shows
// the preview. In a window when a display can be opened, else in the
// terminal when standard input and output are one of a known type, else
// headless.
// The command line (cli/command_line.h) may name the jobs' folders, ask for
// the shop sheet instead (sheet/shop_sheet.h), for no preview or a picture
// of it (cli/preview_run.h), or for a starter job (cli/starter_job.h); the
// jobs run one after another (cli/batch.h).
#include <string>

#include "app/run_notes.h"
#include "app/start_up_failure.h"
#include "cli/batch.h"
#include "cli/command_line.h"
#include "os/exit_guard.h"
#include "platform/crt.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/host.h"

namespace {

// The notes of a job that runs reach the user where the run is seen: the
// window's title or the terminal's status line, and with --message-box a
// box before the window opens.
bool notes_in_a_box = false;

void give_notes_to_the_user(const RunNotes& notes) {
  host_set_notice(notes.summary);
  if (!notes_in_a_box) return;
  std::string text;
  for (const std::string& note : notes.full) text += (text.empty() ? "" : "\n\n") + note;
  show_note_message_box(text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  crt_open_standard_descriptors();
  const CommandLine command = parse_command_line(argc, argv);
  if (command.message_box) install_failure_notifier(show_error_message_box);
  notes_in_a_box = command.message_box;
  install_note_notifier(give_notes_to_the_user);
  if (const int status = carry_out_command_line(command); status >= 0) return status;
  exit_guard_install();
  return exit_guard_finish(run_jobs(command));
}
