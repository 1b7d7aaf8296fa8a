// The command lines of ogive and ogive-script, run as a user types them:
// what each form prints where, its exit status, and which job runs. Where
// nothing should run, OGIVE.DAT and OGIVE.OUT stay as they were, byte for
// byte, and no OGIVE.OUT appears.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

// Names the report without its folder: the same line is expected whether the run happens in the
// starting folder, in "job" or in "-odd".
const std::string kDataWritten = "data written to: OGIVE.OUT\n";
// Differs from the example's report, so a run that overwrites, empties or appends to the file
// shows up in a byte comparison.
const std::string kOldReport = "an older report\r\n";
// Compared in full, both as the tail of each status 2 message and as the start of the --help text,
// so a change to the program's usage lines must be repeated here character for character.
const std::string kSynopsis =
    "usage: ogive [--message-box] [--no-preview | --picture FILE | --watch] [FOLDER...]\n"
    "       ogive --check [FOLDER...]\n"
    "       ogive --sheet [--unit mm|in|locale] [FOLDER...]\n"
    "       ogive --new [FOLDER]\n"
    "       ogive --help | --version\n";

// With a start position of 0, rfind can match only at the very beginning and never scans further.
// An empty start matches any text, so callers that mean "prints nothing" must check that
// separately.
bool starts_with(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// The scratch folder holds a job and an older report; "job" and "-odd"
// below it hold a job each and no report; "empty" holds nothing.
class CommandLineTest : public ::testing::Test {
 protected:
  // The member dir is built before this body runs, so the relative names below already lie in the
  // scratch folder.
  CommandLineTest() {
    write_file("OGIVE.DAT", kExampleJob);
    write_file("OGIVE.OUT", kOldReport);
    // The folders must exist before the job files are written into them. "-odd" begins with a dash
    // so that, given bare, it reads as an option.
    for (const char* folder : {"job", "-odd", "empty"}) mkdir(folder, 0755);
    write_file("job/OGIVE.DAT", kExampleJob);
    write_file("-odd/OGIVE.DAT", kExampleJob);
    write_file("notes.txt", "not a job\n");
  }
  // Where the example's report was written: "." (over the older report),
  // "job", "-odd", or "" for nowhere. Every other job file and report is
  // as it was.
  void expect_reports(const std::string& where, const std::string& why) {
    // The job files are inputs in every case, so they are compared whatever the value of where.
    EXPECT_EQ(read_file("OGIVE.DAT"), kExampleJob) << why;
    EXPECT_EQ(read_file("job/OGIVE.DAT"), kExampleJob) << why;
    EXPECT_EQ(read_file("-odd/OGIVE.DAT"), kExampleJob) << why;
    // Only "." lets the older report be replaced. With "job", for example, this file must still
    // hold the older report, job/OGIVE.OUT must hold the example's, and "-odd" and "empty" must
    // have none.
    EXPECT_EQ(read_file("OGIVE.OUT"), where == "." ? dos_lines(kExampleReport) : kOldReport) << why;
    // The names are copied into std::string so that the file name can be joined on with +. An
    // empty where, or ".", equals none of the three, so all of them must then be without a report.
    for (const std::string folder : {"job", "-odd", "empty"}) {
      if (folder == where) {
        EXPECT_EQ(read_file(folder + "/OGIVE.OUT"), dos_lines(kExampleReport)) << why;
      } else {
        EXPECT_FALSE(file_exists(folder + "/OGIVE.OUT")) << why << ": " << folder;
      }
    }
  }
  ScratchDir dir;
};

TEST_F(CommandLineTest, OptionsThatRunNothing) {
  // The args are shell text, which is why a redirection can stand among them; a write to /dev/full
  // fails with "No space left on device". Where an unknown option and a surplus argument meet, the
  // unknown option is the one reported: "--version --bogus" names --bogus as unknown, while
  // "--version extra" calls extra surplus.
  const struct {
    const char* args;
    // 2 is for a command line that is refused, and its message ends with the synopsis; 1 is for a
    // command line that was understood but could not be carried out, and its message has no
    // synopsis.
    int status;
    const char* out_starts;  // standard output begins with this
    std::string err;         // standard error, exactly
  } cases[] = {
      {"--help", 0, "usage: ogive [--message-box]", ""},
      {"-h", 0, "usage: ogive [--message-box]", ""},
      {"--version", 0, "ogive ", ""},
      {"--help --no-such-option", 2, "", "ogive: unknown option: --no-such-option\n" + kSynopsis},
      {"--version --bogus", 2, "", "ogive: unknown option: --bogus\n" + kSynopsis},
      {"--help extra", 2, "", "ogive: surplus argument: extra\n" + kSynopsis},
      {"--version extra", 2, "", "ogive: surplus argument: extra\n" + kSynopsis},
      {"job --help", 2, "", "ogive: surplus argument: job\n" + kSynopsis},
      {"-h --version", 2, "", "ogive: surplus argument: --version\n" + kSynopsis},
      {"--version --message-box", 2, "", "ogive: surplus argument: --message-box\n" + kSynopsis},
      {"--help >/dev/full", 1, "", "ogive: cannot write to standard output: No space left on device\n"},
      {"--version >/dev/full", 1, "", "ogive: cannot write to standard output: No space left on device\n"},
      {"--check >/dev/full", 1, "", "ogive: cannot write to standard output: No space left on device\n"},
      {"--no-such-option", 2, "", "ogive: unknown option: --no-such-option\n" + kSynopsis},
      {"-x job", 2, "", "ogive: unknown option: -x\n" + kSynopsis},
      {"-odd", 2, "", "ogive: unknown option: -odd\n" + kSynopsis},  // a folder after "--"
      {"--watch job empty", 2, "", "ogive: --watch takes one folder\n" + kSynopsis},
      {"--no-preview --watch job", 2, "", "ogive: --no-preview, --picture and --watch go alone\n" + kSynopsis},
      {"--picture out.gif job", 2, "",
       "ogive: --picture needs a file whose name ends in .png or .svg: out.gif\n" + kSynopsis},
      {"--picture", 2, "", "ogive: --picture needs a file: NAME.png or NAME.svg\n" + kSynopsis},
      {"--check --no-preview job", 2, "",
       "ogive: --no-preview, --picture and --watch go with a run, not with --check, --sheet or --new\n" + kSynopsis},
      {"--new --sheet", 2, "", "ogive: --new goes alone\n" + kSynopsis},
      {"--unit mm", 2, "", "ogive: --unit goes with --sheet\n" + kSynopsis},
      {"--sheet --unit cm", 2, "", "ogive: unknown unit: cm (mm, in or locale)\n" + kSynopsis},
      {"--check --no-such-option", 2, "", "ogive: unknown option: --no-such-option\n" + kSynopsis},
      {"--check --version", 2, "", "ogive: surplus argument: --check\n" + kSynopsis},
      {"no-such-folder", 1, "", "ogive: cannot enter no-such-folder: No such file or directory\n"},
      {"no-such-folder/OGIVE.DAT", 1, "", "ogive: cannot enter no-such-folder/: No such file or directory\n"},
      {"notes.txt", 1, "", "ogive: notes.txt is neither a folder nor a file named OGIVE.DAT\n"},
      {"job/ogive.dat", 1, "", "ogive: cannot enter job/ogive.dat: No such file or directory\n"},
      {"notes.txt/OGIVE.DAT", 1, "", "ogive: cannot enter notes.txt/: Not a directory\n"},
      {"--check no-such-folder", 1, "", "ogive: cannot enter no-such-folder: No such file or directory\n"},
  };
  // The cases share one scratch folder without a reset between them, which works because none may
  // leave a trace; the check at the end of each round pins a stray report on the case that made
  // it.
  for (const auto& c : cases) {
    const ProgramRun r = run_built_program(dir.path(), "ogive", c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(starts_with(r.out, c.out_starts)) << c.args << ": " << r.out;
    // The empty prefix above matches any output, so a case without one asks here for no output at
    // all.
    if (*c.out_starts == '\0') {
      EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_EQ(r.err, c.err) << c.args;
    expect_reports("", c.args);
  }
}

TEST_F(CommandLineTest, HelpAndVersionSayWhatTheyShould) {
  const ProgramRun help = run_built_program(dir.path(), "ogive", "--help");
  // The whole synopsis must open the help, where the table of the previous test looks only at its
  // first words.
  EXPECT_TRUE(starts_with(help.out, kSynopsis)) << help.out;
  for (const char* option : {"--message-box", "--check", "--sheet", "--unit mm|in", "--unit locale", "--no-preview",
                             "--picture FILE", "--watch", "--new"}) {
    // "--unit locale" does not occur in the synopsis, which has "--unit mm|in|locale", so it must
    // be found in the text that follows.
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // Every exit status, and the environment the program reads.
  for (const char* said : {"Exit status: 0 ", "; 1 ", "; 2 ", "128 + the signal", "Environment: DISPLAY",
                           "LC_MEASUREMENT; see ogive(1)."}) {
    EXPECT_NE(help.out.find(said), std::string::npos) << said;
  }
  const ProgramRun version = run_built_program(dir.path(), "ogive", "--version");
  // The first newline must also be the last character. For empty output both sides come to npos,
  // since 0 - 1 wraps round, so the size check below is needed to rule that out.
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << "one line: " << version.out;
  // "ogive " and a newline make 7 bytes; an eighth means that something stands where the version
  // belongs.
  EXPECT_GT(version.out.size(), std::string("ogive \n").size());
}

TEST_F(CommandLineTest, AFolderOrItsJobFileRunsTheJobThere) {
  const struct {
    const char* args;
    const char* where;
  } cases[] = {
      {"", "."},
      {".", "."},
      {"OGIVE.DAT", "."},
      {"job", "job"},
      {"job/", "job"},
      {"job/OGIVE.DAT", "job"},
      {"./job//OGIVE.DAT", "job"},
      {"-- -odd", "-odd"},
      {"-- -odd/OGIVE.DAT", "-odd"},
      {"--message-box job", "job"},
  };
  for (const auto& c : cases) {
    // An earlier case may have replaced this report or left one in a subfolder, and expect_reports
    // would then blame the next case. Both are put back before each run.
    write_file("OGIVE.OUT", kOldReport);
    // The result is ignored because there is often nothing to remove, as in the first round.
    // "empty" is left out since no case here runs in it.
    for (const char* folder : {"job", "-odd"}) std::remove((std::string(folder) + "/OGIVE.OUT").c_str());
    const ProgramRun r = run_built_program(dir.path(), "ogive", c.args);
    EXPECT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(r.out, kDataWritten) << c.args;
    EXPECT_EQ(r.err, "") << c.args;
    expect_reports(c.where, c.args);
  }
}

TEST_F(CommandLineTest, AFolderWithoutAJobFailsAsThereWithoutTouchingAnything) {
  // The folder, its job file and the folder after --message-box must all lead to the same
  // messages, word for word.
  for (const char* args : {"empty", "empty/OGIVE.DAT", "--message-box empty"}) {
    const ProgramRun r = run_built_program(dir.path(), "ogive", args);
    EXPECT_EQ(r.status, 1) << args;
    // Named as given, so that a run started elsewhere says which job it was.
    EXPECT_EQ(r.out, "FAILED TO OPEN DATA FILE: empty/OGIVE.DAT\n") << args;
    // The cause beside it; no display: no message box, and not a word about it.
    EXPECT_EQ(r.err, "ogive: empty/OGIVE.DAT: No such file or directory\n") << args;
    expect_reports("", args);
  }
}

TEST_F(CommandLineTest, AFolderThatCannotBeEnteredIsNamed) {
  // Root passes over permission bits, so the locked folder would open and the test would prove
  // nothing.
  if (!programs_started_without_permission_override()) GTEST_SKIP() << "root, and its capabilities cannot be dropped";
  // Mode 0 leaves no search permission, which is what entering a folder needs.
  mkdir("locked", 0);
  const ProgramRun r = run_built_program(dir.path(), "ogive", "locked");
  // Restored straight after the run, before the checks, so that nothing later meets a folder it
  // cannot open.
  chmod("locked", 0755);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ogive: cannot enter locked: Permission denied\n");
  expect_reports("", "locked");
}

// Arguments are outside text: a message quotes them with every control
// escaped, so that what reaches the terminal sets no title and no colour.
TEST_F(CommandLineTest, MessagesShowTheControlsOfAnArgumentEscaped) {
  const struct {
    const char* program;
    const char* args;  // shell words
    const char* err_starts;
  } cases[] = {
      {"ogive", "$'nowhere\\e]0;TITLE\\a'",
       "ogive: cannot enter nowhere\\x1b]0;TITLE\\x07: No such file or directory\n"},
      {"ogive", "$'--x\\e[31m'", "ogive: unknown option: --x\\x1b[31m\nusage: ogive"},
      {"ogive", "$'a\\x9b\\xc2\\x9b\\x7f\\r' $'b\\x85'",
       "ogive: cannot enter a\\x9b\\u009b\\x7f\\r: No such file or directory\nogive: cannot enter b\\x85: "},
      {"ogive", "--help $'\\e[2J'", "ogive: surplus argument: \\x1b[2J\nusage: ogive"},
      {"ogive", "$'a\\x9b\\xc2\\x9b\\x7f\\r\\xc3\\xa9'",
       "ogive: cannot enter a\\x9b\\u009b\\x7f\\r\xc3\xa9: No such file or directory\n"},
      {"ogive-script", "$'--\\e[31m'", "ogive-script: unknown option: --\\x1b[31m\nusage: ogive-script"},
      {"ogive-script", "$'no\\e[31m.script'", "ogive-script: no\\x1b[31m.script: cannot open the script: No such file"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run_built_program(dir.path(), c.program, c.args);
    // The table mixes refused command lines with runs that failed, so only success is ruled out.
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_TRUE(starts_with(r.err, c.err_starts)) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST_F(CommandLineTest, TheScriptedProgramHasHelpAndVersionToo) {
  // The field script holds all the arguments, options and redirections included. Errors are given
  // by their start only, so the usage text of ogive-script is not pinned beyond its first words.
  const struct {
    const char* script;
    int status;
    const char* out_starts;
    const char* err_starts;
  } cases[] = {
      {"--help", 0, "usage: ogive-script SCRIPT [LOG]\n", ""},
      {"-h", 0, "usage: ogive-script SCRIPT [LOG]\n", ""},
      {"--version", 0, "ogive-script ", ""},
      {"--no-such-option", 2, "", "ogive-script: unknown option: --no-such-option\nusage: ogive-script"},
      {"--help extra", 2, "", "ogive-script: surplus argument: extra\nusage: ogive-script"},
      {"--version --bogus", 2, "", "ogive-script: unknown option: --bogus\nusage: ogive-script"},
      {"--help >/dev/full", 1, "", "ogive-script: cannot write to standard output: No space left on device\n"},
      {"--version >/dev/full", 1, "", "ogive-script: cannot write to standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run_built_program(dir.path(), "ogive-script", c.script);
    EXPECT_EQ(r.status, c.status) << c.script;
    EXPECT_TRUE(starts_with(r.out, c.out_starts)) << c.script << ": " << r.out;
    EXPECT_TRUE(starts_with(r.err, c.err_starts)) << c.script << ": " << r.err;
    // As an empty prefix matches everything, silence on either stream is asked for explicitly,
    // here and for standard error below.
    if (*c.out_starts == '\0') {
      EXPECT_EQ(r.out, "") << c.script;
    }
    if (*c.err_starts == '\0') {
      EXPECT_EQ(r.err, "") << c.script;
    }
    // The scratch folder holds a job that could be run, so untouched files show that none of these
    // forms started it.
    expect_reports("", c.script);
  }
}

}  // namespace
