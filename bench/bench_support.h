// Shared pieces of the benchmarks: a scratch directory to run the program
// in, a job file for it, and standard output kept away from the figures.
#pragma once

#include <string>

// Creates a fresh directory under $TMPDIR (or /tmp), makes it the current
// one, and removes it and goes back at the end of the scope.
class BenchDir {
 public:
  BenchDir();
  ~BenchDir();
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// The job file text for these values (toolt 1 flat, 0 round).
std::string job_text(const char* ds, int toolt, const char* wt, const char* dxd, const char* ogdiam,
                     const char* oglength);
void write_text(const std::string& path, const std::string& text);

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
