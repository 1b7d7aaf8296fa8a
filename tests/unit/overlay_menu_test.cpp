#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/records.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/mouse_access.h"
#include "ui/overlay_menu.h"
#include "view/draw_helpers.h"
#include "view/view_setup.h"

namespace {

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vga_pixels(), vga_pixels() + 640 * 480); }

class OverlayMenuTest : public ::testing::Test {
 protected:
  OverlayMenuTest() {
    job_params.ds = 1;
    job_params.wt = 0.25f;
    job_params.oglength = 3;
    setup_view();
    // Something under the menu worth putting back: stripes of every colour.
    for (short x = 0; x < 640; x += 3) draw_line_px(x, 0, static_cast<short>(639 - x), 479, x % 16);
  }
  ScratchDir dir;
  InstalledFakeHost fake;
};

TEST_F(OverlayMenuTest, HidingPutsThePictureBackExactly) {
  const std::vector<uint8_t> before = screen();
  show_menu();
  EXPECT_EQ(menu_visible, 1);
  const std::vector<uint8_t> shown = screen();
  EXPECT_NE(shown, before);
  // The box covers 161 by 49 pixels from the corner and nothing else.
  for (int y = 0; y < 480; y++) {
    for (int x = 0; x < 640; x++) {
      const size_t i = static_cast<size_t>(y * 640 + x);
      if (x > 160 || y > 48) {
        ASSERT_EQ(shown[i], before[i]) << x << "," << y;
      } else {
        ASSERT_TRUE(shown[i] == 0 || shown[i] == 6) << x << "," << y;
      }
    }
  }
  hide_menu();
  EXPECT_EQ(menu_visible, 0);
  EXPECT_EQ(screen(), before);
}

TEST_F(OverlayMenuTest, LinesAreDrawnInTheMenuColour) {
  show_menu();
  // Each line has text pixels in colour 6 in its own row of cells, and the
  // third line ("Redraw", 6 characters) none beyond its 6th cell.
  for (int row = 0; row < 3; row++) {
    int lit = 0;
    for (int y = row * 16; y < row * 16 + 16; y++)
      for (int x = 0; x < 160; x++) lit += vga_pixels()[y * 640 + x] == 6;
    EXPECT_GT(lit, 20) << "row " << row + 1;
  }
  for (int y = 32; y < 48; y++)
    for (int x = 48; x <= 160; x++) ASSERT_EQ(vga_pixels()[y * 640 + x], 0);
}

TEST_F(OverlayMenuTest, HidingMovesThePointerBackAndBalancesTheCount) {
  const int count = mouse_visibility_count();
  fake.host.current = PointerState{400, 300, 0};
  show_menu();
  EXPECT_EQ(mouse_visibility_count(), count);
  EXPECT_EQ(menu_pointer_pos.x, 400);
  EXPECT_EQ(menu_pointer_pos.y, 300);
  fake.host.current = PointerState{10, 20, 0};
  hide_menu();
  EXPECT_EQ(mouse_visibility_count(), count);
  EXPECT_EQ(fake.host.current.x, 400);
  EXPECT_EQ(fake.host.current.y, 300);
}

}  // namespace
