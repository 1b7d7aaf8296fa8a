// crt: the C runtime of the PC the program believes it runs on.
//
// Text streams follow the DOS text-mode rules: "\n" goes out as CR LF, CR LF
// comes in as "\n", a lone CR is kept, a Ctrl-Z byte (1A hex) ends a file.
// Output is buffered in 512-byte blocks. Errors of writes and closes are
// remembered in the stream and reported by crt_fclose / crt_fcloseall.
//
// The formatter understands %s %d %i %u %c %f %g %e %% with the flags
// "-+ 0#", a width and a precision (also "*"). Reals are first rounded to 16
// significant digits, then to the requested precision with halves away from
// zero; a zero of either sign prints unsigned, a negative value that rounds
// to zero keeps its "-". NaN and infinities print "nan", "inf", "-inf".
// Output never runs past the buffer it is formatted into.
#pragma once

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

struct TextStream;  // opaque

// Opens a file in mode "rt" (read: a regular file only, never waiting) or
// "wt" (write: created or emptied). Returns null when the file cannot be
// opened.
TextStream* crt_fopen(const char* name, const char* mode);

// Makes a stream of a descriptor the caller opened, in mode "rt" or "wt";
// the stream owns it from then on. Null when no stream is free.
TextStream* crt_fdopen(int fd, const char* mode);

// Reads at most size - 1 characters, up to and including the next "\n".
// Returns buf, or null at the end of the file or on a read error.
char* crt_fgets(char* buf, int size, TextStream* stream);

// True when reading the stream has stopped at a Ctrl-Z byte, before the
// end of the file.
bool crt_stopped_at_ctrl_z(const TextStream* stream);

// Formatted write; returns the number of characters written (before the
// CR LF translation), or -1 when the stream has failed.
int crt_fprintf(TextStream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes text unformatted; returns its length (before the CR LF
// translation), or -1 when the stream has failed.
int crt_fputs(const char* text, TextStream* stream);

// Writes length characters of text, which holds no "\n", and a line end
// after them: what crt_fputs writes for the text followed by "\n", without
// looking through the text for line ends (a report row is one line).
// Returns length + 1, or -1 when the stream has failed.
int crt_fput_line(const char* text, size_t length, TextStream* stream);

// Writes out what the stream's block holds, so the file on disk has every
// byte written so far. Returns 0, or -1 when any write to it has failed.
int crt_fflush(TextStream* stream);

// Flushes and closes one stream. Returns 0, or -1 when any write to the
// stream or the close itself failed.
int crt_fclose(TextStream* stream);

// Closes every open stream. Returns how many were closed, or -1 when any of
// them had a failed write or close.
int crt_fcloseall();

// True when some write to the stream has failed so far.
bool crt_ferror(const TextStream* stream);

// Formats into buf, never past size bytes (terminator included). Returns the
// length written (excluding the terminator).
int crt_snprintf(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int crt_vsnprintf(char* buf, size_t size, const char* format, va_list args);

// What crt_snprintf(buf, size, "%*.*f", width, precision, value) gives,
// width 0 or more, without reading a format: for callers that format a
// million numbers (the report rows).
size_t crt_format_fixed(char* buf, size_t size, double value, int width, int precision);
// Likewise "%*ld" with width 0 or more.
size_t crt_format_int(char* buf, size_t size, long value, int width);

// The last field of one column of a table, for crt_format_fixed_column: its
// text and the range of values known to give exactly that text.
struct CrtFieldMemory {
  static constexpr size_t kTextRoom = 16;
  double least = 1;  // empty: no value lies in [1, 0]
  double greatest = 0;
  int width = -1;
  int precision = -1;
  size_t length = 0;
  char text[kTextRoom] = {};  // terminated
};

// What crt_format_fixed(buf, size, value, width, precision) gives, for a
// column whose values move little from one row to the next: a value in
// the range of the column's last text takes that text without being
// formatted. Out of line, the field is formatted and the range around its
// value remembered.
size_t crt_format_fixed_remembered(char* buf, size_t size, double value, int width, int precision,
                                   CrtFieldMemory& memory);
inline size_t crt_format_fixed_column(char* buf, size_t size, double value, int width, int precision,
                                      CrtFieldMemory& memory) {
  if (value >= memory.least && value <= memory.greatest && width == memory.width && precision == memory.precision &&
      size >= CrtFieldMemory::kTextRoom) {
    __builtin_memcpy(buf, memory.text, CrtFieldMemory::kTextRoom);
    return memory.length;
  }
  return crt_format_fixed_remembered(buf, size, value, width, precision, memory);
}

// The last field of one column of whole numbers, for crt_format_int_column.
struct CrtIntFieldMemory {
  static constexpr size_t kTextRoom = 16;
  long last = 0;
  int width = -1;  // none remembered yet
  size_t length = 0;
  char text[kTextRoom] = {};  // terminated
};

// What crt_format_int(buf, size, value, width) gives, for a column that
// counts (the pass numbers): a value of the same sign and the same tens
// as the column's last one differs from its text in the last digit alone.
// Out of line, the field is formatted and remembered.
size_t crt_format_int_remembered(char* buf, size_t size, long value, int width, CrtIntFieldMemory& memory);
inline size_t crt_format_int_column(char* buf, size_t size, long value, int width, CrtIntFieldMemory& memory) {
  if (width == memory.width && memory.length > 0 && size >= CrtIntFieldMemory::kTextRoom &&
      (value < 0) == (memory.last < 0) && value / 10 == memory.last / 10) {
    const long digit = value % 10;
    memory.text[memory.length - 1] = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    memory.last = value;
    __builtin_memcpy(buf, memory.text, CrtIntFieldMemory::kTextRoom);
    return memory.length;
  }
  return crt_format_int_remembered(buf, size, value, width, memory);
}

// Standard output as the console, flushed after each print. Its lines end
// in LF, as a Linux program's do; only files keep the CR LF line ends.
int crt_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text written at the start of every line crt_printf prints from now on
// (null or empty: none): a batch of jobs names each job's lines.
void crt_set_console_prefix(const char* prefix);

// Ends a line that the last print left open (a message without a line
// end), so the next print starts a line of its own. 0, or -1 when the
// write failed.
int crt_end_console_line();

// A note beside the picture (why a saved job was not taken, with ogive
// --watch), shown by the host its own way: on standard error, or in the
// title of the terminal that shows the picture. Empty takes it away.
void crt_show_note(const char* text);

// Milliseconds since the program started, as a 32-bit signed count.
int32_t crt_clock_ms();

// For the fuzzer: a clock read in place of the steady one from now on, until
// it is taken back with null (crt_reset leaves it in place). A beep waits
// 100 ms on the clock; a clock that moves a millisecond per reading makes it
// cost no real time.
using CrtClock = int32_t (*)();
void crt_use_clock(CrtClock clock);

// Console key input without echo: is a key waiting, and read one character
// code (waits for a key when none is waiting).
bool crt_kbhit();
int crt_getch();

// Square root; a negative argument writes "sqrt: DOMAIN error\r\n" to the
// error output and gives 0. Inline, because the profile takes millions of
// roots in a run; only the error goes out of line.
double crt_sqrt_domain_error();
inline double crt_sqrt(double value) { return value < 0 ? crt_sqrt_domain_error() : std::sqrt(value); }

// Opens /dev/null onto each of standard input, output and error that is
// closed, so that no file the program opens takes their place: the
// closing message or a square root's error would land in the report. The
// first thing a program does.
void crt_open_standard_descriptors();

// Resets the clock origin and closes every stream without a trace; used when
// one process runs the program several times (tests, fuzzing).
void crt_reset();
