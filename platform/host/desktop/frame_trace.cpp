// frame_trace: the OGIVE_TRACE_FRAMES log.
#include "platform/host/desktop/frame_trace.h"

#include <chrono>
#include <cstdarg>
#include <cstdlib>

#include "os/shown_text.h"

// Opens the log once, at construction, and keeps the handle as the on/off switch: an unset or
// empty variable, or a failed open, leaves file_ null and line() returns at once.
FrameTrace::FrameTrace() {
  const char* path = std::getenv("OGIVE_TRACE_FRAMES");
  if (path == nullptr || *path == '\0') return;
  file_ = std::fopen(path, "w");
  if (file_ == nullptr) std::fprintf(stderr, "%s: cannot open the frame trace\n", escape_controls(path).c_str());
}

FrameTrace::~FrameTrace() {
  if (file_ != nullptr) std::fclose(file_);
}

// The format carries no line end: stamp, text and newline are written here as separate pieces.
void FrameTrace::line(const char* format, ...) {
  if (file_ == nullptr) return;
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const long long us = std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count();
  std::fprintf(file_, "%lld ", us);
  va_list args;
  va_start(args, format);
  std::vfprintf(file_, format, args);
  va_end(args);
  std::fputc('\n', file_);
  std::fflush(file_);
}
