#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/records.h"
#include "platform/mouse.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/mouse_access.h"
#include "ui/overlay_menu.h"
#include "ui/screen_setup.h"
#include "view/draw_helpers.h"
#include "view/view_setup.h"

namespace {

std::vector<uint8_t> screen() { return std::vector<uint8_t>(vga_pixels(), vga_pixels() + 640 * 480); }

// Sets up the view for a job and draws something under the menu worth
// putting back: stripes of every colour.
void set_up_striped_view(float ds, float wt, float oglength) {
  job_params.ds = ds;
  job_params.wt = wt;
  job_params.oglength = oglength;
  setup_screen();
  for (short x = 0; x < 640; x += 3) draw_line_px(x, 0, static_cast<short>(639 - x), 479, x % 16);
}

class OverlayMenuTest : public ::testing::Test {
 protected:
  OverlayMenuTest() { set_up_striped_view(1, 0.25f, 3); }
  ScratchDir dir;
  InstalledFakeHost fake;
};

// The window's axes run either way: a negative ds turns y downward (the
// narrow branch keeps y_top = 2 ds), a wide job with negative wt and
// oglength keeps x_left right of x_right.
struct Orientation {
  const char* name;
  float ds, wt, oglength;
};
constexpr Orientation kOrientations[] = {
    {"y up, x right", 1, 0.25f, 3},
    {"y down", -1, 0.25f, 3},
    {"x leftward", 0.01f, -1, -1},
};

TEST_F(OverlayMenuTest, HidingPutsThePictureBackExactlyInEveryOrientation) {
  for (const Orientation& o : kOrientations) {
    SCOPED_TRACE(o.name);
    set_up_striped_view(o.ds, o.wt, o.oglength);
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
    // Shown and hidden again, the same.
    show_menu();
    EXPECT_EQ(screen(), shown);
    hide_menu();
    EXPECT_EQ(screen(), before);
  }
}

TEST_F(OverlayMenuTest, TheBoxHoldsItsLastColumnAndRowInEveryOrientation) {
  const struct {
    int x, y;
    bool on;
  } pixels[] = {
      {0, 0, true},      {160, 0, true},   {0, 48, true},  {160, 48, true},  {80, 24, true},
      {161, 0, false},   {161, 48, false}, {0, 49, false}, {160, 49, false}, {161, 49, false},
      {640, 480, false}, {-1, 0, false},   {0, -1, false},
  };
  for (const Orientation& o : kOrientations) {
    SCOPED_TRACE(o.name);
    set_up_striped_view(o.ds, o.wt, o.oglength);
    for (const auto& p : pixels) EXPECT_EQ(menu_box_holds(p.x, p.y), p.on) << p.x << "," << p.y;
  }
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
