#include "view/view_setup.h"

#include <cmath>

#include "base/colour_roles.h"
#include "base/job_derived.h"
#include "base/records.h"
#include "platform/vga.h"

namespace {

struct Rgb {
  uint32_t red, green, blue;
};

constexpr Rgb kStandardPalette[16] = {
    {0, 0, 0},    {0, 37, 63},  {0, 63, 42},  {0, 48, 48},  {63, 37, 0},  {63, 0, 37},  {54, 47, 0},  {50, 50, 50},
    {32, 32, 32}, {11, 28, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constexpr Rgb kSpectrumPalette[16] = {
    {0, 0, 0},   {0, 47, 63}, {0, 55, 63}, {0, 63, 63}, {0, 63, 55}, {0, 63, 47}, {0, 63, 39}, {0, 63, 31},
    {39, 63, 0}, {47, 63, 0}, {55, 63, 0}, {63, 63, 0}, {63, 55, 0}, {63, 47, 0}, {63, 39, 0}, {63, 31, 0},
};

uint32_t packed(const Rgb& level) {
  return ((level.blue & 0x3F) << 16) | ((level.green & 0x3F) << 8) | (level.red & 0x3F);
}

// The table is filled once, by whichever palette runs first; later calls of
// either only load it again.
void load_palette(const Rgb (&levels)[16]) {
  if (palette_table[15] == 0) {
    for (int i = 0; i < 16; i++) palette_table[i] = packed(levels[i]);
  }
  gfx_remap_palette(palette_table);
}

}  // namespace

WindowExtents fit_window(float ds, float wt, float oglength) {
  WindowExtents w{};
  w.x_right = static_cast<double>(wt) * 1.1;
  w.x_left = static_cast<double>(oglength) * -1.1;
  w.y_top = 2 * static_cast<double>(ds);
  w.y_bottom = -w.y_top;
  w.width = std::fabs(w.x_right - w.x_left);
  w.height = std::fabs(w.y_top - w.y_bottom);
  if (w.width > 4 * w.height / 3) {
    w.y_top = 3 * w.width / 8;
    w.y_bottom = -w.y_top;
  } else {
    w.width = 4 * w.height / 3;
    w.x_left = w.x_right - w.width;
  }
  return w;
}

void init_graphics_mode() {
  gfx_set_mode(kModeGraphics);
  gfx_set_background(kBackgroundColour);
  VideoConfig config{};
  gfx_get_config(&config);
  gfx_set_line_style(kSolidLine);
  view_frame.pixels_x = config.pixels_x;
  view_frame.pixels_y = config.pixels_y;
}

void apply_palette() { load_palette(kStandardPalette); }

void apply_spectrum_palette() { load_palette(kSpectrumPalette); }

uint32_t standard_palette_entry(int index) { return packed(kStandardPalette[index & 15]); }

void frame_view() {
  ViewFrame& v = view_frame;
  job_params.stock_radius = stock_radius_of(job_params.ds);
  const WindowExtents w = fit_window(job_params.ds, job_params.wt, job_params.oglength);
  v.x_left = w.x_left;
  v.y_bottom = w.y_bottom;
  v.x_right = w.x_right;
  v.y_top = w.y_top;
  // Measured again from the final edges, as setup_view measures them once
  // the window is mapped.
  v.width = std::fabs(v.x_right - v.x_left);
  v.height = std::fabs(v.y_top - v.y_bottom);
}

void setup_view() {
  ViewFrame& v = view_frame;
  frame_view();
  init_graphics_mode();
  apply_palette();
  gfx_set_window(1, v.x_left, v.y_bottom, v.x_right, v.y_top);
  v.width = std::fabs(v.x_right - v.x_left);
  v.height = std::fabs(v.y_top - v.y_bottom);
  v.menu_width = v.width * 0.25;
  v.menu_height = 3 * v.height * 16 / v.pixels_y;
  v.menu_left = v.x_left;
  v.menu_top = v.y_top;
  // The menu hangs from the screen's top left corner whichever way the
  // window's axes run (a negative ds turns y downward, a wide job with
  // negative wt and oglength turns x leftward): its right edge lies toward
  // x_right and its bottom toward y_bottom, so that it covers the same
  // pixels in every orientation and the picture saved under it is the one
  // its top left corner puts back.
  v.menu_right = v.x_right >= v.x_left ? v.menu_left + v.menu_width : v.menu_left - v.menu_width;
  v.menu_bottom = v.y_bottom <= v.y_top ? v.menu_top - v.menu_height : v.menu_top + v.menu_height;
}
