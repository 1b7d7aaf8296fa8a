// The report file "OGIVE.OUT": the job values, a legend and one row per pass
// (compound rest setting c, diameter of the cut d, depth of cut doc).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt.h"

// One pass's row: its number and the figures c, d and doc.
struct PassRow {
  int16_t pass = 0;
  double c = 0, d = 0, doc = 0;
};

// The text each column got last, with the values known to give it: the
// pass number counts up, and a long job's values move by a hair from row to
// row, so a column's text stays the same for hundreds of rows. One set per
// table being written; a fresh set gives the same text, only slower.
struct ReportColumns {
  CrtIntFieldMemory pass;
  CrtFieldMemory values[3];
};

// The room one row takes at most: the largest double has 309 digits before
// the point, so every field fits in 320 characters.
inline constexpr size_t kReportFieldRoom = 320;
inline constexpr size_t kReportRowRoom = 4 * (3 + kReportFieldRoom) + 2;
inline constexpr int kReportFields = 4;

// One row's text as the report prints it, "%4d   %5.3f   %5.3f   %5.3f",
// without the line end, and where each of its four fields stands in it
// without the spaces that pad it (a field holds no space).
struct ReportRowText {
  char text[kReportRowRoom];  // terminated
  size_t length = 0;
  struct Field {
    size_t start = 0, length = 0;
  } fields[kReportFields];
};

void write_report_header();

// The row's text, each column through its memory in columns. The shop sheet
// prints the same text, so paper and OGIVE.OUT cannot disagree.
void format_report_row(const PassRow& row, ReportColumns& columns, ReportRowText& text);

// The rows of one report: the columns' memories and the last row written,
// which the next row changes in place where it can (only the pass number's
// last digit, when no other field's text changes: nearly every row of a
// fine job). A fresh one gives the same text, only slower.
struct ReportRows {
  ReportColumns columns;
  ReportRowText kept;
  bool kept_valid = false;
};

// The row as one line of OGIVE.OUT, to io_stream, made from the last one.
void write_report_row(const PassRow& row, ReportRows& rows);
