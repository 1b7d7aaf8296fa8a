// The session bus address is set to one that fails at once exactly when
// D-Bus could find no bus and would try to launch one without a launcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/host/desktop/session_bus.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears a variable for one test and puts it back afterwards.
class ScopedVariable {
 public:
  // A null value clears the variable. The old value is copied because setenv may invalidate what
  // getenv returned, and had_ tells a variable that was empty from one that was not set.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }
  // A copy would put the old value back a second time, perhaps over a newer one.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::string address_after(const char* address, const fs::path& runtime, const fs::path& path) {
  ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS", address);
  ScopedVariable runtime_dir("XDG_RUNTIME_DIR", runtime.c_str());
  ScopedVariable search("PATH", path.c_str());
  skip_futile_session_bus_launch();
  const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // The result is copied into the string before the three destructors restore the environment.
  return now != nullptr ? now : "(unset)";
}

TEST(DesktopSessionBus, DisabledOnlyWhenNoBusCanBeHad) {
  // A launcher at this fixed place cannot be hidden by changing PATH.
  if (access("/usr/bin/dbus-launch", X_OK) == 0) GTEST_SKIP() << "dbus-launch is installed here";
  // The process id keeps test runs at the same time apart.
  const fs::path root = fs::temp_directory_path() / ("ogive-bus-" + std::to_string(getpid()));
  const fs::path no_bus = root / "runtime", with_bus = root / "runtime-bus";
  const fs::path no_launcher = root / "bin", with_launcher = root / "bin-launcher";
  for (const fs::path& folder : {no_bus, with_bus, no_launcher, with_launcher}) fs::create_directories(folder);
  // A plain file named bus is enough to count as a bus here; nothing connects to it.
  std::ofstream(with_bus / "bus").put('\n');
  std::ofstream(with_launcher / "dbus-launch") << "#!/bin/sh\n";
  fs::permissions(with_launcher / "dbus-launch", fs::perms::owner_all);

  EXPECT_EQ(address_after("unix:path=/run/bus", no_bus, no_launcher), "unix:path=/run/bus");
  EXPECT_EQ(address_after(nullptr, with_bus, no_launcher), "(unset)");
  // The launcher is in the second folder of PATH, so the search must go past the first.
  EXPECT_EQ(address_after(nullptr, no_bus, no_launcher.string() + ":" + with_launcher.string()), "(unset)");
  EXPECT_EQ(address_after(nullptr, no_bus, no_launcher), "disabled:");
  fs::remove_all(root);
}

}  // namespace
