// ogive: turns the job in OGIVE.DAT into the pass table OGIVE.OUT and shows
// the preview. In a window when a display can be opened, else in the
// terminal when standard input and output are one of a known type, else
// headless.
// The command line (cli/command_line.h) may name the job's folder, or ask
// for the shop sheet instead (sheet/shop_sheet.h).
#include <memory>

#include "app/program.h"
#include "app/start_up_failure.h"
#include "cli/command_line.h"
#include "os/exit_guard.h"
#include "platform/crt.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/desktop/message_box.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/host.h"
#include "platform/host/terminal/terminal_host.h"
#include "sheet/shop_sheet.h"

int main(int argc, char** argv) {
  crt_open_standard_descriptors();
  const CommandLine command = parse_command_line(argc, argv);
  if (command.message_box) install_failure_notifier(show_error_message_box);
  if (const int status = carry_out_command_line(command); status >= 0) return status;
  exit_guard_install();
  if (command.action == CommandAction::kSheet) return exit_guard_finish(write_shop_sheet(command.sheet_unit));
  std::unique_ptr<Host> machine = make_desktop_host();
  if (!machine) machine = make_terminal_host();
  if (!machine) machine = make_headless_host();
  host_install(machine.get());
  const int status = run_ogive();
  host_install(nullptr);
  machine.reset();  // the window closed, the terminal given back
  return exit_guard_finish(status);
}
