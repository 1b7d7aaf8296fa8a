/*
 * Redirects descriptor 1 itself, keeping a duplicate to restore; flushing first sends earlier
 * buffered text to the real output.
 */
#include "bench/bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
