// The digits of a fixed-point real straight from its binary value: shared
// by the formatter's "%.Nf" route and the report's field writer, which both
// run for every field of every report row (hence inline).
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace crt_digits {

// |value| times 10^precision rounded half up, for up to four decimals of a
// value below 1e9, straight from the binary value. The product lies within
// 2^-53 of itself of the exact one, and the 16-digit rounding moves that by
// at most 5e-16 of itself; unless its fraction lies within 2e-15 of itself
// of a half or a whole, rounding it half up gives the digits that the
// decimal route gives. False when it cannot tell.
[[gnu::always_inline]] inline bool scale_directly(double value, int precision, unsigned long long* rounded) {
  static_assert(std::numeric_limits<double>::is_iec559, "binary64 doubles");
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
  if (precision < 0 || precision > 4 || !(std::fabs(value) < 1e9)) return false;
  const double scaled = std::fabs(value) * kScales[precision];
  const long long whole = static_cast<long long>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  const double margin = scaled * 2e-15;
  if (value != 0 && (fraction <= margin || fraction >= 1 - margin || std::fabs(fraction - 0.5) <= margin)) {
    return false;
  }
  *rounded = static_cast<unsigned long long>(whole) + (fraction >= 0.5 ? 1 : 0);
  return true;
}

// Writes n right to left, ending just before end: `precision` digits after
// a point (no point for 0), at least one before it. Returns the first.
template <typename Unsigned>
char* put_digits_backwards(char* end, Unsigned n, int precision) {
  char* p = end;
  for (int i = 0; i < precision; ++i) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (precision > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return p;
}

// The same for nearly every number, which fits 32 bits: divisions by
// constants cost less there, and the digits go two a step.
[[gnu::always_inline]] inline char* put_digits_backwards(char* end, unsigned long long n, int precision) {
  if (n > UINT32_MAX) return put_digits_backwards<unsigned long long>(end, n, precision);
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint32_t rest = static_cast<uint32_t>(n);
  char* p = end;
  const auto put_pair = [&p](uint32_t pair) {  // pair below 100
    p -= 2;
    p[0] = kPairs[2 * pair];
    p[1] = kPairs[2 * pair + 1];
  };
  int fraction = precision;
  if (fraction % 2 != 0) {
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
    --fraction;
  }
  for (; fraction > 0; fraction -= 2, rest /= 100) put_pair(rest % 100);
  if (precision > 0) *--p = '.';
  for (; rest >= 100; rest /= 100) put_pair(rest % 100);
  if (rest >= 10) {
    put_pair(rest);
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  return p;
}

// Every number below 1000 as three characters and a fourth: once with its
// leading zeros ("007", then a terminator) for the digits after a point or
// after higher digits, once with spaces in their place ("  7", then its
// digit count) for the leading digits of a field. A group goes in one
// 4-byte copy.
struct DigitGroups {
  char zero_padded[1000][4];
  char blank_padded[1000][4];
};

constexpr DigitGroups make_digit_groups() {
  DigitGroups table{};
  for (int n = 0; n < 1000; ++n) {
    const char digits[3] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                            static_cast<char>('0' + n % 10)};
    const int count = n >= 100 ? 3 : n >= 10 ? 2 : 1;
    for (int k = 0; k < 3; ++k) {
      table.zero_padded[n][k] = digits[k];
      table.blank_padded[n][k] = k < 3 - count ? ' ' : digits[k];
    }
    table.zero_padded[n][3] = 0;
    table.blank_padded[n][3] = static_cast<char>(count);
  }
  return table;
}

inline constexpr DigitGroups kDigitGroups = make_digit_groups();

// A field of at most kShortField characters, built in a window of spaces
// and copied out whole: no loop over its digits or its padding, and copies
// of known size. The field ends at `end`, the middle of the window; every
// group is written after those to its left (a group's fourth byte lands on
// the first character of whatever follows it).
constexpr int kShortField = 16;

struct ShortField {
  char window[2 * kShortField];
  char* const end = window + kShortField;

  ShortField() { std::memset(window, ' ', sizeof window); }

  // The digits of n < 10^6 and, when negative, a sign before them, ending
  // just before last. Returns the first character.
  char* put_whole(char* last, uint32_t n, bool negative) {
    char* first;
    if (n >= 1000) {
      const uint32_t high = n / 1000;
      std::memcpy(last - 6, kDigitGroups.blank_padded[high], 4);
      std::memcpy(last - 3, kDigitGroups.zero_padded[n - high * 1000], 4);
      first = last - 3 - kDigitGroups.blank_padded[high][3];
    } else {
      std::memcpy(last - 3, kDigitGroups.blank_padded[n], 4);
      first = last - kDigitGroups.blank_padded[n][3];
    }
    if (negative) *--first = '-';
    return first;
  }

  // Three digits ending at `end`.
  void put_group_at_end(uint32_t n) { std::memcpy(end - 3, kDigitGroups.zero_padded[n], 4); }

  // Copies the field from `first` to the end, padded on the left to
  // `width` (at most kShortField), and a terminator into buf, which has
  // room for kShortField + 1 characters. Returns the field's length.
  size_t copy_out(char* buf, const char* first, int width) const {
    size_t length = static_cast<size_t>(end - first);
    if (length < static_cast<size_t>(width)) length = static_cast<size_t>(width);
    std::memcpy(buf, end - length, kShortField);
    buf[length] = 0;
    return length;
  }
};

}  // namespace crt_digits
