/*
 * Builds notes on a job that can run but may surprise its user; none of them stops the run.
 * give_run_notes reads the shared job_reading and job_params, so both must be filled before it is
 * called. It prints one short line per note to standard error, then passes the full texts and a
 * joined summary to the installed notifier. A builder that returns an empty string has nothing to
 * report.
 */
#include "app/run_notes.h"

#include <cstdio>

#include "base/records.h"
#include "job/job_file_name.h"
#include "job/job_line_flags.h"
#include "job/job_reader.h"
#include "machining/pass_steps.h"

namespace {

NoteNotifier installed_notifier = nullptr;

std::string lines_of_the_job(int lines) {
  return std::to_string(lines) + (lines == 1 ? " line of " : " lines of ") + kJobFileName +
         (lines == 1 ? " may not mean what it seems" : " may not mean what they seem");
}

}  // namespace

std::string flagged_lines_note(const JobReading& reading) {
  if (reading.flagged_lines == 0) return "";
  std::string note = lines_of_the_job(reading.flagged_lines) + ": ";
  for (size_t k = 0; k < reading.flagged.size(); k++) note += (k > 0 ? "; " : "") + reading.flagged[k];
  // The count can exceed the texts kept: 5 flagged lines with 3 texts end the list with "; and 2
  // more".
  const int unnamed = reading.flagged_lines - static_cast<int>(reading.flagged.size());
  if (unnamed > 0) note += "; and " + std::to_string(unnamed) + " more";
  return note + ". Run ogive --check.";
}

std::string flagged_lines_summary(const JobReading& reading) {
  if (reading.flagged_lines == 0) return "";
  return lines_of_the_job(reading.flagged_lines) + ": see ogive --check";
}

std::string no_pass_note(const JobParams& job) {
  if (count_passes(job.dxd, job.oglength) > 0) return "";
  return "the job makes no pass: oglength is " + job_value_text(job.oglength);
}

void install_note_notifier(NoteNotifier notifier) { installed_notifier = notifier; }

void give_run_notes() {
  RunNotes notes;
  const std::string flagged = flagged_lines_note(job_reading);
  const std::string no_pass = no_pass_note(job_params);
  // Standard error keeps its one short line per note; standard output is
  // the run's own.
  if (!flagged.empty()) {
    std::fprintf(stderr, "ogive: note: %d %s of %s may not mean what %s: see ogive --check\n",
                 job_reading.flagged_lines, job_reading.flagged_lines == 1 ? "line" : "lines",
                 job_file_shown(locate_job_file()).c_str(),
                 job_reading.flagged_lines == 1 ? "it seems to" : "they seem to");
    notes.full.push_back(flagged);
    notes.summary = flagged_lines_summary(job_reading);
  }
  if (!no_pass.empty()) {
    std::fprintf(stderr, "ogive: note: %s\n", no_pass.c_str());
    notes.full.push_back(no_pass);
    // The separator is added only after a flagged-lines summary, so a lone no-pass note does not
    // begin with "; ".
    notes.summary += (notes.summary.empty() ? "" : "; ") + no_pass;
  }
  // Both notes travel in one call, and a run without notes makes none.
  if (!notes.full.empty() && installed_notifier != nullptr) installed_notifier(notes);
}
