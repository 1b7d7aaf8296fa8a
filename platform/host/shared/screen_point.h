// screen_point: a pixel of the 640x480 screen, and the arithmetic that maps
// a point of the real screen (a window's, a terminal's) onto it.
#pragma once

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// value / divisor rounded down (divisor > 0): a position left of or above
// the picture must map below pixel 0, not round towards it. Bounded to
// [-1, 2^30], which every screen clamp covers.
int screen_floor_div(long long value, long long divisor);

// (x, y) clamped to the screen, up to one pixel beyond the last column and
// row: the furthest the mouse driver lets the pointer go.
ScreenPoint clamp_to_screen(int x, int y);
