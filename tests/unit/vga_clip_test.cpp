// Wild coordinates: every window operation with huge, infinite and NaN
// values, and every pixel operation at the ends of the 16-bit range. Nothing
// may crash or hang, and what lies on the screen is still drawn.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <limits>
#include <vector>

#include "platform/vga.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kWild[] = {1e300, -1e300, kInf, -kInf, kNaN, DBL_MAX, -DBL_MAX, 0.0, 320.0};
const short kWildShort[] = {SHRT_MIN, SHRT_MAX, -1, 0, 639, 640, 479, 480, 200};

// Each test starts from a reset adapter in graphics mode, so the pen, window, colour and line
// style of one test do not reach the next. The framebuffer is read as 640 x 480 bytes, one per
// pixel, row after row.
class VgaClip : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_reset();
    gfx_set_mode(kModeGraphics);
  }
  static bool lit(int x, int y) { return vga_pixels()[y * 640 + x] != 0; }
  // Both x0 and x1 are included.
  static bool row_lit(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
      if (!lit(x, y)) return false;
    return true;
  }
};

TEST_F(VgaClip, EveryWindowOperationSurvivesEveryWildValue) {
  // Room for a header of 4 bytes and two bytes per pixel of a full screen, 614404 in all.
  std::vector<unsigned char> buffer(4 + 640 * 480 * 2);
  for (short invert : {0, 1}) {
    gfx_set_window(invert, -10.0, -5.0, 10.0, 5.0);
    for (double a : kWild) {
      for (double b : kWild) {
        // NaN is not equal to itself, so the pair of two NaNs is drawn dotted, while other equal
        // pairs are drawn solid.
        gfx_set_line_style((a == b) ? 0xFFFF : 0xAAAA);
        gfx_move_to_w(a, b);
        gfx_line_to_w(b, a);
        gfx_line_to_w(0.0, a);
        gfx_rectangle_w(kFigureOutline, a, b, 1.0, 1.0);
        gfx_rectangle_w(kFigureFill, 0.5, a, b, 0.5);
        gfx_ellipse_w(kFigureOutline, a, b, -a, -b);
        gfx_ellipse_w(kFigureFill, 0.0, 0.0, a, b);
        gfx_arc_w(a, b, -a, -b, b, a, a, b);
        gfx_arc_w(-1, -1, 1, 1, a, b, b, a);
        gfx_set_pixel_w(a, b);
        gfx_flood_fill_w(a, b, 15);
        int32_t size = gfx_image_size_w(a, b, 1.0, 2.0);
        ASSERT_GE(size, 4);
        // The image is fetched only when its reported size fits, as the corners may span far more
        // than the buffer holds. The put depends on the get before it, which fills in the header
        // it reads.
        if (static_cast<size_t>(size) <= buffer.size()) {
          gfx_get_image_w(a, b, 1.0, 2.0, buffer.data());
          gfx_put_image_w(a, b, buffer.data(), kImageOverwrite);
        }
        // a == a is false only for NaN, which therefore picks -5, a pixel left of the screen.
        gfx_pixel_to_window(static_cast<short>(a == a ? 5 : -5), 7);
      }
    }
  }
}

TEST_F(VgaClip, EveryPixelOperationSurvivesTheEndsOfTheShortRange) {
  std::vector<unsigned char> buffer(4 + 640 * 480 * 4);
  for (short a : kWildShort) {
    for (short b : kWildShort) {
      gfx_move_to(a, b);
      gfx_line_to(b, a);
      gfx_rectangle(kFigureOutline, a, b, SHRT_MAX, SHRT_MIN);
      gfx_rectangle(kFigureFill, a, b, 100, 100);
      // The sum is done in int and stays in range at both ends: SHRT_MIN becomes 32767 and
      // SHRT_MAX becomes -32768. A plain -a would not fit a short for SHRT_MIN.
      gfx_ellipse(kFigureOutline, a, b, static_cast<short>(-a - 1), static_cast<short>(-b - 1));
      gfx_ellipse(kFigureFill, a, b, 300, 200);
      gfx_set_pixel(a, b);
      gfx_flood_fill(a, b, static_cast<short>(a));
      int32_t size = gfx_image_size(a, b, 300, 200);
      ASSERT_GE(size, 4);
      if (static_cast<size_t>(size) <= buffer.size()) {
        gfx_get_image(a, b, 300, 200, buffer.data());
        gfx_put_image(a, b, buffer.data(), kImageOverwrite);
      }
      gfx_set_text_pos(a, b);
      gfx_out_text("wild");
    }
  }
}

TEST_F(VgaClip, LinesToFarPointsDrawTheirOnScreenPart) {
  // This window maps each coordinate to the pixel of the same number, so the expectations below
  // can be read as pixels.
  gfx_set_window(0, 0.0, 0.0, 639.0, 479.0);
  for (double far : {1e300, kInf, DBL_MAX, 1e7}) {
    SCOPED_TRACE(far);
    gfx_clear_screen(0);
    gfx_move_to_w(100.0, 50.0);
    gfx_line_to_w(far, 50.0);
    EXPECT_TRUE(row_lit(50, 100, 639));
    // The pixel just before the start stays dark: cutting the far end must not move the near one.
    EXPECT_FALSE(lit(99, 50));

    gfx_clear_screen(0);
    gfx_move_to_w(-far, 60.0);
    gfx_line_to_w(100.0, 60.0);
    EXPECT_TRUE(row_lit(60, 0, 100));
    EXPECT_FALSE(lit(101, 60));

    // A vertical line through the whole screen, both ends far away.
    gfx_clear_screen(0);
    gfx_move_to_w(30.0, -far);
    gfx_line_to_w(30.0, far);
    for (int y = 0; y < 480; ++y) ASSERT_TRUE(lit(30, y)) << y;
    EXPECT_FALSE(lit(29, 240));
    EXPECT_FALSE(lit(31, 240));
  }
}

TEST_F(VgaClip, NotANumberDrawsNothingAndBreaksOnlyItsOwnLines) {
  gfx_move_to_w(10.0, 10.0);
  // Nothing is drawn, but the pen moves to the NaN point. The next line is therefore lost too, yet
  // it leaves the pen at (50, 10), from where the last line of the test draws again.
  gfx_line_to_w(kNaN, 10.0);
  gfx_line_to_w(50.0, 10.0);  // from a point that is not a number
  gfx_rectangle_w(kFigureFill, kNaN, 0.0, 100.0, 100.0);
  gfx_ellipse_w(kFigureFill, 0.0, kNaN, 100.0, 100.0);
  gfx_set_pixel_w(kNaN, kNaN);
  const uint8_t* p = vga_pixels();
  EXPECT_TRUE(std::all_of(p, p + 640 * 480, [](uint8_t v) { return v == 0; }));
  gfx_line_to_w(60.0, 10.0);  // the pen is a number again
  EXPECT_TRUE(row_lit(10, 50, 60));
}

TEST_F(VgaClip, FarFiguresDrawTheirOnScreenPart) {
  gfx_set_window(0, 0.0, 0.0, 639.0, 479.0);
  gfx_rectangle_w(kFigureFill, 600.0, 400.0, 1e300, kInf);
  EXPECT_TRUE(lit(600, 400));
  EXPECT_TRUE(lit(639, 479));
  EXPECT_FALSE(lit(599, 479));

  gfx_clear_screen(0);
  gfx_rectangle_w(kFigureOutline, -kInf, 100.0, 200.0, 300.0);
  EXPECT_TRUE(row_lit(100, 0, 200));
  EXPECT_TRUE(row_lit(300, 0, 200));
  EXPECT_TRUE(lit(200, 200));
  // The edge must be dropped, not pulled in to column 0, where it would show as a false line.
  EXPECT_FALSE(lit(0, 200));  // the left edge is far off the screen

  gfx_clear_screen(0);
  gfx_rectangle(kFigureFill, SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX);
  // The same pointer serves the checks after the later clears, so the framebuffer must stay at one
  // address.
  const uint8_t* p = vga_pixels();
  EXPECT_TRUE(std::all_of(p, p + 640 * 480, [](uint8_t v) { return v == 15; }));

  // An ellipse far larger than the screen, centred on it, fills it all.
  gfx_clear_screen(0);
  // The corners are 2e300 apart, so squaring the radii in double would overflow to infinity.
  gfx_ellipse_w(kFigureFill, -1e300, -1e300, 1e300, 1e300);
  EXPECT_TRUE(std::all_of(p, p + 640 * 480, [](uint8_t v) { return v == 15; }));
  gfx_clear_screen(0);
  gfx_ellipse(kFigureFill, SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX);
  EXPECT_TRUE(std::all_of(p, p + 640 * 480, [](uint8_t v) { return v == 15; }));
}

}  // namespace
