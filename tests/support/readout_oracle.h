// What the coordinate readout shows, worked out apart from the driver: the
// readout cells of a snapshot against the texts that the tests give (from a
// table of known clicks), drawn by the graphics library here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"

// The 0xRRGGBB a snapshot shows for a colour index of the program's palette.
uint32_t standard_rgb(int index);

// Draws the readouts one after another as the program shows them (15
// columns blanked, then the text, at row 2, column 60) on a fresh graphics
// screen, and checks the first `columns` cells of the readout against the
// snapshot. Resets every program-wide record.
void expect_readout_cells(const RgbImage& shot, const std::vector<std::string>& readouts, int columns = 15);
