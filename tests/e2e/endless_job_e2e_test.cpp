// A job file that does not end for a reader (a sparse file of 50 GB, the
// kernel's page map of the process): a request to end the run, the first
// Ctrl-C among them, stops the reading at once. The run then ends as a tool
// interrupted in its work does: nothing created, nothing said, ended by
// the signal, and the terminal as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/e2e/pty_program.h"
#include "tests/support/test_support.h"

namespace {

// The bytes the process has read so far, from /proc/PID/io.
long long bytes_read(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return 0;
}

TEST(EndlessJobFile, AnEndRequestStopsTheReadingAtOnce) {
  const struct {
    const char* name;
    const char* make;
  } files[] = {
      {"a sparse file of 50 GB", "truncate -s 50G OGIVE.DAT"},
      {"the page map", "ln -s /proc/self/pagemap OGIVE.DAT"},
  };
  const struct {
    const char* name;
    int number;
  } signals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
  for (const auto& file : files) {
    for (const auto& s : signals) {
      SCOPED_TRACE(std::string(file.name) + ", " + s.name);
      ScratchDir dir;
      ASSERT_EQ(std::system(file.make), 0);
      PtyProgram run(dir.path(), OGIVE_BINARY_DIR "/ogive", {"TERM=dumb"});
      const termios before = run.settings_given();
      // Well into the file: 8 MB read, some 16000 of the reader's lines.
      ASSERT_TRUE(run.wait_for([&] { return bytes_read(run.pid()) > (8 << 20); }, 20000));
      run.signal(s.number);
      const auto asked = std::chrono::steady_clock::now();
      const int status = run.wait_exit(5000);
      const auto waited = std::chrono::steady_clock::now() - asked;
      EXPECT_LT(waited, std::chrono::seconds(10));
      // The status of a tool that the signal ended.
      EXPECT_EQ(status, 128 + s.number);
      EXPECT_EQ(run.output(), "");
      EXPECT_FALSE(file_exists("OGIVE.OUT"));
      EXPECT_TRUE(same_settings(before, run.settings()));
    }
  }
}

}  // namespace
