// What only prints (--check, --help, --version) fails when standard output
// did not take it all, also when the write that failed came before the
// final flush, which then has nothing left to fail on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/command_line.h"
#include "cli/job_explain.h"
#include "tests/support/output_capture.h"
#include "tests/support/report_oracle.h"
#include "tests/support/test_support.h"

namespace {

TEST(CommandLine, AWriteThatFailedBeforeTheFinalFlushIsReported) {
  ScratchDir dir;
  write_file("OGIVE.DAT", kExampleJob);
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int read_only = open("/dev/null", O_RDONLY);
  const int file = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(saved, 0);
  ASSERT_GE(read_only, 0);
  ASSERT_GE(file, 0);
  CommandLine check;
  check.action = CommandAction::kCheck;
  int status = -1;
  const std::string err = capture_output({STDERR_FILENO}, [&] {
    // A block of the output that went out and was refused: the stream keeps
    // its error, the descriptor takes writes again.
    dup2(read_only, STDOUT_FILENO);
    std::fputs("a block of output\n", stdout);
    std::fflush(stdout);
    dup2(file, STDOUT_FILENO);
    status = output_status("ogive", explain_job_file());
  });
  dup2(saved, STDOUT_FILENO);
  std::clearerr(stdout);
  close(saved);
  close(read_only);
  close(file);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "ogive: cannot write to standard output\n");
  EXPECT_NE(read_file("out.txt").find("verdict: the job runs\n"), std::string::npos);
}

}  // namespace
