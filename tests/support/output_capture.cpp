/*
 * Points the given descriptors at one temporary file while keeping duplicates of the old ones, and
 * finish() restores those before it reads the file back from its start.
 */
#include "tests/support/output_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

OutputCapture::OutputCapture(std::initializer_list<int> fds) {
  char name[] = "/tmp/ogive-output-XXXXXX";
  file_ = mkstemp(name);
  unlink(name);  // gone with the descriptor
  // Text already waiting in stdio buffers belongs to the old destination and must leave before the
  // switch.
  std::fflush(nullptr);
  for (int fd : fds) {
    saved_[fd] = dup(fd);
    dup2(file_, fd);
  }
}

OutputCapture::~OutputCapture() { finish(); }

std::string OutputCapture::finish() {
  std::string text;
  // The destructor's call after an explicit finish() ends here.
  if (file_ < 0) return text;
  std::fflush(nullptr);
  for (int fd = 0; fd < 3; ++fd) {
    if (saved_[fd] < 0) continue;
    dup2(saved_[fd], fd);
    close(saved_[fd]);
    saved_[fd] = -1;
  }
  char buf[4096];
  lseek(file_, 0, SEEK_SET);
  for (ssize_t n; (n = read(file_, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(file_);
  file_ = -1;
  return text;
}

std::string capture_output(std::initializer_list<int> fds, const std::function<void()>& body) {
  OutputCapture capture(fds);
  body();
  return capture.finish();
}
