/*
 * Turns the bytes behind a fuzz input's first Ctrl-Z into a script of pointer and key events, and
 * tests report text for values that are not finite and for exact repetition.
 */
#include "fuzz/fuzz_input.h"

#include <cstring>
#include <sstream>

namespace {

constexpr int kMaxEvents = 16;
constexpr uint8_t kCtrlZ = 0x1A;

}  // namespace

FuzzEvents events_after_the_job(const uint8_t* data, size_t size) {
  FuzzEvents events;
  const void* ctrl_z = size == 0 ? nullptr : std::memchr(data, kCtrlZ, size);
  if (ctrl_z == nullptr) return events;
  const uint8_t* event = static_cast<const uint8_t*>(ctrl_z) + 1;
  const uint8_t* end = data + size;
  std::ostringstream script;
  // One or two bytes left at the end make no event.
  for (int n = 0; n < kMaxEvents && end - event >= 3; n++, event += 3) {
    const int a = event[1];
    const int b = event[2];
    switch (event[0] % 5) {
      case 0:
        // With a and b from 0 to 255, x runs from -64 to 701 and y from -16 to 494.
        script << "move " << a * 3 - 64 << " " << b * 2 - 16 << "\npress 1\nrelease 1\n";
        events.left_clicks++;
        break;
      case 1:
        script << "move " << a * 3 - 64 << " " << b * 2 - 16 << "\npress 2\nrelease 2\n";
        break;
      case 2:  // the box covers pixels 0 to 160 across and 0 to 48 down
        // a = 7 gives 3 * 16 + 1 = 49, just below the box.
        script << "move " << b * 161 / 256 << " " << (a % 4) * 16 + a / 4 % 16 << "\npress 1\nrelease 1\n";
        events.left_clicks++;
        break;
      case 3:
        script << "press " << a % 7 + 1 << "\nrelease " << b % 7 + 1 << "\n";
        if (((a % 7 + 1) & 1) != 0) events.left_clicks++;
        break;
      default:
        script << "key " << a << "\n";
        break;
    }
  }
  events.script = script.str();
  return events;
}

bool holds_a_value_that_is_not_finite(const std::string& report) {
  return report.find("nan") != std::string::npos || report.find("inf") != std::string::npos;
}

bool whole_identical_copies(const std::string& report) {
  // Searching from 1 passes over a heading at the very start, so the position found is the length
  // of one copy.
  const size_t second = report.find("stock diameter = ", 1);
  if (second == std::string::npos) return true;
  for (size_t at = second; at < report.size(); at += second) {
    // A last copy cut short differs in length and fails here too.
    if (report.compare(at, second, report, 0, second) != 0) return false;
  }
  return true;
}
