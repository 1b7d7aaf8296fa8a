// The report file "OGIVE.OUT": the job values, a legend and one row per pass
// (compound rest setting c, diameter of the cut d, depth of cut doc).
#pragma once

#include <cstddef>
#include <cstdint>

void write_report_header();
void write_report_row(int16_t i, double c, double d, double doc);

// The room one row takes at most: the largest double has 309 digits before
// the point, so every field fits in 320 characters.
inline constexpr size_t kReportFieldRoom = 320;
inline constexpr size_t kReportRowRoom = 4 * (3 + kReportFieldRoom) + 2;

// One row as write_report_row writes it, "%4d   %5.3f   %5.3f   %5.3f\n",
// into row (kReportRowRoom characters) with its terminating zero; returns
// its length. The shop sheet prints the same text, so paper and OGIVE.OUT
// cannot disagree.
size_t format_report_row(char* row, int16_t i, double c, double d, double doc);
