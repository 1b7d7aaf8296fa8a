/*
 * Predicts the readout's pixels by drawing the texts with the program's own graphics calls, then
 * turns each colour index into RGB and compares it with the snapshot.
 */
#include "tests/support/readout_oracle.h"

#include <gtest/gtest.h>

#include "app/program_reset.h"
#include "platform/vga.h"
#include "view/draw_helpers.h"
#include "view/view_setup.h"

uint32_t standard_rgb(int index) {
  static const int kLevels[16][3] = {
      {0, 0, 0},    {0, 37, 63},  {0, 63, 42},  {0, 48, 48},  {63, 37, 0},  {63, 0, 37},  {54, 47, 0},  {50, 50, 50},
      {32, 32, 32}, {11, 28, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  };
  uint32_t rgb = 0;
  for (int c = 0; c < 3; c++) {
    // Scales a 0..63 level to 0..255, rounding to nearest: 37 gives 9466 / 63 = 150, and 63 gives
    // 255.
    const int v = (kLevels[index][c] * 255 + 31) / 63;
    rgb = (rgb << 8) | static_cast<uint32_t>(v);
  }
  return rgb;
}

void expect_readout_cells(const RgbImage& shot, const std::vector<std::string>& readouts, int columns) {
  reset_program_state();
  gfx_set_mode(kModeGraphics);
  apply_palette();
  for (const std::string& text : readouts) {
    print_text("               ", 2, 60, 15);
    print_text(text.c_str(), 2, 60, 15);
  }
  for (int y = 16; y < 32; y++) {
    for (int x = 59 * 8; x < (59 + columns) * 8; x++) {
      ASSERT_EQ(shot.at(x, y), standard_rgb(vga_pixels()[y * 640 + x])) << readouts.back() << " at " << x << "," << y;
    }
  }
}
