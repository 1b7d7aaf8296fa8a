// job_explain: `ogive --check`, the job file explained. The job file is read
// by the reader itself (a watcher on read_job_lines), so the explanation can
// never differ from what a run reads. One finding a line on standard output:
//
//   line N: how the reader took the line       (free text, opens the data
//           block, comment, sets KEY to VALUE, skipped: WHY, closes the
//           data block, after the data block: not read,
//           Ctrl-Z ends the file here)
//   line N: flag: WHAT                         legal, but hardly meant
//   KEY = VALUE                                the six values as stored
//   flag: WHAT                                 about the values
//   caliber = VALUE
//   passes = COUNT | passes: none, the job is refused
//   flag: OGIVE.OUT ...                         the report could not be written
//   verdict: the job runs | verdict: refused: REASON
//
// A line longer than the reader's 80-character pieces is "line N, from
// character C" for each further piece. Nothing is created, drawn or sounded.
#pragma once

// Explains OGIVE.DAT in the current folder. Returns 0 when the job would
// run, 1 when it would be refused, the file cannot be opened, or the run
// could not write OGIVE.OUT.
int explain_job_file();
