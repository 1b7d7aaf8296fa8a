// The report's rows as write_report_row puts them together (each made from
// the last one where it can), against the row's format through the general
// formatter: the same bytes for every
// pass number a row can carry and for values of every kind, in the order a
// job writes them (each column moving by a hair) and in no order at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/records.h"
#include "machining/schedule_report.h"
#include "platform/crt.h"
#include "tests/support/test_support.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Row {
  int16_t i;
  double c, d, doc;
};

std::string formatted_row(const Row& r) {
  char text[2048];
  crt_snprintf(text, sizeof text, "%4d   %5.3f   %5.3f   %5.3f\n", r.i, r.c, r.d, r.doc);
  return text;
}

// The fields a row's text hands on are its words: what the report's format
// makes of each value, without the padding.
void expect_fields_are_the_words(const ReportRowText& text, const std::string& formatted) {
  size_t at = 0;
  for (const ReportRowText::Field& field : text.fields) {
    at = formatted.find_first_not_of(' ', at);
    const size_t end = formatted.find_first_of(" \n", at);
    ASSERT_EQ(std::string(text.text + field.start, field.length), formatted.substr(at, end - at)) << formatted;
    at = end;
  }
}

// Writes the rows to a report file and returns what the file holds, and in
// `expected` what the general formatter makes of the same rows; the fields
// of each row's text checked on the way.
std::string written_rows(const std::vector<Row>& rows, std::string* expected) {
  io_stream = crt_fopen("rows.txt", "wt");
  EXPECT_NE(io_stream, nullptr);
  expected->clear();
  ReportRows report_rows;
  ReportColumns text_columns;
  for (const Row& r : rows) {
    const PassRow row = {r.i, r.c, r.d, r.doc};
    write_report_row(row, report_rows);
    const std::string formatted = formatted_row(r);
    ReportRowText text;
    format_report_row(row, text_columns, text);
    EXPECT_EQ(std::string(text.text, text.length) + "\n", formatted);
    expect_fields_are_the_words(text, formatted);
    *expected += formatted;
  }
  EXPECT_EQ(crt_fclose(io_stream), 0);
  io_stream = nullptr;
  *expected = dos_lines(*expected);
  return read_file("rows.txt");
}

void expect_rows_as_formatted(const std::vector<Row>& rows) {
  std::string expected;
  const std::string written = written_rows(rows, &expected);
  if (written == expected) return;
  size_t at = 0;
  while (at < written.size() && at < expected.size() && written[at] == expected[at]) ++at;
  const size_t line = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
  ADD_FAILURE() << "first difference at byte " << at << ", in the row\n"
                << expected.substr(line, expected.find('\n', at) - line) << "\nwritten as\n"
                << written.substr(line, written.find('\n', at) - line);
}

TEST(ReportRow, ReadsAsTheFormatHasIt) {
  ScratchDir dir;
  const std::vector<Row> rows = {
      {1, 0.0, 1.0, 0.0},
      {2, -0.0, -0.0, 0.0625},
      {3, 0.2, 0.0625, -0.027},
      {9999, 9.9995, 0.0005, -0.0004},
      {10000, 99.9995, 1e8, -1e9},
      {32767, 1e20, -1e300, 5e-324},
      {-32768, kNaN, kInf, -kInf},
      {-1, -kNaN, 999999.9995, 1000000.0005},
      {0, static_cast<double>(9.9995f), static_cast<double>(0.0005f), static_cast<double>(-0.0015f)},
      {-9999, 0.00049999999999999995, -0.00049999999999999995, 1.0005},
  };
  expect_rows_as_formatted(rows);
}

// Rows as a fine job writes them: the pass number counting up through its
// wrap, c climbing by dxd, d and doc following a curve, each column's text
// staying for many rows and changing across the halves of its last place;
// then the same values in a shuffled order, and rows of random values.
TEST(ReportRow, LongJobsAndRandomRowsReadAsFormatted) {
  ScratchDir dir;
  std::vector<Row> rows;
  int16_t i = 1;
  for (int k = 0; k < 150000; ++k) {
    const float x = -static_cast<float>(k) * 1e-5f;
    const double c = -static_cast<double>(x);
    const double d = 0.75 * std::sqrt(c / 1.5);
    const double doc = static_cast<float>(0.5 - d / 2);
    rows.push_back({i, c, d, doc});
    i = static_cast<int16_t>(i + 1);
  }
  std::mt19937_64 random(20270103);
  std::vector<Row> shuffled = rows;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  rows.insert(rows.end(), shuffled.begin(), shuffled.begin() + 50000);
  for (int k = 0; k < 50000; ++k) {
    double v[3];
    for (double& value : v) {
      const uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (k % 2 == 0) value = std::ldexp(static_cast<double>(bits >> 11), -53 + static_cast<int>(random() % 24));
    }
    rows.push_back({static_cast<int16_t>(random()), v[0], v[1], -v[2]});
  }
  expect_rows_as_formatted(rows);
}

}  // namespace
