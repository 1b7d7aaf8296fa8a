// Screen images: their size, their layout, and that a get followed by a put
// at the same place gives the screen back exactly, on or off its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/vga.h"

namespace {

// Paints a patterned screen, copies rectangles of it into buffers and draws them back, comparing
// the framebuffer with a copy saved in `original`. An image is a four-byte header, width then
// height, low byte first, followed by one byte per pixel, row by row. The usual path is to size
// the buffer, get the image, blank the screen with `scribble()`, put the image and compare. Every
// test relies on the pattern that `SetUp` leaves, so a test that blanks the screen and then needs
// the pattern again must call `restore_original()`.
class VgaImage : public ::testing::Test {
 protected:
  void SetUp() override {
    vga_reset();
    gfx_set_mode(kModeGraphics);
    // A screen where every pixel differs from its neighbours.
    for (short y = 0; y < 480; ++y) {
      for (short x = 0; x < 640; ++x) {
        // A step right adds 7 and a step down adds 3, modulo 16, so an image put back one pixel
        // off shows up as wrong colours.
        gfx_set_colour(static_cast<short>((x * 7 + y * 3) % 16));
        gfx_set_pixel(x, y);
      }
    }
    original.assign(vga_pixels(), vga_pixels() + 640 * 480);
  }
  static uint8_t pixel(int x, int y) { return vga_pixels()[y * 640 + x]; }
  static void scribble() {
    // Colour 0 is also one of the pattern's sixteen values, so pixels that were 0 look the same
    // before and after; their neighbours reveal a missing put.
    gfx_set_colour(0);
    gfx_rectangle(kFigureFill, 0, 0, 639, 479);
  }
  // Puts the whole original screen back as one image.
  void restore_original() const {
    std::vector<unsigned char> all(4 + original.size());
    // 640 is 0x0280 and 480 is 0x01E0, so the header bytes are 0x80, 0x02, 0xE0, 0x01.
    all[0] = 640 & 0xFF;
    all[1] = 640 >> 8;
    all[2] = 480 & 0xFF;
    all[3] = 480 >> 8;
    std::copy(original.begin(), original.end(), all.begin() + 4);
    gfx_put_image(0, 0, all.data(), kImageOverwrite);
  }
  bool screen_restored() const { return std::equal(original.begin(), original.end(), vga_pixels()); }
  std::vector<uint8_t> original;
};

TEST_F(VgaImage, SizeCountsBothCornersInAnyOrder) {
  EXPECT_EQ(gfx_image_size(10, 20, 10, 20), 4 + 1);
  // Both corners are included: 30 - 10 + 1 = 21 columns by 25 - 20 + 1 = 6 rows, plus the 4 header
  // bytes.
  EXPECT_EQ(gfx_image_size(10, 20, 30, 25), 4 + 21 * 6);
  EXPECT_EQ(gfx_image_size(30, 25, 10, 20), 4 + 21 * 6);
  EXPECT_EQ(gfx_image_size(0, 0, 639, 479), 4 + 640 * 480);
  // 65536 by 65536 pixels is about 4.29e9 bytes, more than a 32-bit int holds, so the size must
  // stop at the maximum instead of wrapping.
  EXPECT_EQ(gfx_image_size(SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX), INT32_MAX);
  EXPECT_EQ(gfx_image_size_w(10.0, 20.0, 30.0, 25.0), 4 + 21 * 6);
}

TEST_F(VgaImage, LayoutIsWidthHeightThenRows) {
  std::vector<unsigned char> buffer(gfx_image_size(300, 2, 302, 1));
  // The corners are given in the opposite order from the size call; the image must still start at
  // its top left pixel, (300, 1).
  gfx_get_image(302, 1, 300, 2, buffer.data());
  ASSERT_EQ(buffer.size(), 4u + 6u);
  EXPECT_EQ(buffer[0] | (buffer[1] << 8), 3);
  EXPECT_EQ(buffer[2] | (buffer[3] << 8), 2);
  EXPECT_EQ(buffer[4], pixel(300, 1));
  EXPECT_EQ(buffer[6], pixel(302, 1));
  // With rows of 3 bytes and no padding, the second row starts at 4 + 3 = 7.
  EXPECT_EQ(buffer[7], pixel(300, 2));
  EXPECT_EQ(buffer[9], pixel(302, 2));

  // A width above 255 is needed to exercise the high byte: 300 is 0x012C, stored as 0x2C, 0x01.
  std::vector<unsigned char> wide(gfx_image_size(0, 0, 299, 0));
  gfx_get_image(0, 0, 299, 0, wide.data());
  EXPECT_EQ(wide[0], 300 & 0xFF);
  EXPECT_EQ(wide[1], 300 >> 8);
}

TEST_F(VgaImage, GetScribblePutRestoresExactly) {
  struct Case {
    short x0, y0, x1, y1;
  };
  // Inside, across each edge, around the whole screen, and wholly off it.
  const Case cases[] = {{100, 50, 260, 98}, {-20, 10, 15, 40},  {620, 460, 700, 500}, {5, -30, 40, 3},
                        {-5, -5, 650, 490}, {700, 10, 720, 20}, {0, 0, 639, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
    std::vector<unsigned char> buffer(gfx_image_size(c.x0, c.y0, c.x1, c.y1));
    gfx_get_image(c.x0, c.y0, c.x1, c.y1, buffer.data());
    scribble();
    // A put takes the image's top left corner, which may be negative; the part off the screen is
    // cut again on the way back.
    gfx_put_image(std::min(c.x0, c.x1), std::min(c.y0, c.y1), buffer.data(), kImageOverwrite);
    // Only the on-screen part is compared. For the case wholly off the screen x would run from 700
    // to 639, so the loop body never runs.
    for (int y = std::max<int>(c.y0, 0); y <= std::min<int>(c.y1, 479); ++y) {
      for (int x = std::max<int>(c.x0, 0); x <= std::min<int>(c.x1, 639); ++x) {
        ASSERT_EQ(pixel(x, y), original[y * 640 + x]) << x << "," << y;
      }
    }
    // The next case reads its image from the screen, so the pattern has to be back before it
    // starts.
    restore_original();
    ASSERT_TRUE(screen_restored());
  }
}

TEST_F(VgaImage, OnlyTheOverwriteActionIsKnown) {
  std::vector<unsigned char> buffer(gfx_image_size(0, 0, 9, 9));
  gfx_get_image(0, 0, 9, 9, buffer.data());
  // The target is offset by 100 both ways, which shifts the pattern by 1000 mod 16 = 8, so a plain
  // copy would change every pixel it touched.
  for (short action : {0, 1, 2, 4, -1}) gfx_put_image(100, 100, buffer.data(), action);
  EXPECT_TRUE(screen_restored());
}

TEST_F(VgaImage, PixelsOffTheScreenAreTakenAsZero) {
  std::vector<unsigned char> buffer(gfx_image_size(-2, 0, 1, 0));
  gfx_get_image(-2, 0, 1, 0, buffer.data());
  EXPECT_EQ(buffer[4], 0);
  EXPECT_EQ(buffer[5], 0);
  // The image keeps its full width of 4: two zero bytes for x = -2 and -1, then the real pixels 0
  // and 1.
  EXPECT_EQ(buffer[6], pixel(0, 0));
  EXPECT_EQ(buffer[7], pixel(1, 0));
}

TEST_F(VgaImage, PutAtAnotherPlaceMovesTheImage) {
  std::vector<unsigned char> buffer(gfx_image_size(10, 10, 19, 14));
  gfx_get_image(10, 10, 19, 14, buffer.data());
  gfx_put_image(635, 300, buffer.data(), kImageOverwrite);  // the right part is cut
  for (int y = 0; y < 5; ++y) {
    // Columns 635 to 639 hold the first 5 of the image's 10 columns; the cut must not shift or
    // wrap the rest.
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(635 + x, 300 + y), original[(10 + y) * 640 + 10 + x]);
  }
  EXPECT_EQ(pixel(634, 300), original[300 * 640 + 634]);
  EXPECT_EQ(pixel(635, 305), original[305 * 640 + 635]);
}

TEST_F(VgaImage, WindowFormsRoundTripTheMenuRectangle) {
  gfx_set_window(1, -5.058333333333334, -2.0, 0.275, 2.0);
  const double left = -5.058333333333334, top = 2.0, right = -3.725, bottom = 1.6;
  std::vector<unsigned char> buffer(gfx_image_size_w(left, top, right, bottom));
  // A quarter of the width is 0.25 * 639 = 159.75, rounded to column 160, and a tenth of the
  // height is 47.9, rounded to row 48; counting column 0 and row 0 gives 161 by 49.
  ASSERT_EQ(buffer.size(), 4u + 161u * 49u);
  gfx_get_image_w(left, top, right, bottom, buffer.data());
  scribble();
  gfx_put_image_w(left, top, buffer.data(), kImageOverwrite);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(pixel(x, y), (x <= 160 && y <= 48) ? original[y * 640 + x] : 0) << x << "," << y;
    }
  }
}

TEST_F(VgaImage, FarWindowImagesStillRoundTripTheirOnScreenPart) {
  gfx_set_window(0, 0.0, 0.0, 639.0, 479.0);
  std::vector<unsigned char> buffer(gfx_image_size_w(-1e300, 100.0, 50.0, 101.0));
  ASSERT_LT(buffer.size(), 4u + 2u * 20000u);  // clamped, not astronomically wide
  gfx_get_image_w(-1e300, 100.0, 50.0, 101.0, buffer.data());
  scribble();
  // The put has to clamp its far left edge exactly as the get did, or the visible columns would
  // land shifted.
  gfx_put_image_w(-1e300, 100.0, buffer.data(), kImageOverwrite);
  for (int x = 0; x <= 50; ++x) {
    ASSERT_EQ(pixel(x, 100), original[100 * 640 + x]) << x;
    ASSERT_EQ(pixel(x, 101), original[101 * 640 + x]) << x;
  }
  EXPECT_EQ(pixel(51, 100), 0);
}

TEST_F(VgaImage, ImagesTooLargeForAnyBufferAreTakenEmpty) {
  unsigned char header[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // The header array is the whole buffer here, so the get may write no pixel bytes at all. A width
  // of 65536 would not fit the two-byte field either.
  gfx_get_image(SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX, header);
  EXPECT_EQ(header[0] | header[1] | header[2] | header[3], 0);
  unsigned char empty[4] = {};
  gfx_put_image(0, 0, empty, kImageOverwrite);
  EXPECT_TRUE(screen_restored());
}

}  // namespace
