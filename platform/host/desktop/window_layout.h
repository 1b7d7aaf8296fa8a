// window_layout: where the 640x480 screen stands inside a window of any size.
//
// The picture is shown at a whole-number scale, so every screen pixel is a
// sharp square of the same size, and centred with black bars around it.
// The same layout maps the real pointer back into screen pixels.
#pragma once

#include "platform/host/shared/screen_point.h"

struct ScreenLayout {
  int scale = 1;  // window units per screen pixel, at least 1
  int left = 0;   // where the picture's top left corner stands in the window
  int top = 0;
};

// The largest whole-number scale at which the screen fits width x height,
// at least 1 even when it does not fit at all.
int largest_scale(int width, int height);

// The picture at its largest scale, centred in a window of width x height.
ScreenLayout fit_screen(int width, int height);

// The screen pixel under a window position. Outside the picture the pixel
// clamps to the nearest edge, up to one pixel beyond the last column and row:
// the furthest the mouse driver lets the pointer go.
ScreenPoint window_to_screen(const ScreenLayout& layout, int window_x, int window_y);

// The window position at the centre of a screen pixel, so that it maps back
// to the same pixel.
ScreenPoint screen_to_window(const ScreenLayout& layout, int x, int y);
