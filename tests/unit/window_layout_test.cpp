// The picture's scale and place in the window, and the pointer mapped back.
#include <gtest/gtest.h>

#include "platform/host/desktop/window_layout.h"

namespace {

struct ScaleCase {
  int width, height, scale;
};

TEST(DesktopLayout, LargestWholeScaleThatFits) {
  const ScaleCase cases[] = {
      {640, 480, 1},   {1024, 768, 1},  {1279, 1024, 1}, {1280, 959, 1}, {1280, 960, 2},
      {1920, 1080, 2}, {1920, 1440, 3}, {3840, 2160, 4}, {320, 200, 1},  {0, 0, 1},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(largest_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

TEST(DesktopLayout, PictureIsCentredWithBars) {
  const ScreenLayout wide = fit_screen(1500, 1000);  // scale 2: 1280x960
  EXPECT_EQ(wide.scale, 2);
  EXPECT_EQ(wide.left, 110);
  EXPECT_EQ(wide.top, 20);
  const ScreenLayout exact = fit_screen(640, 480);
  EXPECT_EQ(exact.left, 0);
  EXPECT_EQ(exact.top, 0);
}

TEST(DesktopLayout, WindowPositionsMapToScreenPixels) {
  const ScreenLayout layout = fit_screen(1500, 1000);  // scale 2 at (110, 20)
  struct Case {
    int wx, wy, x, y;
  };
  const Case cases[] = {
      {110, 20, 0, 0},        // the picture's first pixel
      {111, 21, 0, 0},        // still inside it
      {112, 22, 1, 1},        // the next one
      {1389, 979, 639, 479},  // the last pixel
      {1390, 980, 640, 480},  // just beyond: as far as the driver goes
      {1499, 999, 640, 480},  // far beyond clamps there
      {109, 19, 0, 0},        // left of and above the picture clamp to 0
      {-500, -7, 0, 0},       // outside the window (a drag)
  };
  for (const Case& c : cases) {
    const ScreenPoint p = window_to_screen(layout, c.wx, c.wy);
    EXPECT_EQ(p.x, c.x) << c.wx;
    EXPECT_EQ(p.y, c.y) << c.wy;
  }
}

TEST(DesktopLayout, WarpTargetsMapBackToTheSamePixel) {
  for (int scale : {1, 2, 3, 5}) {
    const ScreenLayout layout = fit_screen(640 * scale + 33, 480 * scale + 17);
    ASSERT_EQ(layout.scale, scale);
    for (int x : {0, 1, 319, 320, 639, 640}) {
      const ScreenPoint w = screen_to_window(layout, x, x * 3 / 4);
      const ScreenPoint back = window_to_screen(layout, w.x, w.y);
      EXPECT_EQ(back.x, x) << "scale " << scale;
      EXPECT_EQ(back.y, x * 3 / 4) << "scale " << scale;
    }
  }
}

}  // namespace
