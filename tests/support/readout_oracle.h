// What the coordinate readout shows, worked out apart from the driver: the
// text for a click on a job's window, and the readout cells of a snapshot
// against the same texts drawn by the graphics library here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"

// The readout's text ("%+6.3f,%+6.3f") for a click at pixel (px, py) in the
// window that the program fits to a job with these values.
std::string readout_text(int px, int py, float ds, float wt, float oglength);

// The 0xRRGGBB a snapshot shows for a colour index of the program's palette.
uint32_t standard_rgb(int index);

// Draws the readouts one after another as the program shows them (15
// columns blanked, then the text, at row 2, column 60) on a fresh graphics
// screen, and checks the first `columns` cells of the readout against the
// snapshot. Resets every program-wide record.
void expect_readout_cells(const RgbImage& shot, const std::vector<std::string>& readouts, int columns = 15);
