#include <gtest/gtest.h>

#include <cmath>

#include "base/records.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/overlay_menu.h"
#include "ui/screen_setup.h"
#include "view/view_setup.h"

namespace {

TEST(FitWindow, NarrowJobGrowsToTheLeft) {
  const WindowExtents w = fit_window(1, 0.25f, 3);
  EXPECT_DOUBLE_EQ(w.x_right, 0.275);
  EXPECT_DOUBLE_EQ(w.y_top, 2);
  EXPECT_DOUBLE_EQ(w.y_bottom, -2);
  EXPECT_DOUBLE_EQ(w.height, 4);
  EXPECT_DOUBLE_EQ(w.width, 16.0 / 3);
  EXPECT_NEAR(w.x_left, -5.0583, 1e-4);
}

TEST(FitWindow, WideJobGrowsUpAndDown) {
  const WindowExtents w = fit_window(1, 0.25f, 10);
  EXPECT_DOUBLE_EQ(w.x_left, -11);
  EXPECT_DOUBLE_EQ(w.x_right, static_cast<double>(0.25f) * 1.1);
  EXPECT_DOUBLE_EQ(w.width, 11.275);
  EXPECT_NEAR(w.y_top, 4.2281, 1e-4);
  EXPECT_DOUBLE_EQ(w.y_bottom, -w.y_top);
}

TEST(FitWindow, ExactlyFourThirdsTakesTheNarrowBranch) {
  // These single-precision values give a width of exactly 4/3 of the height.
  const float oglength = 0.06917968392372131f;
  const float ds = 0.014268309809267521f;
  const double width = static_cast<double>(oglength) * 1.1;
  ASSERT_EQ(width, 4 * (4 * static_cast<double>(ds)) / 3);
  const WindowExtents w = fit_window(ds, 0, oglength);
  EXPECT_EQ(w.y_top, 2 * static_cast<double>(ds));  // the y extents stay
  EXPECT_EQ(w.width, width);
  EXPECT_EQ(w.x_left, 0 - width);

  // With a tool the branches part: the narrow one works the left edge out
  // again from the right edge and the width, which rounds to a value one
  // unit off the edge the wide one would keep.
  const float tool_ds = 0.392794668674469f;
  const float tool_wt = 0.28620481491088867f;
  const float tool_oglength = 1.6182541847229004f;
  const double x_right = static_cast<double>(tool_wt) * 1.1;
  const double kept_left = static_cast<double>(tool_oglength) * -1.1;
  const double tool_width = x_right - kept_left;
  ASSERT_EQ(tool_width, 4 * (4 * static_cast<double>(tool_ds)) / 3);
  ASSERT_NE(x_right - tool_width, kept_left);
  const WindowExtents t = fit_window(tool_ds, tool_wt, tool_oglength);
  EXPECT_EQ(t.x_left, x_right - tool_width);
  EXPECT_EQ(t.y_top, 2 * static_cast<double>(tool_ds));

  // A zero-width job: width 0 is narrower than 4/3 of the height.
  const WindowExtents z = fit_window(1, 0, 0);
  EXPECT_DOUBLE_EQ(z.x_right, 0);
  EXPECT_DOUBLE_EQ(z.width, 16.0 / 3);
  EXPECT_DOUBLE_EQ(z.x_left, -16.0 / 3);
}

TEST(SetupView, FillsTheFrameAndTheMenuRectangle) {
  ScratchDir dir;
  InstalledFakeHost fake;
  job_params.ds = 1;
  job_params.wt = 0.25f;
  job_params.oglength = 3;
  setup_screen();
  const ViewFrame& v = view_frame;
  EXPECT_EQ(job_params.stock_radius, 0.5f);
  EXPECT_EQ(v.pixels_x, 640);
  EXPECT_EQ(v.pixels_y, 480);
  EXPECT_NEAR(v.menu_width, 4.0 / 3, 1e-12);
  EXPECT_NEAR(v.menu_height, 0.4, 1e-12);
  EXPECT_DOUBLE_EQ(v.menu_left, v.x_left);
  EXPECT_DOUBLE_EQ(v.menu_top, 2);
  EXPECT_NEAR(v.menu_right, -3.725, 1e-4);
  EXPECT_NEAR(v.menu_bottom, 1.6, 1e-12);
  EXPECT_EQ(menu_visible, 0);
  // Pixels 0 to 160 across (a quarter of 639, rounded) and 0 to 48 down
  // (three text rows of 16, rounded on the 479-pixel span), after the
  // image's 4-byte header.
  EXPECT_EQ(menu_save.size(), 4u + 161u * 49u);
  EXPECT_EQ(vga_mode(), kModeGraphics);
  EXPECT_EQ(vga_palette()[15], 0x003F3F3Fu);
  EXPECT_EQ(vga_palette()[6], (0u << 16) | (47u << 8) | 54u);
}

TEST(Palettes, WhicheverRunsFirstFillsTheTable) {
  ScratchDir dir;
  apply_spectrum_palette();
  apply_palette();
  EXPECT_EQ(vga_palette()[15], (0u << 16) | (31u << 8) | 63u);  // still the spectrum
  ScratchDir again;
  apply_palette();
  apply_spectrum_palette();
  EXPECT_EQ(vga_palette()[15], 0x003F3F3Fu);
  EXPECT_EQ(vga_palette()[2], (42u << 16) | (63u << 8) | 0u);
}

}  // namespace
