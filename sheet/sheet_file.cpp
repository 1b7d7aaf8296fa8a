#include "sheet/sheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/exit_guard.h"

namespace {

// cairo hands its output on in small pieces: they are gathered into blocks.
constexpr size_t kBlock = 1 << 16;

// A second request to end, or a signal that ends the process at once, ends
// it from a signal handler: the exit guard then removes the temporary file.
void arm_forced_end(const std::string& name) { exit_guard_keep_file(name.c_str()); }

void disarm_forced_end() { exit_guard_forget_file(); }

}  // namespace

SheetFile::~SheetFile() { remove(); }

bool SheetFile::create(std::string* error) {
  std::string name = std::string(".") + kSheetFileName + ".XXXXXX";
  fd_ = mkstemp(name.data());
  if (fd_ < 0) {
    *error = std::string("cannot create a file in this folder: ") + std::strerror(errno);
    return false;
  }
  temporary_ = name;
  arm_forced_end(temporary_);
  // mkstemp makes the file private; the sheet gets the mode any new file
  // gets here.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  buffer_.reserve(kBlock);
  return true;
}

cairo_status_t SheetFile::write(void* closure, const unsigned char* data, unsigned int length) {
  SheetFile& file = *static_cast<SheetFile*>(closure);
  if (file.failed()) return CAIRO_STATUS_WRITE_ERROR;
  file.buffer_.insert(file.buffer_.end(), data, data + length);
  if (file.buffer_.size() >= kBlock && !file.flush()) return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}

bool SheetFile::flush() {
  size_t done = 0;
  while (done < buffer_.size() && !failed()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR && !exit_requested()) {
      continue;
    } else {
      write_errno_ = n < 0 ? errno : ENOSPC;
    }
  }
  buffer_.clear();
  return !failed();
}

std::string SheetFile::failure() const {
  return write_errno_ == EINTR ? std::string("interrupted") : std::string(std::strerror(write_errno_));
}

bool SheetFile::commit(const char* name, std::string* error) {
  bool written = flush();
  if (written && fsync(fd_) != 0) write_errno_ = errno, written = false;
  if (close(fd_) != 0 && written) write_errno_ = errno, written = false;
  fd_ = -1;
  if (written && rename(temporary_.c_str(), name) != 0) write_errno_ = errno, written = false;
  if (!written) {
    *error = failure();
    remove();
    return false;
  }
  // Disarmed only now: a handler that struck before the rename removed the
  // file; one after it finds no file of that name.
  disarm_forced_end();
  temporary_.clear();
  return true;
}

void SheetFile::remove() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  if (!temporary_.empty()) disarm_forced_end();
  temporary_.clear();
}
