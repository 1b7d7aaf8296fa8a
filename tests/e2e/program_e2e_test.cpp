// The whole program, run as a user runs it: a job file in a directory, the
// mouse and keys from a script, and what comes out checked byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/png_reader.h"
#include "tests/support/readout_oracle.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

const std::string kDataWritten = "data written to: OGIVE.OUT\n";

class ProgramTest : public ::testing::Test {
 protected:
  ProgramRun run(const std::string& job, const std::string& script) {
    write_file("OGIVE.DAT", job);
    return run_scripted(dir.path(), script);
  }
  std::string report() { return read_file("OGIVE.OUT"); }
  ScratchDir dir;
};

TEST_F(ProgramTest, ExampleJobWritesItsReportAndEndsOnEsc) {
  const ProgramRun r = run(kExampleJob, "key 27\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDataWritten);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(report(), dos_lines(kExampleReport));
  EXPECT_EQ(r.log, (std::vector<std::string>{"mode 18", "mode 3"}));
}

TEST_F(ProgramTest, EveryWayOutEndsTheRunNormally) {
  const struct {
    const char* name;
    std::string script;
  } ways[] = {
      {"Esc with the menu shown", "key 27\n"},
      {"Esc with the menu hidden", script_click(400, 300, 2) + "key 27\n"},
      {"both buttons at once", script_click(400, 300, 3)},
      {"left, then right added", "move 400 300\npress 1\npress 2\nrelease 3\n"},
      {"the menu's first line", script_click(10, 5, 1)},
  };
  for (const auto& way : ways) {
    // A middle click after the way out would beep if the run went on.
    const ProgramRun r = run(kExampleJob, way.script + "move 1 1\npress 4\nrelease 4\n");
    EXPECT_EQ(r.status, 0) << way.name;
    EXPECT_EQ(r.out, kDataWritten) << way.name;
    EXPECT_EQ(report(), dos_lines(kExampleReport)) << way.name;
    EXPECT_EQ(r.log, (std::vector<std::string>{"mode 18", "mode 3"})) << way.name;
  }
  // A script that is used up reads Esc.
  const ProgramRun r = run(kExampleJob, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDataWritten);
}

TEST_F(ProgramTest, TwoRedrawsLeaveThreeCopiesAndTheMenuShown) {
  const ProgramRun r = run(kExampleJob, script_click(10, 40, 1) + script_click(10, 40, 1) + "snap after.png\nkey 27\n");
  EXPECT_EQ(r.status, 0);
  const std::string one = dos_lines(kExampleReport);
  EXPECT_EQ(report(), one + one + one);
  const RgbImage after = load_snapshot("after.png");
  ASSERT_EQ(after.width, 640);
  int menu_text = 0;
  for (int y = 0; y < 48; y++)
    for (int x = 0; x < 160; x++) menu_text += after.at(x, y) == standard_rgb(6);
  EXPECT_GT(menu_text, 100);
}

TEST_F(ProgramTest, MissingJobFileEndsWithStatusOneAndNoReport) {
  const ProgramRun r = run_scripted(dir.path(), "key 27\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "FAILED TO OPEN DATA FILE: OGIVE.DAT\n");
  EXPECT_FALSE(file_exists("OGIVE.OUT"));
  ASSERT_EQ(r.log, (std::vector<std::string>{"speaker on 440", "speaker off"}));
  // The 100 ms are counted from the clock reading just before the speaker
  // goes on; the log stamps the speaker's own events, so a busy machine may
  // put a millisecond or two between that reading and the first stamp.
  EXPECT_GE(r.log_ms[1] - r.log_ms[0], 95);
  EXPECT_LT(r.log_ms[1] - r.log_ms[0], 1000);
}

TEST_F(ProgramTest, ReportThatCannotBeCreatedEndsBeforeGraphics) {
  ASSERT_EQ(system("mkdir OGIVE.OUT"), 0);
  const ProgramRun r = run(kExampleJob, "key 27\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "FAILED TO OPEN OUTPUT FILE: OGIVE.OUT");  // no line end
  EXPECT_EQ(r.err, "ogive: OGIVE.OUT: Is a directory\n");
  EXPECT_EQ(r.log, (std::vector<std::string>{"speaker on 440", "speaker off"}));
}

TEST_F(ProgramTest, JobsThatCannotBeComputedAreRefusedAndTheLastReportSurvives) {
  const struct {
    std::string job;
    const char* reason;
  } cases[] = {
      {job_file("1.0", "1", "0.1", "0.1", "0", "1.0"), "ogdiam = 0: the ogive needs a diameter"},
      {"STARTOFDATA\nds = 1\n", "ogdiam is missing"},
      // Without STARTOFDATA nothing is read: the refusal names that, not the
      // first key it misses.
      {"ds = 1\ntoolt = 1\nwt = 0.1\ndxd = 0.1\nogdiam = 0.75\noglength = 1\nENDOFDATA\n",
       "ogdiam is missing: no line holds STARTOFDATA, so no value is read"},
      {job_file("1.0", "1", "0.1", "0", "0.75", "1.0"), "dxd = 0 is not positive: the step must be greater than 0"},
      {job_file("1.0", "1", "0.1", "-0.1", "0.75", "1.0"),
       "dxd = -0.1 is not positive: the step must be greater than 0"},
      // No dxd line; the line that seems to set it is named: one in capitals
      // is not read; "dxd = 0.5 ; feeds" sets ds, whose name its comment holds.
      {"STARTOFDATA\nds = 1\ntoolt = 1\nwt = 0.1\nogdiam = 0.75\noglength = 1\n", "dxd is missing"},
      {"STARTOFDATA\nds = 1\ntoolt = 1\nwt = 0.1\nDXD = 0.5\nogdiam = 0.75\noglength = 1\n",
       "dxd is missing: line 5 \"DXD = 0.5\" is not read, keys are lower case"},
      {"STARTOFDATA\nwt = 0.1\nds = 1\nogdiam = 0.75\noglength = 1\ntoolt = 1\ndxd = 0.5 ; feeds in 0.5mm steps\n",
       "dxd is missing: line 7 sets ds from its comment \"feeds\""},
      {"STARTOFDATA\nwt = 0.1\nogdiam = 0.75\noglength = 1\nxdxds = 0.5\n",
       "dxd is missing: line 5 sets ds from the word \"xdxds\""},
      {job_file("1e39", "1", "0.1", "0.1", "0.75", "1.0"), "ds = inf: the value read is beyond single precision"},
      {job_file("1.0", "1", "0.1", "1e-9", "0.75", "1.0"),
       "dxd = 1e-09 is too small to move the tool in single precision"},
      {job_file("0", "1", "0", "0.1", "0.75", "0"), "ds, wt and oglength are all 0: there is nothing to frame"},
      {"STARTOFDATA\nwt = 0\ndxd = 0.1\nogdiam = 0.75\n",
       "ds, wt and oglength are all 0 (ds and oglength are missing): there is nothing to frame"},
      {"STARTOFDATA\ndxd = 0.1\nogdiam = 0.75\n", "ds, wt and oglength are missing: there is nothing to frame"},
      {job_file("0", "1", "1", "0.1", "0.75", "-1"), "ds = 0, wt = 1 and oglength = -1 give an empty window"},
      {job_file("1.0", "1", "0.1", "0.1", "1e-39", "1.0"), "ogive caliber is not a finite number"},
      {job_file("1", "1", "0.1", "1e4", "-1e-30", "1e5"), "d and doc of a pass are not finite numbers"},
  };
  write_file("OGIVE.OUT", "last good report\r\n");
  for (const auto& c : cases) {
    const ProgramRun r = run(c.job, "key 27\n");
    EXPECT_EQ(r.status, 1) << c.reason;
    EXPECT_EQ(r.out, std::string("INVALID JOB IN DATA FILE: ") + c.reason + " (see ogive --check)\n");
    EXPECT_EQ(r.log, (std::vector<std::string>{"speaker on 440", "speaker off"})) << c.reason;
    EXPECT_EQ(report(), "last good report\r\n") << c.reason;
  }
}

// A job that runs but holds lines that --check flags gets one note on
// standard error, however many lines there are; standard output and the
// report are those of the job as read.
TEST_F(ProgramTest, AJobWithFlaggedLinesRunsWithOneNotePointingToTheCheck) {
  const std::string example = kExampleJob;
  const auto with_line = [&](const std::string& line) {
    std::string job = example;
    job.insert(job.find("ENDOFDATA"), line + "\n");
    return job;
  };
  const struct {
    const char* name;
    std::string job;
    const char* err;
  } cases[] = {
      {"the example", example, ""},
      {"a decimal comma", with_line("ds = 1,0"),
       "ogive: note: 1 line of OGIVE.DAT may not mean what it seems to: see ogive --check\n"},
      {"a key in capitals and a tool in words", with_line("DXD = 0.2\ntoolt = 1 flat"),
       "ogive: note: 2 lines of OGIVE.DAT may not mean what they seem to: see ogive --check\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run(c.job, "key 27\n");
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, kDataWritten) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(report(), dos_lines(kExampleReport)) << c.name;
  }
}

TEST_F(ProgramTest, ReportsOfOtherJobs) {
  const std::string head_round = report_header(false, "1.000", "0.100", "0.100", "0.750", "-1.000", "-1.333");
  // No passes: the header alone, a note that says so, and the status of a
  // run that did what it was asked.
  ProgramRun r = run(job_file("1.0", "0", "0.1", "0.1", "0.75", "-1.0"), "key 27\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "ogive: note: the job makes no pass: oglength is -1\n");
  EXPECT_EQ(report(), dos_lines(head_round));

  // The ogive wider than the stock: the rows from pass 7 on run one longer.
  r = run(job_file("1.0", "1", "0.1", "0.1", "1.2", "1.0"), "key 27\n");
  EXPECT_NE(report().find("\r\n   7   0.600   1.054   -0.027\r\n"), std::string::npos);

  // Exact steps: 17 passes, the last at the base.
  r = run(job_file("1.0", "1", "0.125", "0.0625", "0.75", "1.0"), "key 27\n");
  EXPECT_NE(report().find("axial cutting increment = 0.063\r\n"), std::string::npos);
  EXPECT_NE(report().find("\r\n  17   1.000   0.750   0.125\r\n"), std::string::npos);
}

// The pixels of the readout cells in a snapshot of the example job.
void expect_readout(const RgbImage& shot, const std::string& text) { expect_readout_cells(shot, {text}); }

// The readout texts below are worked out by hand from the window that the
// job is fitted into (x from -5.2233 to 0.11, y from 2 down to -2 for the
// example job), not by the program's own functions.

TEST_F(ProgramTest, LeftClickShowsTheCoordinatesAtRowTwoColumnSixty) {
  const std::string expected = "-1.885,+0.330";
  const ProgramRun r = run(kExampleJob, script_click(400, 200, 1) + "snap readout.png\nkey 27\n");
  EXPECT_EQ(r.status, 0);
  expect_readout(load_snapshot("readout.png"), expected);
}

TEST_F(ProgramTest, RightButtonTogglesTheMenuOverAnUnchangedPicture) {
  const ProgramRun r = run(kExampleJob, "snap shown.png\n" + script_click(400, 300, 2) + "snap hidden.png\n" +
                                            script_click(400, 300, 2) + "snap again.png\n" + script_click(300, 300, 4) +
                                            "snap middle.png\nkey 27\n");
  EXPECT_EQ(r.status, 0);
  const RgbImage shown = load_snapshot("shown.png");
  const RgbImage hidden = load_snapshot("hidden.png");
  EXPECT_NE(shown.rgb, hidden.rgb);
  EXPECT_EQ(load_snapshot("again.png").rgb, shown.rgb);
  // The middle button beeps and changes nothing.
  EXPECT_EQ(load_snapshot("middle.png").rgb, shown.rgb);
  EXPECT_EQ(r.log, (std::vector<std::string>{"mode 18", "speaker on 440", "speaker off", "mode 3"}));
  // Outside the menu's 161 by 49 pixels the two pictures agree.
  for (int y = 0; y < 480; y++) {
    for (int x = 0; x < 640; x++) {
      if (x > 160 || y > 48) {
        ASSERT_EQ(shown.at(x, y), hidden.at(x, y)) << x << "," << y;
      }
    }
  }
}

// Whether two snapshots agree everywhere but in the readout's 15 cells.
bool same_outside_readout(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; y++) {
    for (int x = 0; x < a.width; x++) {
      const bool readout_cell = y >= 16 && y < 32 && x >= 59 * 8 && x < 74 * 8;
      if (!readout_cell && a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

TEST_F(ProgramTest, MenuClicksOnTheBoxsLastColumnAndRowAndJustOutside) {
  // The menu's box covers pixels 0 to 160 across and 0 to 48 down in every
  // orientation of the window; its bottom row is text row 4, no line's row.
  enum Outcome { kExits, kHides, kRedraws, kHidesThenReadsOut, kReadsOut };
  const struct {
    int x, y;
    Outcome outcome;
    const char* readouts[3];  // for each job below, where the click reads out
  } clicks[] = {
      {160, 5, kExits, {}},
      {160, 20, kHides, {}},
      {160, 40, kRedraws, {}},
      {159, 47, kRedraws, {}},
      {160, 47, kRedraws, {}},
      {160, 48, kHidesThenReadsOut, {"-3.888,+1.599", "-3.888,-1.599", "+0.549,+0.660"}},
      {0, 48, kHidesThenReadsOut, {"-5.223,+1.599", "-5.223,-1.599", "+1.100,+0.660"}},
      {161, 5, kReadsOut, {"-3.880,+1.958", "-3.880,-1.958", "+0.546,+0.808"}},
      {161, 20, kReadsOut, {"-3.880,+1.833", "-3.880,-1.833", "+0.546,+0.756"}},
      {161, 40, kReadsOut, {"-3.880,+1.666", "-3.880,-1.666", "+0.546,+0.687"}},
      {161, 48, kReadsOut, {"-3.880,+1.599", "-3.880,-1.599", "+0.546,+0.660"}},
      {0, 49, kReadsOut, {"-5.223,+1.591", "-5.223,-1.591", "+1.100,+0.656"}},
      {160, 49, kReadsOut, {"-3.888,+1.591", "-3.888,-1.591", "+0.549,+0.656"}},
  };
  const struct {
    const char* name;
    float ds, wt, oglength;
  } jobs[] = {
      {"the example job", 1, 0.1f, 1},
      {"y running downward", -1, 0.1f, 1},
      {"x running leftward", 0.01f, -1, -1},
  };
  for (size_t j = 0; j < std::size(jobs); j++) {
    const auto& job = jobs[j];
    SCOPED_TRACE(job.name);
    const std::string job_text =
        job_file(std::to_string(job.ds), "1", std::to_string(job.wt), "0.1", "0.75", std::to_string(job.oglength));
    // The pictures with the menu shown and hidden, and the report of one drawing.
    ASSERT_EQ(run(job_text, "snap shown.png\n" + script_click(400, 300, 2) + "snap hidden.png\n").status, 0);
    const RgbImage shown = load_snapshot("shown.png");
    const RgbImage hidden = load_snapshot("hidden.png");
    ASSERT_NE(shown.rgb, hidden.rgb);
    const std::string one = report();
    for (const auto& c : clicks) {
      SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
      std::remove("after.png");
      const ProgramRun r = run(job_text, script_click(c.x, c.y, 1) + "snap after.png\nkey 27\n");
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, kDataWritten);
      EXPECT_EQ(report(), c.outcome == kRedraws ? one + one : one);
      if (c.outcome == kExits) {
        EXPECT_FALSE(file_exists("after.png"));  // the run ended at the click
        continue;
      }
      const RgbImage after = load_snapshot("after.png");
      const std::string readout = c.readouts[j] != nullptr ? c.readouts[j] : "";
      switch (c.outcome) {
        case kHides:
          EXPECT_EQ(after.rgb, hidden.rgb);
          break;
        case kRedraws:
          EXPECT_EQ(after.rgb, shown.rgb);
          break;
        case kHidesThenReadsOut:
          EXPECT_TRUE(same_outside_readout(after, hidden));
          expect_readout_cells(after, {readout});
          break;
        case kReadsOut:
          EXPECT_TRUE(same_outside_readout(after, shown));
          expect_readout_cells(after, {readout});
          break;
        case kExits:
          break;
      }
    }
  }
}

TEST_F(ProgramTest, ClickAtTheMenuPlaceWhileItIsHiddenReadsOut) {
  // A click on row 2 hides the menu ("Toggle menu (R)"); the same click
  // again, with the menu hidden, reads out instead.
  const ProgramRun r = run(kExampleJob, script_click(20, 20, 1) + "snap hidden.png\n" + script_click(20, 20, 1) +
                                            "snap readout.png\nkey 27\n");
  EXPECT_EQ(r.status, 0);
  expect_readout(load_snapshot("readout.png"), "-5.056,+1.833");
  EXPECT_EQ(report(), dos_lines(kExampleReport));
}

TEST_F(ProgramTest, AShortReadoutAfterALongOneLeavesNothingOfTheLongOne) {
  // A big job gives a long readout (past 15 cells); a click near the end
  // face a short one. The screen then holds the short readout alone, pixel
  // for pixel as if the long click had never been.
  const std::string job = job_file("1000", "1", "100", "50", "750", "1000");
  ASSERT_GT(std::string("-3554.058,+1164.927").size(), 15u);
  const ProgramRun both = run(job, script_click(200, 100, 1) + script_click(620, 240, 1) + "snap both.png\nkey 27\n");
  EXPECT_EQ(both.status, 0);
  const RgbImage after_both = load_snapshot("both.png");
  const ProgramRun alone = run(job, script_click(620, 240, 1) + "snap alone.png\nkey 27\n");
  EXPECT_EQ(alone.status, 0);
  const RgbImage short_alone = load_snapshot("alone.png");
  expect_readout_cells(short_alone, {"-48.581,-4.175"});
  EXPECT_EQ(after_both.rgb, short_alone.rgb);
}

TEST_F(ProgramTest, RootOfANegativeNumberIsReportedAndTheRunGoesOn) {
  // A caliber a hair below 0.5: rounding makes the tip's square root negative.
  const ProgramRun r = run(job_file("1", "1", "0.1", "0.1", "0.75", "0.374925286"), "key 27\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "sqrt: DOMAIN error\r\n");
  EXPECT_EQ(r.out, kDataWritten);
  EXPECT_NE(report().find("\r\n   1   0.000   0.000   0.500\r\n   2   0.100   0.510   0.245\r\n"), std::string::npos);
}

TEST_F(ProgramTest, HeadlessProgramWithoutInputEndsAtItsFirstWait) {
  write_file("OGIVE.DAT", kExampleJob);
  const ProgramRun r = run_headless(dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kDataWritten);
  EXPECT_EQ(report(), dos_lines(kExampleReport));
}

TEST_F(ProgramTest, ASnapshotThatCannotBeWrittenEndsWithStatusTwoAfterTheExitPath) {
  std::filesystem::create_directory("folder");
  const struct {
    const char* file;
    const char* reason;
  } snaps[] = {
      {"/proc/x.png", "No such file or directory"},
      {"missing/x.png", "No such file or directory"},
      {"folder", "Is a directory"},
  };
  for (const auto& snap : snaps) {
    SCOPED_TRACE(snap.file);
    std::remove("after.png");
    // The snapshot on line 3; the run goes on to the next snapshot and the
    // exit path, and the report is complete.
    const ProgramRun r = run(kExampleJob, "move 400 300\n# then a snapshot\nsnap " + std::string(snap.file) + "\n" +
                                              script_click(400, 200, 2) + "snap after.png\nkey 27\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kDataWritten);
    EXPECT_EQ(r.err, "ogive-script: input.script:3: cannot write the snapshot " + std::string(snap.file) + ": " +
                         snap.reason + "\n");
    EXPECT_EQ(report(), dos_lines(kExampleReport));
    EXPECT_TRUE(file_exists("after.png"));
    EXPECT_EQ(r.log.back(), "mode 3");
  }
}

TEST_F(ProgramTest, BadScriptLineIsAnErrorNamingTheLine) {
  write_file("OGIVE.DAT", kExampleJob);
  const ProgramRun r = run_scripted(dir.path(), "move 1 2\nwiggle 3\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(":2:"), std::string::npos) << r.err;
  EXPECT_FALSE(file_exists("OGIVE.OUT"));
}

}  // namespace
