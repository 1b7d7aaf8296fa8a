/*
 * Writes the starter text as a new job file in each folder asked for, and reports each outcome. A
 * folder is first created if it is missing, then entered so that locate_job_file can look for a
 * job under any case of the name, then left again before the new file is created by its path from
 * the starting folder. One folder's failure does not stop the rest; it only turns the final status
 * to 1.
 */
#include "cli/starter_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "job/job_file_name.h"
#include "job/job_reader.h"
#include "os/shown_text.h"

const char* const kStarterJob =
    "Lathe job for a test ogive\n"
    "A starter job for ogive: change the values below and run ogive in this\n"
    "folder. Lines up here are free text (the first is the title of the shop\n"
    "sheet). Lengths are in any one unit you like; nothing is converted.\n"
    "STARTOFDATA\n"
    "; Lines that begin with a semicolon are comments. One key a line.\n"
    "; The stock diameter, a number above 0:\n"
    "ds = 1.0\n"
    "; The tool type, a whole number: 1 a flat tool, 0 a round-nosed tool:\n"
    "toolt = 1\n"
    "; The flat tool's width, or the round nose's diameter:\n"
    "wt = 0.1\n"
    "; The axial step from one pass to the next, a number above 0:\n"
    "dxd = 0.1\n"
    "; The ogive's diameter at its base, above 0 and at most the stock's:\n"
    "ogdiam = 0.75\n"
    "; The ogive's length from its tip to its base, a number above 0:\n"
    "oglength = 1.0\n"
    "ENDOFDATA\n";

namespace {

// write may take only part of the text, so the loop moves on by what was taken until nothing is
// left. A call interrupted by a signal is repeated; any other error, or a count of 0, ends it with
// false.
bool write_all(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t wrote = write(fd, text, length);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    text += wrote;
    length -= static_cast<size_t>(wrote);
  }
  return true;
}

int write_starter_job(const std::string& folder) {
  // "b" gives "b/OGIVE.DAT", "b/" gives the same, and an empty folder gives plain "OGIVE.DAT".
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::string path = prefix + kJobFileName;
  const std::string shown = escape_controls(path);
  // EEXIST is no failure here: a folder that is already there is used as it is. Only the last part
  // of the path is created, so its parent must exist.
  if (!folder.empty() && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "ogive: cannot make the folder %s: %s\n", escape_controls(folder).c_str(),
                 std::strerror(errno));
    return 1;
  }
  // A job file in another case would be shadowed by the new one: it is the
  // job of that folder all the same.
  const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // locate_job_file looks only in the current folder, hence the move there; the open descriptor is
  // the way back, which relative paths still to come depend on.
  if (here >= 0 && (folder.empty() || chdir(folder.c_str()) == 0)) {
    const std::string existing = locate_job_file();
    struct stat info;
    const bool exists = lstat(existing.c_str(), &info) == 0;
    if (fchdir(here) != 0) std::fprintf(stderr, "ogive: cannot go back to the folder started in\n");
    close(here);
    if (exists) {
      std::fprintf(stderr, "ogive: %s exists already: it is left as it is (--new never replaces a job file)\n",
                   escape_controls(prefix + existing).c_str());
      return 1;
    }
  } else if (here >= 0) {
    close(here);
  }
  // O_EXCL makes the check and the creation one step, so a file that appeared since the look above
  // is refused, not overwritten.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) {
      std::fprintf(stderr, "ogive: %s exists already: it is left as it is (--new never replaces a job file)\n",
                   shown.c_str());
    } else {
      std::fprintf(stderr, "ogive: cannot create %s: %s\n", shown.c_str(), std::strerror(errno));
    }
    return 1;
  }
  const bool written = write_all(fd, kStarterJob, std::strlen(kStarterJob));
  if (close(fd) != 0 || !written) {
    std::fprintf(stderr, "ogive: cannot write %s: %s\n", shown.c_str(), std::strerror(errno));
    // A partial file left behind would make the next --new refuse this folder.
    unlink(path.c_str());
    return 1;
  }
  std::printf("starter job written to: %s\n", shown.c_str());
  return 0;
}

}  // namespace

int write_starter_jobs(const std::vector<std::string>& folders) {
  int status = 0;
  if (folders.empty()) return write_starter_job("");
  for (const std::string& folder : folders) {
    if (write_starter_job(folder) != 0) status = 1;
  }
  std::fflush(stdout);
  return status;
}
