#include "sheet/paper.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <paper.h>

#include "os/shown_text.h"

namespace {

// A paper size file holds a name of a few letters; a few KiB leave room for
// comments around it.
constexpr off_t kPaperFileMostBytes = 64 * 1024;

bool set(const char* value) { return value != nullptr && *value != '\0'; }

// libpaper reads the file PAPERCONF names when PAPERSIZE is not set, to its
// end and without a bound: a device (/dev/zero) would fill the memory, a
// FIFO would hold the sheet until a signal. Only a regular file of sane
// size is handed on.
bool paper_file_usable(std::string* error) {
  const char* file = std::getenv("PAPERCONF");
  if (set(std::getenv("PAPERSIZE")) || !set(file)) return true;
  struct stat info {};
  const std::string named = "PAPERCONF names " + quoted_excerpt(file) + ", which ";
  if (stat(file, &info) != 0) {
    *error = named + "cannot be read: " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    *error = named + "is not a regular file";
  } else if (info.st_size > kPaperFileMostBytes) {
    *error = named + "is too large for a paper size (" + std::to_string(info.st_size) + " bytes)";
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool system_paper(Paper* paper, std::string* error) {
  if (!paper_file_usable(error)) return false;
  paperinit();
  // A PAPERSIZE with a "/" is no paper's name; libpaper would pass it over
  // for the system's paper without a word.
  const char* given = std::getenv("PAPERSIZE");
  char* const named = set(given) && std::strchr(given, '/') != nullptr ? nullptr : systempapername();
  const std::string name = set(given) && named == nullptr ? given : named != nullptr ? named : defaultpapername();
  std::free(named);
  const struct paper* info = name.find('/') == std::string::npos ? paperinfo(name.c_str()) : nullptr;
  if (info == nullptr) {
    *error = "unknown paper size " + quoted_excerpt(name) + " (PAPERSIZE, PAPERCONF or /etc/papersize)";
  } else {
    paper->name = papername(info);
    paper->width = paperpswidth(info);
    paper->height = paperpsheight(info);
  }
  paperdone();
  return info != nullptr;
}
