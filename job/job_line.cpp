// job_line: the conversions of a job line's values, and its trimming.
#include "job/job_line.h"

#include <cstdlib>
#include <cstring>

namespace {

bool is_white(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of text (after its sign), or 0.
// A D exponent is the same as an E exponent.
size_t scan_real(const char* text) {
  size_t n = 0;
  if (text[n] == '+' || text[n] == '-') n++;
  size_t digits = 0;
  while (is_digit(text[n])) n++, digits++;
  if (text[n] == '.') {
    n++;
    while (is_digit(text[n])) n++, digits++;
  }
  if (digits == 0) return 0;
  const char e = text[n];
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    size_t m = n + 1;
    if (text[m] == '+' || text[m] == '-') m++;
    if (is_digit(text[m])) {
      while (is_digit(text[m])) m++;
      n = m;
    }
  }
  return n;
}

}  // namespace

char* trim_line(char* line) {
  size_t end = std::strlen(line);
  while (end > 0 && is_white(static_cast<unsigned char>(line[end - 1]))) end--;
  line[end] = '\0';
  size_t start = 0;
  while (start < end && is_white(static_cast<unsigned char>(line[start]))) start++;
  std::memmove(line, line + start, end - start + 1);
  return line;
}

const char* job_real_end(const char* text) {
  while (is_white(static_cast<unsigned char>(*text))) text++;
  const size_t n = scan_real(text);
  return n == 0 ? nullptr : text + n;
}

double parse_job_real(const char* text) {
  const char* const end = job_real_end(text);
  if (end == nullptr) return 0;
  while (is_white(static_cast<unsigned char>(*text))) text++;
  const size_t n = static_cast<size_t>(end - text);
  // strtod does not know the D exponent: convert a copy with D turned to E.
  // Job lines are at most 80 characters, so the copy holds any number that
  // can come from the file.
  char number[96];
  const size_t length = n < sizeof number ? n : sizeof number - 1;
  std::memcpy(number, text, length);
  number[length] = '\0';
  for (size_t i = 0; i < length; i++) {
    if (number[i] == 'D' || number[i] == 'd') number[i] = 'E';
  }
  return std::strtod(number, nullptr);
}

const char* job_integer_end(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  if (*text == '+' || *text == '-') text++;
  if (!is_digit(*text)) return nullptr;
  while (is_digit(*text)) text++;
  return text;
}

int16_t parse_job_integer(const char* text) {
  while (*text == ' ' || *text == '\t') text++;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = (*text++ == '-');
  // Only the low 16 bits are kept, so accumulating modulo 2^16 gives the
  // same value as converting the whole number first.
  uint16_t value = 0;
  while (is_digit(*text)) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text++ - '0'));
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}
