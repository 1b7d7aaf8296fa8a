// ogive --check on a table of job files: how each line is taken, what is
// flagged, the values, the caliber, the passes and the verdict, exactly as
// printed; its exit status; and that it creates, changes and sounds nothing.
// Its count of passes and its verdict are held against real runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

// The output lines that begin with "line ", or the others.
std::string line_findings(const std::string& out, bool of_lines) {
  // Splits the output into two views that together hold it all: the findings tied to a line of the
  // file, and the rest, which is the values, flags on the whole job, caliber, passes and verdict.
  // The order within a view stays as printed. getline takes the line feed off and it is put back
  // below, so the expected texts end in one.
  std::istringstream lines(out);
  std::string line, kept;
  while (std::getline(lines, line)) {
    if ((line.rfind("line ", 0) == 0) == of_lines) kept += line + "\n";
  }
  return kept;
}

// What a shell command prints on standard output.
std::string shell_output(const std::string& command) {
  std::string out;
  // A pipe that cannot be opened gives an empty string, the same as a command that prints nothing.
  // The exit status is not handed back either, so callers must judge by the text.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  // fread may return fewer bytes than asked for, so just the n bytes it got are appended; a count
  // of 0 ends the loop.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Fixture for the --check tests. Google Test builds a new one for each test, so a test starts in a
// scratch folder of its own, but the cases looped over inside one test share that folder and must
// clear away what the case before them left.
class CheckTest : public ::testing::Test {
 protected:
  // Runs ogive --check on the file; OGIVE.DAT stays as it was and no
  // OGIVE.OUT appears, whatever the file holds.
  ProgramRun check(const std::string& contents) {
    // The relative name used here and the dir.path() given to the program must mean the same
    // folder. A report left by an earlier real run would fail the check for OGIVE.OUT below, so a
    // test that mixes checks and runs has to delete it in between.
    write_file("OGIVE.DAT", contents);
    const ProgramRun r = run_built_program(dir.path(), "ogive", "--check");
    // These are EXPECT and not ASSERT because the function returns a value, and ASSERT macros work
    // only in functions that return void. The caller gets the run even when one of them fails.
    EXPECT_EQ(read_file("OGIVE.DAT"), contents);
    EXPECT_FALSE(file_exists("OGIVE.OUT")) << contents;
    EXPECT_EQ(r.err, "") << contents;
    return r;
  }
  ScratchDir dir;
};

// Findings and verdict of the example job are separate constants because some tests expect text
// between the two, or another ending for the second.
const std::string kExampleFindings =
    "line 1: free text\n"
    "line 2: opens the data block\n"
    "line 3: comment\n"
    "line 4: sets ds to 1\n"
    "line 5: sets toolt to 1\n"
    "line 6: sets wt to 0.1\n"
    "line 7: sets dxd to 0.1\n"
    "line 8: sets ogdiam to 0.75\n"
    "line 9: sets oglength to 1\n"
    "line 10: closes the data block\n";
// The caliber is oglength / ogdiam, here 1 / 0.75, printed as the single-precision 1.3333334. The
// 10 passes stand at 0, 0.1 and so on to 0.9. The verdict must stay the last line, since tests cut
// this text at "verdict:" to put another ending there.
const std::string kExampleVerdict =
    "ds = 1\n"
    "toolt = 1: a flat tool\n"
    "wt = 0.1\n"
    "dxd = 0.1\n"
    "ogdiam = 0.75\n"
    "oglength = 1\n"
    "caliber = 1.3333334\n"
    "passes = 10\n"
    "verdict: the job runs\n";

TEST_F(CheckTest, TheExampleJobRuns) {
  const ProgramRun r = check(std::string(kExampleJob) + "notes after the block\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kExampleFindings + "line 11: after the data block: not read\n" + kExampleVerdict);
}

// Tail of the flag for a toolt number that is not stored as written. 65536 becomes 0 and 32768
// becomes -32768 by the modulo, 1.5 and 1e3 both become 1 because reading stops at the "." or the
// exponent. 2.0 is stored as 2, the same value, and so gets no flag.
const std::string kToolTypeKept =
    ": toolt keeps the whole number before any \".\" or exponent, modulo 65536, from -32768 to 32767";

// Begins with "|" because it is a whole finding to be joined to others in the table below, while
// the tool type text above only continues a flag already begun.
const std::string kTabBeforeEquals =
    "|flag: a tab stands before \"=\": the value is read from after the tab; write a space there";

// One line inside a data block: how it is taken and what it flags.
TEST_F(CheckTest, EachLineAsTheReaderTakesIt) {
  // The table pins how a key is found: anywhere in the line, even in a comment or inside another
  // word. In "dxd = 0.05 ; feeds" the "ds" of "feeds" wins over the dxd that stands before it, so
  // ds is set to 0.05. The flags are there to show the user such surprises.
  const struct {
    const char* line;
    // Several findings of the one line are joined by "|": first how the line is taken, then its
    // flags in the order printed. A finding that itself held a "|" could not be written in this
    // table.
    std::string findings;  // of line 2
  } cases[] = {
      {"ds = 1.5", "sets ds to 1.5"},
      {"ds=1.5 ; c", "sets ds to 1.5"},
      {"  ds = 2.5  ", "sets ds to 2.5"},
      {"ds =\t1.5", "sets ds to 1.5"},
      {"ds = 1.5e0", "sets ds to 1.5"},
      {"ds = 15d-1", "sets ds to 1.5"},
      {"ds = .5", "sets ds to 0.5"},
      {"ds = -3", "sets ds to -3"},
      {"ds = 1e-400", "sets ds to 0"},
      {"ds = 1e39", "sets ds to inf"},
      {"ds\t= 1.5", "sets ds to 0" + kTabBeforeEquals + "|flag: the value \"= 1.5\" is not a number: stored as 0"},
      {"ds = .e5", "sets ds to 0|flag: the value \".e5\" is not a number: stored as 0"},
      {"ds =", "sets ds to 0|flag: no value after the key: stored as 0"},
      {"ds = ;", "sets ds to 0|flag: no value after the key: stored as 0"},
      {"ds = 1,5", "sets ds to 1|flag: the value \"1,5\" has \",5\" after the number, which is not read"},
      {"ds\t1.5=",
       "sets ds to 1.5" + kTabBeforeEquals + "|flag: the value \"1.5=\" has \"=\" after the number, which is not read"},
      {"ds = 2e", "sets ds to 2|flag: the value \"2e\" has \"e\" after the number, which is not read"},
      {"ds = 1.5 mm", "sets ds to 1.5|flag: the value \"1.5 mm\" has \"mm\" after the number, which is not read"},
      {"toolt = 1", "sets toolt to 1"},
      {"toolt = -1", "sets toolt to -1"},
      {"toolt = 65536", "sets toolt to 0|flag: the number \"65536\" is stored as 0" + kToolTypeKept},
      {"toolt = 32768", "sets toolt to -32768|flag: the number \"32768\" is stored as -32768" + kToolTypeKept},
      {"toolt = -32768", "sets toolt to -32768"},
      {"toolt = flat",
       "sets toolt to 0|flag: the value \"flat\" is not a number: stored as 0; for a flat tool write toolt = 1"},
      {"toolt = Round",
       "sets toolt to 0|flag: the value \"Round\" is not a number: stored as 0; "
       "for a round-nosed tool write toolt = 0"},
      {"toolt = sharp", "sets toolt to 0|flag: the value \"sharp\" is not a number: stored as 0"},
      {"toolt = round-nosed",
       "sets toolt to 0|flag: the value \"round-nosed\" is not a number: stored as 0; "
       "for a round-nosed tool write toolt = 0"},
      {"ds = flat", "sets ds to 0|flag: the value \"flat\" is not a number: stored as 0"},  // a tool only for toolt
      {"toolt = 1.5", "sets toolt to 1|flag: the number \"1.5\" is stored as 1" + kToolTypeKept},
      {"toolt = 0.5", "sets toolt to 0|flag: the number \"0.5\" is stored as 0" + kToolTypeKept},
      {"toolt = 1e3", "sets toolt to 1|flag: the number \"1e3\" is stored as 1" + kToolTypeKept},
      {"toolt = 2.0", "sets toolt to 2"},
      {"toolt = 1.5 mm", "sets toolt to 1|flag: the number \"1.5\" is stored as 1" + kToolTypeKept +
                             "|flag: the value \"1.5 mm\" has \"mm\" after the number, which is not read"},
      {"dxd = 0.05 ; feeds", "sets ds to 0.05|flag: \"ds\" is found inside a comment, not at the start of the line"},
      {"ods = 2", "sets ds to 2|flag: \"ds\" is found inside the word \"ods\""},
      {"dss = 2", "sets ds to 2|flag: \"ds\" is found inside the word \"dss\""},
      {"stock ds = 2", "sets ds to 2|flag: \"ds\" is not at the start of the line"},
      {"stock\tds = 2", "sets ds to 0|flag: \"ds\" is not at the start of the line" + kTabBeforeEquals +
                            "|flag: the value \"ds = 2\" is not a number: stored as 0"},
      {"stock ods = 2", "sets ds to 2|flag: \"ds\" is found inside the word \"ods\""},       // the word, not the rest
      {"ds ; a\tb = 2", "sets ds to 0|flag: the value \"a\" is not a number: stored as 0"},  // cut at ";" first
      {"ds 1.5", "skipped: no \"=\""},
      {"DS = 1.5", "skipped: no key|flag: \"DS\" is no key: the keys are written in lower case, as ds"},
      {"Ogdiam = 1.5", "skipped: no key|flag: \"Ogdiam\" is no key: the keys are written in lower case, as ogdiam"},
      {"Max DS = 1.5", "skipped: no key|flag: \"Max DS\" is no key: the keys are written in lower case, as ds"},
      {"diameter = 1.5",
       "skipped: no key|flag: \"diameter\" is no key; the keys are ds, toolt, wt, dxd, ogdiam and oglength"},
      // Controls from the file, C0, DEL and C1 (raw and as UTF-8), are shown escaped; other UTF-8 as it is.
      {"ds = 1\x1b]0;T",
       "sets ds to 1|flag: the value \"1\\x1b]0\" has \"\\x1b]0\" after the number, which is not read"},
      {"ds = 1\x7f\x9b",
       "sets ds to 1|flag: the value \"1\\x7f\\x9b\" has \"\\x7f\\x9b\" after the number, which is not read"},
      {"ds = 1\xc2\x9b\xe2\x82\xac",
       "sets ds to 1|flag: the value \"1\\u009b\xe2\x82\xac\" has \"\\u009b\xe2\x82\xac\" after the number, which is "
       "not read"},
      {"", "comment"},
      {"; ds = 9", "comment"},
      {"  ; ds = 9", "comment"},
      {"STARTOFDATA ds = 5", "skipped: the data block is already open"},
      {"x ENDOFDATA x", "closes the data block"},
      {"; ENDOFDATA follows", "closes the data block|flag: \"ENDOFDATA\" inside a comment closes the data block"},
  };
  for (const auto& c : cases) {
    std::string expected = "line 1: opens the data block\n";
    std::istringstream parts(c.findings);
    std::string part;
    while (std::getline(parts, part, '|')) expected += "line 2: " + part + "\n";
    // The block is left open on purpose, so that the ENDOFDATA cases can be the ones to close it.
    const ProgramRun r = check(std::string("STARTOFDATA\n") + c.line + "\n");
    // Only the line findings are compared. A block of one line leaves the other values unset, and
    // what follows from that is the matter of a later test.
    EXPECT_EQ(line_findings(r.out, true), expected) << c.line;
  }
}

TEST_F(CheckTest, TheBlockAndTheFileAsTheReaderReadsThem) {
  // A long line is read in pieces of 80 characters that keep the line's number. With ";" and 79 x,
  // "ds = 4" starts at character 81 and sets ds although the line began as a comment. With 78 x
  // the "d" is character 80, so the second piece is "s = 4" and holds no key. After exactly 80
  // characters the line feed alone forms a second piece, taken as a comment.
  const struct {
    // Some files put "\x1A" and the text after it in separate literals. A hex escape takes in
    // every hex digit that follows, so the "d" of "ds" or a "5" would otherwise become part of it.
    std::string file;
    // The rest of the line that opens the block is not read: in "STARTOFDATA ENDOFDATA ds = 7" the
    // block neither closes nor gets a ds, and the next line still sets ds to 2.
    const char* findings;
  } cases[] = {
      {"ds = 2\nSTARTOFDATA\nds = 3\n",  // free text first; no ENDOFDATA: read to the end
       "line 1: free text\nline 2: opens the data block\nline 3: sets ds to 3\n"},
      {"STARTOFDATA ENDOFDATA ds = 7\nds = 2\n", "line 1: opens the data block\nline 2: sets ds to 2\n"},
      {"; here STARTOFDATA\nds = 3\n",
       "line 1: opens the data block\nline 1: flag: \"STARTOFDATA\" inside a comment opens the data block\n"
       "line 2: sets ds to 3\n"},
      {"STARTOFDATA\nds = 1\nds = 2\nENDOFDATA\nds = 4\n",
       "line 1: opens the data block\nline 2: sets ds to 1\nline 3: sets ds to 2\n"
       "line 3: flag: ds is given again (before on line 2): the last one counts\n"
       "line 4: closes the data block\nline 5: after the data block: not read\n"},
      {"\r\nSTARTOFDATA\r\nds = 2\r\nENDOFDATA\r\n",
       "line 1: free text\nline 2: opens the data block\nline 3: sets ds to 2\nline 4: closes the data block\n"},
      {"STARTOFDATA\nds = 2\n\x1A"
       "ds = 5\n",
       "line 1: opens the data block\nline 2: sets ds to 2\nline 3: Ctrl-Z ends the file here\n"},
      {"STARTOFDATA\nds = 2\x1A"
       "5\nwt = 1\n",  // in the middle of a line
       "line 1: opens the data block\nline 2: sets ds to 2\nline 2: Ctrl-Z ends the file here\n"},
      {"STARTOFDATA\nENDOFDATA\nds = 2\x1A",  // after the block too
       "line 1: opens the data block\nline 2: closes the data block\nline 3: after the data block: not read\n"
       "line 3: Ctrl-Z ends the file here\n"},
      {"STARTOFDATA\n" + std::string(80, ';') + "\x1A",  // after a full piece
       "line 1: opens the data block\nline 2: comment\nline 2: Ctrl-Z ends the file here\n"},
      {"STARTOFDATA\nds = 2\rwt = 3\n",  // a lone CR ends no line
       "line 1: opens the data block\nline 2: sets ds to 2\n"
       "line 2: flag: the value \"2\\rwt = 3\" has \"wt = 3\" after the number, which is not read\n"},
      {"STARTOFDATA\n;" + std::string(79, 'x') + "ds = 4\nwt = 1\n",
       "line 1: opens the data block\nline 2: comment\nline 2, from character 81: sets ds to 4\n"
       "line 2, from character 81: flag: the line is longer than 80 characters: this part is read as a "
       "line of its own\nline 3: sets wt to 1\n"},
      {"STARTOFDATA\n;" + std::string(78, 'x') + "ds = 4\nwt = 1\n",
       "line 1: opens the data block\nline 2: comment\nline 2, from character 81: skipped: no key\n"
       "line 2, from character 81: flag: \"s\" is no key; the keys are ds, toolt, wt, dxd, ogdiam and oglength\n"
       "line 3: sets wt to 1\n"},
      {"STARTOFDATA\n" + std::string(80, ';') + "\nwt = 1\n",  // the line feed is a piece of its own
       "line 1: opens the data block\nline 2: comment\nline 2, from character 81: comment\n"
       "line 3: sets wt to 1\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = check(c.file);
    EXPECT_EQ(line_findings(r.out, true), c.findings) << c.file;
  }
}

TEST_F(CheckTest, ValuesFlagsAndVerdict) {
  const struct {
    // job_file takes its values in the order ds, toolt, wt, dxd, ogdiam, oglength, the order in
    // which they are printed.
    std::string file;
    // Flags alone do not make the status 1: an ogive wider than the stock, a wt of 0 and a job
    // without a pass all end with 0. A refused job ends with 1.
    int status;
    // The caliber is worked out even for a job that is refused, as 1 / 0.75 with dxd 0, but not
    // when ogdiam is 0, which would divide by zero. 1e39 lies above the largest single-precision
    // value, about 3.4e38, and so reads as inf. An empty file and one without STARTOFDATA differ
    // only in their line findings, so their text here is the same.
    const char* rest;  // everything after the line findings
  } cases[] = {
      {job_file("1", "0", "0.1", "0.1", "1.25", "1"), 0,
       "ds = 1\ntoolt = 0: a round-nosed tool\nwt = 0.1\ndxd = 0.1\nogdiam = 1.25\noglength = 1\n"
       "flag: the ogive (ogdiam 1.25) is wider than the stock (ds 1)\n"
       "caliber = 0.8\npasses = 10\nverdict: the job runs\n"},
      {job_file("1", "1", "0", "0.25", "0.75", "-1"), 0,
       "ds = 1\ntoolt = 1: a flat tool\nwt = 0\ndxd = 0.25\nogdiam = 0.75\noglength = -1\n"
       "flag: wt is 0\nflag: oglength is negative\n"
       "caliber = -1.3333334\npasses = 0\nverdict: the job runs, but makes no pass: oglength is -1\n"},
      {job_file("1", "1", "0.1", "0", "0.75", "1"), 1,
       "ds = 1\ntoolt = 1: a flat tool\nwt = 0.1\ndxd = 0\nogdiam = 0.75\noglength = 1\nflag: dxd is 0\n"
       "caliber = 1.3333334\npasses: none, the job is refused\n"
       "verdict: refused: dxd = 0 is not positive: the step must be greater than 0\n"},
      {"ds = 1\n", 1,
       "flag: no line opens the data block: no value is read\n"
       "ds = 0 (not set)\ntoolt = 0 (not set): a round-nosed tool\nwt = 0 (not set)\ndxd = 0 (not set)\n"
       "ogdiam = 0 (not set)\noglength = 0 (not set)\n"
       "flag: ds is 0\nflag: wt is 0\nflag: dxd is 0\nflag: ogdiam is 0\nflag: oglength is 0\n"
       "caliber: none, ogdiam is 0\npasses: none, the job is refused\n"
       "verdict: refused: ogdiam is missing: no line holds STARTOFDATA, so no value is read\n"},
      {"", 1,
       "flag: no line opens the data block: no value is read\n"
       "ds = 0 (not set)\ntoolt = 0 (not set): a round-nosed tool\nwt = 0 (not set)\ndxd = 0 (not set)\n"
       "ogdiam = 0 (not set)\noglength = 0 (not set)\n"
       "flag: ds is 0\nflag: wt is 0\nflag: dxd is 0\nflag: ogdiam is 0\nflag: oglength is 0\n"
       "caliber: none, ogdiam is 0\npasses: none, the job is refused\n"
       "verdict: refused: ogdiam is missing: no line holds STARTOFDATA, so no value is read\n"},
      {job_file("1e39", "1", "0.1", "0.1", "0.75", "1"), 1,
       "ds = inf\ntoolt = 1: a flat tool\nwt = 0.1\ndxd = 0.1\nogdiam = 0.75\noglength = 1\n"
       "caliber = 1.3333334\npasses: none, the job is refused\n"
       "verdict: refused: ds = inf: the value read is beyond single precision\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = check(c.file);
    EXPECT_EQ(r.status, c.status) << c.file;
    EXPECT_EQ(line_findings(r.out, false), c.rest) << c.file;
  }
}

TEST_F(CheckTest, AJobFileThatCannotBeOpenedIsTheVerdict) {
  const struct {
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a check
    // that simply opened and read these two would hang instead of giving a verdict.
    const char* make;  // shell text that puts something, or nothing, in the job file's place
    const char* reason;
  } cases[] = {
      {"true", "No such file or directory"},
      {"mkdir OGIVE.DAT", "Is a directory"},  // "--check OGIVE.DAT" then checks that folder
      {"mkfifo OGIVE.DAT", "not a regular file"},
      {"ln -s /dev/zero OGIVE.DAT", "not a regular file"},
  };
  for (const auto& c : cases) {
    // The removal must come first and be recursive: the case before may have left a folder, and
    // mkdir, mkfifo and ln -s fail on a name that is taken.
    ASSERT_EQ(system((std::string("rm -rf OGIVE.DAT && ") + c.make).c_str()), 0) << c.make;
    // No path, the folder and the file itself are three ways to name the same job, and they must
    // give the same answer.
    for (const char* args : {"--check", "--check .", "--check OGIVE.DAT"}) {
      if (std::string(args) == "--check OGIVE.DAT" && std::string(c.make) == "mkdir OGIVE.DAT") continue;
      const ProgramRun r = run_built_program(dir.path(), "ogive", args);
      EXPECT_EQ(r.status, 1) << c.make << ", " << args;
      // The verdict is the whole output here: without a file there are no line findings, values or
      // passes to print.
      EXPECT_EQ(r.out, std::string("verdict: OGIVE.DAT cannot be opened: ") + c.reason + "\n")
          << c.make << ", " << args;
      EXPECT_EQ(r.err, "") << c.make << ", " << args;
      EXPECT_FALSE(file_exists("OGIVE.OUT")) << c.make << ", " << args;
    }
  }
}

// Another run in the folder holds the report (its lock): flagged, and the
// verdict is the run's, which would refuse it now.
TEST_F(CheckTest, AReportAnotherRunHoldsIsFlagged) {
  ASSERT_EQ(system("rm -rf job && mkdir job"), 0);
  write_file("job/OGIVE.DAT", kExampleJob);
  write_file("job/OGIVE.OUT", "another run's report\n");
  // Read access is enough, since flock does not depend on how the file was opened. O_CLOEXEC keeps
  // the descriptor, and with it a share in the lock, out of the program started below.
  const int held = open("job/OGIVE.OUT", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // A flock lock belongs to this one opening of the file, so it conflicts with the lock of any
  // other opening, also one made by a program that this test starts.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  const ProgramRun r = run_built_program(dir.path(), "ogive", "--check job");
  EXPECT_EQ(r.status, 1);
  // The text before "verdict:" is kept, with its count of 10 passes, because the job itself is
  // sound; the flag and the other verdict take the place of the last line.
  EXPECT_EQ(r.out, kExampleFindings + kExampleVerdict.substr(0, kExampleVerdict.rfind("verdict:")) +
                       "flag: OGIVE.OUT is in use by another run: the report cannot be created now\n"
                       "verdict: the job runs, but the run fails: OGIVE.OUT cannot be written\n");
  // Opening the report for writing with truncation would have emptied it, so the old text shows
  // that the check found the lock without doing so.
  EXPECT_EQ(read_file("job/OGIVE.OUT"), "another run's report\n");
  // Closing the one descriptor gives the lock up. The same folder then passes with status 0, which
  // shows that the lock was the only obstacle.
  close(held);
  EXPECT_EQ(run_built_program(dir.path(), "ogive", "--check job").status, 0);
}

// Shared by three cases: a hard link, a report that is a symbolic link to the job, and a job that
// is a symbolic link to the report. Comparing names or looking for a link in one direction would
// not catch them all.
const char* const kReportIsTheJob =
    "OGIVE.OUT is the same file as OGIVE.DAT (a link): the report would empty the job, so the run refuses to create it";

// A report that the run could not create is flagged, found without
// creating or changing anything, and named in the verdict; the status is
// the run's: 1.
TEST_F(CheckTest, AReportThatCannotBeWrittenIsFlagged) {
  // A privileged user such as root may write despite the permission bits, so the cases made with
  // chmod would find no obstacle and are skipped.
  const bool unprivileged = programs_started_without_permission_override();
  const struct {
    const char* make;  // shell text run in the scratch folder; the job is in "job"
    const char* flag;
    bool needs_permissions;  // only holds when permissions are kept to
  } cases[] = {
      {"mkdir job/OGIVE.OUT", "OGIVE.OUT is a folder: the report cannot be created", false},
      {"echo old > job/OGIVE.OUT && chmod 444 job/OGIVE.OUT", "OGIVE.OUT cannot be written: Permission denied", true},
      {"chmod 555 job", "OGIVE.OUT cannot be created in this folder: Permission denied", true},
      {"ln job/OGIVE.DAT job/OGIVE.OUT", kReportIsTheJob, false},
      {"ln -s OGIVE.DAT job/OGIVE.OUT", kReportIsTheJob, false},
      {"mv job/OGIVE.DAT job/OGIVE.OUT && ln -s OGIVE.OUT job/OGIVE.DAT", kReportIsTheJob, false},
  };
  for (const auto& c : cases) {
    if (c.needs_permissions && !unprivileged) continue;
    // An earlier case leaves the folder at mode 555, from which an ordinary user cannot delete
    // files, so write permission comes back first. In the first round there is no folder yet; the
    // error text is dropped and the ";" goes on regardless.
    ASSERT_EQ(system("chmod -R u+w job 2>/dev/null; rm -rf job && mkdir job"), 0);
    write_file("job/OGIVE.DAT", kExampleJob);
    // Runs after the job is written, because the cases link to it, move it or close its folder.
    ASSERT_EQ(system(c.make), 0) << c.make;
    // A snapshot of modes, link counts, sizes and full modification times, the folder's own
    // included, so that even a file created and deleted again would show. 2>&1 takes in cat's
    // error where the report is a folder or does not exist, which makes that state comparable too.
    const std::string before = shell_output("ls -ld --full-time job job/*; cat job/OGIVE.OUT 2>&1");
    const ProgramRun r = run_built_program(dir.path(), "ogive", "--check job");
    EXPECT_EQ(r.status, 1) << c.make;
    EXPECT_EQ(r.out, kExampleFindings + kExampleVerdict.substr(0, kExampleVerdict.rfind("verdict:")) + "flag: " +
                         c.flag + "\nverdict: the job runs, but the run fails: OGIVE.OUT cannot be written\n")
        << c.make;
    EXPECT_EQ(r.err, "") << c.make;
    EXPECT_EQ(shell_output("ls -ld --full-time job job/*; cat job/OGIVE.OUT 2>&1"), before) << c.make;
    // The real run comes after the second snapshot, so nothing it does can be taken for a change
    // made by the check.
    EXPECT_EQ(run_built_program(dir.path(), "ogive", "job").status, 1) << c.make;  // and the run fails
  }
  // Leaves the folder writable whichever case ran last, so that the scratch folder can be deleted.
  EXPECT_EQ(system("chmod -R u+w job"), 0);
}

// A job that is refused has no passes, whether or not its report could be
// written: the verdict is the refusal, the obstacle flagged beside it.
TEST_F(CheckTest, ARefusedJobCountsNoPassesEvenWhereItsReportCannotBeWritten) {
  std::string job = kExampleJob;
  // "dxd = 0.1" is 9 characters long. Should the example job lose that text, find gives npos and
  // replace throws, so the test fails instead of checking an unchanged job.
  job.replace(job.find("dxd = 0.1"), 9, "dxd = 0");
  write_file("OGIVE.DAT", job);
  // A folder in the report's place is an obstacle that needs no permission bits, so this test
  // holds for a privileged user as well.
  ASSERT_EQ(mkdir("OGIVE.OUT", 0755), 0);
  const ProgramRun r = run_built_program(dir.path(), "ogive", "--check");
  EXPECT_EQ(r.status, 1);
  // Both problems are shown, but in different places: the obstacle as a flag after the passes, the
  // refusal as the verdict.
  EXPECT_EQ(line_findings(r.out, false),
            "ds = 1\ntoolt = 1: a flat tool\nwt = 0.1\ndxd = 0\nogdiam = 0.75\noglength = 1\nflag: dxd is 0\n"
            "caliber = 1.3333334\npasses: none, the job is refused\n"
            "flag: OGIVE.OUT is a folder: the report cannot be created\n"
            "verdict: refused: dxd = 0 is not positive: the step must be greater than 0\n");
}

TEST_F(CheckTest, AFolderIsCheckedWhereItIsAndAnOlderReportStays) {
  ASSERT_EQ(mkdir("job", 0755), 0);
  write_file("job/OGIVE.DAT", kExampleJob);
  write_file("job/OGIVE.OUT", "an older report\r\n");
  // The option may stand before or after the folder, the job may be named by its folder or its
  // file, and --message-box beside it changes nothing in what is printed.
  for (const char* args : {"--check job", "job --check", "--check job/OGIVE.DAT", "--message-box --check job"}) {
    const ProgramRun r = run_built_program(dir.path(), "ogive", args);
    EXPECT_EQ(r.status, 0) << args;
    // A report that could be overwritten is no obstacle, so the output has no flag about it.
    EXPECT_EQ(r.out, kExampleFindings + kExampleVerdict) << args;
    EXPECT_EQ(read_file("job/OGIVE.OUT"), "an older report\r\n") << args;
    EXPECT_EQ(read_file("job/OGIVE.DAT"), kExampleJob) << args;
  }
}

// The check and a run never disagree: a job the check passes runs and
// writes as many rows as it counts; a job it refuses is refused.
TEST_F(CheckTest, TheCountAndTheVerdictAreThoseOfARun) {
  // The jobs cover a step that does not divide the length (0.3 into 1 gives passes at 0, 0.3, 0.6
  // and 0.9), a negative length with no pass, and two refusals. The one with tiny steps makes
  // roughly 24000 passes, enough for the rounding of single-precision sums to shift the count, so
  // a plain division of length by step could miss it.
  const std::string jobs[] = {
      kExampleJob,
      job_file("1", "0", "0.2", "0.03", "0.9", "1.7"),
      job_file("2", "1", "0.1", "0.3", "1.5", "1"),
      job_file("1", "1", "0.1", "0.25", "0.75", "-1"),
      job_file("0.1875", "1", "7.450580596923828e-09", "4.17232506322307e-08", "0.25", "0.001"),
      job_file("1", "1", "0.1", "-0.1", "0.75", "1"),
      job_file("1", "1", "0.1", "0.1", "0", "1"),
  };
  for (const std::string& job : jobs) {
    const ProgramRun checked = check(job);
    // Uses the OGIVE.DAT that check has just written and found unchanged, so both results are
    // about the same bytes.
    const ProgramRun ran = run_headless(dir.path());
    EXPECT_EQ(checked.status, ran.status) << job;
    const std::string report = file_exists("OGIVE.OUT") ? read_file("OGIVE.OUT") : "";
    // Must happen before the loop goes on, also for a refused job, because the next check expects
    // no OGIVE.OUT in the folder.
    std::remove("OGIVE.OUT");
    if (ran.status != 0) continue;
    const size_t header = report.find("   i       c       d     doc\r\n\r\n");
    // Without this stop, npos + 32 would wrap round to 31 and the count would start inside the
    // report's header.
    ASSERT_NE(header, std::string::npos) << job;
    size_t rows = 0;
    // 32 is the length of the heading searched for above, its two line ends included. From there
    // each line feed counts as one row, so a report without rows gives 0.
    for (size_t at = report.find('\n', header + 32); at != std::string::npos; at = report.find('\n', at + 1)) rows++;
    const size_t passes_at = checked.out.find("passes = ");
    ASSERT_NE(passes_at, std::string::npos) << checked.out;
    // 9 is the length of "passes = ", and stoull stops at the line feed after the number. A
    // refused job prints "passes: none" instead, but the loop has already moved on for those.
    EXPECT_EQ(std::stoull(checked.out.substr(passes_at + 9)), rows) << job;
  }
}

}  // namespace
