// What a fuzz input means beyond its job file, and what every report must
// be: shared by the fuzzer and the test that runs its corpus in every build.
//
// The program reads OGIVE.DAT only up to its first Ctrl-Z, so the bytes
// after it are free to drive the run: three bytes an event, at most 16, the
// first byte modulo 5 choosing what and the other two where or which:
//   0  a left click anywhere, a little off the screen included
//   1  a right click anywhere: the menu shown or hidden
//   2  a left click on one of the menu's lines, on the box's last row (text
//      row 4) or just below it
//   3  buttons pressed and let go where the pointer is: chords, the middle
//      button, both buttons
//   4  a key: Esc ends the run, any other is read and dropped
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct FuzzEvents {
  std::string script;   // for the scripted host; empty without a Ctrl-Z
  int left_clicks = 0;  // each may be a "Redraw", one more drawing
};

FuzzEvents events_after_the_job(const uint8_t* data, size_t size);

// A report holds no value that is not a finite number, and is a whole
// number of identical copies, one per drawing.
bool holds_a_value_that_is_not_finite(const std::string& report);
bool whole_identical_copies(const std::string& report);
