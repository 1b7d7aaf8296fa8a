// A display that takes the connection but never answers (a hung X server,
// a stale socket someone else holds open, a silent Wayland socket, a TCP
// display whose host name the resolver never answers for) holds no run: it
// is given about two seconds to answer, then the run goes on in the
// terminal or headless and says why; an end request meanwhile ends the run
// at once.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "tests/e2e/pty_program.h"
#include "tests/support/display_socket.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

struct Case {
  const char* name;
  std::vector<std::string> env;
};

struct SilentDisplays {
  explicit SilentDisplays(const std::string& dir) : wayland(dir + "/wayland-silent") {
    cases = {
        {"X display", {"DISPLAY=" + x.display(), "TERM=dumb"}},
        {"Wayland display", {"WAYLAND_DISPLAY=" + dir + "/wayland-silent", "TERM=dumb"}},
        // The preloaded resolver must come before the address sanitizer's
        // runtime, which then asks not to be checked for coming first.
        {"X display by a host name never looked up",
         {"DISPLAY=lookup-hangs.invalid:0", "TERM=dumb", "LD_PRELOAD=" OGIVE_HANGING_LOOKUP,
          "ASAN_OPTIONS=verify_asan_link_order=0"}},
    };
  }
  DisplaySocket x{false};
  SilentPathSocket wayland;
  std::vector<Case> cases;
};

TEST(SilentDisplay, TheRunGoesOnWithoutAWindowAndSaysSo) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  const SilentDisplays displays(dir.path());
  for (const Case& c : displays.cases) {
    SCOPED_TRACE(c.name);
    PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", c.env);
    ASSERT_TRUE(run.wait_output("does not answer: no window; the run goes on in the terminal, or headless", 10000))
        << run.output();
    ASSERT_TRUE(run.wait_sleeping(10000));
    // One request ends the run through its exit path.
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait_exit(2000), 128 + SIGTERM) << run.output();
    EXPECT_EQ(read_file("OGIVE.OUT"), dos_lines(kExampleReport));
  }
}

// A request while the display is being asked ends the run within two
// seconds, before anything was created.
TEST(SilentDisplay, OneRequestWhileTheDisplayIsAskedEndsTheRun) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  const SilentDisplays displays(dir.path());
  for (const Case& c : displays.cases) {
    SCOPED_TRACE(c.name);
    PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", c.env);
    run.pump(300);
    const auto sent = std::chrono::steady_clock::now();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait_exit(2000), 128 + SIGTERM) << run.output();
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(2 * PtyProgram::kPatience));
    EXPECT_FALSE(file_exists("OGIVE.OUT"));
  }
}

}  // namespace
