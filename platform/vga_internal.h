// vga_internal: the state the vga_*.cpp files share, and the small helpers
// that every drawing operation needs (window mapping, clamping, plotting).
//
// Coordinates travel as doubles until the last moment: a window coordinate
// may be anything a double can hold, so it is mapped, rounded and clamped in
// double and only then turned into an integer.
#pragma once

#include <array>
#include <climits>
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
// the drawing colour and the line style, and its box in pixels; packed in
// three words, since every figure of a long job is compared with the last.
struct FigureKey {
  uint64_t look = 0;  // kind 0: no figure
  uint64_t first_corner = 0;
  uint64_t second_corner = 0;

  FigureKey() = default;
  FigureKey(int kind, short mode, int x0, int y0, int x1, int y1, uint8_t colour, unsigned short line_style)
      : look(static_cast<uint64_t>(static_cast<uint8_t>(kind)) |
             static_cast<uint64_t>(static_cast<uint16_t>(mode)) << 8 | static_cast<uint64_t>(colour) << 24 |
             static_cast<uint64_t>(line_style) << 32),
        first_corner(corner(x0, y0)),
        second_corner(corner(x1, y1)) {}

  static uint64_t corner(int x, int y) {
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
  }

  bool operator==(const FigureKey& other) const {
    return ((look ^ other.look) | (first_corner ^ other.first_corner) | (second_corner ^ other.second_corner)) == 0;
  }
};

// Window coordinates known to map to one pixel along one axis. A bounded
// cell holds every window coordinate that maps to its pixel, from the least
// to the greatest (found by the mapping itself, vga_cells.cpp); an unbounded
// one holds the one coordinate seen, until the pixel is met again and its
// bounds are worth finding. Empty when least > greatest.
struct PixelCell {
  double least = 1;
  double greatest = 0;
  int pixel = 0;
  bool bounded = false;
};

// Each kind of coordinate keeps a cell of its own, so that a long job's
// coordinates, each moving by a hair from one call to the next (the tool's
// corners at every pass, the pen along the outline), find their pixel in
// the cell they left it in.
enum class CellSlot { kFirstCorner, kSecondCorner, kPen, kPoint, kCount };

struct WindowCells {
  static constexpr int kSlots = static_cast<int>(CellSlot::kCount);
  PixelCell x[kSlots];
  PixelCell y[kSlots];
};

enum class Axis { kX, kY };

// The screen's pixels, one index a byte, row after row. Apart from the
// state below, so that it lies in zeroed memory: a run that never shows
// them maps no 300 KB of them from the program's file, and only the pages
// drawn on are ever touched.
extern uint8_t screen[kWidth * kHeight];

struct State {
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
  WindowCells cells;      // of the window in force
  bool shortcuts = true;  // vga_use_shortcuts
};

extern State state;

// Sets what a mode change resets: background, colours, line style, text
// position and current position.
void reset_drawing_state();

// Tells the host that pixels or palette changed.
inline void frame_changed() {
  ++state.changes;
  host().frame_changed(vga::screen, state.palette.data());
}

// A rectangle or an ellipse sets a fixed set of pixels to the drawing
// colour. Drawn again right after itself, with no change of any pixel in
// between, it sets nothing new, and is skipped: the tool is drawn once per
// pass and moves by a fraction of a pixel, so a long job draws the same
// figure thousands of times in a row. The host still hears of the drawing,
// so that a long run stays responsive.
inline bool repeats_last_figure(const FigureKey& key) {
  if (!(state.shortcuts && key == state.last_figure && state.changes == state.changes_at_last_figure)) return false;
  host().frame_changed(vga::screen, state.palette.data());
  return true;
}

// Called right after a figure's own frame_changed().
inline void remember_figure(const FigureKey& key) {
  state.last_figure = key;
  state.changes_at_last_figure = state.changes;
}

inline bool on_screen(long long x, long long y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

inline void put_pixel(int x, int y, uint8_t colour) { vga::screen[y * kWidth + x] = colour; }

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

// The pixel of a window coordinate along one axis when the mapping puts it
// well inside the box limit, where a plain conversion rounds it (what snap
// and clamp_to_int give there); kNoPixel elsewhere and for NaN.
constexpr int kNoPixel = INT32_MIN;

inline int pixel_within_reach(double v, Axis axis) {
  const double w = (axis == Axis::kX ? window_to_pixel_x(v) : window_to_pixel_y(v)) + 0.5;
  if (!(w > -kBoxLimit && w < kBoxLimit)) return kNoPixel;
  const int i = static_cast<int>(w);
  return i > w ? i - 1 : i;
}

// The pixel of v, which its cell does not hold, mapped; and what the cell
// learns of it (vga_cells.cpp).
int map_past_cell(PixelCell& cell, Axis axis, double v);

// Forgets every cell: the window changed.
inline void forget_cells() { state.cells = WindowCells{}; }

// The pixel of v along one axis when it lies within reach, else kNoPixel.
// A cell's pixel is the one the mapping gives: the mapping is monotonic (a
// subtraction, a product and a quotient, each rounded, then the rounding
// to a pixel), so every value between two that map to one pixel maps to it
// too. A coordinate outside its cell is mapped, and its pixel met again
// gets its bounds; a new one starts the cell afresh.
[[gnu::always_inline]] inline int pixel_along(double v, Axis axis, CellSlot slot) {
  PixelCell& cell = (axis == Axis::kX ? state.cells.x : state.cells.y)[static_cast<int>(slot)];
  if (v >= cell.least && v <= cell.greatest) return cell.pixel;
  return map_past_cell(cell, axis, v);
}

// A snapped pixel coordinate clamped to +-limit, as an int. NaN must have
// been ruled out before.
inline int clamp_to_int(double v, int limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return static_cast<int>(v);
}

// A window point far from the screen as a pixel, clamped to the box limit.
bool map_far_point(double x, double y, int* px, int* py);

// A window point as a pixel, clamped to the box limit, the slot saying
// which cells it takes its pixel from. False when the window is degenerate
// or the point is not a number.
[[gnu::always_inline]] inline bool map_point(double x, double y, int* px, int* py, CellSlot slot) {
  if (!state.window.valid) return false;
  const int ix = pixel_along(x, Axis::kX, slot);
  const int iy = pixel_along(y, Axis::kY, slot);
  if (ix == kNoPixel || iy == kNoPixel) return map_far_point(x, y, px, py);
  *px = ix;
  *py = iy;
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
