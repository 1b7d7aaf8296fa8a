// Standard output, standard error or both sent to one file while a capture
// lives, in the order the bytes arrive: for tests that look at what the
// program prints, and for runs whose printing would get in the way.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

class OutputCapture {
 public:
  // fds: STDOUT_FILENO, STDERR_FILENO or both.
  explicit OutputCapture(std::initializer_list<int> fds);
  ~OutputCapture();  // puts the descriptors back if finish() was not called
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Puts the descriptors back and returns what arrived.
  std::string finish();

 private:
  int file_ = -1;
  int saved_[3] = {-1, -1, -1};
};

// What body writes to the descriptors fds.
std::string capture_output(std::initializer_list<int> fds, const std::function<void()>& body);
