#include "job/job_reader.h"

#include <cstdlib>
#include <cstring>

#include "base/records.h"
#include "console/beep.h"
#include "platform/crt.h"

namespace {

bool is_white(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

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

// The keys in the order they are tested: the first one found anywhere in the
// line wins, so "dxd = 0.05 ; feeds" sets ds (the comment holds "ds").
enum Key { kDs, kToolt, kWt, kDxd, kOgdiam, kOglength, kNoKey };
constexpr const char* kKeys[] = {"ds", "toolt", "wt", "dxd", "ogdiam", "oglength"};

Key find_key(const char* line) {
  for (int k = kDs; k < kNoKey; k++) {
    if (std::strstr(line, kKeys[k]) != nullptr) return static_cast<Key>(k);
  }
  return kNoKey;
}

// The value text of a key line: the second token when the line is cut first
// at "=", tab or ";" and then at tab or ";" only. Null when there is none.
char* value_token(char* line) {
  char* saved = nullptr;
  if (strtok_r(line, "=\t;", &saved) == nullptr) return nullptr;
  return strtok_r(nullptr, "\t;", &saved);
}

void store_value(Key key, const char* value) {
  if (key == kToolt) {
    job_params.toolt = value ? parse_job_integer(value) : 0;
    return;
  }
  const float v = value ? static_cast<float>(parse_job_real(value)) : 0.0f;
  switch (key) {
    case kDs: job_params.ds = v; break;
    case kWt: job_params.wt = v; break;
    case kDxd: job_params.dxd = v; break;
    case kOgdiam: job_params.ogdiam = v; break;
    case kOglength: job_params.oglength = v; break;
    default: break;
  }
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

double parse_job_real(const char* text) {
  while (is_white(static_cast<unsigned char>(*text))) text++;
  const size_t n = scan_real(text);
  if (n == 0) return 0;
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

int read_job_file() {
  io_stream = crt_fopen(kJobFileName, "rt");
  if (io_stream == nullptr) {
    crt_printf("FAILED TO OPEN DATA FILE: %s\n", kJobFileName);
    failure_beep();
    return 1;
  }
  char line[82];
  bool in_data = false;
  while (crt_fgets(line, 81, io_stream) != nullptr) {
    trim_line(line);
    if (std::strstr(line, "STARTOFDATA") != nullptr) {
      in_data = true;
      continue;
    }
    if (!in_data) continue;
    if (std::strstr(line, "ENDOFDATA") != nullptr) break;
    if (line[0] == '\0' || line[0] == ';') continue;
    if (std::strchr(line, '=') == nullptr) continue;
    const Key key = find_key(line);
    if (key == kNoKey) continue;
    store_value(key, value_token(line));
  }
  crt_fclose(io_stream);
  io_stream = nullptr;
  return 0;
}
