// The installed host, and the quiet host used when none is installed.
#include "platform/host/host.h"

namespace {

QuietHost quiet_host;
Host* installed = nullptr;
ScreenTextReader text_reader = nullptr;

}  // namespace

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
