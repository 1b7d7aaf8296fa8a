// png_writer: a 16-colour picture as a PNG, to a file or into memory,
// through libpng, which is loaded when the first picture is encoded
// (png_calls.cpp): a run that writes none never loads it.
//
// The screen has sixteen colours, so a snapshot is stored as what it is: a
// 4-bit palette image (a few KB for 640x480, where 8-bit RGB takes 900 KB).
//
//   std::vector<uint8_t> indices(width * height);   // row after row
//   PngColour palette[16] = {...};
//   bool ok = write_png_palette16("screen.png", width, height, indices.data(), palette);
#pragma once

#include <cstdint>
#include <string>

struct PngColour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
};

constexpr int kPngPaletteSize = 16;

class LazyLibrary;
// libpng, opened the first time it is asked for; the writers below return
// false when it is not usable.
const LazyLibrary& png_library();

// Writes the image: each pixel is the palette entry named by the low four
// bits of its index. False when the file cannot be created or written, or
// the size is not a valid image size.
bool write_png_palette16(const std::string& path, int width, int height, const uint8_t* indices,
                         const PngColour palette[kPngPaletteSize]);

// The same PNG into *png (for the kitty graphics protocol); false as above.
bool encode_png_palette16(int width, int height, const uint8_t* indices, const PngColour palette[kPngPaletteSize],
                          std::string* png);
