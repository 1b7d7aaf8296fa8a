// Text streams and standard output of the crt, with the DOS text-mode rules.
//
// A stream owns one 512-byte block: output collects there and goes to the
// file when the block is full or the stream closes; input is read one block
// at a time, so a file of any size costs the same memory. Streams live in a
// fixed table, which is what "close all open streams" walks.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "os/exit_guard.h"
#include "platform/crt.h"
#include "platform/crt_internal.h"

constexpr size_t kBlockSize = 512;
constexpr int kMaxStreams = 20;
constexpr int kCtrlZ = 0x1A;

struct TextStream {
  bool in_use = false;
  bool writing = false;
  int fd = -1;
  bool write_failed = false;
  bool read_failed = false;
  bool ended = false;      // end of file or Ctrl-Z seen: nothing more is read
  bool at_ctrl_z = false;  // and it was a Ctrl-Z
  size_t used = 0;         // bytes waiting in block (writing)
  size_t position = 0;     // next byte of block to read (reading)
  size_t filled = 0;       // bytes of block read from the file (reading)
  char block[kBlockSize];
};

namespace {

TextStream streams[kMaxStreams];

// Whether stream is one of the table's streams and open. Asked at every
// write (a report row is one), so the address is placed in the table
// instead of the table being walked.
bool is_open(const TextStream* stream) {
  const auto address = reinterpret_cast<uintptr_t>(stream);
  const auto first = reinterpret_cast<uintptr_t>(streams);
  if (address < first || address - first >= sizeof streams || (address - first) % sizeof(TextStream) != 0) {
    return false;
  }
  return stream->in_use;
}

// --- writing ---------------------------------------------------------------

void write_block(TextStream& s) {
  if (s.used > 0 && !crt_write_all(s.fd, s.block, s.used)) s.write_failed = true;
  s.used = 0;
}

// After a failed write the rest is dropped: later bytes on disk behind a gap
// would only look like a complete file.
void put_byte(TextStream& s, char c) {
  if (s.write_failed) return;
  s.block[s.used++] = c;
  if (s.used == kBlockSize) write_block(s);
}

// The same bytes as put_byte one at a time, copied a block's room at once.
void put_bytes(TextStream& s, const char* data, size_t length) {
  while (length > 0 && !s.write_failed) {
    size_t room = std::min(length, kBlockSize - s.used);
    std::memcpy(s.block + s.used, data, room);
    s.used += room;
    data += room;
    length -= room;
    if (s.used == kBlockSize) write_block(s);
  }
}

void put_translated(void* context, const char* text, size_t length) {
  TextStream& s = *static_cast<TextStream*>(context);
  while (length > 0) {
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', length));
    size_t plain = newline != nullptr ? static_cast<size_t>(newline - text) : length;
    put_bytes(s, text, plain);
    if (newline == nullptr) return;
    put_byte(s, '\r');
    put_byte(s, '\n');
    text += plain + 1;
    length -= plain + 1;
  }
}

int close_stream(TextStream& s) {
  if (s.writing) write_block(s);
  bool close_failed = close(s.fd) != 0;
  bool failed = s.write_failed || close_failed;
  s = TextStream{};
  return failed ? -1 : 0;
}

// --- reading ---------------------------------------------------------------

bool refill(TextStream& s) {
  if (s.ended || s.read_failed) return false;
  // A read from a regular file is never interrupted by a signal, and a
  // file can be endless to a reader (a sparse file of 50 GB, /proc's
  // files): once the run has been asked to end, reading stops as a failed
  // read, block by block.
  if (exit_requested()) {
    s.read_failed = true;
    return false;
  }
  ssize_t n;
  do {
    n = read(s.fd, s.block, kBlockSize);
  } while (n < 0 && errno == EINTR && !exit_requested());
  if (n < 0) s.read_failed = true;
  if (n == 0) s.ended = true;
  if (n <= 0) return false;
  s.position = 0;
  s.filled = static_cast<size_t>(n);
  return true;
}

// The next raw byte, or -1; peeking leaves it in the block.
int peek_byte(TextStream& s) {
  if (s.position == s.filled && !refill(s)) return -1;
  return static_cast<unsigned char>(s.block[s.position]);
}

// The next character after the text-mode rules, or -1 at the end.
int next_char(TextStream& s) {
  if (s.ended || s.read_failed) return -1;
  int c = peek_byte(s);
  if (c < 0) return -1;
  ++s.position;
  if (c == kCtrlZ) {
    s.ended = true;
    s.at_ctrl_z = true;
    return -1;
  }
  // The LF may sit in the next block; peeking refills, the CR is already out.
  if (c == '\r' && peek_byte(s) == '\n') {
    ++s.position;
    return '\n';
  }
  return c;
}

// --- standard output ---------------------------------------------------------

// Standard output is the console of a Linux program: its lines end in LF
// alone (files keep CR LF). A batch of jobs names the job before each line
// (crt_set_console_prefix); the console remembers whether its last print
// ended a line, so that a line printed in several pieces is named once.
namespace {

std::string console_prefix;
bool console_at_line_start = true;

}  // namespace

struct ConsoleOut {
  char block[kBlockSize];
  size_t used = 0;
  bool failed = false;

  void write_out() {
    if (used > 0 && !crt_write_all(STDOUT_FILENO, block, used)) failed = true;
    used = 0;
  }
};

void put_console(void* context, const char* text, size_t length) {
  ConsoleOut& console = *static_cast<ConsoleOut*>(context);
  for (size_t i = 0; i < length; ++i) {
    if (console_at_line_start && !console_prefix.empty()) {
      console.write_out();
      if (!crt_write_all(STDOUT_FILENO, console_prefix.data(), console_prefix.size())) console.failed = true;
    }
    if (console.used + 1 > kBlockSize) console.write_out();
    console.block[console.used++] = text[i];
    console_at_line_start = text[i] == '\n';
  }
}

int clamp_count(size_t count) { return static_cast<int>(std::min<size_t>(count, INT_MAX)); }

// Opens a file for reading only when it is a regular file. A directory, a
// FIFO, a terminal or a device is no file to read a job from: a FIFO
// without a writer would never open, one with a writer or /dev/zero might
// never end. The open does not wait (O_NONBLOCK); the reads then do again.
int open_regular_file(const char* name) {
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  const bool known = fstat(fd, &info) == 0;
  if (!known || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    errno = known && S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  return fd;
}

// A reader that takes longer than this for a block has stalled.
constexpr int kStalledMs = 1000;

// Called once the run was asked to end: the wait also keeps within the
// way out's bound.
bool ready_to_write(int fd) {
  const int left = exit_guard_way_out_ms_left();
  pollfd out{fd, POLLOUT, 0};
  return poll(&out, 1, left >= 0 && left < kStalledMs ? left : kStalledMs) > 0 && (out.revents & POLLOUT) != 0;
}

// 0 for reading, 1 for writing, -1 (errno EINVAL) for a mode not known.
int writing_mode(const char* mode) {
  if (std::strcmp(mode, "rt") == 0 || std::strcmp(mode, "r") == 0) return 0;
  if (std::strcmp(mode, "wt") == 0 || std::strcmp(mode, "w") == 0) return 1;
  errno = EINVAL;
  return -1;
}

// A stream not in use, or null (errno EMFILE) when all are.
TextStream* free_slot() {
  TextStream* slot =
      std::find_if(std::begin(streams), std::end(streams), [](const TextStream& s) { return !s.in_use; });
  if (slot != std::end(streams)) return slot;
  errno = EMFILE;
  return nullptr;
}

TextStream* adopt(int fd, bool writing) {
  TextStream* slot = free_slot();
  *slot = TextStream{};
  slot->in_use = true;
  slot->writing = writing;
  slot->fd = fd;
  return slot;
}

}  // namespace

bool crt_write_all(int fd, const char* data, size_t length) {
  while (length > 0) {
    // Once the run has been asked to end, a write that would wait on a
    // stalled pipe or terminal gives up and counts as failed; one that is
    // blocked when the request comes wakes with EINTR and gets here too.
    if (exit_requested() && !ready_to_write(fd)) return false;
    ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The run's own failure, unless a request to end came first.
      exit_guard_note_failure();
      return false;
    }
    data += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

TextStream* crt_fopen(const char* name, const char* mode) {
  if (name == nullptr || mode == nullptr) return nullptr;
  const int writing = writing_mode(mode);
  if (writing < 0 || free_slot() == nullptr) return nullptr;
  int fd = writing ? open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : open_regular_file(name);
  if (fd < 0) return nullptr;
  return adopt(fd, writing != 0);
}

TextStream* crt_fdopen(int fd, const char* mode) {
  const int writing = mode != nullptr ? writing_mode(mode) : -1;
  if (fd < 0 || writing < 0 || free_slot() == nullptr) return nullptr;
  return adopt(fd, writing != 0);
}

char* crt_fgets(char* buf, int size, TextStream* stream) {
  if (buf == nullptr || size <= 0 || !is_open(stream) || stream->writing) return nullptr;
  int n = 0;
  while (n < size - 1) {
    int c = next_char(*stream);
    if (c < 0) break;
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = 0;
  if (stream->read_failed || (n == 0 && size > 1)) return nullptr;
  return buf;
}

bool crt_stopped_at_ctrl_z(const TextStream* stream) { return is_open(stream) && stream->at_ctrl_z; }

int crt_fprintf(TextStream* stream, const char* format, ...) {
  if (!is_open(stream) || !stream->writing || stream->write_failed) return -1;
  char window[128];
  FormatOut out(window, sizeof window, put_translated, stream);
  va_list args;
  va_start(args, format);
  crt_format(out, format, args);
  va_end(args);
  out.flush();
  if (stream->write_failed) return -1;
  return clamp_count(out.count());
}

int crt_fputs(const char* text, TextStream* stream) {
  if (!is_open(stream) || !stream->writing || stream->write_failed) return -1;
  const size_t length = std::strlen(text);
  put_translated(stream, text, length);
  if (stream->write_failed) return -1;
  return clamp_count(length);
}

int crt_fput_line(const char* text, size_t length, TextStream* stream) {
  if (!is_open(stream) || !stream->writing || stream->write_failed) return -1;
  TextStream& s = *stream;
  if (length + 2 < kBlockSize - s.used) {
    // The line and its CR LF leave room in the block: nothing goes out yet.
    std::memcpy(s.block + s.used, text, length);
    s.block[s.used + length] = '\r';
    s.block[s.used + length + 1] = '\n';
    s.used += length + 2;
    return clamp_count(length + 1);
  }
  put_bytes(s, text, length);
  put_byte(s, '\r');
  put_byte(s, '\n');
  if (s.write_failed) return -1;
  return clamp_count(length + 1);
}

int crt_fflush(TextStream* stream) {
  if (!is_open(stream) || !stream->writing) return -1;
  write_block(*stream);
  return stream->write_failed ? -1 : 0;
}

int crt_fclose(TextStream* stream) {
  if (!is_open(stream)) return -1;
  return close_stream(*stream);
}

int crt_fcloseall() {
  int closed = 0;
  bool failed = false;
  for (TextStream& s : streams) {
    if (!s.in_use) continue;
    if (close_stream(s) != 0) failed = true;
    ++closed;
  }
  return failed ? -1 : closed;
}

bool crt_ferror(const TextStream* stream) { return is_open(stream) && (stream->write_failed || stream->read_failed); }

void crt_discard_streams() {
  for (TextStream& s : streams) {
    if (!s.in_use) continue;
    close(s.fd);
    s = TextStream{};
  }
}

void crt_set_console_prefix(const char* prefix) { console_prefix = prefix == nullptr ? "" : prefix; }

int crt_end_console_line() {
  if (console_at_line_start) return 0;
  console_at_line_start = true;
  return crt_write_all(STDOUT_FILENO, "\n", 1) ? 0 : -1;
}

int crt_printf(const char* format, ...) {
  ConsoleOut console;
  char window[128];
  FormatOut out(window, sizeof window, put_console, &console);
  va_list args;
  va_start(args, format);
  crt_format(out, format, args);
  va_end(args);
  out.flush();
  console.write_out();
  return console.failed ? -1 : clamp_count(out.count());
}
