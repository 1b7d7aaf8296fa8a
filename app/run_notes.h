// run_notes: what a job that runs should tell its user before the preview:
// lines that --check flags (they may not mean what they seem), and a job
// that makes no pass. Each note goes to standard error, and to a notifier
// that main installs: the desktop's box (--message-box), the window's
// title, the terminal's status line. The shop sheet prints them too.
#pragma once

#include <string>
#include <vector>

struct JobParams;
struct JobReading;

// "1 line of OGIVE.DAT may not mean what it seems: line 4 "..." sets ds.
// Run ogive --check." naming the first flagged lines; empty for none.
std::string flagged_lines_note(const JobReading& reading);

// The same in short, for a title or a status line: "1 line of OGIVE.DAT
// may not mean what it seems: see ogive --check"; empty for none.
std::string flagged_lines_summary(const JobReading& reading);

// "the job makes no pass: oglength is -1" for a job whose schedule has no
// pass; empty otherwise. For a job that is not refused.
std::string no_pass_note(const JobParams& job);

// What a run's notes hand to the user beside standard error: the full
// notes (for a box) and a short form (for a title or a status line).
struct RunNotes {
  std::vector<std::string> full;
  std::string summary;
};
using NoteNotifier = void (*)(const RunNotes& notes);

// Null (the default) for none. Called once before the preview, only when
// there is a note.
void install_note_notifier(NoteNotifier notifier);

// The notes of the job just read (job_params, job_reading): each on
// standard error, then all to the notifier.
void give_run_notes();
