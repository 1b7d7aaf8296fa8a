// The fuzzer's inputs as ordinary tests: every file of fuzz/corpus (the seeds,
// and every finding, which is added there) runs through build/ogive-script,
// with the clicks and keys of its tail as the fuzzer gives them, and must
// end the way a job of that kind ends. In the sanitizer build this
// also puts the whole corpus under the address and UB checks with g++.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/run_program.h"
#include "tests/support/test_support.h"

namespace {

const std::string kRefused = "INVALID JOB IN DATA FILE: ";

// Standard error holds nothing but the square root's own reports, after
// the notes of a run: on a job with lines that --check flags, on a job
// that makes no pass.
bool only_sqrt_reports(const std::string& err) {
  const std::string line = "sqrt: DOMAIN error\r\n";
  size_t start = 0;
  while (err.compare(start, 13, "ogive: note: ") == 0) {
    const size_t end = err.find('\n', start) + 1;
    const std::string note = err.substr(start, end - start);
    const bool flagged = note.find(" of OGIVE.DAT may not mean what ") != std::string::npos &&
                         note.find(": see ogive --check\n") != std::string::npos;
    const bool no_pass = note.rfind("ogive: note: the job makes no pass: oglength is ", 0) == 0;
    if (!flagged && !no_pass) return false;
    start = end;
  }
  for (size_t at = start; at < err.size(); at += line.size()) {
    if (err.compare(at, line.size(), line) != 0) return false;
  }
  return true;
}

std::vector<std::filesystem::path> corpus_files() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(OGIVE_SOURCE_DIR "/fuzz/corpus")) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

TEST(FuzzRegressionTest, EveryCorpusJobEndsAsAJobOfItsKind) {
  const std::vector<std::filesystem::path> files = corpus_files();
  ASSERT_GE(files.size(), 20u);
  for (const auto& file : files) {
    ScratchDir dir;
    const std::string name = file.filename().string();
    const std::string input = read_file(file.string());
    write_file("OGIVE.DAT", input);
    const FuzzEvents events = events_after_the_job(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    const ProgramRun r = run_scripted(dir.path(), events.script);
    EXPECT_TRUE(only_sqrt_reports(r.err)) << name << ": " << r.err;
    if (r.out.compare(0, kRefused.size(), kRefused) == 0) {
      EXPECT_EQ(r.status, 1) << name;
      EXPECT_FALSE(file_exists("OGIVE.OUT")) << name;
      EXPECT_EQ(r.log, (std::vector<std::string>{"speaker on 440", "speaker off"})) << name;
    } else {
      EXPECT_EQ(r.status, 0) << name;
      EXPECT_EQ(r.out, "data written to: OGIVE.OUT\n") << name;
      const std::string report = read_file("OGIVE.OUT");
      EXPECT_EQ(report.compare(0, 17, "stock diameter = "), 0) << name;
      EXPECT_FALSE(holds_a_value_that_is_not_finite(report)) << name;
      EXPECT_TRUE(whole_identical_copies(report)) << name;
      if (events.script.empty()) {
        EXPECT_EQ(r.log, (std::vector<std::string>{"mode 18", "mode 3"})) << name;
      } else {  // and a beep for each press of the middle button
        ASSERT_FALSE(r.log.empty()) << name;
        EXPECT_EQ(r.log.front(), "mode 18") << name;
        EXPECT_EQ(r.log.back(), "mode 3") << name;
      }
    }
  }
}

}  // namespace
