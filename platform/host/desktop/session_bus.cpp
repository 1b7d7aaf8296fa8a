// session_bus: tells D-Bus there is no session bus when none can be had.
#include "platform/host/desktop/session_bus.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

bool executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Where D-Bus looks for dbus-launch: its own folder, then the PATH.
bool launcher_installed() {
  if (executable("/usr/bin/dbus-launch")) return true;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const size_t end = rest.find(':');
    std::string_view folder = rest.substr(0, end);
    if (folder.empty()) folder = ".";
    if (executable(std::string(folder) + "/dbus-launch")) return true;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

void skip_futile_session_bus_launch() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;  // D-Bus takes it as it is
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    if (access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
  }
  if (launcher_installed()) return;
  // An address of a kind D-Bus does not know: every connection fails at
  // once, and nothing is forked.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
