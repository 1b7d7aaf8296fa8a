#include "app/report_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "job/job_file_name.h"

namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A regular file or a FIFO belongs to this folder's runs. A device
// (/dev/null, a terminal) is shared by the whole system: a lock there would
// turn away unrelated runs elsewhere, and nothing of it is emptied.
bool lockable(const struct stat& info) { return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode); }

// False only when another run holds the lock. A file system that keeps no
// locks at all still gets its report, as it did before runs locked it.
bool take_lock(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno != EWOULDBLOCK;
  }
  return true;
}

// Whether another run holds the report's lock, tried on a descriptor of
// its own (opened for reading, without blocking on a FIFO) and let go at
// once.
bool held_by_another_run(const char* name, const struct stat& info) {
  if (!lockable(info)) return false;
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = !take_lock(fd);
  close(fd);
  return held;
}

// The system's reason, in the form of the other reasons above.
// Named with the folder the command line gave, as the job file is.
TextStream* refused(const char* name) {
  const int reason = errno;
  std::fprintf(stderr, "ogive: %s: %s\n", job_file_shown(name).c_str(), std::strerror(reason));
  return nullptr;
}

TextStream* give_up(int fd) {
  close(fd);
  return nullptr;
}

TextStream* give_up(int fd, const char* name) {
  const int reason = errno;
  close(fd);
  errno = reason;
  return refused(name);
}

}  // namespace

TextStream* create_report_file(const char* name, const char* job_name) {
  // Opened without O_TRUNC: nothing is emptied before the checks pass.
  const int fd = open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return refused(name);
  struct stat report, job;
  if (fstat(fd, &report) != 0) return give_up(fd, name);
  if (stat(job_name, &job) == 0 && same_file(report, job)) {
    std::fprintf(stderr, "ogive: %s is the same file as %s\n", job_file_shown(name).c_str(),
                 job_file_shown(job_name).c_str());
    return give_up(fd);
  }
  if (lockable(report) && !take_lock(fd)) {
    std::fprintf(stderr, "ogive: %s is in use by another run\n", job_file_shown(name).c_str());
    return give_up(fd);
  }
  // A file that is already empty (one just created) is left alone: emptying
  // it would change nothing, and on ext4 a file emptied by truncation has
  // its new contents flushed to the disk when it is closed, which a 30 MB
  // report waits for.
  if (S_ISREG(report.st_mode) && report.st_size > 0 && ftruncate(fd, 0) != 0) return give_up(fd, name);
  TextStream* stream = crt_fdopen(fd, "wt");
  return stream != nullptr ? stream : give_up(fd, name);
}

std::string report_file_obstacle(const char* name, const char* job_name) {
  struct stat info, job;
  if (stat(name, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return std::string(name) + " is a folder: the report cannot be created";
    if (stat(job_name, &job) == 0 && same_file(info, job)) {
      return std::string(name) + " is the same file as " + job_name +
             " (a link): the report would empty the job, so the run refuses to create it";
    }
    if (access(name, W_OK) != 0) return std::string(name) + " cannot be written: " + std::strerror(errno);
    if (held_by_another_run(name, info)) {
      return std::string(name) + " is in use by another run: the report cannot be created now";
    }
    return std::string();
  }
  if (errno != ENOENT) return std::string(name) + " cannot be reached: " + std::strerror(errno);
  if (access(".", W_OK) == 0) return std::string();
  return std::string(name) + " cannot be created in this folder: " + std::strerror(errno);
}
