// vga_draw: points, lines and rectangles, in pixel and window forms.
//
// The current position is kept in pixels as a double, so that a window point
// far off the screen (or not a number) can still be the start of the next
// line; the line rasteriser (vga_line.cpp) clips it.
#include <algorithm>
#include <limits>

#include "platform/vga_internal.h"

using vga::state;

namespace {

// Row y from x0 to x1 (x0 <= x1), and column x from y0 to y1 (y0 <= y1), in
// the drawing colour, clipped to the screen.
void solid_row(int y, int x0, int x1) {
  if (y < 0 || y >= vga::kHeight) return;
  const int left = std::max(x0, 0);
  const int right = std::min(x1, vga::kWidth - 1);
  uint8_t* row = vga::screen + y * vga::kWidth;
  if (left <= right) std::fill(row + left, row + right + 1, state.colour);
}

void solid_column(int x, int y0, int y1) {
  if (x < 0 || x >= vga::kWidth) return;
  const int top = std::max(y0, 0);
  const int bottom = std::min(y1, vga::kHeight - 1);
  for (int y = top; y <= bottom; ++y) vga::screen[y * vga::kWidth + x] = state.colour;
}

constexpr int kBoxFigure = 1;

// The pixels of a box, corners in order.
[[gnu::noinline]] void set_box_pixels(short mode, int x0, int y0, int x1, int y1) {
  if (mode == kFigureFill) {
    int left = std::max(x0, 0);
    int right = std::min(x1, vga::kWidth - 1);
    int top = std::max(y0, 0);
    int bottom = std::min(y1, vga::kHeight - 1);
    for (int y = top; y <= bottom && left <= right; ++y) {
      std::fill(vga::screen + y * vga::kWidth + left, vga::screen + y * vga::kWidth + right + 1, state.colour);
    }
  } else if (mode == kFigureOutline && state.line_style == 0xFFFF) {
    // Solid edges are plain runs: the pixels the four lines below set,
    // without setting up four lines (the flat tool is one per pass).
    solid_row(y0, x0, x1);
    solid_row(y1, x0, x1);
    solid_column(x0, y0, y1);
    solid_column(x1, y0, y1);
  } else if (mode == kFigureOutline) {
    // Each edge starts the line style afresh.
    vga::draw_styled_line(x0, y0, x1, y0);
    vga::draw_styled_line(x0, y1, x1, y1);
    vga::draw_styled_line(x0, y0, x0, y1);
    vga::draw_styled_line(x1, y0, x1, y1);
  }
}

// Corners in any order, both included; off-screen parts are skipped. The
// drawing itself is out of line: nearly every box of a long job is the one
// before it again.
void draw_box(short mode, int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  const vga::FigureKey key{kBoxFigure, mode, x0, y0, x1, y1, state.colour, state.line_style};
  if (vga::repeats_last_figure(key)) return;
  set_box_pixels(mode, x0, y0, x1, y1);
  vga::frame_changed();
  vga::remember_figure(key);
}

// Within reach a pixel is what snap gives, as a whole number.
double pen_from_window(double v, vga::Axis axis) {
  const int pixel = vga::pixel_along(v, axis, vga::CellSlot::kPen);
  if (pixel != vga::kNoPixel) return pixel;
  return vga::snap(axis == vga::Axis::kX ? vga::window_to_pixel_x(v) : vga::window_to_pixel_y(v));
}

void set_pen_from_window(double x, double y) {
  if (state.window.valid) {
    state.pen_x = pen_from_window(x, vga::Axis::kX);
    state.pen_y = pen_from_window(y, vga::Axis::kY);
  } else {
    state.pen_x = std::numeric_limits<double>::quiet_NaN();
    state.pen_y = std::numeric_limits<double>::quiet_NaN();
  }
}

void set_one_pixel(int x, int y) {
  if (!vga::on_screen(x, y)) return;
  vga::put_pixel(x, y, state.colour);
  vga::frame_changed();
}

}  // namespace

void gfx_move_to(short x, short y) {
  state.pen_x = x;
  state.pen_y = y;
}

void gfx_move_to_w(double x, double y) { set_pen_from_window(x, y); }

void gfx_line_to(short x, short y) {
  vga::draw_styled_line(state.pen_x, state.pen_y, x, y);
  state.pen_x = x;
  state.pen_y = y;
  vga::frame_changed();
}

void gfx_line_to_w(double x, double y) {
  double from_x = state.pen_x;
  double from_y = state.pen_y;
  set_pen_from_window(x, y);
  vga::draw_styled_line(from_x, from_y, state.pen_x, state.pen_y);
  vga::frame_changed();
}

void gfx_rectangle(short mode, short x1, short y1, short x2, short y2) { draw_box(mode, x1, y1, x2, y2); }

void gfx_rectangle_w(short mode, double x1, double y1, double x2, double y2) {
  int px1, py1, px2, py2;
  if (!vga::map_point(x1, y1, &px1, &py1, vga::CellSlot::kFirstCorner) ||
      !vga::map_point(x2, y2, &px2, &py2, vga::CellSlot::kSecondCorner)) {
    return;
  }
  draw_box(mode, px1, py1, px2, py2);
}

void gfx_set_pixel(short x, short y) { set_one_pixel(x, y); }

void gfx_set_pixel_w(double x, double y) {
  int px, py;
  if (vga::map_point(x, y, &px, &py, vga::CellSlot::kPoint)) set_one_pixel(px, py);
}
