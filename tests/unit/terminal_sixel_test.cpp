// A sixel image as the terminal reads it: colour registers in whole
// percent, rounded to the nearest, and bands of six pixel rows, each but the
// last followed by the next-band mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/terminal/terminal_sixel.h"

namespace {

TEST(TerminalSixel, RegistersAreTheNearestWholePercent) {
  const struct {
    uint32_t level;  // of each channel, 0-255
    const char* percent;
  } cases[] = {{0, "0"}, {1, "0"}, {2, "1"}, {128, "50"}, {170, "67"}, {254, "100"}, {255, "100"}};
  for (const auto& c : cases) {
    uint32_t rgb[256] = {};
    rgb[0] = c.level << 16 | c.level << 8 | c.level;
    const std::vector<uint8_t> pixels(6, 0);
    std::string out;
    encode_sixel(pixels, 1, 6, rgb, false, out);
    const std::string p = c.percent;
    EXPECT_NE(out.find("#0;2;" + p + ";" + p + ";" + p), std::string::npos) << c.level << ": " << out;
  }
}

TEST(TerminalSixel, EachBandButTheLastIsFollowedByTheNextBandMark) {
  uint32_t rgb[256] = {};
  rgb[1] = 0xFFFFFF;
  for (const int height : {6, 12, 18, 13}) {
    const std::vector<uint8_t> pixels(static_cast<size_t>(4 * height), 1);
    std::string out;
    encode_sixel(pixels, 4, height, rgb, false, out);
    const size_t data = out.find('q');
    ASSERT_NE(data, std::string::npos);
    const std::string body = out.substr(data, out.find("\x1b\\", data) - data);
    EXPECT_EQ(std::count(body.begin(), body.end(), '-'), (height + 5) / 6 - 1) << height << ": " << out;
  }
}

}  // namespace
