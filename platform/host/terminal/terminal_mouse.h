// terminal_mouse: the terminal's mouse reports.
//
// The host asks for reports in the SGR form (Esc [ < b ; x ; y M for a
// press or a motion, m for a release), in cells or, where the terminal
// offers it, in pixels; a terminal that knows only the old form
// (Esc [ M and three bytes) is understood too. Wheel turns are no buttons.
#pragma once

#include <string>

struct MouseReport {
  enum class Kind { kNone, kPress, kRelease, kMotion };
  Kind kind = Kind::kNone;
  unsigned mask = 0;  // the button pressed or released: 1 left, 2 right, 4 middle; 0 all (old form)
  int x = 0;          // the cell or pixel, counted from 0
  int y = 0;
};

// The report in one complete sequence (as the key decoder passes it on);
// kind kNone for anything else.
MouseReport parse_mouse_report(const std::string& sequence);
