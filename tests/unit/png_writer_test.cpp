// The PNG writer, checked by reading its files back through libpng: the
// pixels, the size and the 4-bit palette form.
#include "platform/host/shared/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"
#include "tests/support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Sixteen distinct colours, as a snapshot's palette would be.
struct TestPalette {
  PngColour entries[kPngPaletteSize];
  TestPalette() {
    for (int i = 0; i < kPngPaletteSize; ++i) {
      entries[i] = {static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i * 13), static_cast<uint8_t>(i * 5 + 1)};
    }
  }
  Bytes rgb_of(const Bytes& indices) const {
    Bytes rgb;
    for (uint8_t index : indices) {
      const PngColour& c = entries[index & 0x0F];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    return rgb;
  }
};

class PngWriterTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return dir.path() + "/" + name; }
  ScratchDir dir;
};

TEST_F(PngWriterTest, AFewPixelsComeBackExactly) {
  const TestPalette palette;
  const Bytes indices{0, 15, 7,    //
                      1, 8,  14};  // an odd width: the last byte of a row is half used
  ASSERT_TRUE(write_png_palette16(path("small.png"), 3, 2, indices.data(), palette.entries));
  RgbImage image;
  ASSERT_TRUE(read_png_rgb(path("small.png"), &image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.bit_depth, 4);
  EXPECT_EQ(image.colour_type, 3);  // palette
  EXPECT_EQ(image.rgb, palette.rgb_of(indices));
}

// A full screen of every colour; only the low four bits of an index count.
TEST_F(PngWriterTest, AScreenSizedImageComesBackExactly) {
  const TestPalette palette;
  Bytes indices(640 * 480);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7 + i / 1000);
  ASSERT_TRUE(write_png_palette16(path("screen.png"), 640, 480, indices.data(), palette.entries));
  RgbImage image;
  ASSERT_TRUE(read_png_rgb(path("screen.png"), &image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.bit_depth, 4);
  EXPECT_EQ(image.rgb, palette.rgb_of(indices));
}

TEST_F(PngWriterTest, RefusesWhatCannotBeWritten) {
  const TestPalette palette;
  const Bytes indices(4, 0);
  EXPECT_FALSE(write_png_palette16(path("no/such/dir/x.png"), 2, 2, indices.data(), palette.entries));
  EXPECT_FALSE(write_png_palette16(path("empty.png"), 0, 2, indices.data(), palette.entries));
  EXPECT_FALSE(write_png_palette16(path("negative.png"), 2, -1, indices.data(), palette.entries));
  EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(write_png_palette16("/dev/full", 2, 2, indices.data(), palette.entries));
  }
}

}  // namespace
