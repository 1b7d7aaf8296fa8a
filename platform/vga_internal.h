// vga_internal: the state the vga_*.cpp files share, and the small helpers
// that every drawing operation needs (window mapping, clamping, plotting).
//
// Coordinates travel as doubles until the last moment: a window coordinate
// may be anything a double can hold, so it is mapped, rounded and clamped in
// double and only then turned into an integer.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/host/host.h"
#include "platform/vga.h"

namespace vga {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;
constexpr int kColumns = kWidth / 8;
constexpr int kGraphicsRows = kHeight / 16;
constexpr int kTextModeRows = 25;

// Mapped points are clamped to this, so infinities become finite and the
// difference of two points still fits in a double.
constexpr double kFarAway = 1e250;

// Rectangles, ellipses and points are clamped to this many pixels around the
// screen before they become integers: far enough that nothing on the screen
// changes, near enough that no arithmetic on them overflows.
constexpr int kBoxLimit = 40000;

// Image corners, and the pixels of gfx_window_to_pixel, are clamped tighter,
// so that a width or height always fits the 16-bit words of the image header
// and a pixel fits a short.
constexpr int kImageLimit = 16384;

// The usual 16-colour levels: the low-intensity colours at 42, brown's green
// at 21, the bright ones with 21 added. Entries are 0x00BBGGRR.
constexpr std::array<uint32_t, 16> kDefaultPalette = {
    0x000000, 0x2A0000, 0x002A00, 0x2A2A00, 0x00002A, 0x2A002A, 0x00152A, 0x2A2A2A,
    0x151515, 0x3F1515, 0x153F15, 0x3F3F15, 0x15153F, 0x3F153F, 0x153F3F, 0x3F3F3F,
};

// The window as set: the values at the screen's edges and the spans between
// them. Until a window is set it is the pixel space itself.
struct Window {
  double x_left = 0.0;              // at pixel column 0
  double x_right = kWidth - 1.0;    // at column 639
  double y_top = 0.0;               // at pixel row 0
  double y_bottom = kHeight - 1.0;  // at row 479
  double x_span = kWidth - 1.0;     // x_right - x_left
  double y_span = kHeight - 1.0;    // y_bottom - y_top
  bool valid = true;                // false after a degenerate gfx_set_window
};

// What decides the pixels of a rectangle or an ellipse: its kind and mode,
// its box in pixels, the drawing colour and the line style.
struct FigureKey {
  int kind = 0;  // 0: no figure
  short mode = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint8_t colour = 0;
  unsigned short line_style = 0;
  bool operator==(const FigureKey&) const = default;
};

struct State {
  uint8_t pixels[kWidth * kHeight] = {};
  std::array<uint32_t, 16> palette = kDefaultPalette;
  short mode = kModeText;
  int32_t background = 0;
  uint8_t colour = 15;
  uint8_t text_colour = 15;
  unsigned short line_style = kSolidLine;
  short text_row = 1;
  short text_column = 1;
  Window window;
  double pen_x = 0.0;  // current position in pixels: integral, clamped, or NaN
  double pen_y = 0.0;
  uint64_t changes = 0;   // one for every change of pixels or palette
  FigureKey last_figure;  // the last rectangle or ellipse drawn
  uint64_t changes_at_last_figure = 0;
};

extern State state;

// Sets what a mode change resets: background, colours, line style, text
// position and current position.
void reset_drawing_state();

// Tells the host that pixels or palette changed.
inline void frame_changed() {
  ++state.changes;
  host().frame_changed(state.pixels, state.palette.data());
}

// A rectangle or an ellipse sets a fixed set of pixels to the drawing
// colour. Drawn again right after itself, with no change of any pixel in
// between, it sets nothing new, and is skipped: the tool is drawn once per
// pass and moves by a fraction of a pixel, so a long job draws the same
// figure thousands of times in a row. The host still hears of the drawing,
// so that a long run stays responsive.
inline bool repeats_last_figure(const FigureKey& key) {
  if (!(key == state.last_figure && state.changes == state.changes_at_last_figure)) return false;
  host().frame_changed(state.pixels, state.palette.data());
  return true;
}

// Called right after a figure's own frame_changed().
inline void remember_figure(const FigureKey& key) {
  state.last_figure = key;
  state.changes_at_last_figure = state.changes;
}

inline bool on_screen(long long x, long long y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

inline void put_pixel(int x, int y, uint8_t colour) { state.pixels[y * kWidth + x] = colour; }

// std::floor, without the library call that the baseline instruction set
// needs for it (every line end of the preview goes through here). Beyond
// 2^52 every double is whole already; a zero keeps its sign.
inline double floor_exactly(double v) {
  if (!(std::fabs(v) < 0x1p52) || v == 0) return v;
  double whole = static_cast<double>(static_cast<long long>(v));
  return whole > v ? whole - 1 : whole;
}

// Rounds a mapped coordinate to the nearest pixel and keeps it finite; NaN
// stays NaN so that callers can drop the figure.
inline double snap(double v) {
  // Nearly every coordinate lies within a few screens: floor by a plain
  // conversion, as floor_exactly does. A zero takes the long way, which
  // keeps its sign.
  const double w = v + 0.5;
  if (w > -1e9 && w < 1e9 && w != 0) {
    const double whole = static_cast<double>(static_cast<long long>(w));
    return whole > w ? whole - 1 : whole;
  }
  if (std::isnan(v)) return v;
  double r = floor_exactly(v + 0.5);
  if (r > kFarAway) return kFarAway;
  if (r < -kFarAway) return -kFarAway;
  return r;
}

// The unrounded pixel position of a window coordinate.
inline double window_to_pixel_x(double x) { return (x - state.window.x_left) * (kWidth - 1) / state.window.x_span; }
inline double window_to_pixel_y(double y) { return (y - state.window.y_top) * (kHeight - 1) / state.window.y_span; }

// A snapped pixel coordinate clamped to +-limit, as an int. NaN must have
// been ruled out before.
inline int clamp_to_int(double v, int limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return static_cast<int>(v);
}

// A window point as a pixel, clamped to the box limit. False when the window
// is degenerate or the point is not a number.
inline bool map_point(double x, double y, int* px, int* py) {
  if (!state.window.valid) return false;
  // The usual case, both well inside the box limit: round to the nearest
  // pixel by a plain conversion, which is what snap and clamp_to_int give
  // there.
  const double wx = window_to_pixel_x(x) + 0.5;
  const double wy = window_to_pixel_y(y) + 0.5;
  if (wx > -kBoxLimit && wx < kBoxLimit && wy > -kBoxLimit && wy < kBoxLimit) {
    const int ix = static_cast<int>(wx);
    const int iy = static_cast<int>(wy);
    *px = ix > wx ? ix - 1 : ix;
    *py = iy > wy ? iy - 1 : iy;
    return true;
  }
  double sx = snap(window_to_pixel_x(x));
  double sy = snap(window_to_pixel_y(y));
  if (std::isnan(sx) || std::isnan(sy)) return false;
  *px = clamp_to_int(sx, kBoxLimit);
  *py = clamp_to_int(sy, kBoxLimit);
  return true;
}

// The characters on the screen (vga_glyph_notes.cpp): a glyph drawn at
// pixel (x, y); an image taken of a box, and put back with its top left
// corner at (x, y), carrying the glyphs inside it.
void note_glyph(int x, int y, unsigned char code, uint8_t ink, uint8_t paper);
void note_image_taken(const unsigned char* buffer, long long left, long long top, long long width, long long height);
void note_image_put(const unsigned char* buffer, long long x, long long y);

// Draws a line between two pixel positions that are integral or NaN and at
// most kFarAway from the screen, in the drawing colour and line style, the
// style starting afresh at (x0, y0).
void draw_styled_line(double x0, double y0, double x1, double y1);

// The ellipse inscribed in the box [x0, x1] x [y0, y1] (x0 <= x1, y0 <= y1,
// corners included): every pixel of its outline, or of its filled area,
// for which keep(x, y) holds is set in the drawing colour. keep may be null.
using PixelFilter = bool (*)(int x, int y, const void* context);
void draw_ellipse_box(bool fill, int x0, int y0, int x1, int y1, PixelFilter keep, const void* context);

}  // namespace vga
