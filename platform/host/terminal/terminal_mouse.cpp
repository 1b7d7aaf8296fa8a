// terminal_mouse: SGR and old-form mouse reports.
#include "platform/host/terminal/terminal_mouse.h"

#include <cstdio>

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
  unsigned code = 0;
  int x = 0, y = 0, used = 0;
  const std::string fields = sequence.substr(3, sequence.size() - 4);
  if (std::sscanf(fields.c_str(), "%u;%d;%d%n", &code, &x, &y, &used) != 3 || used != static_cast<int>(fields.size())) {
    return {};
  }
  return from_code(code, x - 1, y - 1, final == 'm');
}
