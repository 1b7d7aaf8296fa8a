#include "bench/bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

BenchDir::BenchDir() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "ogive-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  std::filesystem::current_path(path_);
}

BenchDir::~BenchDir() {
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string job_text(const char* ds, int toolt, const char* wt, const char* dxd, const char* ogdiam,
                     const char* oglength) {
  return std::string("STARTOFDATA\nds = ") + ds + "\ntoolt = " + std::to_string(toolt) + "\nwt = " + wt +
         "\ndxd = " + dxd + "\nogdiam = " + ogdiam + "\noglength = " + oglength + "\nENDOFDATA\n";
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

QuietStdout::QuietStdout() {
  std::fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  const int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  close(null_fd);
}

QuietStdout::~QuietStdout() {
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}
