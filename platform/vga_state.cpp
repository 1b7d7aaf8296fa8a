// vga_state: video modes, colours, palette, background, line style, the
// window mapping and the accessors for hosts and tests.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/bios.h"
#include "platform/vga_internal.h"

namespace vga {

// Keeps the screen as one palette index per byte, with pixel (x, y) at y * kWidth + x, and the
// drawing settings beside it in state. The setters below write those settings, the line and text
// code reads them, and a mode switch or vga_reset restores their defaults.
uint8_t screen[kWidth * kHeight];
State state;

namespace {

// Keeps only the three 6-bit levels, so that a host can scale every entry
// without overflowing a byte.
constexpr uint32_t kLevelBits = 0x003F3F3F;

}  // namespace

void reset_drawing_state() {
  state.background = 0;
  state.colour = 15;
  state.text_colour = 15;
  state.line_style = kSolidLine;
  state.text_row = 1;
  state.text_column = 1;
  state.pen_x = 0.0;
  state.pen_y = 0.0;
}

}  // namespace vga

using vga::state;

// Returns the text rows of the new mode, or 0 with nothing changed for an unknown mode. Switching
// to text clears neither the pixels nor the palette, and neither branch resets the window mapping.
short gfx_set_mode(short mode) {
  if (mode == kModeGraphics) {
    state.mode = mode;
    vga::reset_drawing_state();
    std::memset(vga::screen, 0, sizeof vga::screen);
    state.palette = vga::kDefaultPalette;
    host().set_mode(mode);
    bios_mode_set(mode);
    vga::frame_changed();
    return vga::kGraphicsRows;
  }
  if (mode == kModeText) {
    state.mode = mode;
    vga::reset_drawing_state();
    host().set_mode(mode);
    bios_mode_set(mode);
    return vga::kTextModeRows;
  }
  return 0;
}

// Stored unmasked, so the caller gets back exactly what it set; pixel code takes the low 4 bits
// and text attributes the low 3.
int32_t gfx_set_background(int32_t colour) {
  int32_t previous = state.background;
  state.background = colour;
  return previous;
}

void gfx_get_config(VideoConfig* config) {
  if (config == nullptr) return;
  bool graphics = state.mode == kModeGraphics;
  config->pixels_x = graphics ? vga::kWidth : 0;
  config->pixels_y = graphics ? vga::kHeight : 0;
  config->text_columns = vga::kColumns;
  config->text_rows = graphics ? vga::kGraphicsRows : vga::kTextModeRows;
  config->colours = 16;
  config->mode = state.mode;
}

void gfx_set_line_style(unsigned short mask) { state.line_style = mask; }

short gfx_set_colour(short colour) {
  short previous = state.colour;
  // Wraps out-of-range colours instead of refusing them: 17 becomes 1, -1 becomes 15.
  state.colour = static_cast<uint8_t>(colour & 15);
  return previous;
}

short gfx_set_text_colour(short colour) {
  short previous = state.text_colour;
  state.text_colour = static_cast<uint8_t>(colour & 15);
  return previous;
}

// There are no viewports or text windows, so every area is the whole screen.
void gfx_clear_screen(short) {
  if (state.mode == kModeText) {
    // Background 9 with text colour 15 gives 0x1F, because only 3 background bits fit.
    int attribute = ((state.background & 7) << 4) | state.text_colour;
    bios_clear_text_page(static_cast<uint8_t>(attribute));
    return;
  }
  std::memset(vga::screen, state.background & 15, sizeof vga::screen);
  vga::frame_changed();
}

void gfx_remap_palette(const uint32_t* palette16) {
  if (palette16 == nullptr) return;
  // Pixels hold indexes, so new levels recolour what is already drawn. A level byte of 0xFF
  // becomes 0x3F.
  for (int i = 0; i < 16; ++i) state.palette[i] = palette16[i] & vga::kLevelBits;
  vga::frame_changed();
}

short gfx_set_window(short invert, double x1, double y1, double x2, double y2) {
  double x_span = x2 - x1;
  double y_span = invert ? y1 - y2 : y2 - y1;
  // Checking the spans also covers x2 and y2: an infinite or NaN end, or an overflowing
  // difference, leaves a span that is not finite.
  bool usable = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x_span) && std::isfinite(y_span) &&
                x_span != 0.0 && y_span != 0.0;
  vga::Window& w = state.window;
  w.x_left = x1;
  w.x_right = x2;
  // y_top belongs to pixel row 0, and y_span equals y_bottom - y_top either way: 0 to 10 inverted
  // gives top 10, bottom 0, span -10.
  w.y_top = invert ? y2 : y1;
  w.y_bottom = invert ? y1 : y2;
  w.x_span = x_span;
  w.y_span = y_span;
  w.valid = usable;
  vga::forget_cells();
  return usable ? 1 : 0;
}

// Each half of the screen is measured from its own edge, so that both edges
// give back the window's corners exactly.
WindowPoint gfx_pixel_to_window(short x, short y) {
  const vga::Window& w = state.window;
  constexpr int kLastX = vga::kWidth - 1;
  constexpr int kLastY = vga::kHeight - 1;
  WindowPoint p;
  // Column 0 adds nothing to x_left and column kLastX takes nothing from x_right; columns off the
  // screen extrapolate.
  p.x = x <= kLastX / 2 ? w.x_left + x * w.x_span / kLastX : w.x_right - (kLastX - x) * w.x_span / kLastX;
  p.y = y <= kLastY / 2 ? w.y_top + y * w.y_span / kLastY : w.y_bottom - (kLastY - y) * w.y_span / kLastY;
  return p;
}

bool gfx_window_to_pixel(double x, double y, short* px, short* py) {
  int ix, iy;
  // On failure px and py are left unwritten.
  if (!vga::map_point(x, y, &ix, &iy, vga::CellSlot::kPoint)) return false;
  *px = static_cast<short>(std::clamp(ix, -vga::kImageLimit, vga::kImageLimit));
  *py = static_cast<short>(std::clamp(iy, -vga::kImageLimit, vga::kImageLimit));
  return true;
}

const uint8_t* vga_pixels() { return vga::screen; }
const uint32_t* vga_palette() { return state.palette.data(); }
short vga_mode() { return state.mode; }
bool vga_screen_shown() { return host().shows_screen(); }

// Unlike gfx_set_mode, this notifies neither the host nor the BIOS side, and it keeps the
// shortcuts setting.
void vga_reset() {
  state.mode = kModeText;
  vga::reset_drawing_state();
  std::memset(vga::screen, 0, sizeof vga::screen);
  state.palette = vga::kDefaultPalette;
  state.window = vga::Window{};
  vga::forget_cells();
  ++state.changes;  // the cleared screen is a change like any other
}

void vga_use_shortcuts(bool on) {
  state.shortcuts = on;
  vga::forget_cells();
}
