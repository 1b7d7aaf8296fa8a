// ViewFrame: the real-valued window in job units through which the preview
// is drawn (always 4 : 3, like the screen), the screen size, and the
// rectangle of the overlay menu in the window's top left corner.
#pragma once

#include <cstdint>

struct ViewFrame {
  double x_left = 0;
  double y_bottom = 0;
  double x_right = 0;
  double y_top = 0;
  double width = 0;
  double height = 0;
  int16_t pixels_x = 0;
  int16_t pixels_y = 0;
  double menu_width = 0;
  double menu_height = 0;
  double menu_left = 0;
  double menu_top = 0;
  double menu_right = 0;
  double menu_bottom = 0;
};

// Written once, by setup_view.
extern ViewFrame view_frame;
