// The printf-style formatter of the crt (crt_snprintf, crt_vsnprintf, and
// crt_format under the streams' crt_fprintf and crt_printf).
//
// Reals are turned into 16 significant decimal digits once (to_chars is exact
// and fast) and every further rounding works on those digits, halves away
// from zero. So 1.0005, which is stored a hair below the half, still gives
// 1.001: the value the user reads decides, not its binary tail. "%.Nf" with
// up to four decimals takes a shorter road straight from the binary value
// (crt_digits.h) wherever that gives the same digits. Nothing is allocated.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/crt.h"
#include "platform/crt_digits.h"
#include "platform/crt_internal.h"

namespace {

using crt_digits::put_digits_backwards;
using crt_digits::scale_directly;

constexpr int kSignificantDigits = 16;
// Widths and precisions saturate here, so no field arithmetic can overflow.
constexpr int kFieldLimit = INT_MAX / 4;

struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  bool alt = false;
  int width = 0;
  int precision = -1;  // none given
};

// A finite real as decimal digits: the first digit stands at 10^exponent.
// No trailing zeros are kept; count 0 is a zero (its exponent then 0).
struct Decimal {
  char digits[kSignificantDigits] = {};
  int count = 0;
  int exponent = 0;
  bool negative = false;

  char digit_at(int position) const {
    int index = exponent - position;
    return index >= 0 && index < count ? digits[index] : '0';
  }

  void drop_trailing_zeros() {
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count == 0) exponent = 0;
  }

  // Keeps the first `keep` digits, rounding half away from zero. A value
  // rounded to nothing becomes zero but keeps its sign, so -0.0004 shows
  // as -0.000.
  void round_to(int keep) {
    if (keep >= count) return;
    bool up = keep >= 0 && digits[keep] >= '5';
    count = std::max(keep, 0);
    if (up) {
      int i = count - 1;
      while (i >= 0 && digits[i] == '9') --i;
      if (i < 0) {
        digits[0] = '1';
        count = 1;
        ++exponent;
      } else {
        ++digits[i];
        count = i + 1;
      }
    }
    drop_trailing_zeros();
  }
};

Decimal to_decimal(double value) {
  Decimal d;
  if (value == 0) return d;  // either sign prints unsigned
  d.negative = value < 0;
  // d.ddddddddddddddde+XX: 16 digits and the exponent.
  char text[32];
  std::to_chars_result r =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, kSignificantDigits - 1);
  d.digits[0] = text[0];
  std::copy(text + 2, text + 1 + kSignificantDigits, d.digits + 1);
  d.count = kSignificantDigits;
  const char* e = text + 2 + kSignificantDigits;  // after the 'e'
  int exponent = 0;
  for (const char* p = e + 1; p < r.ptr; ++p) exponent = exponent * 10 + (*p - '0');
  d.exponent = *e == '-' ? -exponent : exponent;
  d.drop_trailing_zeros();
  return d;
}

void put_run(FormatOut& out, char c, int n) {
  for (int i = 0; i < n && !out.full(); ++i) out.put(c);
}

// Lays out one field: sign, then body, padded to the width with spaces
// (left or right) or with zeros between the sign and the body.
template <typename Body>
void put_field(FormatOut& out, const Directive& d, char sign, int body_length, bool zero_pad, Body body) {
  int length = body_length + (sign != 0 ? 1 : 0);
  int pad = std::max(d.width - length, 0);
  if (!d.left && !(zero_pad && d.zero)) put_run(out, ' ', pad);
  if (sign != 0) out.put(sign);
  if (!d.left && zero_pad && d.zero) put_run(out, '0', pad);
  body();
  if (d.left) put_run(out, ' ', pad);
}

char sign_of(const Directive& d, bool negative) {
  if (negative) return '-';
  if (d.plus) return '+';
  if (d.space) return ' ';
  return 0;
}

void put_text(FormatOut& out, const Directive& d, const char* text) {
  if (text == nullptr) text = "(null)";
  int length = 0;
  while ((d.precision < 0 || length < d.precision) && text[length] != 0) ++length;
  put_field(out, d, 0, length, false, [&] {
    for (int i = 0; i < length && !out.full(); ++i) out.put(text[i]);
  });
}

void put_integer(FormatOut& out, const Directive& d, unsigned long long magnitude, char sign) {
  char digits[24];
  int count = 0;
  while (magnitude != 0) {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (count == 0 && d.precision != 0) digits[count++] = '0';
  int leading_zeros = std::max(d.precision - count, 0);
  put_field(out, d, sign, leading_zeros + count, d.precision < 0, [&] {
    put_run(out, '0', leading_zeros);
    for (int i = count - 1; i >= 0; --i) out.put(digits[i]);
  });
}

void put_special(FormatOut& out, const Directive& d, double value) {
  // NaN has no sign worth showing; the zero flag does not apply to words.
  bool nan = std::isnan(value);
  const char* word = nan ? "nan" : "inf";
  put_field(out, d, sign_of(d, !nan && value < 0), 3, false, [&] {
    for (int i = 0; i < 3; ++i) out.put(word[i]);
  });
}

// Fixed point with `precision` decimals. With strip (the %g style) the
// fraction ends at its last non-zero digit.
void put_fixed(FormatOut& out, const Directive& d, Decimal v, int precision, bool strip) {
  v.round_to(v.exponent + 1 + precision);
  int int_digits = v.count > 0 && v.exponent >= 0 ? v.exponent + 1 : 1;
  int fraction = strip ? std::clamp(v.count - 1 - v.exponent, 0, precision) : precision;
  bool point = fraction > 0 || d.alt;
  put_field(out, d, sign_of(d, v.negative), int_digits + (point ? 1 : 0) + fraction, true, [&] {
    for (int p = int_digits - 1; p >= 0 && !out.full(); --p) out.put(v.digit_at(p));
    if (point) out.put('.');
    for (int p = -1; p >= -fraction && !out.full(); --p) out.put(v.digit_at(p));
  });
}

// d.ddde+XX with `precision` decimals in the mantissa and at least two
// exponent digits.
void put_exponent(FormatOut& out, const Directive& d, Decimal v, int precision, bool strip) {
  v.round_to(precision + 1);
  int fraction = strip ? std::clamp(v.count - 1, 0, precision) : precision;
  bool point = fraction > 0 || d.alt;
  int exponent = std::abs(v.exponent);
  int exponent_digits = exponent >= 100 ? 3 : 2;
  int length = 1 + (point ? 1 : 0) + fraction + 2 + exponent_digits;
  put_field(out, d, sign_of(d, v.negative), length, true, [&] {
    out.put(v.digit_at(v.exponent));
    if (point) out.put('.');
    for (int i = 1; i <= fraction && !out.full(); ++i) out.put(v.digit_at(v.exponent - i));
    out.put('e');
    out.put(v.exponent < 0 ? '-' : '+');
    if (exponent_digits == 3) out.put(static_cast<char>('0' + exponent / 100));
    out.put(static_cast<char>('0' + exponent / 10 % 10));
    out.put(static_cast<char>('0' + exponent % 10));
  });
}

// %g: precision P significant digits; the exponent X of the value rounded to
// them picks fixed point when P > X >= -4, else the exponent form.
void put_general(FormatOut& out, const Directive& d, const Decimal& v) {
  int significant = d.precision < 0 ? 6 : std::max(d.precision, 1);
  Decimal rounded = v;
  rounded.round_to(significant);
  int x = rounded.exponent;
  if (significant > x && x >= -4) {
    put_fixed(out, d, rounded, significant - 1 - x, !d.alt);
  } else {
    put_exponent(out, d, rounded, significant - 1, !d.alt);
  }
}

// Room for a rounded product's digits, its point and a sign.
constexpr int kDirectRoom = 32;

// put_fixed by way of scale_directly. Returns false, having written
// nothing, when that cannot tell.
bool put_fixed_directly(FormatOut& out, const Directive& d, double value, int precision) {
  unsigned long long rounded;
  if (!scale_directly(value, precision, &rounded)) return false;
  char text[kDirectRoom];
  const char* begin = put_digits_backwards(text + kDirectRoom, rounded, precision);
  const int length = static_cast<int>(text + kDirectRoom - begin);
  const bool alt_point = precision == 0 && d.alt;
  put_field(out, d, sign_of(d, value < 0), length + (alt_point ? 1 : 0), true, [&] {
    for (const char* c = begin; c < text + kDirectRoom; ++c) out.put(*c);
    if (alt_point) out.put('.');
  });
  return true;
}

void put_real(FormatOut& out, const Directive& d, char conversion, double value) {
  if (!std::isfinite(value)) {
    put_special(out, d, value);
    return;
  }
  if (conversion == 'f' && put_fixed_directly(out, d, value, d.precision < 0 ? 6 : d.precision)) return;
  Decimal v = to_decimal(value);
  int precision = d.precision < 0 ? 6 : d.precision;
  if (conversion == 'f') {
    put_fixed(out, d, v, precision, false);
  } else if (conversion == 'e') {
    put_exponent(out, d, v, precision, false);
  } else {
    put_general(out, d, v);
  }
}

// Reads a decimal count, saturating instead of overflowing.
int read_count(const char*& p) {
  int n = 0;
  while (*p >= '0' && *p <= '9') {
    int digit = *p++ - '0';
    n = n > (kFieldLimit - digit) / 10 ? kFieldLimit : n * 10 + digit;
  }
  return n;
}

enum class Length { none, hh, h, l, ll, z, L };

Length read_length(const char*& p) {
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') return ++p, Length::hh;
      return Length::h;
    case 'l':
      ++p;
      if (*p == 'l') return ++p, Length::ll;
      return Length::l;
    case 'z':
      return ++p, Length::z;
    case 'L':
      return ++p, Length::L;
    default:
      return Length::none;
  }
}

long long signed_argument(Length length, va_list& args) {
  switch (length) {
    case Length::hh:
      return static_cast<signed char>(va_arg(args, int));
    case Length::h:
      return static_cast<short>(va_arg(args, int));
    case Length::l:
      return va_arg(args, long);
    case Length::ll:
      return va_arg(args, long long);
    case Length::z:
      return static_cast<long long>(va_arg(args, size_t));
    default:
      return va_arg(args, int);
  }
}

unsigned long long unsigned_argument(Length length, va_list& args) {
  switch (length) {
    case Length::hh:
      return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::h:
      return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::l:
      return va_arg(args, unsigned long);
    case Length::ll:
      return va_arg(args, unsigned long long);
    // clang-tidy takes the next two branches for clones: they read
    // arguments of different types.
    case Length::z:  // NOLINT(bugprone-branch-clone)
      return va_arg(args, size_t);
    default:
      return va_arg(args, unsigned);
  }
}

double real_argument(Length length, va_list& args) {
  if (length != Length::L) return va_arg(args, double);
  long double wide = va_arg(args, long double);
  // Beyond the double range the narrowing is not defined; such values are
  // infinite for printing.
  if (wide > DBL_MAX) return INFINITY;
  if (wide < -DBL_MAX) return -INFINITY;
  return static_cast<double>(wide);
}

}  // namespace

void crt_format(FormatOut& out, const char* format, va_list args) {
  // va_list may be an array type; a copy gives a plain object to pass on.
  va_list ap;
  va_copy(ap, args);
  const char* p = format;
  while (*p != 0 && !out.full()) {
    if (*p != '%') {
      out.put(*p++);
      continue;
    }
    const char* directive_start = p++;
    Directive d;
    for (;; ++p) {
      if (*p == '-') {
        d.left = true;
      } else if (*p == '+') {
        d.plus = true;
      } else if (*p == ' ') {
        d.space = true;
      } else if (*p == '0') {
        d.zero = true;
      } else if (*p == '#') {
        d.alt = true;
      } else {
        break;
      }
    }
    if (*p == '*') {
      ++p;
      int width = va_arg(ap, int);
      if (width < 0) d.left = true;
      d.width = width < 0 ? (width < -kFieldLimit ? kFieldLimit : -width) : std::min(width, kFieldLimit);
    } else {
      d.width = read_count(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        int precision = va_arg(ap, int);
        d.precision = precision < 0 ? -1 : std::min(precision, kFieldLimit);
      } else {
        d.precision = read_count(p);
      }
    }
    Length length = read_length(p);
    switch (*p) {
      case 'd':
      case 'i': {
        long long value = signed_argument(length, ap);
        unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        put_integer(out, d, magnitude, sign_of(d, value < 0));
        break;
      }
      case 'u':
        put_integer(out, d, unsigned_argument(length, ap), 0);
        break;
      case 'c': {
        char c = static_cast<char>(va_arg(ap, int));
        put_field(out, d, 0, 1, false, [&] { out.put(c); });
        break;
      }
      case 's':
        put_text(out, d, va_arg(ap, const char*));
        break;
      case 'f':
      case 'e':
      case 'g':
        put_real(out, d, *p, real_argument(length, ap));
        break;
      case '%':
        out.put('%');
        break;
      default:
        // Not a conversion of ours: the text stands as written.
        while (directive_start < p) out.put(*directive_start++);
        continue;
    }
    ++p;
  }
  va_end(ap);
}

int crt_vsnprintf(char* buf, size_t size, const char* format, va_list args) {
  if (size == 0) return 0;
  FormatOut out(buf, size - 1);
  crt_format(out, format, args);
  buf[out.count()] = 0;
  return static_cast<int>(std::min<size_t>(out.count(), INT_MAX));
}

int crt_snprintf(char* buf, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = crt_vsnprintf(buf, size, format, args);
  va_end(args);
  return n;
}
