// Standard output kept away from the benchmarks' figures. The scratch
// directory and the job file come from the tests' support
// (tests/support/test_support.h).
#pragma once

// While one lives, standard output goes to /dev/null: the program's closing
// line would otherwise land among the benchmark's figures.
class QuietStdout {
 public:
  QuietStdout();
  ~QuietStdout();
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};
