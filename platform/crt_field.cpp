// The report's field writer: one "%*.*f" or "%*ld" field without a format
// string. A report row is four such fields, and a fine job writes a million
// rows, so the digits go straight into the caller's buffer whenever the
// field fits it; everything else takes the formatter's general route.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/crt.h"
#include "platform/crt_digits.h"

using crt_digits::kShortField;
using crt_digits::put_digits_backwards;
using crt_digits::scale_directly;
using crt_digits::ShortField;

namespace {

// How many characters put_digits_backwards writes for n and precision.
[[gnu::always_inline]] inline size_t digits_length(unsigned long long n, int precision) {
  size_t digits = 1;
  for (unsigned long long bound = 10; digits < 20 && n >= bound; bound *= 10) ++digits;
  const size_t needed = static_cast<size_t>(precision) + 1;
  return (digits > needed ? digits : needed) + (precision > 0 ? 1 : 0);
}

// Writes the field right-aligned in `field` characters straight into buf:
// spaces, a sign when negative, the digits; then the terminator.
[[gnu::always_inline]] inline size_t put_direct_field(char* buf, size_t field, unsigned long long n, int precision,
                                                      bool negative) {
  buf[field] = 0;
  char* p = put_digits_backwards(buf + field, n, precision);
  if (negative) *--p = '-';
  while (p > buf) *--p = ' ';
  return field;
}

// The general route, the format cut to the buffer, kept out of line so
// that the direct ones stay small. The widths of the callers are never
// negative; one that were would count as 0, not as a left-aligned field.
[[gnu::noinline]] size_t format_fixed_generally(char* buf, size_t size, double value, int width, int precision) {
  return static_cast<size_t>(crt_snprintf(buf, size, "%*.*f", std::max(width, 0), precision, value));
}

[[gnu::noinline]] size_t format_int_generally(char* buf, size_t size, long value, int width) {
  return static_cast<size_t>(crt_snprintf(buf, size, "%*ld", std::max(width, 0), value));
}

}  // namespace

// Both write the digits straight into the caller's buffer when the field
// fits it: these run four times a report row.
size_t crt_format_fixed(char* buf, size_t size, double value, int width, int precision) {
  if (size == 0) return 0;
  unsigned long long rounded;
  if (scale_directly(value, precision, &rounded)) {
    const bool negative = value < 0;
    // Three decimals of a value below 10^6 in a narrow field: every field
    // of a report row.
    if (precision == 3 && rounded < 1000000ULL * 1000 && width <= kShortField && size > kShortField) {
      ShortField field;
      const auto whole = static_cast<uint32_t>(rounded / 1000);
      const char* first = field.put_whole(field.end - 4, whole, negative);
      field.end[-4] = '.';
      field.put_group_at_end(static_cast<uint32_t>(rounded - whole * 1000ULL));
      return field.copy_out(buf, first, width);
    }
    // Most fields are filled by their width (0.123 in "%5.3f"), which a
    // glance at the size of the number tells.
    static constexpr unsigned long long kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const int room = width - (precision > 0 ? 1 : 0) - (negative ? 1 : 0);
    if (room > precision && room < 8 && rounded < kPowers[room] && static_cast<size_t>(width) < size) {
      return put_direct_field(buf, static_cast<size_t>(width), rounded, precision, negative);
    }
    const size_t length = digits_length(rounded, precision) + (negative ? 1 : 0);
    const size_t field = std::max(length, static_cast<size_t>(std::max(width, 0)));
    if (field < size) return put_direct_field(buf, field, rounded, precision, negative);
  }
  return format_fixed_generally(buf, size, value, width, precision);
}

size_t crt_format_int(char* buf, size_t size, long value, int width) {
  if (size == 0) return 0;
  const bool negative = value < 0;
  const unsigned long magnitude =
      negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // Below 100000 (every pass number) in a narrow field: the length told by
  // comparisons, the digits written in place, right to left.
  if (magnitude < 100000 && width <= kShortField && size > kShortField) {
    const auto small = static_cast<uint32_t>(magnitude);
    const int digits = small >= 10000 ? 5 : small >= 1000 ? 4 : small >= 100 ? 3 : small >= 10 ? 2 : 1;
    const int field = std::max(digits + (negative ? 1 : 0), width);
    buf[field] = 0;
    char* p = put_digits_backwards(buf + field, static_cast<unsigned long long>(small), 0);
    if (negative) *--p = '-';
    while (p > buf) *--p = ' ';
    return static_cast<size_t>(field);
  }
  const size_t length = digits_length(magnitude, 0) + (negative ? 1 : 0);
  const size_t field = std::max(length, static_cast<size_t>(std::max(width, 0)));
  if (field < size) return put_direct_field(buf, field, magnitude, 0, negative);
  return format_int_generally(buf, size, value, width);
}

// The range is that of the rounded value n (value times 10^precision,
// rounded) whose every value rounds to n: n - 0.5 to n + 0.5 times
// 10^-precision, drawn in by kHalfMargin on either side. The rule rounds
// to 16 significant digits and then to the decimals, each to the nearest,
// so a value strictly inside that range gives n, and the sign is written
// for exactly the values below zero. Drawn in that far, the range stays
// strictly inside: its ends are computed in double, and the 16-digit
// rounding moves a value, each by less than 10^-9 of a unit of the last
// decimal for n below 10^6.
size_t crt_format_fixed_remembered(char* buf, size_t size, double value, int width, int precision,
                                   CrtFieldMemory& memory) {
  constexpr double kHalfMargin = 1e-6;
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
  const size_t length = crt_format_fixed(buf, size, value, width, precision);
  unsigned long long rounded;
  // A field cut at the buffer is not the field's text.
  if (size <= CrtFieldMemory::kTextRoom || length >= CrtFieldMemory::kTextRoom ||
      !scale_directly(value, precision, &rounded) || rounded >= 1000000) {
    return length;
  }
  const double n = static_cast<double>(rounded);
  const double scale = kScales[precision];
  const double inner = n == 0 ? 0 : (n - 0.5 + kHalfMargin) / scale;
  const double outer = (n + 0.5 - kHalfMargin) / scale;
  if (value < 0) {
    // Below zero, and never -0.0, which prints unsigned.
    memory.least = -outer;
    memory.greatest = n == 0 ? -std::numeric_limits<double>::denorm_min() : -inner;
  } else {
    // 0 to the first half for n = 0 takes in -0.0 too: both print "0".
    memory.least = inner;
    memory.greatest = outer;
  }
  memory.width = width;
  memory.precision = precision;
  memory.length = length;
  std::memcpy(memory.text, buf, length);
  memory.text[length] = 0;
  return length;
}

size_t crt_format_int_remembered(char* buf, size_t size, long value, int width, CrtIntFieldMemory& memory) {
  const size_t length = crt_format_int(buf, size, value, width);
  // A field cut at the buffer is not the field's text.
  if (size <= CrtIntFieldMemory::kTextRoom || length >= CrtIntFieldMemory::kTextRoom) return length;
  memory.last = value;
  memory.width = width;
  memory.length = length;
  std::memcpy(memory.text, buf, length);
  memory.text[length] = 0;
  return length;
}
