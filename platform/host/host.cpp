// The installed host, and the quiet host used when none is installed.
#include "platform/host/host.h"

#include <cstdio>

namespace {

QuietHost quiet_host;
Host* installed = nullptr;
ScreenTextReader text_reader = nullptr;

}  // namespace

void Host::show_note(const char* text) {
  if (*text != '\0') std::fprintf(stderr, "ogive: %s\n", text);
}

void host_install(Host* h) { installed = h; }

Host& host() { return installed ? *installed : quiet_host; }

void host_set_screen_text_reader(ScreenTextReader reader) { text_reader = reader; }

void read_screen_text(ScreenText& text) {
  if (text_reader != nullptr) {
    text_reader(text);
  } else {
    text.glyphs.clear();
  }
}
