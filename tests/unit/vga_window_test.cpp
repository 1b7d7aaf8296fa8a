// The window mapping: window corners onto the screen's corner pixels, y up or
// down, and back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/vga.h"

namespace {

// Checks the conversion between window coordinates and pixels in both directions, mostly by
// drawing a point and looking for the pixel it lit. A window is set first; its edges fall on the
// centres of the outermost pixels, so its width spans 639 steps and its height 479. `lands_at()`
// clears the screen before each point and relies on the drawing colour 15 and background 0 that
// `SetUp` leaves. Windows with no usable width or height are refused, and window drawing then does
// nothing until a good one is set.
class VgaWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_reset();
    gfx_set_mode(kModeGraphics);
  }
  static uint8_t pixel(int x, int y) { return vga_pixels()[y * 640 + x]; }
  // Where a window point lands: the single pixel a point draws.
  static bool lands_at(double x, double y, int px, int py) {
    // Removes the point of the previous call, which could otherwise make a wrong position look
    // right.
    gfx_clear_screen(0);
    gfx_set_pixel_w(x, y);
    return pixel(px, py) == 15;
  }
};

// Awkward decimal corners: x_left + (x_right - x_left) is not x_right in
// double, so an exact inverse has to measure from both edges.
constexpr double kLeft = -5.058333333333334;
constexpr double kRight = 0.275;
constexpr double kBottom = -0.1;
constexpr double kTop = 0.7;

// The first y corner lies on row 479 when `invert` is 1 and on row 0 when it is 0; x is not
// affected.
TEST_F(VgaWindow, CornersMapToCornerPixelsAndBackExactly) {
  struct Case {
    short invert;
    int bottom_row;  // the row of y1 (the first y corner)
    int top_row;     // the row of y2
  };
  for (Case c : {Case{1, 479, 0}, Case{0, 0, 479}}) {
    SCOPED_TRACE(c.invert);
    ASSERT_EQ(gfx_set_window(c.invert, kLeft, kBottom, kRight, kTop), 1);
    EXPECT_TRUE(lands_at(kLeft, kBottom, 0, c.bottom_row));
    EXPECT_TRUE(lands_at(kRight, kBottom, 639, c.bottom_row));
    EXPECT_TRUE(lands_at(kLeft, kTop, 0, c.top_row));
    EXPECT_TRUE(lands_at(kRight, kTop, 639, c.top_row));

    // The way back is compared with plain equality, not a tolerance: the edge pixels must return
    // the very doubles given to `gfx_set_window`.
    WindowPoint p = gfx_pixel_to_window(0, static_cast<short>(c.bottom_row));
    EXPECT_EQ(p.x, kLeft);
    EXPECT_EQ(p.y, kBottom);
    p = gfx_pixel_to_window(639, static_cast<short>(c.top_row));
    EXPECT_EQ(p.x, kRight);
    EXPECT_EQ(p.y, kTop);
    // The other two corners pair the edges differently, which shows that x and y are mapped
    // independently.
    p = gfx_pixel_to_window(639, static_cast<short>(c.bottom_row));
    EXPECT_EQ(p.x, kRight);
    EXPECT_EQ(p.y, kBottom);
    p = gfx_pixel_to_window(0, static_cast<short>(c.top_row));
    EXPECT_EQ(p.x, kLeft);
    EXPECT_EQ(p.y, kTop);
  }
}

TEST_F(VgaWindow, CentreMapsToTheMiddlePixelAndBackWithinAPixel) {
  for (short invert : {1, 0}) {
    SCOPED_TRACE(invert);
    gfx_set_window(invert, kLeft, kBottom, kRight, kTop);
    double cx = (kLeft + kRight) / 2;
    double cy = (kBottom + kTop) / 2;
    // 319.5 and 239.5 round up.
    EXPECT_TRUE(lands_at(cx, cy, 320, 240));
    WindowPoint p = gfx_pixel_to_window(320, 240);
    // Divided by 639, not 640, because the first and last pixels sit exactly on the window's
    // edges.
    double pixel_w = (kRight - kLeft) / 639;
    double pixel_h = (kTop - kBottom) / 479;
    EXPECT_NEAR(p.x, cx + pixel_w / 2, 1e-12);
    // Row 240 is half a pixel below the true middle at 239.5. Lower on the screen means a smaller
    // y when y grows upward and a larger one otherwise, hence the sign.
    EXPECT_NEAR(p.y, invert ? cy - pixel_h / 2 : cy + pixel_h / 2, 1e-12);
  }
}

TEST_F(VgaWindow, RoundsToTheNearestPixel) {
  gfx_set_window(0, 0.0, 0.0, 63.9, 47.9);  // ten pixels a unit
  // 1.04 becomes 10.4 and goes down to 10, while 2.06 becomes 20.6 and goes up to 21; the next
  // line swaps the directions, so neither axis can simply truncate.
  EXPECT_TRUE(lands_at(1.04, 2.06, 10, 21));
  EXPECT_TRUE(lands_at(1.06, 2.04, 11, 20));
}

TEST_F(VgaWindow, MenuRectangleOfAFourByThreeWindowCoversPixels0To160By0To48) {
  // The narrow example job: ds 1, wt 0.25, oglength 3.
  double x_right = 0.25 * 1.1;
  double y_top = 2.0;
  double y_bottom = -2.0;
  double height = y_top - y_bottom;
  double width = 4 * height / 3;
  double x_left = x_right - width;
  gfx_set_window(1, x_left, y_bottom, x_right, y_top);
  double menu_right = x_left + width * 0.25;
  // Three text rows of 16 pixels out of 480: 3 * 4 * 16 / 480 = 0.4 window units, so the bottom is
  // at 1.6. That maps to 0.1 * 479 = 47.9, row 48.
  double menu_bottom = y_top - 3 * height * 16 / 480;
  EXPECT_EQ(gfx_image_size_w(x_left, y_top, menu_right, menu_bottom), 4 + 161 * 49);

  gfx_rectangle_w(kFigureFill, x_left, y_top, menu_right, menu_bottom);
  // Both loops go one pixel past the rectangle, to row 49 and column 161, to catch a fill that is
  // too large.
  for (int y = 0; y <= 49; ++y) {
    for (int x = 0; x <= 161; ++x) {
      ASSERT_EQ(pixel(x, y), (x <= 160 && y <= 48) ? 15 : 0) << x << "," << y;
    }
  }
}

TEST_F(VgaWindow, WindowToPixelIsWhereAPointIsDrawn) {
  for (short invert : {1, 0}) {
    SCOPED_TRACE(invert);
    gfx_set_window(invert, kLeft, kBottom, kRight, kTop);
    for (double fx : {0.0, 0.2501, 0.5, 0.999}) {
      for (double fy : {0.0, 0.1, 0.5, 1.0}) {
        const double x = kLeft + fx * (kRight - kLeft);
        const double y = kBottom + fy * (kTop - kBottom);
        short px = -1, py = -1;
        ASSERT_TRUE(gfx_window_to_pixel(x, y, &px, &py));
        // Ties the conversion to the drawing calls: a caller may use the returned pixel to predict
        // where a point appears.
        EXPECT_TRUE(lands_at(x, y, px, py)) << x << "," << y;
      }
    }
  }
  gfx_set_window(1, kLeft, kBottom, kRight, kTop);
  short px = 7, py = 7;
  // Far and infinite coordinates are accepted and held at 16384, which fits a short; only a result
  // that is not a number fails.
  EXPECT_TRUE(gfx_window_to_pixel(1e300, -std::numeric_limits<double>::infinity(), &px, &py));
  EXPECT_EQ(px, 16384);
  EXPECT_EQ(py, 16384);  // y grows upward: far below is far down the screen
  // 7 is a marker. Both refused calls below must leave the outputs alone, which the last two
  // checks confirm.
  px = py = 7;
  EXPECT_FALSE(gfx_window_to_pixel(std::numeric_limits<double>::quiet_NaN(), 0, &px, &py));
  gfx_set_window(1, 1, 1, 1, 2);  // no width
  EXPECT_FALSE(gfx_window_to_pixel(1, 1, &px, &py));
  EXPECT_EQ(px, 7);
  EXPECT_EQ(py, 7);
}

TEST_F(VgaWindow, BeforeAnyWindowIsSetTheWindowIsThePixelSpace) {
  // y runs downward here, as pixel rows do: 33.0 lands on row 33, not on 479 - 33.
  EXPECT_TRUE(lands_at(17.0, 33.0, 17, 33));
  EXPECT_TRUE(lands_at(639.0, 479.0, 639, 479));
  WindowPoint p = gfx_pixel_to_window(123, 456);
  EXPECT_EQ(p.x, 123.0);
  EXPECT_EQ(p.y, 456.0);
}

TEST_F(VgaWindow, DegenerateWindowIsRefusedAndWindowDrawingDrawsNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x1, y1, x2, y2;
  };
  const Case cases[] = {
      {1, 0, 1, 5}, {0, 2, 5, 2}, {0, 0, 0, 0}, {-inf, 0, 1, 1}, {0, 0, nan, 1}, {0, 0, 1, inf}, {-1e308, 0, 1e308, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2);
    // A refused window also puts the previous one out of use; if the pixel space stayed in force,
    // the fill for 0,2 to 5,2 would light pixels.
    EXPECT_EQ(gfx_set_window(1, c.x1, c.y1, c.x2, c.y2), 0);
    gfx_clear_screen(0);
    gfx_rectangle_w(kFigureFill, c.x1, c.y1, c.x2, c.y2);
    gfx_ellipse_w(kFigureFill, c.x1, c.y1, c.x2, c.y2);
    gfx_arc_w(c.x1, c.y1, c.x2, c.y2, c.x1, c.y1, c.x2, c.y2);
    gfx_set_pixel_w(c.x1, c.y1);
    gfx_move_to_w(c.x1, c.y1);
    gfx_line_to_w(c.x2, c.y2);
    // On a blank screen no pixel of colour 15 would stop this fill, so a single accepted start
    // point would flood everything.
    gfx_flood_fill_w(c.x1, c.y1, 15);
    // Just the header: without a usable window the image has no pixels.
    EXPECT_EQ(gfx_image_size_w(c.x1, c.y1, c.x2, c.y2), 4);
    const uint8_t* p = vga_pixels();
    EXPECT_TRUE(std::all_of(p, p + 640 * 480, [](uint8_t v) { return v == 0; }));
  }
  // A good window makes window drawing work again.
  EXPECT_EQ(gfx_set_window(0, 0, 0, 639, 479), 1);
  EXPECT_TRUE(lands_at(5, 6, 5, 6));
}

}  // namespace
