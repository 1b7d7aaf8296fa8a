// The job file reader: fills the six job values of job_params
// (base/records.h) from "OGIVE.DAT" in the current directory. Lenient by
// design: lines it does not understand are skipped without a word, a missing
// key leaves its value at 0, no value is checked.
//
// read_job_lines is the reader itself; read_job_file opens the file around
// it. A watcher handed to read_job_lines is told how each line was taken,
// which is how `ogive --check` explains a job file without a second reader
// that could come to other conclusions.
#pragma once

#include <string>

#include "job/job_line.h"

struct TextStream;

// The job file, in the current directory.
inline constexpr const char* kJobFileName = "OGIVE.DAT";
// What read_job_file prints, with the job file's name, when it cannot open it.
inline constexpr const char* kJobFileOpenFailure = "FAILED TO OPEN DATA FILE: %s\n";

// What read_job_file returns when a request to end the run (Ctrl-C,
// SIGTERM, a hang-up) came while the file was read: the reading stopped
// there, and the run must end without using what was read.
inline constexpr int kJobReadInterrupted = 2;

// Why the job file could not be opened, from the errno of the failed open:
// "not a regular file" for a FIFO or a device, which is never opened, else
// the system's reason.
const char* job_file_unopened_reason(int error);

// Opens the job file for reading as read_job_file does; null when it cannot.
TextStream* open_job_file();

// Reads the open job file into job_params: the data block, comments, keys
// found anywhere in a line, the two-token value rule. Stops after the line
// that closes the block, or at the end of the file. With a watcher, every
// line is told to it as it has been taken, the lines after the closing one
// are read on and told as kAfterBlock, and a Ctrl-Z that stopped the
// reading is told last as kCtrlZ (text empty). A run's reading
// (read_past_block false) stops after the closing line, watcher or not.
void read_job_lines(TextStream* stream, JobLineWatcher watcher, void* context, bool read_past_block = true);

// Returns 0 when the file was opened and read, whatever it held; 1 when it
// cannot be opened (after the message on standard output, its cause on
// standard error and the beep); kJobReadInterrupted. Notes in job_reading
// (base/records.h) which keys were set and how many lines have a flag
// (job/job_line_flags.h). A watcher is told every line as read_job_lines
// tells it (the shop sheet takes the job's title from its free text).
int read_job_file(JobLineWatcher watcher = nullptr, void* context = nullptr);

// The job file read again for a run that watches it (ogive --watch): the
// six values cleared, then read as read_job_file reads them, job_reading
// noted, but without a word or a beep. False, with *why saying so as a
// start would (the message, then the cause), when the file cannot be
// opened; job_params is then as it was.
bool reread_job_file(std::string* why);
