#include "sheet/sheet_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/exit_guard.h"

namespace {

// cairo hands its output on in small pieces: they are gathered into blocks.
constexpr size_t kBlock = 1 << 16;

// A temporary sheet's name: this prefix and six of these letters, as
// mkstemp makes them.
constexpr const char* kTemporaryPrefix = ".OGIVE.PDF.";
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A second request to end, or a signal that ends the process at once, ends
// it from a signal handler: the exit guard then removes the temporary file.
void arm_forced_end(const std::string& name) { exit_guard_keep_file(name.c_str()); }

void disarm_forced_end() { exit_guard_forget_file(); }

}  // namespace

SheetFile::~SheetFile() { remove(); }

bool SheetFile::create(std::string* error) {
  clock_gettime(CLOCK_REALTIME, &started_);
  // An unnamed file in this folder: killed before it is complete, the run
  // leaves nothing behind. It gets the mode any new file gets here.
  fd_ = open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    flock(fd_, LOCK_EX);  // while it has a name, no other run's tidying removes it
    buffer_.reserve(kBlock);
    return true;
  }
  // A file system without unnamed files: a temporary name, which a second
  // end request or a sudden end removes; one that a kill left behind goes
  // when a later sheet here succeeds (remove_stale_temporaries).
  std::string name = std::string(kTemporaryPrefix) + "XXXXXX";
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    *error = std::string("cannot create a file in this folder: ") + std::strerror(errno);
    return false;
  }
  temporary_ = name;
  arm_forced_end(temporary_);
  flock(fd_, LOCK_EX);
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
  // An unnamed file gets a temporary name only now, complete on disk, for
  // the rename that puts it over the older sheet at once.
  if (written && temporary_.empty() && !give_name()) write_errno_ = errno, written = false;
  if (written && rename(temporary_.c_str(), name) != 0) write_errno_ = errno, written = false;
  if (close(fd_) != 0 && written) write_errno_ = errno, written = false;
  fd_ = -1;
  if (!written) {
    *error = failure();
    remove();
    return false;
  }
  // Disarmed only now: a handler that struck before the rename removed the
  // file; one after it finds no file of that name.
  disarm_forced_end();
  temporary_.clear();
  remove_stale_temporaries();
  return true;
}

bool SheetFile::give_name() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (int tries = 0; tries < 100; ++tries) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
    std::string candidate = kTemporaryPrefix;
    for (unsigned char r : random) candidate += kNameLetters[r % (sizeof kNameLetters - 1)];
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(fd_, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH) == 0) {
      temporary_ = candidate;
      arm_forced_end(temporary_);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Temporary sheets of this folder that a killed run left: of this name
// pattern, older than this sheet's start, and held by no run (each run
// locks its own).
void SheetFile::remove_stale_temporaries() const {
  DIR* folder = opendir(".");
  if (folder == nullptr) return;
  const size_t prefix = std::strlen(kTemporaryPrefix);
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix + 6 || name.compare(0, prefix, kTemporaryPrefix) != 0) continue;
    if (name.find_first_not_of(kNameLetters, prefix) != std::string::npos) continue;
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const bool older = info.st_mtim.tv_sec < started_.tv_sec ||
                       (info.st_mtim.tv_sec == started_.tv_sec && info.st_mtim.tv_nsec < started_.tv_nsec);
    if (!older) continue;
    const int fd = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(name.c_str());
    close(fd);
  }
  closedir(folder);
}

void SheetFile::remove() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  if (!temporary_.empty()) disarm_forced_end();
  temporary_.clear();
}
