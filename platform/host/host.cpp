// The installed host, and the quiet host used when none is installed.
#include "platform/host/host.h"

#include <chrono>
#include <cstdio>

namespace {

using SteadyClock = std::chrono::steady_clock;

// Set during static initialisation, i.e. when the program starts.
SteadyClock::time_point clock_origin = SteadyClock::now();
HostClock replacement_clock = nullptr;

QuietHost quiet_host;
Host* installed = nullptr;
ScreenTextReader text_reader = nullptr;

}  // namespace

void Host::show_note(const char* text) {
  if (*text != '\0') std::fprintf(stderr, "ogive: %s\n", text);
}

void host_install(Host* h) { installed = h; }

Host& host() { return installed ? *installed : quiet_host; }

namespace {
std::string notice_text;
}  // namespace

void host_set_notice(const std::string& notice) { notice_text = notice; }
const std::string& host_notice() { return notice_text; }

void host_set_screen_text_reader(ScreenTextReader reader) { text_reader = reader; }

void read_screen_text(ScreenText& text) {
  if (text_reader != nullptr) {
    text_reader(text);
  } else {
    text.glyphs.clear();
  }
}

void host_use_clock(HostClock clock) { replacement_clock = clock; }

void host_restart_clock() { clock_origin = SteadyClock::now(); }

int32_t host_clock_ms() {
  if (replacement_clock != nullptr) return replacement_clock();
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - clock_origin);
  // A 32-bit count wraps after 24.8 days; the narrowing runs through
  // unsigned so the wrap is modular and not an overflow.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(elapsed.count())));
}
