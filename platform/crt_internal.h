// crt internals shared by the formatter, the streams and the console.
//
// FormatOut is where the formatter puts its characters: a window of memory.
// Without a drain it is the caller's buffer and output simply stops when the
// window is full (snprintf). With a drain every full window is handed on and
// the window starts again (file streams and standard output), so formatted
// output of any length needs no allocation.
#pragma once

#include <cstdarg>
#include <cstddef>

class FormatOut {
 public:
  using Drain = void (*)(void* context, const char* text, size_t length);

  FormatOut(char* window, size_t capacity, Drain drain = nullptr, void* context = nullptr)
      : window_(window), capacity_(capacity), drain_(drain), context_(context) {}

  void put(char c) {
    if (used_ == capacity_) {
      if (drain_ == nullptr || capacity_ == 0) return;
      flush();
    }
    window_[used_++] = c;
    ++count_;
  }

  // A fixed buffer that is full takes nothing more; long paddings and digit
  // runs stop early instead of spinning on characters that are dropped.
  bool full() const { return drain_ == nullptr && used_ == capacity_; }

  // Hands what the window holds to the drain (a no-op for a fixed buffer).
  void flush() {
    if (drain_ != nullptr && used_ > 0) drain_(context_, window_, used_);
    if (drain_ != nullptr) used_ = 0;
  }

  // Characters taken so far.
  size_t count() const { return count_; }

 private:
  char* window_;
  size_t capacity_;
  Drain drain_;
  void* context_;
  size_t used_ = 0;
  size_t count_ = 0;
};

// Formats into out (see crt.h for the conversions). The caller flushes.
void crt_format(FormatOut& out, const char* format, va_list args);

// Writes all of data to a file descriptor, retrying short and interrupted
// writes. False when the descriptor refuses the bytes.
bool crt_write_all(int fd, const char* data, size_t length);

// Closes every open stream without writing what it still buffers.
void crt_discard_streams();
