// frame_trace: an opt-in log of what the desktop host shows and when.
//
// Set OGIVE_TRACE_FRAMES=PATH and the desktop host writes one line per event
// to PATH, each flushed at once, so a test or a benchmark can see what is on
// screen and how long it took:
//
//   <us> window <W>x<H> scale <S>   the window opened
//   <us> present drawing            a frame shown while the program draws
//   <us> present waiting            the latest frame shown before a wait
//   <us> wait                       the host sleeps until input comes
//   <us> button <down|up> <MASK>    a button event arrived from the desktop
//   <us> close                      the window was closed
//   <us> mode <N>                   the program switched the video mode
//
// <us> is the wall clock in microseconds since 1970, so lines can be set
// against times taken by other processes. Without the variable nothing is
// written and nothing costs more than a test of a pointer.
#pragma once

#include <cstdio>

class FrameTrace {
 public:
  FrameTrace();
  ~FrameTrace();
  FrameTrace(const FrameTrace&) = delete;
  FrameTrace& operator=(const FrameTrace&) = delete;

  bool on() const { return file_ != nullptr; }
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::FILE* file_ = nullptr;
};
