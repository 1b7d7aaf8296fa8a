// library_gaps: what the program uses of C++20 that the web build's C++
// library (emscripten's libc++ 14) lacks: std::bit_cast and the two
// floating-point std::to_chars. Included before every file of the web
// build (the top CMakeLists.txt); the native build never sees it.
//
// bit_cast is the compiler's own. Both to_chars give what the standard fixes, through the C library's printf, which
// rounds exactly (musl): scientific with a precision is "%.*e"; the
// shortest form is the fewest significant digits that read back as the
// same float, written fixed or scientific, whichever is shorter (fixed on
// a tie), as the standard's plain to_chars chooses.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result web_put_chars(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format, int precision) {
  char text[400];
  const int n = std::snprintf(text, sizeof text, "%.*e", precision, value);
  return web_put_chars(first, last, std::string(text, n > 0 ? static_cast<size_t>(n) : 0));
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  if (std::isnan(value)) return web_put_chars(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return web_put_chars(first, last, value < 0 ? "-inf" : "inf");
  std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0) return web_put_chars(first, last, sign + "0");
  // The fewest digits that read back as the value: d.ddde±XX.
  char text[64];
  for (int precision = 0; precision < 9; precision++) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(std::fabs(value)));
    if (std::strtof(text, nullptr) == std::fabs(value)) break;
  }
  std::string digits;
  const char* p = text;
  for (; *p != 'e'; p++) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= count - 1) {
    fixed = digits + std::string(static_cast<size_t>(exponent - count + 1), '0');
  } else if (exponent < 0) {
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    fixed =
        digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  }
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  const std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + power;
  return web_put_chars(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

}  // namespace std
