// The crt formatter: rounding on decimal digits, signs of zeros, widths,
// special values and the bounds of the buffer.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/crt.h"

namespace {

struct RealCase {
  const char* format;
  double value;
  const char* expected;
};

std::string format_real(const char* format, double value) {
  char buf[512];
  int n = crt_snprintf(buf, sizeof buf, format, value);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf))) << format;
  return buf;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const RealCase kRealCases[] = {
    // Halves go away from zero, judged on the 16-digit value: 1.0005 is
    // stored just below the half but reads as 1.000500000000000.
    {"%.3f", 0.0625, "0.063"},
    {"%.3f", 1.0005, "1.001"},
    {"%.3f", 0.3125, "0.313"},
    {"%.3f", -0.0625, "-0.063"},
    {"%.3f", 2.5e-4, "0.000"},
    {"%.3f", 5e-4, "0.001"},
    {"%.0f", 2.5, "3"},
    {"%.0f", 0.5, "1"},
    {"%.0f", 0.49, "0"},
    // Rounding up across digits, also into a new leading digit.
    {"%.3f", 0.9995, "1.000"},
    {"%5.3f", static_cast<double>(9.9995f), "10.000"},
    {"%.3f", 999.9996, "1000.000"},
    // The double nearest 9.9995 reads 9.999499999999999 at 16 digits.
    {"%.3f", 9.9995, "9.999"},
    // Zeros of either sign are unsigned; a negative that rounds to zero is not.
    {"%.3f", 0.0, "0.000"},
    {"%.3f", -0.0, "0.000"},
    {"%+6.3f", 0.0, "+0.000"},
    {"%+6.3f", -0.0, "+0.000"},
    {"%.3f", -0.0004, "-0.000"},
    {"%5.3f", -0.0004, "-0.000"},
    {"%.3e", -0.0, "0.000e+00"},
    {"%g", -0.0, "0"},
    // Widths, flags and their interplay.
    {"%5.3f", 1.5, "1.500"},
    {"%8.3f", 1.5, "   1.500"},
    {"%-8.3f|", 1.5, "1.500   |"},
    {"%08.3f", -1.5, "-001.500"},
    {"%-08.3f|", -1.5, "-1.500  |"},
    {"%+6.3f", 1.25, "+1.250"},
    {"%+6.3f", -12.5, "-12.500"},
    {"% .2f", 1.0, " 1.00"},
    {"%+ .2f", 1.0, "+1.00"},
    {"%#.0f", 3.0, "3."},
    {"%f", 1.0 / 3.0, "0.333333"},
    {"%5.3f", -0.027, "-0.027"},
    // Digits beyond the 16th are zeros.
    {"%.3f", 1e20, "100000000000000000000.000"},
    {"%.3f", static_cast<double>(1e38f), "99999996802856920000000000000000000000.000"},
    // Exponent form.
    {"%e", 12345.678, "1.234568e+04"},
    {"%.2e", 0.9995, "1.00e+00"},
    {"%.3e", 1.0005, "1.001e+00"},
    {"%.0e", 2.5e-7, "3e-07"},
    {"%#.0e", 2e10, "2.e+10"},
    {"%e", 1e-300, "1.000000e-300"},
    {"%12.3e", -1.5, "  -1.500e+00"},
    // %g picks fixed or exponent form from the rounded exponent.
    {"%.9g ", static_cast<double>(1.33333337f), "1.33333337 "},
    {"%.9g ", static_cast<double>(2.6009298e-8f), "2.60092978e-08 "},
    {"%.9g ", 2.6009298e-8, "2.6009298e-08 "},
    {"%.9g ", 0.0, "0 "},
    {"%.9g ", 100.0, "100 "},
    {"%.9g ", 123456789.0, "123456789 "},
    {"%.9g ", 1234567890.0, "1.23456789e+09 "},
    {"%.9g ", 9999999995.0, "1e+10 "},
    {"%g", 0.0001, "0.0001"},
    {"%g", 0.00001, "1e-05"},
    {"%g", 999999.5, "1e+06"},
    // Stored a hair below 99999.95, but the 16-digit value is the half.
    {"%g", 99999.95, "100000"},
    {"%.0g", 25.0, "3e+01"},
    {"%#g", 1.5, "1.50000"},
    {"%#.3g", 100.0, "100."},
    {"%10.4g|", 3.14159, "     3.142|"},
    // NaN and infinities are words; widths apply, zero padding does not.
    {"%.3f", kNaN, "nan"},
    {"%.3f", -kNaN, "nan"},
    {"%.3f", kInf, "inf"},
    {"%.3f", -kInf, "-inf"},
    {"%6.3f", -kInf, "  -inf"},
    {"%-6.3f|", kNaN, "nan   |"},
    {"%06.3f", kInf, "   inf"},
    {"%+g", kInf, "+inf"},
    {"%.9g ", kNaN, "nan "},
    {"%e", -kInf, "-inf"},
};

TEST(CrtFormat, Reals) {
  for (const RealCase& c : kRealCases) {
    EXPECT_EQ(format_real(c.format, c.value), c.expected) << c.format << " " << c.value;
  }
  EXPECT_EQ(format_real("%.0f", 1e308), "1" + std::string(308, '0'));
}

struct IntCase {
  const char* format;
  int value;
  const char* expected;
};

const IntCase kIntCases[] = {
    {"%4d", 5, "   5"},
    {"%4d", -32768, "-32768"},
    {"%4d", 12345, "12345"},
    {"%d", 0, "0"},
    {"%d", std::numeric_limits<int>::min(), "-2147483648"},
    {"%i", -7, "-7"},
    {"%-4d|", 5, "5   |"},
    {"%04d", -5, "-005"},
    {"%+d", 5, "+5"},
    {"% d", 5, " 5"},
    {"%.3d", 7, "007"},
    {"%06.3d", 7, "   007"},
    {"%.0d", 0, ""},
    {"%u", -1, "4294967295"},
    {"%c", 'x', "x"},
    {"%3c", 'x', "  x"},
    {"%-3c|", 'x', "x  |"},
};

TEST(CrtFormat, Integers) {
  for (const IntCase& c : kIntCases) {
    char buf[64];
    crt_snprintf(buf, sizeof buf, c.format, c.value);
    EXPECT_STREQ(buf, c.expected) << c.format << " " << c.value;
  }
}

TEST(CrtFormat, LengthModifiers) {
  char buf[64];
  // An int where %hd and %hhu expect a short and a char, as a caller's
  // promoted argument arrives: the length modifier must cut it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
  crt_snprintf(buf, sizeof buf, "%ld %lld %zu %hd %hhu", -3000000000L, 1LL << 40, size_t{7}, 70000, 300);
#pragma GCC diagnostic pop
  EXPECT_STREQ(buf, "-3000000000 1099511627776 7 4464 44");
  crt_snprintf(buf, sizeof buf, "%.3Lf", 1.0625L);
  EXPECT_STREQ(buf, "1.063");
}

TEST(CrtFormat, TextAndLiterals) {
  char buf[64];
  crt_snprintf(buf, sizeof buf, "data written to: %s\n", "OGIVE.OUT");
  EXPECT_STREQ(buf, "data written to: OGIVE.OUT\n");
  crt_snprintf(buf, sizeof buf, "[%5s][%-5s][%.2s][%s]", "ab", "ab", "abc", "");
  EXPECT_STREQ(buf, "[   ab][ab   ][ab][]");
  // Per cent signs in an argument stand as they are.
  crt_snprintf(buf, sizeof buf, "%s", "100% %d");
  EXPECT_STREQ(buf, "100% %d");
  crt_snprintf(buf, sizeof buf, "50%%");
  EXPECT_STREQ(buf, "50%");
}

TEST(CrtFormat, StarTakesWidthAndPrecisionFromArguments) {
  char buf[64];
  crt_snprintf(buf, sizeof buf, "[%*.*f]", 8, 2, 3.14159);
  EXPECT_STREQ(buf, "[    3.14]");
  crt_snprintf(buf, sizeof buf, "[%*d]", -4, 7);  // negative width: left-aligned
  EXPECT_STREQ(buf, "[7   ]");
  crt_snprintf(buf, sizeof buf, "[%.*f]", -1, 0.5);  // negative precision: none given
  EXPECT_STREQ(buf, "[0.500000]");
  crt_snprintf(buf, sizeof buf, "[%.*s]", 2, "abcdef");
  EXPECT_STREQ(buf, "[ab]");
}

TEST(CrtFormat, PrecisionBoundsAnUnterminatedText) {
  const char letters[3] = {'a', 'b', 'c'};  // no terminator
  char buf[16];
  crt_snprintf(buf, sizeof buf, "%.3s", letters);
  EXPECT_STREQ(buf, "abc");
}

TEST(CrtFormat, OutputStopsAtTheBufferAndIsTerminated) {
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  int n = crt_snprintf(buf, 6, "%.3f", 12345.678);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(buf, "12345");
  EXPECT_EQ(buf[6], '#');  // nothing past the given size

  n = crt_snprintf(buf, 1, "%d", 42);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(buf[0], 0);

  buf[0] = '#';
  EXPECT_EQ(crt_snprintf(buf, 0, "%d", 42), 0);
  EXPECT_EQ(buf[0], '#');
}

TEST(CrtFormat, HugeFieldsAreCutAtTheBuffer) {
  char buf[32];
  int n = crt_snprintf(buf, sizeof buf, "%2000000000d|", 1);
  EXPECT_EQ(n, 31);
  EXPECT_EQ(std::string(buf), std::string(31, ' '));
  n = crt_snprintf(buf, sizeof buf, "%.2000000000f", 1.0);
  EXPECT_EQ(std::string(buf), "1." + std::string(29, '0'));
  // A width past any int saturates instead of overflowing.
  std::string absurd = "%99999999999999999999d";
  n = crt_snprintf(buf, sizeof buf, absurd.c_str(), 1);
  EXPECT_EQ(n, 31);
}

TEST(CrtFormat, ReportRowLaysOutItsColumns) {
  char buf[80];
  crt_snprintf(buf, sizeof buf, "%4d   %5.3f   %5.3f   %5.3f\n", 3, 0.2, 0.0625, -0.027);
  EXPECT_STREQ(buf, "   3   0.200   0.063   -0.027\n");
}

// The report rows' fields are formatted without a format string; they must
// read exactly as the format would have them, whatever the value and
// however small the buffer.
TEST(CrtFormat, FixedAndIntegerFieldsAgreeWithTheFormat) {
  std::vector<double> values = {0.0,         -0.0, 0.0625, -0.0625, 1.0005, 9.9995,         0.9995, -0.0004,
                                2.5e-4,      5e-4, -0.027, 1e9,     -1e9,   999999999.9995, 4.29e5, 1e8,
                                123456789.5, 1e20, 1e300,  -1e300,  5e-324, kInf,           -kInf,  kNaN};
  std::mt19937_64 random(20261222);
  for (int k = 0; k < 100000; ++k) {
    const uint64_t r = random();
    switch (k % 4) {
      case 0:
        values.push_back(static_cast<double>(r % 4000000000ULL) / 1000 - 2e6);
        break;  // three decimals
      case 1:
        values.push_back(static_cast<double>(r % 20000) / 10000 + 0.00005);
        break;  // beside halves
      case 2:
        values.push_back(std::ldexp(static_cast<double>(r >> 11), static_cast<int>(random() % 100) - 80));
        break;
      default:
        values.push_back(static_cast<float>(static_cast<double>(r % 100000000) * 1e-8));
        break;
    }
  }
  char expected[512];
  char got[512];
  int mismatches = 0;
  for (const double v : values) {
    for (const int precision : {0, 3, 4, 6}) {
      for (const int width : {0, 5, 12}) {
        crt_snprintf(expected, sizeof expected, "%*.*f", width, precision, v);
        const size_t n = crt_format_fixed(got, sizeof got, v, width, precision);
        if ((std::string(got) != expected || n != std::strlen(expected)) && ++mismatches <= 5) {
          ADD_FAILURE() << "%" << width << "." << precision << "f of " << v << ": " << got << ", not " << expected;
        }
      }
    }
  }
  // Cut at the buffer as crt_snprintf cuts.
  for (const size_t size : {1, 3, 6, 7}) {
    crt_snprintf(expected, size, "%*.*f", 5, 3, -12.5);
    EXPECT_EQ(crt_format_fixed(got, size, -12.5, 5, 3), std::strlen(expected));
    EXPECT_STREQ(got, expected) << size;
    crt_snprintf(expected, size, "%*ld", 4, -12345L);
    EXPECT_EQ(crt_format_int(got, size, -12345L, 4), std::strlen(expected));
    EXPECT_STREQ(got, expected) << size;
  }
  for (const long v : {0L, 7L, -7L, 32767L, -32768L, 123456789L, LONG_MAX, LONG_MIN}) {
    for (const int width : {0, 4, 25}) {
      crt_snprintf(expected, sizeof expected, "%*ld", width, v);
      EXPECT_EQ(crt_format_int(got, sizeof got, v, width), std::strlen(expected));
      EXPECT_STREQ(got, expected) << v << " in " << width;
    }
  }
}

// "%*.*f" by the rule as it is written, apart from the formatter's code:
// the value to 16 significant digits (to_chars is exact), those digits to
// the decimals with halves away from zero, no sign on a zero of either
// sign but on a negative value that rounds to zero, words for the rest.
std::string fixed_by_the_rule(double value, int width, int precision) {
  std::string body;
  if (std::isnan(value)) {
    body = "nan";
  } else if (std::isinf(value)) {
    body = value < 0 ? "-inf" : "inf";
  } else {
    char text[64];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 15);
    const std::string digits = std::string(1, text[0]) + std::string(text + 2, text + 17);
    const int exponent = std::stoi(std::string(text + 18, end.ptr));  // after the 'e'
    const int keep = exponent + 1 + precision;                        // digits down to the last decimal
    std::string kept;
    bool up = false;
    if (keep >= 16) {
      kept = digits + std::string(static_cast<size_t>(keep - 16), '0');
    } else if (keep >= 0) {
      kept = digits.substr(0, static_cast<size_t>(keep));
      up = digits[static_cast<size_t>(keep)] >= '5';
    }
    int i = static_cast<int>(kept.size()) - 1;
    for (; up && i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
    if (up && i >= 0) ++kept[static_cast<size_t>(i)];
    if (up && i < 0) kept.insert(kept.begin(), '1');
    while (kept.size() < static_cast<size_t>(precision) + 1) kept.insert(kept.begin(), '0');
    const size_t point = kept.size() - static_cast<size_t>(precision);
    body = (value < 0 ? "-" : "") + kept.substr(0, point) + (precision > 0 ? "." + kept.substr(point) : "");
  }
  if (body.size() < static_cast<size_t>(width)) body.insert(0, static_cast<size_t>(width) - body.size(), ' ');
  return body;
}

// Values a fixed-point field meets: random bit patterns (huge, tiny,
// subnormal, infinite, not a number), single-precision values as the
// report's are, and values within a few units in the last place of a half
// or a whole of the last decimal, of either sign.
std::vector<double> fixed_point_trials(int count, uint64_t seed) {
  std::mt19937_64 random(seed);
  std::vector<double> values;
  const double scales[] = {1, 10, 100, 1000, 10000};
  for (int k = 0; k < count; ++k) {
    const uint64_t r = random();
    double v = 0;
    switch (k % 5) {
      case 0:
        std::memcpy(&v, &r, sizeof v);
        break;
      case 1: {
        const auto bits = static_cast<uint32_t>(r);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        v = f;
        break;
      }
      case 2:
        v = static_cast<float>(static_cast<double>(r % 200000000) * 1e-7);  // 0 to 20, as floats
        break;
      default: {
        // A half or a whole of a decimal place, moved by up to 40 units in
        // the last place; to 1000 with three decimals, elsewhere wider.
        const double scale = scales[random() % 5];
        const double limit = k % 5 == 3 ? 1e6 : 1e12;
        const double mark = (static_cast<double>(r % static_cast<uint64_t>(limit)) + (random() % 2) * 0.5) / scale;
        v = mark;
        for (int step = static_cast<int>(random() % 81) - 40; step != 0; step += step > 0 ? -1 : 1) {
          v = std::nextafter(v, step > 0 ? INFINITY : -INFINITY);
        }
        break;
      }
    }
    values.push_back(random() % 2 ? -v : v);
  }
  return values;
}

TEST(CrtFormat, FixedPointFollowsTheRule) {
  std::vector<double> values = fixed_point_trials(1000000, 20270101);
  for (double v : {0.0, -0.0, 0.0005, -0.0005, 0.0004999999999999999, 1.0005, 9.9995, 9.9994999999999994, 999999.9995,
                   0.00049999999999999995, 5e-324, -5e-324, 1e308, kInf, -kInf, kNaN}) {
    values.push_back(v);
  }
  char formatted[512];
  char field[512];
  int mismatches = 0;
  for (const double v : values) {
    for (const int precision : {3, 0, 4}) {
      const std::string expected = fixed_by_the_rule(v, 5, precision);
      crt_snprintf(formatted, sizeof formatted, "%5.*f", precision, v);
      const size_t n = crt_format_fixed(field, sizeof field, v, 5, precision);
      if ((expected != formatted || expected != field || n != expected.size()) && ++mismatches <= 5) {
        ADD_FAILURE() << "%5." << precision << "f of " << v << ": the rule " << expected << ", the format " << formatted
                      << ", the field " << field;
      }
    }
  }
}

// A column's remembered text is the text the field would have for every
// value: through slow and fast walks across the halves of the last decimal
// (a unit in the last place at a time around each), round zero and its
// signs, jumps, and values that are never remembered.
TEST(CrtFormat, ColumnMemoryGivesEveryValueItsOwnText) {
  std::vector<double> walk;
  for (const double mark : {0.0005, 0.0015, 9.9995, 0.3125, 123.4565, 999999.9995, 0.0}) {
    for (const double sign : {1.0, -1.0}) {
      double v = sign * mark;
      for (int k = 0; k < 300; ++k) v = std::nextafter(v, -sign * INFINITY);
      for (int k = 0; k < 600; ++k) {
        walk.push_back(v);
        v = std::nextafter(v, sign * INFINITY);
      }
    }
  }
  for (double v = -0.02; v < 0.02; v += 1e-6) walk.push_back(v);
  for (double v = 2.5; v > -0.01; v -= 0.000173) walk.push_back(static_cast<float>(v));
  for (double v : {0.0, -0.0, -0.0, 1e-300, -1e-300, 0.0, kNaN, 0.1, kInf, 0.1, -kInf, 1e300, 0.1, 1e6, 0.1}) {
    walk.push_back(v);
  }
  const std::vector<double> random = fixed_point_trials(100000, 20270102);
  walk.insert(walk.end(), random.begin(), random.end());

  const struct { int width, precision; } layouts[] = {{5, 3}, {0, 3}, {9, 0}, {5, 4}};
  for (const auto [width, precision] : layouts) {
    CrtFieldMemory memory;
    char got[512];
    int mismatches = 0;
    for (const double v : walk) {
      const std::string expected = fixed_by_the_rule(v, width, precision);
      const size_t n = crt_format_fixed_column(got, sizeof got, v, width, precision, memory);
      if ((std::string(got, n) != expected) && ++mismatches <= 5) {
        ADD_FAILURE() << "%" << width << "." << precision << "f of " << v << ": " << std::string(got, n) << ", not "
                      << expected;
      }
    }
  }
  // A memory of one layout is no memory for another.
  CrtFieldMemory memory;
  char got[512];
  crt_format_fixed_column(got, sizeof got, 0.25, 5, 3, memory);
  EXPECT_EQ(std::string(got, crt_format_fixed_column(got, sizeof got, 0.25, 8, 3, memory)), "   0.250");
  EXPECT_EQ(std::string(got, crt_format_fixed_column(got, sizeof got, 0.25, 8, 1, memory)), "     0.3");
  // Cut at a small buffer as the field writer cuts.
  EXPECT_EQ(crt_format_fixed_column(got, 4, 0.25, 8, 1, memory), 3u);
  EXPECT_STREQ(got, "   ");
  EXPECT_EQ(std::string(got, crt_format_fixed_column(got, sizeof got, 0.25, 8, 1, memory)), "     0.3");
}

// A counting column's remembered text is the field of every number: up
// and down through the signs, the tens, the thousands and the ends of the
// pass number's range, and in jumps.
TEST(CrtFormat, IntegerColumnMemoryGivesEveryNumberItsOwnText) {
  std::vector<long> numbers;
  for (long v = -1100; v <= 1100; ++v) numbers.push_back(v);
  for (long v = 1100; v >= -1100; v -= 3) numbers.push_back(v);
  for (int16_t v = 32700, k = 0; k < 200; ++k, v = static_cast<int16_t>(v + 1)) numbers.push_back(v);
  for (long v : {LONG_MIN, LONG_MIN + 1, LONG_MAX, LONG_MAX - 1, 0L, -0L, 99999L, 100000L, 100001L, -99999L}) {
    numbers.push_back(v);
  }
  std::mt19937_64 random(20270104);
  for (int k = 0; k < 20000; ++k) numbers.push_back(static_cast<long>(random() % 200001) - 100000);
  for (const int width : {4, 0, 9}) {
    CrtIntFieldMemory memory;
    char expected[64];
    char got[64];
    for (const long v : numbers) {
      const size_t n = crt_format_int(expected, sizeof expected, v, width);
      ASSERT_EQ(crt_format_int_column(got, sizeof got, v, width, memory), n) << v;
      ASSERT_EQ(std::string(got, n), std::string(expected, n)) << v << " in " << width;
    }
    // Cut at a small buffer, and not remembered so.
    EXPECT_EQ(crt_format_int_column(got, 3, 123456, width, memory), 2u);
    EXPECT_EQ(crt_format_int_column(got, sizeof got, 123457, width, memory), std::max<size_t>(6, width));
    EXPECT_EQ(std::string(got).substr(std::string(got).size() - 6), "123457");
  }
}

TEST(CrtFormat, UnknownConversionStandsAsWritten) {
  char buf[32];
  // Built at run time so the compiler's format check does not object.
  std::string format = "a%5qb%";
  crt_snprintf(buf, sizeof buf, format.c_str(), 0);
  EXPECT_STREQ(buf, "a%5qb%");
}

}  // namespace

TEST(CrtFormat, ReadoutOfTwoCoordinates) {
  const struct {
    double x, y;
    const char* text;
  } cases[] = {{-1.5, 0.25, "-1.500,+0.250"},
               {-12.34, 3, "-12.340,+3.000"},
               {-0.0, 0.0, "+0.000,+0.000"},
               {-0.0004, 1e4, "-0.000,+10000.000"}};
  for (const auto& c : cases) {
    char buf[80];
    crt_snprintf(buf, sizeof buf, "%+6.3f,%+6.3f", c.x, c.y);
    EXPECT_STREQ(buf, c.text);
  }
}
