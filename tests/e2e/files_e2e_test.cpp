// The programs' files and signals when the world around them is not as it
// should be: standard descriptors closed, a report whose reader goes away
// or that hits a file size limit, another run on the same report, a report
// that is the job file, a job file that is no file; and the report on disk
// while the preview waits. Every run is bounded in time, so a hang fails
// the test instead of stalling it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

const std::string kScript = "ogive-script";
const std::string kDesktop = "ogive";
const std::string kDesktopPath = OGIVE_BINARY_DIR "/ogive";
const std::string kWriteFailed = "FAILED TO WRITE OUTPUT FILE: OGIVE.OUT\n";
const std::string kCannotCreate = "FAILED TO OPEN OUTPUT FILE: OGIVE.OUT";
const std::string kCannotOpenJob = "FAILED TO OPEN DATA FILE: OGIVE.DAT\n";
const std::vector<std::string> kBeepAfterTextMode = {"mode 18", "mode 3", "speaker on 440", "speaker off"};
const std::vector<std::string> kBeepOnly = {"speaker on 440", "speaker off"};
// The terminal a user has: the headless host reads its keys and shows
// nothing (a terminal of no known type).
const std::vector<std::string> kPlainTerminal = {"TERM=dumb"};

// A caliber a hair below 0.5: the tip's square root is of a negative number.
const std::string kRootErrorJob = job_file("1", "1", "0.1", "0.1", "0.75", "0.374925286");
// Ten thousand passes: some 300 KB of report, more than a pipe holds.
const std::string kLongJob = job_file("1.0", "1", "0.1", "0.0001", "0.75", "1.0");

// Runs build/PROGRAM (ogive-script with input.script and events.log, or
// ogive) in dir: shell_first runs before it in the same bash, redirections
// follow it.
ProgramRun run_in(const std::string& dir, const std::string& program, const std::string& shell_first = "",
                  const std::string& redirections = "") {
  const std::string args = program == kScript ? "input.script events.log " : "";
  return run_built_program(dir, program, args + redirections, shell_first);
}

// The programs start with SIGPIPE and SIGXFSZ as a user's shell gives
// them, whatever an earlier test in this process did to its own.
class DefaultWriteSignals {
 public:
  DefaultWriteSignals() {
    pipe_ = std::signal(SIGPIPE, SIG_DFL);
    size_ = std::signal(SIGXFSZ, SIG_DFL);
  }
  ~DefaultWriteSignals() {
    std::signal(SIGPIPE, pipe_);
    std::signal(SIGXFSZ, size_);
  }
  DefaultWriteSignals(const DefaultWriteSignals&) = delete;
  DefaultWriteSignals& operator=(const DefaultWriteSignals&) = delete;

 private:
  void (*pipe_)(int);
  void (*size_)(int);
};

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { write_file("input.script", "key 27\n"); }
  DefaultWriteSignals write_signals;
  ScratchDir dir;
};

// --- standard descriptors closed ---------------------------------------------

TEST_F(FilesTest, ClosedStandardDescriptorsNeverTakeTheReportsPlace) {
  write_file("OGIVE.DAT", kRootErrorJob);
  const ProgramRun open_run = run_in(dir.path(), kScript);
  ASSERT_EQ(open_run.status, 0);
  ASSERT_EQ(open_run.err, "sqrt: DOMAIN error\r\n");
  const std::string report = read_file("OGIVE.OUT");

  const struct {
    const char* closed;
    const char* redirections;
  } cases[] = {
      {"standard input", "<&-"},
      {"standard output", ">&-"},
      {"standard error", "2>&-"},
      {"all three", "<&- >&- 2>&-"},
  };
  for (const std::string& program : {kScript, kDesktop}) {
    for (const auto& c : cases) {
      const std::string name = program + " with " + c.closed + " closed";
      unlink("OGIVE.OUT");
      const ProgramRun r = run_in(dir.path(), program, "", c.redirections);
      EXPECT_EQ(r.status, 0) << name;
      EXPECT_EQ(read_file("OGIVE.OUT"), report) << name;
    }
  }
}

// --- writes that fail by a signal --------------------------------------------

TEST_F(FilesTest, AReaderThatQuitsAndAFileSizeLimitAreWriteFailures) {
  write_file("OGIVE.DAT", kLongJob);
  ASSERT_EQ(run_in(dir.path(), kScript).status, 0);
  const std::string whole = read_file("OGIVE.OUT");
  ASSERT_GT(whole.size(), 65536u * 2);

  const struct {
    const char* name;
    const char* before;
    bool fifo;
    size_t kept;  // bytes on disk afterwards, for a file
  } cases[] = {
      // The reader takes a little and goes; the writes then meet a pipe
      // without a reader.
      {"a pipe whose reader quits", "head -c 100 OGIVE.OUT >/dev/null & ", true, 0},
      // Files may grow to 2048 bytes: four blocks reach the disk.
      {"a file size limit", "ulimit -f 2; ", false, 2048},
  };
  for (const auto& c : cases) {
    unlink("OGIVE.OUT");
    if (c.fifo) {
      ASSERT_EQ(system("mkfifo OGIVE.OUT"), 0);
    }
    const ProgramRun r = run_in(dir.path(), kScript, c.before);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.out, kWriteFailed) << c.name;
    EXPECT_EQ(r.log, kBeepAfterTextMode) << c.name;
    if (!c.fifo) {
      EXPECT_EQ(read_file("OGIVE.OUT"), whole.substr(0, c.kept)) << c.name;
    }
  }
}

// --- a job file that is no file ------------------------------------------------

TEST_F(FilesTest, AJobFileThatIsNoRegularFileCannotBeOpened) {
  const struct {
    const char* name;
    const char* make;
  } cases[] = {
      {"a FIFO nobody writes to", "mkfifo OGIVE.DAT"},
      {"a device that never ends", "ln -s /dev/zero OGIVE.DAT"},
      {"a device that is always empty", "ln -s /dev/null OGIVE.DAT"},
  };
  for (const auto& c : cases) {
    for (const std::string& program : {kScript, kDesktop}) {
      const std::string name = program + " on " + c.name;
      unlink("OGIVE.DAT");
      ASSERT_EQ(system(c.make), 0) << name;
      const ProgramRun r = run_in(dir.path(), program);
      EXPECT_EQ(r.status, 1) << name;
      EXPECT_EQ(r.out, kCannotOpenJob) << name;
      if (program == kScript) {
        EXPECT_EQ(r.log, kBeepOnly) << name;
      }
      EXPECT_FALSE(file_exists("OGIVE.OUT")) << name;
    }
  }
}

// --- a report that cannot be created ------------------------------------------

TEST_F(FilesTest, AReportThatCannotBeCreatedSaysWhy) {
  const bool unprivileged = programs_started_without_permission_override();
  const struct {
    const char* make;
    const char* err;
  } cases[] = {
      {"ln OGIVE.DAT OGIVE.OUT", "ogive: OGIVE.OUT is the same file as OGIVE.DAT\n"},     // a second name of the job
      {"ln -s OGIVE.DAT OGIVE.OUT", "ogive: OGIVE.OUT is the same file as OGIVE.DAT\n"},  // the report points at it
      {"mv OGIVE.DAT OGIVE.OUT && ln -s OGIVE.OUT OGIVE.DAT",                             // and the other way round
       "ogive: OGIVE.OUT is the same file as OGIVE.DAT\n"},
      {"mkdir OGIVE.OUT", "ogive: OGIVE.OUT: Is a directory\n"},
      {"echo old > OGIVE.OUT && chmod 444 OGIVE.OUT", "ogive: OGIVE.OUT: Permission denied\n"},
  };
  for (const auto& c : cases) {
    const bool needs_permissions = std::string(c.make).find("chmod") != std::string::npos;
    if (needs_permissions && !unprivileged) continue;
    ASSERT_EQ(system("rm -rf OGIVE.DAT OGIVE.OUT"), 0);
    write_file("OGIVE.DAT", kExampleJob);
    ASSERT_EQ(system(c.make), 0) << c.make;
    const ProgramRun r = run_in(dir.path(), kScript);
    EXPECT_EQ(r.status, 1) << c.make;
    EXPECT_EQ(r.out, kCannotCreate) << c.make;
    EXPECT_EQ(r.err, c.err) << c.make;
    EXPECT_EQ(r.log, kBeepOnly) << c.make;
    EXPECT_EQ(read_file("OGIVE.DAT"), kExampleJob) << c.make;
  }
}

// --- two runs on one report ------------------------------------------------------

TEST_F(FilesTest, ASecondRunCannotCreateTheReportTheFirstHolds) {
  write_file("OGIVE.DAT", kExampleJob);
  const std::string report = dos_lines(kExampleReport);
  PtyProgram first(dir.path(), kDesktopPath, kPlainTerminal);
  ASSERT_TRUE(first.wait_sleeping(10000));
  for (const std::string& program : {kScript, kDesktop}) {
    const ProgramRun second = run_in(dir.path(), program);
    EXPECT_EQ(second.status, 1) << program;
    EXPECT_EQ(second.out, kCannotCreate) << program;
    EXPECT_EQ(second.err, "ogive: OGIVE.OUT is in use by another run\n") << program;
    if (program == kScript) {
      EXPECT_EQ(second.log, kBeepOnly);
    }
    EXPECT_EQ(read_file("OGIVE.OUT"), report) << program;
  }
  first.type("\x1b");
  EXPECT_EQ(first.wait_exit(10000), 0);
  EXPECT_EQ(read_file("OGIVE.OUT"), report);
  // The lock went with the first run.
  EXPECT_EQ(run_in(dir.path(), kScript).status, 0);
}

// --- the report on disk while the preview waits ----------------------------------

// ogive-script on a terminal, so that a test can see it sleep.
std::string scripted_on_terminal(const std::string& dir) {
  write_file("run_script.sh", "#!/bin/sh\nexec '" OGIVE_BINARY_DIR "/ogive-script' input.script events.log\n");
  chmod("run_script.sh", 0755);
  return dir + "/run_script.sh";
}

TEST_F(FilesTest, WhileThePreviewWaitsTheReportOnDiskHoldsEveryCopyDrawn) {
  const std::string one = dos_lines(kExampleReport);
  ASSERT_GT(one.size(), 512u);  // more than the block that waits for the exit path
  // The desktop program on a terminal waits for a key: on one of no known
  // type it shows nothing, on an xterm it shows the picture (and is told
  // that the terminal has no graphics). A snapshot into a FIFO keeps the
  // scripted run waiting until the test reads it.
  const std::vector<std::string> kXterm = {"TERM=xterm-256color"};
  const struct {
    const char* name;
    const std::vector<std::string>& terminal;
    const char* script;  // empty for the desktop program
    int copies;
  } cases[] = {
      {"headless", kPlainTerminal, "", 1},
      {"terminal host", kXterm, "", 1},
      {"scripted, first wait", kPlainTerminal, "snap held.png\nkey 27\n", 1},
      {"scripted, after Redraw", kPlainTerminal, "move 10 40\npress 1\nrelease 1\nsnap held.png\nkey 27\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(system("rm -f OGIVE.OUT held.png"), 0);
    write_file("OGIVE.DAT", kExampleJob);
    const bool scripted = c.script[0] != '\0';
    if (scripted) {
      write_file("input.script", c.script);
      ASSERT_EQ(mkfifo("held.png", 0644), 0);
    }
    PtyProgram run(dir.path(), scripted ? scripted_on_terminal(dir.path()) : kDesktopPath, c.terminal,
                   PtySize{120, 40});
    run.answer = [&run](const std::string& piece) {
      if (piece.find("\x1b[c") != std::string::npos) run.type("\x1b[?62;1;6c");
    };
    if (&c.terminal == &kXterm) {
      ASSERT_TRUE(run.wait_output("\x1b[?1006h", 10000));  // the screen is taken
    }
    ASSERT_TRUE(run.wait_sleeping(10000));
    std::string expected;
    for (int i = 0; i < c.copies; ++i) expected += one;
    EXPECT_EQ(read_file("OGIVE.OUT"), expected);
    if (scripted) {
      read_file("held.png");  // lets the snapshot through
    } else {
      run.type("\x1b");
    }
    EXPECT_EQ(run.wait_exit(10000), 0);
    EXPECT_EQ(read_file("OGIVE.OUT"), expected);
  }
}

}  // namespace
