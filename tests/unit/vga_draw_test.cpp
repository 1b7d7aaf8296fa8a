// Lines, line styles, rectangles, ellipses, the arc and flood fill, on the
// pixels they leave in the framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/vga.h"

namespace {

// Each test begins with a reset and a clear graphics screen. The helpers read the framebuffer
// directly, so a test sees the pixels themselves and not what a drawing call reports.
class VgaDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_reset();
    gfx_set_mode(kModeGraphics);
  }
  static uint8_t pixel(int x, int y) { return vga_pixels()[y * 640 + x]; }
  static bool lit(int x, int y) { return pixel(x, y) != 0; }
  // Counting the whole screen catches stray pixels that checks at chosen points would miss.
  static int lit_count() {
    int n = 0;
    for (int i = 0; i < 640 * 480; ++i) n += vga_pixels()[i] != 0;
    return n;
  }
  static void line(short x0, short y0, short x1, short y1) {
    gfx_move_to(x0, y0);
    gfx_line_to(x1, y1);
  }
};

TEST_F(VgaDraw, LinesIncludeBothEndsAndOnePixelPerStep) {
  struct Case {
    short x0, y0, x1, y1;
  };
  const Case cases[] = {{10, 10, 50, 10},  {10, 50, 10, 10},  {0, 0, 30, 30},
                        {100, 20, 40, 45}, {7, 300, 19, 200}, {5, 5, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    gfx_clear_screen(0);
    line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_TRUE(lit(c.x0, c.y0));
    EXPECT_TRUE(lit(c.x1, c.y1));
    // The longer axis sets the number of steps: from (100, 20) to (40, 45) it is max(60, 25) = 60,
    // so 61 pixels. The line from (5, 5) to itself has 0 steps and lights one.
    int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    EXPECT_EQ(lit_count(), steps + 1);
  }
}

TEST_F(VgaDraw, LineToContinuesFromWhereTheLastLineEnded) {
  gfx_move_to(10, 10);
  gfx_line_to(20, 10);
  gfx_line_to(20, 30);
  EXPECT_TRUE(lit(15, 10));
  EXPECT_TRUE(lit(20, 20));
  // The first line lights 11 pixels and the second 21, but they share the corner (20, 10), which
  // counts once.
  EXPECT_EQ(lit_count(), 11 + 20);
}

TEST_F(VgaDraw, DottedStyleDrawsEveryOtherStepFromTheStartOfEachLine) {
  struct Case {
    short x0, y0, x1, y1;
  };
  // Horizontal, vertical and diagonal, forwards and backwards.
  const Case cases[] = {{10, 10, 40, 10}, {40, 12, 10, 12},     {30, 50, 30, 90},
                        {32, 90, 32, 50}, {100, 100, 130, 130}, {200, 130, 170, 100}};
  // 0xAAAA has bits 15, 13, 11 and so on set, which lights the even steps. The style is set once
  // and must outlast the clears in the loop.
  gfx_set_line_style(0xAAAA);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    gfx_clear_screen(0);
    line(c.x0, c.y0, c.x1, c.y1);
    int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
    // sx and sy are -1, 0 or 1, so the loop walks from the line's start to its end whichever way
    // it runs.
    int sx = (c.x1 > c.x0) - (c.x1 < c.x0);
    int sy = (c.y1 > c.y0) - (c.y1 < c.y0);
    for (int i = 0; i <= steps; ++i) {
      EXPECT_EQ(lit(c.x0 + sx * i, c.y0 + sy * i), i % 2 == 0) << "step " << i;
    }
    // Both ends of an even number of steps are lit: 30 steps give 16 pixels, 40 give 21.
    EXPECT_EQ(lit_count(), steps / 2 + 1);
  }
}

TEST_F(VgaDraw, StyleMaskIsReadFromBitFifteenDown) {
  gfx_set_line_style(0xF000);  // four on, twelve off
  line(0, 0, 39, 0);
  // Lit are 0 to 3, 16 to 19 and 32 to 35, so the mask also has to repeat after 16 pixels.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(lit(x, 0), x % 16 < 4) << x;
}

TEST_F(VgaDraw, ClippingKeepsTheDotsWhereTheWholeLineWouldHaveThem) {
  gfx_set_line_style(0xC000);  // two on, fourteen off: a period of 16
  // Horizontal lines from left of the screen to x = 100. Near starts run through the exact path,
  // far ones are cut first.
  for (double x0 : {-5.0, -37.0, -32768.0, -1000003.0, -123456789.0}) {
    SCOPED_TRACE(x0);
    gfx_clear_screen(0);
    gfx_move_to_w(x0, 20.0);
    gfx_line_to_w(100.0, 20.0);
    for (int x = 0; x <= 100; ++x) {
      // Steps are counted from the true start, off the screen. From -37, x = 0 is step 37, and 37
      // % 16 = 5 is dark; x = 11 is step 48, which begins a new period and is lit.
      long long step = static_cast<long long>(x - x0);
      ASSERT_EQ(lit(x, 20), step % 16 < 2) << "x " << x;
    }
  }
  // The same for a diagonal entering through the top edge.
  gfx_clear_screen(0);
  gfx_move_to(-3, -7);
  gfx_line_to(60, 56);
  // Step 7 is the first on the screen, at (4, 0); step 63 is the end point (60, 56).
  for (int i = 7; i <= 63; ++i) EXPECT_EQ(lit(-3 + i, -7 + i), i % 16 < 2) << i;
}

TEST_F(VgaDraw, RectanglesIncludeBothCornersInAnyOrder) {
  const short corners[][4] = {{10, 20, 30, 25}, {30, 25, 10, 20}, {30, 20, 10, 25}};
  for (const auto& c : corners) {
    gfx_clear_screen(0);
    gfx_rectangle(kFigureFill, c[0], c[1], c[2], c[3]);
    // The box is 21 pixels wide and 6 high with both corners included.
    EXPECT_EQ(lit_count(), 21 * 6);
    EXPECT_TRUE(lit(10, 20));
    EXPECT_TRUE(lit(30, 25));
    EXPECT_FALSE(lit(31, 25));
    EXPECT_FALSE(lit(30, 26));

    gfx_clear_screen(0);
    gfx_rectangle(kFigureOutline, c[0], c[1], c[2], c[3]);
    // Two full rows of 21, and 4 pixels on either side between them, so the corners are not
    // counted twice.
    EXPECT_EQ(lit_count(), 2 * 21 + 2 * 4);
    EXPECT_TRUE(lit(10, 20));
    EXPECT_TRUE(lit(30, 25));
    EXPECT_TRUE(lit(10, 25));
    EXPECT_TRUE(lit(30, 20));
    EXPECT_FALSE(lit(20, 22));
  }
}

TEST_F(VgaDraw, DegenerateRectanglesAreLinesOrPoints) {
  gfx_rectangle(kFigureOutline, 50, 60, 50, 60);
  EXPECT_EQ(lit_count(), 1);
  gfx_clear_screen(0);
  gfx_rectangle(kFigureOutline, 50, 60, 80, 60);
  EXPECT_EQ(lit_count(), 31);
}

TEST_F(VgaDraw, DottedOutlineRestartsAtEveryEdge) {
  gfx_set_line_style(0xAAAA);
  // The top edge is 11 pixels long: a style carried on from it into the next
  // edge would start that edge with a gap.
  gfx_rectangle(kFigureOutline, 10, 10, 20, 15);
  // The corners are left to the checks below. On the sides, y = 15 is step 5, a gap; the corner is
  // lit all the same because the bottom edge has an even step there.
  for (int x = 11; x < 20; ++x) {
    EXPECT_EQ(lit(x, 10), (x - 10) % 2 == 0) << x;
    EXPECT_EQ(lit(x, 15), (x - 10) % 2 == 0) << x;
  }
  for (int y = 11; y < 15; ++y) {
    EXPECT_EQ(lit(10, y), (y - 10) % 2 == 0) << y;
    EXPECT_EQ(lit(20, y), (y - 10) % 2 == 0) << y;
  }
  EXPECT_TRUE(lit(10, 10));
  EXPECT_TRUE(lit(20, 10));
  EXPECT_TRUE(lit(10, 15));
  EXPECT_TRUE(lit(20, 15));
}

TEST_F(VgaDraw, UnknownFigureModesDrawNothing) {
  gfx_rectangle(0, 10, 10, 20, 20);
  gfx_ellipse(7, 10, 10, 20, 20);
  EXPECT_EQ(lit_count(), 0);
}

struct Box {
  short x0, y0, x1, y1;
};

// Boxes of odd and even widths and heights, flat and tall ones.
const Box kEllipseBoxes[] = {{100, 100, 120, 120}, {100, 100, 131, 117}, {50, 60, 51, 160},
                             {10, 10, 210, 40},    {300, 200, 303, 202}, {0, 0, 639, 479}};

// Holds the lit pixels of the whole screen against box b: none outside it, each with its mirror
// images, and all four sides touched. A failed ASSERT leaves only this function, so the caller
// goes on to its next box.
void expect_symmetric_and_inside(const Box& b) {
  int rows_with_pixels = 0;
  bool left_touched = false, right_touched = false;
  for (int y = 0; y < 480; ++y) {
    bool row_has = false;
    for (int x = 0; x < 640; ++x) {
      bool on = vga_pixels()[y * 640 + x] != 0;
      if (!on) continue;
      row_has = true;
      left_touched |= x == b.x0;
      right_touched |= x == b.x1;
      // This has to come before the mirror checks: only for a pixel inside the box do mx and my
      // stay inside it, and so inside the framebuffer.
      ASSERT_TRUE(x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) << x << "," << y;
      // In the box from 100 to 131, x = 100 mirrors to 131 and 115 to 116, so even widths need no
      // middle column.
      int mx = b.x0 + b.x1 - x;
      int my = b.y0 + b.y1 - y;
      ASSERT_NE(vga_pixels()[y * 640 + mx], 0) << "mirror x of " << x << "," << y;
      ASSERT_NE(vga_pixels()[my * 640 + x], 0) << "mirror y of " << x << "," << y;
    }
    rows_with_pixels += row_has;
  }
  EXPECT_EQ(rows_with_pixels, b.y1 - b.y0 + 1);  // touches top and bottom
  EXPECT_TRUE(left_touched);
  EXPECT_TRUE(right_touched);
}

TEST_F(VgaDraw, EllipsesAreSymmetricAndTouchTheirBoxFromInside) {
  for (const Box& b : kEllipseBoxes) {
    for (short mode : {kFigureOutline, kFigureFill}) {
      SCOPED_TRACE(testing::Message() << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1 << " mode " << mode);
      gfx_clear_screen(0);
      gfx_ellipse(mode, b.x1, b.y0, b.x0, b.y1);  // corners in any order
      expect_symmetric_and_inside(b);
    }
  }
}

TEST_F(VgaDraw, EllipseOutlineIsTheEdgeOfTheFilledEllipse) {
  const Box b{200, 100, 260, 140};
  gfx_ellipse(kFigureFill, b.x0, b.y0, b.x1, b.y1);
  // A copy is needed because the outline is drawn into the same framebuffer after the clear.
  std::vector<uint8_t> filled(vga_pixels(), vga_pixels() + 640 * 480);
  gfx_clear_screen(0);
  gfx_ellipse(kFigureOutline, b.x0, b.y0, b.x1, b.y1);
  auto in_fill = [&](int x, int y) { return filled[y * 640 + x] != 0; };
  // The loops go one pixel beyond the box to see that nothing is drawn there. The neighbour
  // lookups reach one further, which this box, well inside the screen, allows.
  for (int y = b.y0 - 1; y <= b.y1 + 1; ++y) {
    int runs = 0;
    for (int x = b.x0 - 1; x <= b.x1 + 1; ++x) {
      if (in_fill(x, y) && !in_fill(x - 1, y)) ++runs;
      // A filled pixel belongs to the edge when one of its four direct neighbours is open; an open
      // diagonal neighbour alone does not count.
      bool edge =
          in_fill(x, y) && (!in_fill(x - 1, y) || !in_fill(x + 1, y) || !in_fill(x, y - 1) || !in_fill(x, y + 1));
      ASSERT_EQ(lit(x, y), edge) << x << "," << y;
    }
    EXPECT_LE(runs, 1) << "row " << y << " has a hole";
  }
  // The centre is open.
  EXPECT_FALSE(lit(230, 120));
}

// An ellipse with no width or height becomes a line with both ends: 50 to 90 gives 41 pixels, 40
// to 90 gives 51.
TEST_F(VgaDraw, FlatAndPointEllipses) {
  gfx_ellipse(kFigureOutline, 40, 50, 40, 90);
  EXPECT_EQ(lit_count(), 41);
  gfx_clear_screen(0);
  gfx_ellipse(kFigureFill, 40, 50, 90, 50);
  EXPECT_EQ(lit_count(), 51);
  gfx_clear_screen(0);
  gfx_ellipse(kFigureOutline, 40, 50, 40, 50);
  EXPECT_EQ(lit_count(), 1);
  EXPECT_TRUE(lit(40, 50));
}

TEST_F(VgaDraw, ArcRunsCounterClockwiseOnTheScreen) {
  gfx_set_window(1, 0, 0, 639, 479);  // window y upward; pixel row = 479 - y
  // Circle in the box 200..300 x 189..289 (window), centre (250, 239).
  struct Case {
    // Start and end points give only directions from the centre. (400, 239) lies far outside the
    // circle of radius 50 and simply means east.
    double sx, sy, ex, ey;
    bool upper_right, upper_left, lower_left, lower_right;
  };
  const Case cases[] = {
      {400, 239, 250, 400, true, false, false, false},  // east to north
      {250, 400, 400, 239, false, true, true, true},    // north to east: three quarters
      {100, 239, 400, 239, false, false, true, true},   // west to east: the lower half
      {260, 239, 300, 239, true, true, true, true},     // the same ray: all of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " -> " << c.ex << "," << c.ey);
    gfx_clear_screen(0);
    gfx_arc_w(200, 189, 300, 289, c.sx, c.sy, c.ex, c.ey);
    // Quadrant samples on the circle at 45 degrees: 50 / sqrt 2 = 35 pixels.
    auto any_near = [](int x, int y) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (lit(x + dx, y + dy)) return true;
      return false;
    };
    // The centre's row is 240 once y is flipped. Upper samples therefore take row - 35 = 205 and
    // lower ones 275.
    int row = 479 - 239;
    EXPECT_EQ(any_near(250 + 35, row - 35), c.upper_right);
    EXPECT_EQ(any_near(250 - 35, row - 35), c.upper_left);
    EXPECT_EQ(any_near(250 - 35, row + 35), c.lower_left);
    EXPECT_EQ(any_near(250 + 35, row + 35), c.lower_right);
  }
}

TEST_F(VgaDraw, ArcIsPartOfTheEllipseOutline) {
  gfx_ellipse(kFigureOutline, 100, 100, 180, 160);
  std::vector<uint8_t> outline(vga_pixels(), vga_pixels() + 640 * 480);
  gfx_clear_screen(0);
  gfx_arc_w(100, 100, 180, 160, 0, 0, 639, 0);  // pixel-space window: y down
  int arc = 0;
  for (int i = 0; i < 640 * 480; ++i) {
    if (vga_pixels()[i] == 0) continue;
    ++arc;
    ASSERT_NE(outline[i], 0) << i;
  }
  // An arc that drew nothing would pass the loop above, so a minimum length is asked for.
  EXPECT_GT(arc, 20);
}

TEST_F(VgaDraw, FloodFillStopsAtTheBoundaryColour) {
  gfx_set_colour(4);
  gfx_rectangle(kFigureOutline, 100, 100, 200, 150);
  gfx_ellipse(kFigureOutline, 300, 100, 400, 200);
  gfx_set_colour(9);
  gfx_set_pixel(150, 120);  // another colour inside is filled over
  gfx_set_colour(2);
  // The last argument is the colour that stops the fill, not the one it paints with; that is the
  // current colour, 2.
  gfx_flood_fill(120, 110, 4);
  gfx_flood_fill_w(350, 150, 4);
  for (int y = 95; y <= 155; ++y) {
    for (int x = 95; x <= 205; ++x) {
      // The expected colour is worked out for each pixel, five beyond the rectangle on every side,
      // so a leak through the border would show.
      bool border = (x == 100 || x == 200) && y >= 100 && y <= 150;
      border |= (y == 100 || y == 150) && x >= 100 && x <= 200;
      bool inside = x > 100 && x < 200 && y > 100 && y < 150;
      ASSERT_EQ(pixel(x, y), border ? 4 : inside ? 2 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(pixel(350, 150), 2);
  EXPECT_EQ(pixel(350, 101), 2);
  EXPECT_EQ(pixel(299, 150), 0);
  // From the centre (350, 150) this point is 45 away on both axes, about 64 in all, beyond the
  // radius of 50.
  EXPECT_EQ(pixel(305, 105), 0);  // outside the ellipse, inside its box
}

TEST_F(VgaDraw, FloodFillOfAMazeAndOfTheWholeScreen) {
  // A comb: vertical walls from alternate sides, so the region winds.
  gfx_set_colour(4);
  for (short x = 20; x < 620; x += 20) {
    // Odd walls, at 20, 60 and so on, leave a gap below row 400; even ones, at 40, 80 and so on,
    // leave one above row 80. The fill has to go down and up in turn to reach the right side.
    if ((x / 20) % 2)
      line(x, 0, x, 400);
    else
      line(x, 80, x, 479);
  }
  gfx_set_colour(14);
  gfx_flood_fill(5, 5, 4);
  int unfilled = 0;
  // The walls have colour 4, so a pixel still at 0 can only be part of the region that the fill
  // missed.
  for (int i = 0; i < 640 * 480; ++i) unfilled += vga_pixels()[i] == 0;
  EXPECT_EQ(unfilled, 0);

  gfx_clear_screen(0);
  gfx_set_colour(0);  // filling with the colour already there still ends
  gfx_flood_fill(320, 240, 4);
  EXPECT_EQ(lit_count(), 0);
  gfx_set_colour(7);
  // No pixel has the boundary colour 4 now, so the fill must stop at the screen's edges, starting
  // from its last pixel.
  gfx_flood_fill(639, 479, 4);
  EXPECT_EQ(lit_count(), 640 * 480);
}

TEST_F(VgaDraw, FloodFillFromTheBoundaryOrOffTheScreenDoesNothing) {
  gfx_set_colour(4);
  line(0, 10, 639, 10);
  gfx_set_colour(2);
  // The first start lies on the boundary itself; the other three are just off the left, right and
  // bottom edges.
  gfx_flood_fill(30, 10, 4);
  gfx_flood_fill(-1, 50, 4);
  gfx_flood_fill(640, 50, 4);
  gfx_flood_fill(30, 480, 4);
  // Only the line's own 640 pixels may be lit.
  EXPECT_EQ(lit_count(), 640);
  EXPECT_EQ(pixel(30, 50), 0);
}

}  // namespace
