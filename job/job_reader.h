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

#include <cstddef>
#include <cstdint>
#include <string>

struct TextStream;

// The job file, in the current directory.
inline constexpr const char* kJobFileName = "OGIVE.DAT";
// What read_job_file prints, with the job file's name, when it cannot open it.
inline constexpr const char* kJobFileOpenFailure = "FAILED TO OPEN DATA FILE: %s\n";

// The keys in the order they are tested: the first one found anywhere in
// the line wins.
inline constexpr int kJobKeyCount = 6;
inline constexpr const char* kJobKeys[kJobKeyCount] = {"ds", "toolt", "wt", "dxd", "ogdiam", "oglength"};
inline constexpr int kToolTypeKey = 1;  // "toolt", the one integer value

// Lines are read in pieces of at most this many characters: a longer line
// is several lines to the reader.
inline constexpr int kJobLinePiece = 80;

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

// How the reader took one line.
enum class JobLineRole {
  kFreeText,     // before the data block
  kOpensBlock,   // holds "STARTOFDATA" (inside the block too: nothing changes)
  kComment,      // empty, or its first character is ";"
  kNoEquals,     // skipped: no "="
  kNoKey,        // skipped: none of the keys
  kSetsValue,    // stores the value of a key
  kClosesBlock,  // holds "ENDOFDATA": the reading ends
  kAfterBlock,   // after the closing line: not read (told to a watcher only)
  kCtrlZ,        // a Ctrl-Z byte ended the file here: nothing after it is read (told to a watcher only)
};

struct JobLine {
  JobLineRole role;
  const char* text;        // the line with its white space trimmed, before the value is cut out
  bool ends_line;          // it ended with a line feed (else it was cut at kJobLinePiece, or the file ended)
  int key;                 // kSetsValue: the index in kJobKeys; else -1
  size_t key_at;           // kSetsValue: where in text the key was found
  const char* value_text;  // kSetsValue: the value token, null when there is none
  double stored;           // kSetsValue: the value as stored in its field
};

using JobLineWatcher = void (*)(const JobLine& line, void* context);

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

// Strips white space (space, tab, LF, VT, FF, CR) from both ends, in place.
char* trim_line(char* line);

// The value conversions of a job line. parse_job_real converts the longest
// prefix that forms a decimal number (exponent letters E, e, D, d) to double;
// parse_job_integer reads an optional sign and decimal digits and keeps the
// low 16 bits. Both give 0 when the text does not begin with a number.
double parse_job_real(const char* text);
int16_t parse_job_integer(const char* text);

// Where the number that parse_job_real or parse_job_integer converts ends
// in text, leading white space and sign included; null when text does not
// begin with a number.
const char* job_real_end(const char* text);
const char* job_integer_end(const char* text);
