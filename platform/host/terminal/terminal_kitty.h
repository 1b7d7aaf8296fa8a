// terminal_kitty: one image of palette indices in the kitty graphics
// protocol, for the terminal's picture.
//
// The protocol takes a PNG: the cells' pixels as a 16-colour palette image,
// a few kilobytes where raw pixels take megabytes. It goes in base64 chunks
// of 4096 bytes, shown over exactly the cells it was made for (nothing
// scaled), each image above the ones before (z), the cursor left where it
// is and the terminal's answers suppressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// indices: width x height, row by row, each below 16; rgb: the 16 colours
// as 0xRRGGBB; cols x rows: the cells the image covers; z: its place in
// the stack of images. Nothing is added when the PNG cannot be made.
void encode_kitty(const std::vector<uint8_t>& indices, int width, int height, int cols, int rows, const uint32_t* rgb,
                  int z, std::string& out);

// Standard base64 (RFC 4648) with padding and no line breaks.
std::string base64(const std::string& bytes);
