/*
 * Draws labels, shapes and lines on the 640 by 480 screen, then reads the pixels back to see what
 * landed where. The fixture sets up the view for one job and floods the screen with colour 5, and
 * changed_pixels reduces whatever a label painted to a bounding box and a count. The last two
 * tests check drawing state instead: the colours in force after the helpers run, and the line
 * style.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "base/records.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"
#include "ui/screen_setup.h"
#include "view/draw_helpers.h"
#include "view/label_stamp.h"
#include "view/view_setup.h"

namespace {

// The pixels that differ from the background colour 5 that fills the screen.
struct Changed {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
};

// On an untouched screen left and top stay INT_MAX and right and bottom stay -1, so the width and
// height checks fail. A pixel painted in colour 5 is not counted.
Changed changed_pixels() {
  Changed c;
  for (int y = 0; y < 480; y++) {
    for (int x = 0; x < 640; x++) {
      if (vga_pixels()[y * 640 + x] == 5) continue;
      c.left = std::min(c.left, x);
      c.right = std::max(c.right, x);
      c.top = std::min(c.top, y);
      c.bottom = std::max(c.bottom, y);
      c.count++;
    }
  }
  return c;
}

class LabelStampTest : public ::testing::Test {
 protected:
  LabelStampTest() {
    job_params.ds = 1;
    job_params.wt = 0.25f;
    job_params.oglength = 3;
    // The job must be set first because the view's scale comes from it. The flood follows, so
    // anything the setup draws is not counted.
    setup_screen();  // 120 pixels a job unit
    draw_rect_px(0, 0, 639, 479, 5, 1);
  }
  ScratchDir dir;
  InstalledFakeHost fake;
};

TEST_F(LabelStampTest, CentredRaisedLabelSitsOnItsPoint) {
  // Column 639 is the last one, so the view's width spans 639 steps. Rows grow downward while job
  // y grows upward, hence y_top minus y below.
  const short x0 = static_cast<short>(std::lround((0 - view_frame.x_left) * 639 / view_frame.width));
  const short y0 = static_cast<short>(std::lround((view_frame.y_top - 1.0) * 479 / view_frame.height));
  draw_label("x=0", 0, 1.0, 2, 1, 1);
  const Changed c = changed_pixels();
  // Three characters of 8 pixels plus one give 25, and a row of 16 plus one gives 17.
  EXPECT_EQ(c.right - c.left + 1, 25);
  EXPECT_EQ(c.bottom - c.top + 1, 17);
  EXPECT_EQ(c.count, 25 * 17);  // opaque: the whole box changed
  EXPECT_NEAR(c.left, x0 - 8, 1);
  EXPECT_NEAR(c.top, y0 - 7, 1);
}

TEST_F(LabelStampTest, PlainLabelHangsFromItsCornerAndLeavesTheScreenCornerAlone) {
  draw_label("stock diam = 1.000", -3.5, 1.5, 2, 0, 0);
  const Changed c = changed_pixels();
  EXPECT_EQ(c.right - c.left + 1, 8 * 18 + 1);
  EXPECT_EQ(c.bottom - c.top + 1, 17);
  EXPECT_GT(c.left, 16 * 8);  // nowhere near the borrowed corner
  EXPECT_GT(c.top, 16);
}

TEST_F(LabelStampTest, EmptyTextStampsAOnePixelBox) {
  draw_label("", 0, 0, 2, 1, 0);
  const Changed c = changed_pixels();
  EXPECT_EQ(c.right - c.left + 1, 1);
  EXPECT_EQ(c.bottom - c.top + 1, 17);
}

TEST_F(LabelStampTest, LabelWiderThanTheScreenIsClipped) {
  const std::string wide(200, 'W');
  draw_label(wide.c_str(), view_frame.x_left, view_frame.y_top, 2, 0, 0);
  const Changed c = changed_pixels();
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.right, 639);
  EXPECT_EQ(c.bottom, 16);
}

TEST_F(LabelStampTest, HelpersPutThePreviousColourBack) {
  gfx_set_colour(9);
  gfx_set_text_colour(4);
  draw_rect(-1, -1, 0, 0, 15, 0);
  draw_line(-1, -1, 0, 0, 12);
  draw_circle(-1, 0, 0.5, 14, 1);
  print_text("abc", 5, 5, 15);
  // The setter returns the colour it replaces, so setting 0 reads back the 9.
  EXPECT_EQ(gfx_set_colour(0), 9);
  EXPECT_EQ(gfx_set_text_colour(0), 4);
}

TEST_F(LabelStampTest, LinesTakeTheStyleInForce) {
  gfx_set_line_style(0xAAAA);
  draw_line_px(100, 200, 140, 200, 15);
  int lit = 0;
  for (int x = 100; x <= 140; x++) lit += vga_pixels()[200 * 640 + x] == 15;
  // The 41 pixels from 100 to 140 alternate. Starting lit, they give 21; starting dark, they would
  // give 20.
  EXPECT_EQ(lit, 21);
}

}  // namespace
