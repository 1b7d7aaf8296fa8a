// The notices a desktop user gets for a start that fails (--message-box):
// the notifier receives the same message as standard output, without its
// line end, once, and only when the run fails before the preview; a job
// that runs but may not be the one meant is noticed with its lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/run_notes.h"
#include "app/start_up_failure.h"
#include "tests/support/report_oracle.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> notices;
void record_notice(const char* message) { notices.push_back(message); }

TEST(StartUpFailure, EachFailedStartIsNoticedWithItsMessage) {
  const struct {
    const char* name;
    std::string job;  // empty: no OGIVE.DAT
    bool report_blocked;
    const char* notice;  // empty: none
  } cases[] = {
      {"missing job file", "", false, "FAILED TO OPEN DATA FILE: OGIVE.DAT"},
      {"refused job", "STARTOFDATA\nds = 1\ndxd = 0.1\n", false,
       "INVALID JOB IN DATA FILE: ogdiam is missing (see ogive --check)"},
      {"report not creatable", kExampleJob, true, "FAILED TO OPEN OUTPUT FILE: OGIVE.OUT"},
      {"normal run", kExampleJob, false, ""},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    if (!c.job.empty()) write_file("OGIVE.DAT", c.job);
    if (c.report_blocked) {
      ASSERT_EQ(mkdir("OGIVE.OUT", 0755), 0);
    }
    notices.clear();
    install_failure_notifier(record_notice);
    const InProcessRun run = run_in_process();
    install_failure_notifier(nullptr);
    if (*c.notice == '\0') {
      EXPECT_EQ(run.status, 0) << c.name;
      EXPECT_EQ(notices.size(), 0u) << c.name;
    } else {
      EXPECT_EQ(run.status, 1) << c.name;
      ASSERT_EQ(notices.size(), 1u) << c.name;
      EXPECT_EQ(notices[0], c.notice) << c.name;
      EXPECT_EQ(run.out.rfind(c.notice, 0), 0u) << c.name << ": " << run.out;
    }
  }
}

// The notes of a job that runs, as the desktop's box and the window's title
// get them: once, before the preview, naming each flagged line.
std::vector<RunNotes> run_notes;
void record_notes(const RunNotes& notes) { run_notes.push_back(notes); }

TEST(RunNotes, AJobThatMayNotBeTheOneMeantIsToldWithItsLines) {
  const std::string speeds = "toolt = 1 ; HSS blade, low speeds";
  const struct {
    const char* name;
    std::string job;
    std::vector<std::string> full;  // empty: no notice
    const char* summary;
  } cases[] = {
      {"the example", kExampleJob, {}, ""},
      {"a key inside a word",
       "Job\nSTARTOFDATA\nwt = 0.1\n" + speeds + "\ndxd = 0.1\nogdiam = 0.75\noglength = 1\n",
       {"1 line of OGIVE.DAT may not mean what it seems: line 4 \"" + speeds + "\" sets ds. Run ogive --check."},
       "1 line of OGIVE.DAT may not mean what it seems: see ogive --check"},
      {"two lines and no pass",
       "STARTOFDATA\nds = 1\ntoolt = flat\nwt = 0.1\ndxd = 0.1\nOGDIAM = 2\nogdiam = 0.75\noglength = -1\n",
       {"2 lines of OGIVE.DAT may not mean what they seem: line 3 \"toolt = flat\" sets toolt to 0; line 6 "
        "\"OGDIAM = 2\" is not read. Run ogive --check.",
        "the job makes no pass: oglength is -1"},
       "2 lines of OGIVE.DAT may not mean what they seem: see ogive --check; the job makes no pass: oglength is -1"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    write_file("OGIVE.DAT", c.job);
    run_notes.clear();
    install_note_notifier(record_notes);
    const InProcessRun run = run_in_process();
    install_note_notifier(nullptr);
    EXPECT_EQ(run.status, 0) << c.name;
    if (c.full.empty()) {
      EXPECT_EQ(run_notes.size(), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(run_notes.size(), 1u) << c.name;
    EXPECT_EQ(run_notes[0].full, c.full) << c.name;
    EXPECT_EQ(run_notes[0].summary, c.summary) << c.name;
  }
}

}  // namespace
