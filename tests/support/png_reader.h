// Reads the 8-bit RGB PNG files that the scripted host writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, row after row
  uint32_t at(int x, int y) const {  // 0xRRGGBB
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

// False when the file is missing or not an 8-bit RGB PNG without interlace.
bool read_png_rgb(const std::string& path, RgbImage* image);
