// The program in a shop's day: standard output's line ends, several folders
// in one call (a run, --check, --sheet), the report without a preview, the
// preview as a file, a starter job, and the job file found in any case.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/starter_job.h"
#include "tests/e2e/pty_program.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

constexpr size_t npos = std::string::npos;
const char* const kRefusedJob = "STARTOFDATA\nds = 1\nENDOFDATA\n";

// "good" holds the example job, "missing" no job file, "refused" a job
// without an ogive diameter.
class BatchTest : public ::testing::Test {
 protected:
  BatchTest() {
    for (const char* folder : {"good", "missing", "refused"}) mkdir(folder, 0755);
    write_file("good/OGIVE.DAT", kExampleJob);
    write_file("refused/OGIVE.DAT", kRefusedJob);
  }
  ScratchDir dir;
};

// What a shell's $(...) takes: no carriage return anywhere on standard
// output, while the report keeps its CR LF.
TEST_F(BatchTest, StandardOutputEndsItsLinesInLineFeeds) {
  const struct {
    const char* args;
    const char* out;
  } cases[] = {
      {"good", "data written to: OGIVE.OUT\n"},
      {"--sheet good", "sheet written to: OGIVE.PDF (1 page)\n"},
      {"missing", "FAILED TO OPEN DATA FILE: missing/OGIVE.DAT\n"},
      {"refused", "INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run_built_program(dir.path(), "ogive", c.args);
    EXPECT_EQ(r.out, c.out) << c.args;
  }
  EXPECT_EQ(read_file("good/OGIVE.OUT"), dos_lines(kExampleReport));
  const ProgramRun shell =
      run_built_program(dir.path(), "ogive", "good >out.txt; [ \"$(cat out.txt)\" = 'data written to: OGIVE.OUT' ]");
  EXPECT_EQ(shell.status, 0) << "a shell's comparison of the closing line";
}

TEST_F(BatchTest, SeveralFoldersRunInTurnEachLineNamingItsJob) {
  const ProgramRun r = run_built_program(dir.path(), "ogive", "good missing refused");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "good/OGIVE.DAT: data written to: OGIVE.OUT\n"
            "missing/OGIVE.DAT: FAILED TO OPEN DATA FILE: missing/OGIVE.DAT\n"
            "refused/OGIVE.DAT: INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)\n");
  EXPECT_EQ(r.err, "ogive: missing/OGIVE.DAT: No such file or directory\n");
  EXPECT_EQ(read_file("good/OGIVE.OUT"), dos_lines(kExampleReport));
  EXPECT_FALSE(file_exists("missing/OGIVE.OUT"));
  EXPECT_FALSE(file_exists("refused/OGIVE.OUT"));

  // All good: status 0; a folder given as its job file, and one that
  // cannot be entered, which fails alone.
  mkdir("second", 0755);
  write_file("second/OGIVE.DAT", kExampleJob);
  const ProgramRun all = run_built_program(dir.path(), "ogive", "--no-preview good second/OGIVE.DAT");
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "good/OGIVE.DAT: data written to: OGIVE.OUT\nsecond/OGIVE.DAT: data written to: OGIVE.OUT\n");
  const ProgramRun nowhere = run_built_program(dir.path(), "ogive", "nowhere good");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.out, "good/OGIVE.DAT: data written to: OGIVE.OUT\n");
  EXPECT_EQ(nowhere.err, "ogive: cannot enter nowhere: No such file or directory\n");
}

// A termination request while the first job waits: that job ends as a run
// ends, its report complete, no further job starts, and the call ends by
// the signal.
TEST_F(BatchTest, AnEndRequestEndsTheJobUnderWayAndStartsNoOther) {
  mkdir("other", 0755);
  write_file("other/OGIVE.DAT", kExampleJob);
  write_file("batch.sh", "#!/bin/sh\nexec " OGIVE_BINARY_DIR "/ogive good other\n");
  chmod("batch.sh", 0755);
  PtyProgram run(dir.path(), dir.path() + "/batch.sh", {"TERM=dumb"});  // headless: keys from the terminal
  ASSERT_TRUE(run.wait_for([] { return read_file("good/OGIVE.OUT") == dos_lines(kExampleReport); }, 10000));
  ASSERT_TRUE(run.wait_sleeping(10000));
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait_exit(10000), 128 + SIGTERM);
  EXPECT_NE(run.output().find("good/OGIVE.DAT: data written to: OGIVE.OUT\r\n"), npos) << run.output();
  EXPECT_EQ(run.output().find("other/"), npos) << run.output();
  EXPECT_FALSE(file_exists("other/OGIVE.OUT"));
}

// A report that cannot be created ends its line without a line end; the
// next job's line starts on a line of its own.
TEST_F(BatchTest, AMessageWithoutALineEndDoesNotRunIntoTheNextJob) {
  mkdir("good/OGIVE.OUT", 0755);
  mkdir("other", 0755);
  write_file("other/OGIVE.DAT", kExampleJob);
  const ProgramRun r = run_built_program(dir.path(), "ogive", "good other");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "good/OGIVE.DAT: FAILED TO OPEN OUTPUT FILE: OGIVE.OUT\n"
            "other/OGIVE.DAT: data written to: OGIVE.OUT\n");
}

TEST_F(BatchTest, CheckAndSheetTakeSeveralFoldersToo) {
  const ProgramRun check = run_built_program(dir.path(), "ogive", "--check good missing refused");
  EXPECT_EQ(check.status, 1);
  const size_t good = check.out.find("good/OGIVE.DAT:\nline 1: free text\n");
  const size_t missing = check.out.find(
      "\n\nmissing/OGIVE.DAT:\nverdict: missing/OGIVE.DAT cannot be opened: No such file or directory\n");
  const size_t refused = check.out.find("\n\nrefused/OGIVE.DAT:\nline 1: opens the data block\n");
  EXPECT_EQ(good, 0u) << check.out;
  EXPECT_NE(missing, npos) << check.out;
  EXPECT_NE(refused, npos) << check.out;
  EXPECT_LT(missing, refused);
  EXPECT_NE(check.out.find("verdict: the job runs\n"), npos);
  EXPECT_EQ(run_built_program(dir.path(), "ogive", "--check good good").status, 0);

  const ProgramRun sheet = run_built_program(dir.path(), "ogive", "--sheet good refused");
  EXPECT_EQ(sheet.status, 1);
  EXPECT_EQ(sheet.out,
            "good/OGIVE.DAT: sheet written to: OGIVE.PDF (1 page)\n"
            "refused/OGIVE.DAT: INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)\n");
  EXPECT_EQ(read_file("good/OGIVE.PDF").rfind("%PDF-", 0), 0u);
  EXPECT_FALSE(file_exists("refused/OGIVE.PDF"));
}

// The job file as DOS would find it: the one name that differs only in
// case; several and no exact name are refused, naming them; the exact name
// wins over the others. OGIVE.OUT keeps its name.
TEST_F(BatchTest, TheJobFileIsFoundInAnyCaseWhenItIsTheOnlyOne) {
  mkdir("lower", 0755);
  write_file("lower/ogive.dat", kExampleJob);
  const ProgramRun lower = run_built_program(dir.path(), "ogive", "lower");
  EXPECT_EQ(lower.status, 0) << lower.err;
  EXPECT_EQ(lower.out, "data written to: OGIVE.OUT\n");
  EXPECT_EQ(read_file("lower/OGIVE.OUT"), dos_lines(kExampleReport));
  EXPECT_NE(run_built_program(dir.path(), "ogive", "--check lower").out.find("file: ogive.dat,"), npos);

  write_file("lower/Ogive.Dat", kRefusedJob);
  const ProgramRun two = run_built_program(dir.path(), "ogive", "lower");
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(two.out, "FAILED TO OPEN DATA FILE: lower/OGIVE.DAT\n");
  EXPECT_NE(two.err.find("Ogive.Dat, ogive.dat"), npos) << two.err;

  write_file("lower/OGIVE.DAT", kExampleJob);
  std::remove("lower/OGIVE.OUT");
  EXPECT_EQ(run_built_program(dir.path(), "ogive", "lower").status, 0);
  EXPECT_EQ(read_file("lower/OGIVE.OUT"), dos_lines(kExampleReport));
}

// The preview as a file: the PNG is the scripted program's snapshot of the
// same run, pixel for pixel; the SVG parses and holds the scene's lines in
// the palette's colours. The report is written as by every run.
TEST_F(BatchTest, ThePictureIsTheScreensOrTheScenesAsVectors) {
  const ProgramRun png = run_built_program(dir.path(), "ogive", "--picture preview.png good");
  EXPECT_EQ(png.status, 0) << png.err;
  EXPECT_EQ(png.out, "data written to: OGIVE.OUT\n");
  EXPECT_EQ(read_file("good/OGIVE.OUT"), dos_lines(kExampleReport));
  const ProgramRun snap = run_scripted(dir.path() + "/good", "snap snapshot.png\nkey 27\n");
  ASSERT_EQ(snap.status, 0) << snap.err;
  EXPECT_EQ(read_file("good/preview.png"), read_file("good/snapshot.png"));

  const ProgramRun svg = run_built_program(dir.path(), "ogive", "--picture preview.svg good");
  EXPECT_EQ(svg.status, 0) << svg.err;
  // xmllint parses it and counts the stroked paths of each colour.
  std::string counts;
  for (const char* colour : {"100%,100%,100%", "100%,33.333333%,33.333333%", "100%,100%,33.333333%"}) {
    const std::string command = "xmllint --xpath \"count(//*[local-name()='path'][contains(@style,'stroke:rgb(" +
                                std::string(colour) + ")')])\" good/preview.svg";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    EXPECT_EQ(pclose(pipe), 0) << command;
    std::string count(buffer, got);
    if (!count.empty() && count.back() == '\n') count.pop_back();  // as some versions end it
    counts += count + " ";
  }
  // White: the frame, the centre line, both halves of the outline; light
  // red: the stock; yellow: the tools.
  EXPECT_EQ(counts, "4 3 1 ");

  // No picture of a job that does not run; a picture that cannot be
  // written fails the run, its report written all the same.
  EXPECT_EQ(run_built_program(dir.path(), "ogive", "--picture p.png refused").status, 1);
  EXPECT_FALSE(file_exists("refused/p.png"));
  const ProgramRun nowhere = run_built_program(dir.path(), "ogive", "--picture no/such.png good");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_NE(nowhere.err.find("cannot write the picture no/such.png"), npos) << nowhere.err;
}

// A starter job that --check reads clean and that runs; never written over
// an existing job file, whatever its case.
TEST_F(BatchTest, TheStarterJobReadsCleanAndNeverReplacesAJob) {
  const ProgramRun made = run_built_program(dir.path(), "ogive", "--new fresh");
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "starter job written to: fresh/OGIVE.DAT\n");
  EXPECT_EQ(read_file("fresh/OGIVE.DAT"), kStarterJob);
  const ProgramRun check = run_built_program(dir.path(), "ogive", "--check fresh");
  EXPECT_EQ(check.status, 0);
  EXPECT_EQ(check.out.find("flag"), npos) << check.out;
  for (const char* key : {"ds", "toolt", "wt", "dxd", "ogdiam", "oglength"}) {
    EXPECT_NE(check.out.find(std::string("sets ") + key + " to"), npos) << key;
  }
  EXPECT_EQ(run_built_program(dir.path(), "ogive", "fresh").status, 0);
  EXPECT_EQ(read_file("fresh/OGIVE.OUT"), dos_lines(kExampleReport)) << "the example job";

  for (const char* folder : {"good", "lower"}) {
    mkdir("lower", 0755);
    write_file("lower/ogive.dat", "mine\n");
    const ProgramRun again = run_built_program(dir.path(), "ogive", std::string("--new ") + folder);
    EXPECT_EQ(again.status, 1) << folder;
    EXPECT_EQ(again.out, "") << folder;
    EXPECT_NE(again.err.find("exists already: it is left as it is"), npos) << again.err;
  }
  EXPECT_EQ(read_file("good/OGIVE.DAT"), kExampleJob);
  EXPECT_EQ(read_file("lower/ogive.dat"), "mine\n");
  EXPECT_FALSE(file_exists("lower/OGIVE.DAT"));
}

// No preview asked for: under a display the run opens no window and
// loads no display or picture library, and ends at once.
TEST_F(BatchTest, NoPreviewLoadsNoDisplayOrPictureLibraryUnderADisplay) {
  // The shell execs the program, so no trap of its own could end the X
  // server: the test does, by the number it leaves.
  const std::string with_display =
      "Xvfb -displayfd 1 -nolisten tcp >display.txt 2>/dev/null & echo $! >xvfb.pid; "
      "for i in $(seq 600); do [ -s display.txt ] && break; sleep 0.05; done; [ -s display.txt ] || exit 99; "
      "export DISPLAY=:$(cat display.txt) LD_DEBUG=libs; ";
  for (const char* args : {"--no-preview good", "--picture p.png good"}) {
    const ProgramRun run = run_built_program(dir.path(), "ogive", args, with_display);
    const pid_t xvfb = std::atoi(read_file("xvfb.pid").c_str());
    if (xvfb > 0) kill(xvfb, SIGTERM);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_EQ(run.out, "data written to: OGIVE.OUT\n") << args;
    ASSERT_NE(run.err.find("calling init: "), npos) << run.err;
    for (const char* library : {"libSDL2", "libX11", "libxcb", "libchafa", "libglib"}) {
      EXPECT_EQ(run.err.find(library), npos) << args << ": " << library;
    }
  }
  EXPECT_EQ(read_file("good/OGIVE.OUT"), dos_lines(kExampleReport));
}

}  // namespace
