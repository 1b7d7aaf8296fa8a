// vga: the graphics library of the PC, on a 640x480 framebuffer of palette
// indices with a 16-entry palette of 6-bit levels.
//
// Pixel forms take 16-bit pixel coordinates, (0, 0) at the top left. Window
// forms (suffix _w) take doubles in the window set by gfx_set_window: the
// left edge maps to pixel 0, the right edge to pixel 639, the top edge to
// row 0 and the bottom edge to row 479 (with the invert flag; without it y
// grows downward), rounded to the nearest pixel. Any double may arrive, huge,
// infinite or NaN: what lies off the screen is clipped, a point that is not
// a number draws nothing.
//
// Images are a 4-byte header (width, height as 16-bit little-endian words)
// followed by one byte per pixel, row after row; gfx_image_size gives the
// bytes needed for a rectangle, corners included.
#pragma once

#include <cstdint>

#include "platform/pc.h"  // the video modes

constexpr short kFigureOutline = 2;
constexpr short kFigureFill = 3;
constexpr short kImageOverwrite = 3;
constexpr unsigned short kSolidLine = 0xFFFF;  // the line style with every pixel set

struct VideoConfig {
  short pixels_x;  // screen width in pixels
  short pixels_y;  // screen height in pixels
  short text_columns;
  short text_rows;
  short colours;
  short mode;
};

struct WindowPoint {
  double x;
  double y;
};

struct TextPosition {
  short row;     // from 1
  short column;  // from 1
};

short gfx_set_mode(short mode);
int32_t gfx_set_background(int32_t colour);  // returns the previous one
void gfx_get_config(VideoConfig* config);
void gfx_set_line_style(unsigned short mask);
short gfx_set_colour(short colour);       // returns the previous one
short gfx_set_text_colour(short colour);  // returns the previous one
void gfx_clear_screen(short area);
void gfx_remap_palette(const uint32_t* palette16);

short gfx_set_window(short invert, double x1, double y1, double x2, double y2);
WindowPoint gfx_pixel_to_window(short x, short y);
// The pixel at which the window forms draw the window point (x, y), each
// coordinate clamped to +-16384; false, with nothing set, when the window is
// degenerate or the point is not a number.
bool gfx_window_to_pixel(double x, double y, short* px, short* py);

void gfx_set_text_pos(short row, short column);
TextPosition gfx_get_text_pos();
void gfx_out_text(const char* text);

void gfx_move_to(short x, short y);
void gfx_move_to_w(double x, double y);
void gfx_line_to(short x, short y);
void gfx_line_to_w(double x, double y);

void gfx_rectangle(short mode, short x1, short y1, short x2, short y2);
void gfx_rectangle_w(short mode, double x1, double y1, double x2, double y2);
void gfx_ellipse(short mode, short x1, short y1, short x2, short y2);
void gfx_ellipse_w(short mode, double x1, double y1, double x2, double y2);
void gfx_arc_w(double x1, double y1, double x2, double y2, double xs, double ys, double xe, double ye);

void gfx_set_pixel(short x, short y);
void gfx_set_pixel_w(double x, double y);
void gfx_flood_fill(short x, short y, short boundary);
void gfx_flood_fill_w(double x, double y, short boundary);

int32_t gfx_image_size(short x1, short y1, short x2, short y2);
int32_t gfx_image_size_w(double x1, double y1, double x2, double y2);
void gfx_get_image(short x1, short y1, short x2, short y2, unsigned char* buffer);
void gfx_get_image_w(double x1, double y1, double x2, double y2, unsigned char* buffer);
void gfx_put_image(short x, short y, const unsigned char* buffer, short action);
void gfx_put_image_w(double x, double y, const unsigned char* buffer, short action);

// For hosts and tests: the framebuffer (640x480 indices, row after row), the
// palette as loaded, the mode in force, and a return to the power-on state.
const uint8_t* vga_pixels();
const uint32_t* vga_palette();
short vga_mode();
void vga_reset();

// Whether the screen is shown anywhere (the host says): where it is not,
// the program leaves out the figures of a long job that no one would see.
bool vga_screen_shown();

// For tests: without the shortcuts that leave every pixel as it is (a
// rectangle or an ellipse drawn again over itself is skipped, window
// coordinates take their pixel from the cells of the pixels met before),
// every figure is drawn and every coordinate mapped. On by default; a
// vga_reset leaves the setting as it is.
void vga_use_shortcuts(bool on);
