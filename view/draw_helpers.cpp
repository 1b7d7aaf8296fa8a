/*
 * Wraps the graphics library's text and figure calls so that each sets a colour, draws and
 * restores the colour that the set call returned. Except in print_text_bg, that colour waits in
 * the shared saved_colour, for text and figures alike, so a helper that called another between its
 * set and restore would lose its own value. Window forms use the library's _w calls and pixel
 * forms the plain ones.
 */
#include "view/draw_helpers.h"

#include "base/records.h"
#include "platform/crt.h"
#include "platform/vga.h"

namespace {

short figure_mode(int16_t fill) { return fill == 0 ? kFigureOutline : kFigureFill; }

}  // namespace

// Only the colour is put back; the text position is not restored, unlike in print_text_bg.
void print_text(const char* text, int16_t row, int16_t column, int16_t colour) {
  gfx_set_text_pos(row, column);
  saved_colour = gfx_set_text_colour(colour);
  gfx_out_text(text);
  gfx_set_text_colour(saved_colour);
}

// Nine significant digits tell any two different floats apart, at the price of showing rounding:
// 0.1f prints as 0.100000001.
void print_number(float value, int16_t row, int16_t column, int16_t colour) {
  char text[80];
  crt_snprintf(text, sizeof text, "%.9g ", static_cast<double>(value));
  saved_colour = gfx_set_text_colour(colour);
  gfx_set_text_pos(row, column);
  gfx_out_text(text);
  gfx_set_text_colour(saved_colour);
}

void print_text_bg(const char* text, int16_t row, int16_t column, int16_t colour, int16_t background) {
  // The position is read before anything moves it, since both the move and the output change it.
  const TextPosition old_position = gfx_get_text_pos();
  const int16_t old_background = static_cast<int16_t>(gfx_set_background(background));
  const int16_t old_colour = gfx_set_text_colour(colour);
  gfx_set_text_pos(row, column);
  gfx_out_text(text);
  gfx_set_background(old_background);
  gfx_set_text_colour(old_colour);
  gfx_set_text_pos(old_position.row, old_position.column);
}

void draw_line(double x1, double y1, double x2, double y2, int16_t colour) {
  saved_colour = gfx_set_colour(colour);
  gfx_move_to_w(x1, y1);
  gfx_line_to_w(x2, y2);
  gfx_set_colour(saved_colour);
}

void draw_polyline(const float* xs, const float* ys, int count, int16_t colour) {
  // Fewer than two points make no segment, and returning here also keeps xs[0] from being read
  // when count is 0.
  if (count < 2) return;
  saved_colour = gfx_set_colour(colour);
  gfx_move_to_w(xs[0], ys[0]);
  for (int k = 1; k < count; ++k) gfx_line_to_w(xs[k], ys[k]);
  gfx_set_colour(saved_colour);
}

void draw_line_px(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  saved_colour = gfx_set_colour(colour);
  gfx_move_to(x1, y1);
  gfx_line_to(x2, y2);
  gfx_set_colour(saved_colour);
}

void draw_rect(double x1, double y1, double x2, double y2, int16_t colour, int16_t fill) {
  saved_colour = gfx_set_colour(colour);
  gfx_rectangle_w(figure_mode(fill), x1, y1, x2, y2);
  gfx_set_colour(saved_colour);
}

void draw_rect_px(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t fill) {
  saved_colour = gfx_set_colour(colour);
  gfx_rectangle(figure_mode(fill), x1, y1, x2, y2);
  gfx_set_colour(saved_colour);
}

void draw_circle(double cx, double cy, double r, int16_t colour, int16_t fill) {
  saved_colour = gfx_set_colour(colour);
  // Window y grows upwards, so the top left corner is (cx - r, cy + r); the pixel form below uses
  // cy - r for its top.
  gfx_ellipse_w(figure_mode(fill), cx - r, cy + r, cx + r, cy - r);
  gfx_set_colour(saved_colour);
}

void draw_circle_px(int16_t cx, int16_t cy, int16_t r, int16_t colour, int16_t fill) {
  saved_colour = gfx_set_colour(colour);
  // Pixel arithmetic in int, then kept to 16 bits as the library takes it.
  gfx_ellipse(figure_mode(fill), static_cast<short>(cx - r), static_cast<short>(cy - r), static_cast<short>(cx + r),
              static_cast<short>(cy + r));
  gfx_set_colour(saved_colour);
}

void flood(double x, double y, int16_t colour, int16_t boundary) {
  saved_colour = gfx_set_colour(colour);
  gfx_flood_fill_w(x, y, boundary);
  gfx_set_colour(saved_colour);
}

void flood_px(int16_t x, int16_t y, int16_t colour, int16_t boundary) {
  saved_colour = gfx_set_colour(colour);
  gfx_flood_fill(x, y, boundary);
  gfx_set_colour(saved_colour);
}

void plot(double x, double y, int16_t colour) {
  saved_colour = gfx_set_colour(colour);
  gfx_set_pixel_w(x, y);
  gfx_set_colour(saved_colour);
}

void plot_px(int16_t x, int16_t y, int16_t colour) {
  saved_colour = gfx_set_colour(colour);
  gfx_set_pixel(x, y);
  gfx_set_colour(saved_colour);
}

void draw_arc(double cx, double cy, double xs, double ys, double xe, double ye, int16_t colour) {
  // The start point alone fixes the radius: centre (0, 0) and start (3, 4) give r = 5 and the box
  // (-5, 5) to (5, -5), however far away (xe, ye) lies.
  const double r = crt_sqrt((xs - cx) * (xs - cx) + (ys - cy) * (ys - cy));
  saved_colour = gfx_set_colour(colour);
  gfx_arc_w(cx - r, cy + r, cx + r, cy - r, xs, ys, xe, ye);
  gfx_set_colour(saved_colour);
}
