// png_writer: an RGB image to a PNG file, with no library behind it.
//
// The image data goes into stored (uncompressed) deflate blocks, so the
// file is large but the writer is a page of code: the CRC-32 of every chunk
// and the Adler-32 of the zlib stream are computed here.
//
//   std::vector<uint8_t> rgb(width * height * 3);   // row after row, R G B
//   bool ok = write_png_rgb("screen.png", width, height, rgb.data());
#pragma once

#include <cstdint>
#include <string>

// Writes the image (8 bits per channel, no alpha). False when the file
// cannot be created or written, or the size is not a valid image size.
bool write_png_rgb(const std::string& path, int width, int height, const uint8_t* rgb);
