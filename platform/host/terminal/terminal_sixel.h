// terminal_sixel: a sixel image of palette indices, for the terminal's
// picture.
//
// A pixel of kLeave keeps what the terminal shows under it (the image's
// background is transparent). The palette's colours are the colour
// registers, exactly, in percent as sixel has them; each band of six rows
// gives each colour in it only the columns from the first to the last it
// paints, repeats run-length coded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kLeave = 0xFF;
constexpr int kSixelColours = 16;

// indices: width x height, row by row, each below kSixelColours or kLeave;
// rgb: the 16 colours as 0xRRGGBB. all_registers: define every colour, not
// only those the image uses.
void encode_sixel(const std::vector<uint8_t>& indices, int width, int height, const uint32_t* rgb, bool all_registers,
                  std::string& out);
