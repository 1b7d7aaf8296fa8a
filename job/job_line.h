// job_line: one line of a job file as the reader takes it: the keys, how a
// line was taken (told to a watcher), and the conversions of its values.
// The reader (job_reader.h) and the flags of --check (job_line_flags.h)
// both build on it.
#pragma once

#include <cstddef>
#include <cstdint>

// The keys in the order they are tested: the first one found anywhere in
// the line wins.
inline constexpr int kJobKeyCount = 6;
inline constexpr const char* kJobKeys[kJobKeyCount] = {"ds", "toolt", "wt", "dxd", "ogdiam", "oglength"};
inline constexpr int kToolTypeKey = 1;  // "toolt", the one integer value

// Lines are read in pieces of at most this many characters: a longer line
// is several lines to the reader.
inline constexpr int kJobLinePiece = 80;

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
