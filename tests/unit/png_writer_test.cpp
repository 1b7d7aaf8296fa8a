// The PNG writer, checked by reading its files back with a small reader of
// stored deflate blocks that verifies every CRC and the Adler-32.
#include "platform/host/png_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  Bytes rgb;
};

uint32_t u32_be(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

uint32_t crc32_bitwise(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

uint32_t adler32_plain(const Bytes& data) {
  uint64_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return static_cast<uint32_t>(b << 16 | a);
}

// Fails the test (and returns nothing) on anything a PNG reader would reject.
std::optional<Image> read_stored_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature.begin(), signature.end(), file.begin())) {
    ADD_FAILURE() << "no PNG signature";
    return std::nullopt;
  }
  Image image;
  Bytes zlib;
  bool ended = false;
  for (size_t at = 8; at < file.size() && !ended;) {
    if (file.size() - at < 12) break;
    uint32_t length = u32_be(&file[at]);
    std::string type(file.begin() + at + 4, file.begin() + at + 8);
    if (file.size() - at - 12 < length) break;
    const uint8_t* data = &file[at + 8];
    EXPECT_EQ(u32_be(data + length), crc32_bitwise(&file[at + 4], length + 4)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(length, 13u);
      image.width = u32_be(data);
      image.height = u32_be(data + 4);
      EXPECT_EQ(Bytes(data + 8, data + 13), (Bytes{8, 2, 0, 0, 0}));
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), data, data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended || zlib.size() < 6 || (zlib[0] * 256 + zlib[1]) % 31 != 0 || (zlib[0] & 0x0F) != 8) {
    ADD_FAILURE() << "bad chunk sequence or zlib header";
    return std::nullopt;
  }
  Bytes raw;
  size_t at = 2;
  for (bool last = false; !last;) {
    if (zlib.size() - at < 5 || (zlib[at] & 0x06) != 0) {
      ADD_FAILURE() << "not a stored block at " << at;
      return std::nullopt;
    }
    last = zlib[at] & 1;
    uint32_t len = zlib[at + 1] | zlib[at + 2] << 8;
    uint32_t nlen = zlib[at + 3] | zlib[at + 4] << 8;
    EXPECT_EQ(len ^ 0xFFFF, nlen);
    at += 5;
    if (zlib.size() - at < len) return std::nullopt;
    raw.insert(raw.end(), zlib.begin() + at, zlib.begin() + at + len);
    at += len;
  }
  EXPECT_EQ(zlib.size() - at, 4u);
  EXPECT_EQ(u32_be(&zlib[at]), adler32_plain(raw));
  size_t row = image.width * 3 + 1;
  if (raw.size() != row * image.height) {
    ADD_FAILURE() << "wrong amount of image data";
    return std::nullopt;
  }
  for (uint32_t y = 0; y < image.height; ++y) {
    EXPECT_EQ(raw[y * row], 0) << "filter of row " << y;
    image.rgb.insert(image.rgb.end(), raw.begin() + y * row + 1, raw.begin() + (y + 1) * row);
  }
  return image;
}

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("png_writer_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string path(const char* name) const { return (dir / name).string(); }

  std::filesystem::path dir;
};

TEST_F(PngWriterTest, AFewPixelsComeBackExactly) {
  const Bytes rgb{0, 0, 0, 255, 255, 255, 170, 0, 255,  //
                  1, 2, 3, 254, 128, 127, 170, 170, 170};
  ASSERT_TRUE(write_png_rgb(path("small.png"), 3, 2, rgb.data()));
  std::optional<Image> image = read_stored_png(path("small.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_EQ(image->rgb, rgb);
}

// A full screen needs many stored blocks (at most 65535 bytes each).
TEST_F(PngWriterTest, AScreenSizedImageSpansSeveralBlocks) {
  Bytes rgb(640 * 480 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 1000);
  ASSERT_TRUE(write_png_rgb(path("screen.png"), 640, 480, rgb.data()));
  std::optional<Image> image = read_stored_png(path("screen.png"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640u);
  EXPECT_EQ(image->height, 480u);
  EXPECT_EQ(image->rgb, rgb);
}

TEST_F(PngWriterTest, RefusesWhatCannotBeWritten) {
  const Bytes rgb(12, 0);
  EXPECT_FALSE(write_png_rgb(path("no/such/dir/x.png"), 2, 2, rgb.data()));
  EXPECT_FALSE(write_png_rgb(path("empty.png"), 0, 2, rgb.data()));
  EXPECT_FALSE(write_png_rgb(path("negative.png"), 2, -1, rgb.data()));
  EXPECT_FALSE(std::filesystem::exists(path("empty.png")));
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(write_png_rgb("/dev/full", 2, 2, rgb.data()));
  }
}

}  // namespace
