// terminal_mouse: SGR and old-form mouse reports.
#include "platform/host/terminal/terminal_mouse.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr unsigned kMotionBit = 32;
constexpr unsigned kWheelBit = 64;
constexpr unsigned kModifierBits = 4 | 8 | 16;  // Shift, Meta, Ctrl

// The terminal's button numbers 0, 1 and 2 are left, middle and right.
unsigned mask_of(unsigned button) {
  static const unsigned kMasks[] = {1, 4, 2};
  return button < 3 ? kMasks[button] : 0;
}

MouseReport from_code(unsigned code, int x, int y, bool release) {
  MouseReport report;
  if ((code & kWheelBit) != 0 || x < 0 || y < 0) return report;
  code &= ~kModifierBits;
  report.x = x;
  report.y = y;
  if ((code & kMotionBit) != 0) {
    report.kind = MouseReport::Kind::kMotion;
  } else if (release || (code & 3) == 3) {
    report.kind = MouseReport::Kind::kRelease;
    report.mask = mask_of(code & 3);  // 0 in the old form: all buttons
  } else {
    report.kind = MouseReport::Kind::kPress;
    report.mask = mask_of(code & 3);
  }
  return report;
}

// A terminal's number may be anything: it is read clamped to +-kFieldLimit,
// far beyond any screen, so that the arithmetic on it cannot overflow.
constexpr long long kFieldLimit = 1 << 30;

// One field of "number;number;number", from `at`, up to the next ';' or the
// end; false unless it is an optional '-' and at least one digit.
bool take_field(std::string_view fields, size_t& at, long long& value) {
  bool negative = false;
  if (at < fields.size() && fields[at] == '-') {
    negative = true;
    ++at;
  }
  const size_t first_digit = at;
  value = 0;
  while (at < fields.size() && fields[at] >= '0' && fields[at] <= '9') {
    value = std::min(value * 10 + (fields[at] - '0'), kFieldLimit);
    ++at;
  }
  if (negative) value = -value;
  return at > first_digit;
}

}  // namespace

MouseReport parse_mouse_report(const std::string& sequence) {
  if (sequence.size() == 6 && sequence.compare(0, 3, "\x1b[M") == 0) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(sequence[i]); };
    if (byte(3) < 32 || byte(4) < 33 || byte(5) < 33) return {};
    return from_code(byte(3) - 32u, byte(4) - 33, byte(5) - 33, false);
  }
  if (sequence.size() < 4 || sequence.compare(0, 3, "\x1b[<") != 0) return {};
  const char final = sequence.back();
  if (final != 'M' && final != 'm') return {};
  const std::string_view fields = std::string_view(sequence).substr(3, sequence.size() - 4);
  long long number[3] = {};
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && (at >= fields.size() || fields[at++] != ';')) return {};
    if (!take_field(fields, at, number[i])) return {};
  }
  // Button codes are one byte: a larger one is no report of ours.
  if (at != fields.size() || number[0] < 0 || number[0] > 255) return {};
  return from_code(static_cast<unsigned>(number[0]), static_cast<int>(number[1] - 1), static_cast<int>(number[2] - 1),
                   final == 'm');
}
