// pointer_queue: the real pointer's position and buttons as the program sees
// them, one state per poll.
//
// The window system reports every motion and every button change, but the
// program only looks at the pointer when it polls, and a quick click can
// press and release a button between two polls. So the changes queue up
// here and each poll takes as many as it can without losing a change: a
// button pressed and released since the last poll is reported pressed now
// and released at the next poll. Buttons pressed together still combine,
// so a quick press of both buttons reads 3.
#pragma once

#include <deque>

#include "platform/host/host.h"

class PointerQueue {
 public:
  // The pointer moved to screen pixel x, y.
  void moved(int x, int y);
  // A button (mask 1, 2 or 4) went down or up at screen pixel x, y.
  void button(int x, int y, unsigned mask, bool down);
  // The program put the pointer at x, y: that is where it is now, also for
  // changes that came in before but are not reported yet.
  void warped(int x, int y);
  // No more input will come (the window closed, or the run is asked to
  // end): every button is up from now on, so no wait for a release hangs.
  void release_all();

  // True while a change waits to be reported.
  bool changed() const { return !pending_.empty(); }
  // The buttons of the state last reported.
  unsigned reported_buttons() const { return reported_.buttons; }

  // The next state for the program (the last one again when nothing changed).
  PointerState report();

 private:
  void push(PointerState state);

  std::deque<PointerState> pending_;
  PointerState reported_;
  PointerState live_;  // where the real pointer is, with the buttons down
};
