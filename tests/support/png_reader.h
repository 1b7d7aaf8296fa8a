// Reads a PNG (any colour type and depth, no interlace) through libpng, as
// the 8-bit RGB a viewer shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  int bit_depth = 0;                 // as stored in the file
  int colour_type = 0;               // as stored: 3 is a palette image
  std::vector<uint8_t> rgb;          // width * height * 3 bytes, row after row
  uint32_t at(int x, int y) const {  // 0xRRGGBB
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

// False when the file is missing or not a PNG libpng can read.
bool read_png_rgb(const std::string& path, RgbImage* image);

// A snapshot the tests expect to exist: an empty image when it cannot be
// read, which the test's size check then catches.
RgbImage load_snapshot(const std::string& path);
