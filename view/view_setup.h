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

// The graphics mode, the palette, the window and the menu's rectangle in
// view_frame; ui/screen_setup.h adds the mouse and the menu's state.
void setup_view();

// The part of setup_view that needs no screen: stock_radius and the window's
// edges, width and height in view_frame, as setup_view leaves them. The
// shop sheet draws the preview through this frame.
void frame_view();

// An entry of the standard palette as palette_table holds it, 0x00BBGGRR
// with 6-bit levels, for a picture that is not on the screen (the sheet).
uint32_t standard_palette_entry(int index);
void init_graphics_mode();
void apply_palette();
// The alternative palette: black, then a sweep from blue through cyan and
// green to yellow and red. Part of the system's toolkit: the program itself
// never calls it (tests/unit/view_setup_test.cpp shows it).
void apply_spectrum_palette();
