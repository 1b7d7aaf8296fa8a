// The report file "OGIVE.OUT": the job values, a legend and one row per pass
// (compound rest setting c, diameter of the cut d, depth of cut doc).
#pragma once

#include <cstdint>

void write_report_header();
void write_report_row(int16_t i, double c, double d, double doc);
