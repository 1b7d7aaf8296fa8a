#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "base/records.h"
#include "job/job_reader.h"
#include "tests/support/output_capture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

std::string data_block(const std::string& lines) { return "STARTOFDATA\n" + lines + "ENDOFDATA\n"; }

class JobReaderTest : public ::testing::Test {
 protected:
  int read(const std::string& contents) {
    write_file("OGIVE.DAT", contents);
    return read_job_file();
  }
  ScratchDir dir;
  InstalledFakeHost fake;
};

TEST_F(JobReaderTest, ReadsTheExampleJob) {
  ASSERT_EQ(read("Lathe job for a test ogive\nSTARTOFDATA\n; stock and tool\nds = 1.0\ntoolt = 1\n"
                 "wt = 0.1\ndxd = 0.1\nogdiam = 0.75\noglength = 1.0\nENDOFDATA\n"),
            0);
  EXPECT_EQ(job_params.ds, 1.0f);
  EXPECT_EQ(job_params.toolt, 1);
  EXPECT_EQ(job_params.wt, 0.1f);
  EXPECT_EQ(job_params.dxd, 0.1f);
  EXPECT_EQ(job_params.ogdiam, 0.75f);
  EXPECT_EQ(job_params.oglength, 1.0f);
}

TEST_F(JobReaderTest, MissingFileIsReportedWithABeepAndChangesNothing) {
  EXPECT_EQ(read_job_file(), 1);
  EXPECT_EQ(job_params.ds, 0.0f);
  ASSERT_EQ(fake.host.events.size(), 2u);
  EXPECT_EQ(fake.host.events[0], "on 440");
  EXPECT_EQ(fake.host.events[1], "off");
}

// Soft limit of open descriptors at the lowest free one: the next open
// fails as it does under `ulimit -n` with every descriptor in use.
void with_no_descriptor_left(const std::function<void()>& body) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  const int lowest_free = dup(STDIN_FILENO);
  ASSERT_GE(lowest_free, 0);
  close(lowest_free);
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(lowest_free);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  body();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
}

// The line a run has always printed stays on standard output; its cause
// follows on standard error, also for a job file that is fine but cannot
// be opened for want of a descriptor.
TEST_F(JobReaderTest, AJobFileThatCannotBeOpenedIsReportedWithItsCause) {
  const struct {
    const char* name;
    std::function<void()> make;
    bool no_descriptor_left;
    const char* cause;
  } cases[] = {
      {"missing", [] {}, false, "No such file or directory"},
      {"a folder", [] { mkdir("OGIVE.DAT", 0755); }, false, "Is a directory"},
      {"a FIFO", [] { mkfifo("OGIVE.DAT", 0644); }, false, "not a regular file"},
      {"no descriptor left", [] { write_file("OGIVE.DAT", kExampleJob); }, true, "Too many open files"},
  };
  for (const auto& c : cases) {
    ScratchDir fresh;
    c.make();
    int status = -1;
    const std::string printed = capture_output({STDOUT_FILENO, STDERR_FILENO}, [&] {
      if (c.no_descriptor_left) {
        with_no_descriptor_left([&] { status = read_job_file(); });
      } else {
        status = read_job_file();
      }
    });
    EXPECT_EQ(status, 1) << c.name;
    EXPECT_EQ(printed, std::string("FAILED TO OPEN DATA FILE: OGIVE.DAT\nogive: OGIVE.DAT: ") + c.cause + "\n")
        << c.name;
  }
}

TEST_F(JobReaderTest, ValueLinesStoreTheSecondToken) {
  const struct {
    const char* line;
    float ds;
  } cases[] = {
      {"ds = 1.5", 1.5f},   {"ds=1.5 ; c", 1.5f}, {"ds\t= 1.5", 0.0f},  // the value token begins with "="
      {"ds\t1.5=", 1.5f},   {"ds =\t1.5", 1.5f},  {"ds =", 0.0f},
      {"ds 1.5", 0.0f},     {"DS = 1.5", 0.0f},   {"  ds = 2.5  ", 2.5f},
      {"ds = 1.5e0", 1.5f}, {"ds = 15d-1", 1.5f}, {"ds = +1.5", 1.5f},
      {"ds = 1,5", 1.0f},   {"ds = .5", 0.5f},    {"ds = .e5", 0.0f},
      {"ds = 2e", 2.0f},    {"ds = -3", -3.0f},   {"dxd = 0.05 ; feeds", 0.05f},  // "ds" in the comment wins
      {"  ; ds = 9", 0.0f},                                                       // an indented comment
  };
  for (const auto& c : cases) {
    job_params = JobParams{};
    ASSERT_EQ(read(data_block(std::string(c.line) + "\n")), 0);
    EXPECT_EQ(job_params.ds, c.ds) << c.line;
  }
}

TEST_F(JobReaderTest, DxdLineWithDsInItsCommentLeavesDxdAlone) {
  ASSERT_EQ(read(data_block("dxd = 0.05 ; feeds\n")), 0);
  EXPECT_EQ(job_params.dxd, 0.0f);
}

TEST_F(JobReaderTest, ToolTypeKeepsTheLow16Bits) {
  const struct {
    const char* line;
    int16_t toolt;
  } cases[] = {{"toolt = 1", 1},   {"toolt = flat", 0},       {"toolt = 65536", 0}, {"toolt = -1", -1},
               {"toolt = 1.5", 1}, {"toolt = 32768", -32768}, {"toolt =\t\t7", 7},  {"toolt = ", 0}};
  for (const auto& c : cases) {
    job_params.toolt = 99;
    ASSERT_EQ(read(data_block(std::string(c.line) + "\n")), 0);
    EXPECT_EQ(job_params.toolt, c.toolt) << c.line;
  }
}

TEST_F(JobReaderTest, BlockRules) {
  const struct {
    const char* file;
    float ds;
  } cases[] = {
      {"ds = 2\n", 0},                                             // no data block at all
      {"ds = 2\nSTARTOFDATA\n", 0},                                // before the block: free text
      {"STARTOFDATA\nds = 2\n", 2},                                // no ENDOFDATA: read to the end
      {"STARTOFDATA ENDOFDATA ds = 7\nds = 2\n", 2},               // opens, nothing else examined
      {"STARTOFDATA\nds = 2\nSTARTOFDATA ds = 5\n", 2},            // second start line skipped
      {"STARTOFDATA\n; ENDOFDATA follows\nds = 2\n", 0},           // ENDOFDATA before the comment test
      {"; here STARTOFDATA\nds = 3\nx ENDOFDATA x\nds = 4\n", 3},  // markers anywhere in a line
      {"STARTOFDATA\nds = 1\nds = 2\nENDOFDATA\n", 2},             // the last line wins
      {"STARTOFDATA\r\nds = 2\r\nENDOFDATA\r\n", 2},               // CR LF reads the same
      {"STARTOFDATA\nds = 2\n\x1A"
       "ds = 5\n",
       2},  // Ctrl-Z ends the file
  };
  for (const auto& c : cases) {
    job_params = JobParams{};
    ASSERT_EQ(read(c.file), 0);
    EXPECT_EQ(job_params.ds, c.ds) << c.file;
  }
}

TEST_F(JobReaderTest, LongLinesAreReadIn80CharacterPieces) {
  // The tail of a long comment line is a line of its own, and a value line.
  const std::string comment = ";" + std::string(79, 'x');
  ASSERT_EQ(read(data_block(comment + "ds = 4\n")), 0);
  EXPECT_EQ(job_params.ds, 4.0f);
  job_params = JobParams{};
  ASSERT_EQ(read(data_block(";" + std::string(78, 'x') + "ds = 4\n")), 0);
  EXPECT_EQ(job_params.ds, 0.0f);
}

TEST(TrimLine, StripsWhiteSpaceAtBothEndsOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"  ds = 1 \t\r\n", "ds = 1"}, {"\v\f x y \f", "x y"}, {" \t\r\n", ""}, {"", ""}, {"\xA0x\xA0", "\xA0x\xA0"}};
  for (const auto& c : cases) {
    char line[32];
    std::strcpy(line, c.in);
    EXPECT_STREQ(trim_line(line), c.out);
    EXPECT_EQ(trim_line(line), line);
  }
}

TEST(ParseJobReal, HugeValuesOverflowSinglePrecision) {
  EXPECT_EQ(parse_job_real(" 1e39"), 1e39);
  EXPECT_TRUE(std::isinf(static_cast<float>(parse_job_real("1e39"))));
  EXPECT_EQ(parse_job_real("1e-400"), 0.0);
}

}  // namespace
