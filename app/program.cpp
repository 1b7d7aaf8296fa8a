#include "app/program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/job_refusal.h"
#include "app/report_file.h"
#include "app/run_notes.h"
#include "app/saved_job.h"
#include "app/start_up_failure.h"
#include "base/colour_roles.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "console/beep.h"
#include "console/text_screen.h"
#include "job/job_file_name.h"
#include "job/job_reader.h"
#include "machining/pass_schedule.h"
#include "machining/schedule_report.h"
#include "platform/crt.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "ui/mouse_access.h"
#include "ui/overlay_menu.h"
#include "ui/screen_setup.h"
#include "view/draw_helpers.h"
#include "view/pass_tool.h"
#include "view/scene.h"
#include "view/view_setup.h"

namespace {

constexpr int16_t kReadoutRow = 2;
constexpr int16_t kReadoutColumn = 60;

enum class Next { kWait, kRedraw, kExit, kJobSaved };

// How many cells the readout on screen covers: at least the 15 that the
// first readout blanks, more after a longer one, so that a short readout
// after a long one leaves no digit of the long one beside it. A redraw
// clears the screen and starts over at 15.
constexpr size_t kReadoutMinimumBlank = 15;
size_t readout_cells = kReadoutMinimumBlank;

void show_readout() {
  const std::string blank(readout_cells, ' ');
  print_text(blank.c_str(), kReadoutRow, kReadoutColumn, kReadoutColour);
  crt_snprintf(readout_buffer, sizeof readout_buffer, "%+6.3f,%+6.3f", click_event.window_x, click_event.window_y);
  print_text(readout_buffer, kReadoutRow, kReadoutColumn, kReadoutColour);
  readout_cells = std::max(kReadoutMinimumBlank, std::strlen(readout_buffer));
}

// A click is on the menu when its pixel lies on the menu's drawn box, the
// last column and row included; the bottom row is text row 4, which no line
// holds.
bool click_on_menu() { return menu_visible != 0 && menu_box_holds(click_event.pixel_x, click_event.pixel_y); }

Next act_on_left_click() {
  if (!click_on_menu()) {
    show_readout();
    return Next::kWait;
  }
  switch (click_event.text_row) {
    case 1:
      return Next::kExit;  // the menu stays on screen until text mode removes it
    case 2:
      hide_menu();
      return Next::kWait;
    case 3:
      hide_menu();
      call_mouse_driver(kMouseHidePointer, 0, 0, 0);
      return Next::kRedraw;
    default:
      hide_menu();
      show_readout();
      return Next::kWait;
  }
}

Next act_on_click() {
  switch (click_event.code) {
    case 1:
      return act_on_left_click();
    case 2:
      if (menu_visible != 0) {
        hide_menu();
      } else {
        show_menu();
      }
      return Next::kWait;
    case kCodeBothButtons:
      return Next::kExit;
    case kCodeJobSaved:
      return Next::kJobSaved;
    default:
      failure_beep();  // the middle button, alone or with others
      return Next::kWait;
  }
}

// The report is closed before the closing message, so that a report that
// could not be written is never announced as written.
int exit_path() {
  restore_text_mode();
  restore_text_screen();
  if (crt_fcloseall() < 0 || saved_job_lost_report()) {
    crt_printf("FAILED TO WRITE OUTPUT FILE: %s\n", kReportFileName);
    failure_beep();
    return 1;
  }
  crt_printf("data written to: %s\n", kReportFileName);
  return 0;
}

// Asked to end while the job was read: nothing was created and nothing is
// said, as a tool interrupted in its work ends.
int end_before_start() {
  crt_fcloseall();
  return 1;
}

}  // namespace

void redraw() {
  readout_cells = kReadoutMinimumBlank;
  draw_scene();
  write_report_header();
  // Where the screen is shown nowhere (headless) the tools are left out:
  // no file and no readout depends on them.
  run_pass_schedule(vga_screen_shown() ? kScreenTools : PassToolSink{});
  show_menu();
}

int read_checked_job(JobLineWatcher watcher, void* context) {
  const int read = read_job_file(watcher, context);
  if (read == kJobReadInterrupted) return end_before_start();
  if (read != 0) {
    return fail_start_up(kJobFileOpenFailure, job_file_shown(locate_job_file()).c_str(), FailureTold::kByTheReader);
  }
  if (const char* reason = job_refusal_reason(job_params, &job_reading)) {
    const std::string message = std::string(reason) + " (see ogive --check)";
    return fail_start_up("INVALID JOB IN DATA FILE: %s\n", message.c_str());
  }
  give_run_notes();
  job_params.ogive_caliber = ogive_caliber(job_params.oglength, job_params.ogdiam);
  return 0;
}

int run_ogive() {
  save_text_screen();
  if (const int status = read_checked_job(); status != 0) return status;
  io_stream = create_report_file(kReportFileName, locate_job_file().c_str());
  if (io_stream == nullptr) return fail_start_up("FAILED TO OPEN OUTPUT FILE: %s", kReportFileName);
  setup_screen();
  for (;;) {
    redraw();
    Next next = Next::kWait;
    while (next == Next::kWait) {
      // While the preview waits the report on disk holds every copy drawn
      // so far, not all but the tail still in the block.
      crt_fflush(io_stream);
      wait_click();
      next = act_on_click();
      if (next == Next::kJobSaved) {
        call_mouse_driver(kMouseHidePointer, 0, 0, 0);
        next = take_saved_job() ? Next::kRedraw : Next::kWait;
      }
    }
    if (next == Next::kExit) return exit_path();
  }
}
