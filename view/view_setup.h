// View set-up: the window that frames the job, the graphics mode and its
// palette, the window mapping, the mouse, and the menu's geometry and save
// buffer.
#pragma once

#include <cstdint>

// The window edges for a job before it is mapped: 1.1 tool sizes right of the
// end face, a tenth beyond the ogive length to the left, two stock diameters
// above and below the axis, then widened or heightened to 4 : 3.
struct WindowExtents {
  double x_left;
  double y_bottom;
  double x_right;
  double y_top;
  double width;
  double height;
};
WindowExtents fit_window(float ds, float wt, float oglength);

void setup_view();
void init_graphics_mode();
void apply_palette();
// The alternative palette: black, then a sweep from blue through cyan and
// green to yellow and red. Part of the system's toolkit: the program itself
// never calls it (tests/unit/view_setup_test.cpp shows it).
void apply_spectrum_palette();
