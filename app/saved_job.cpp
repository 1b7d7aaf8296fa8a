#include "app/saved_job.h"

#include <string>

#include "app/job_refusal.h"
#include "app/report_file.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "console/beep.h"
#include "job/job_file_name.h"
#include "job/job_reader.h"
#include "os/exit_guard.h"
#include "platform/crt.h"
#include "ui/menu_state.h"
#include "view/view_setup.h"

namespace {

bool report_lost = false;

bool refuse(const std::string& why, const JobParams& job, const JobReading& reading) {
  job_params = job;
  job_reading = reading;
  crt_show_note(why.c_str());
  failure_beep();
  return false;
}

}  // namespace

bool take_saved_job() {
  const JobParams last_job = job_params;
  const JobReading last_reading = job_reading;
  std::string why;
  if (!reread_job_file(&why)) return refuse(why, last_job, last_reading);
  if (exit_requested()) return refuse("", last_job, last_reading);  // the reading was cut short
  if (const char* reason = job_refusal_reason(job_params, &job_reading)) {
    return refuse(std::string("INVALID JOB IN DATA FILE: ") + reason + " (see ogive --check)", last_job, last_reading);
  }
  job_params.ogive_caliber = ogive_caliber(job_params.oglength, job_params.ogdiam);
  // The report of the last job is complete; the new job's starts afresh.
  if (io_stream != nullptr && crt_fclose(io_stream) != 0) report_lost = true;
  io_stream = create_report_file(kReportFileName, locate_job_file().c_str());
  if (io_stream == nullptr) report_lost = true;
  crt_show_note("");
  // The view and the menu fitted to the new job as setup_screen fits them,
  // but the mouse is not reset: it would move the pointer, and a window's
  // host the real pointer with it, on every save.
  setup_view();
  create_menu_state();
  return true;
}

bool saved_job_lost_report() { return report_lost; }
