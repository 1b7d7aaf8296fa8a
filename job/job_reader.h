// The job file reader: fills the six job values of job_params
// (base/records.h) from "OGIVE.DAT" in the current directory. Lenient by design: lines it does not understand are skipped
// without a word, a missing key leaves its value at 0, no value is checked.
#pragma once

#include <cstdint>

// The job file, in the current directory.
inline constexpr const char* kJobFileName = "OGIVE.DAT";

// Returns 0 when the file was opened and read, whatever it held; 1 when it
// cannot be opened (after the message and the beep).
int read_job_file();

// Strips white space (space, tab, LF, VT, FF, CR) from both ends, in place.
char* trim_line(char* line);

// The value conversions of a job line. parse_job_real converts the longest
// prefix that forms a decimal number (exponent letters E, e, D, d) to double;
// parse_job_integer reads an optional sign and decimal digits and keeps the
// low 16 bits. Both give 0 when the text does not begin with a number.
double parse_job_real(const char* text);
int16_t parse_job_integer(const char* text);
