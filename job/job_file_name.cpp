/*
 * Finds the job file's name in the current folder, whatever its case, and keeps the folder prefix
 * that messages put before it.
 */
#include "job/job_file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <strings.h>
#include <algorithm>
#include <cstring>
#include <vector>

#include "job/job_reader.h"

namespace {

// Set by the front end before a run, read by the messages.
std::string shown_folder;

}  // namespace

std::string locate_job_file(std::string* ambiguity) {
  struct stat info;
  // The exact name wins at once, even as a link whose target is missing.
  if (lstat(kJobFileName, &info) == 0) return kJobFileName;
  std::vector<std::string> variants;
  if (DIR* folder = opendir(".")) {
    while (const dirent* entry = readdir(folder)) {
      if (strcasecmp(entry->d_name, kJobFileName) == 0) variants.emplace_back(entry->d_name);
    }
    closedir(folder);
  }
  if (variants.size() == 1) return variants.front();
  if (variants.size() > 1 && ambiguity != nullptr) {
    // Directory order is arbitrary; sorting makes the message repeatable: "Ogive.Dat, ogive.dat".
    std::sort(variants.begin(), variants.end());
    ambiguity->clear();
    for (const std::string& name : variants) *ambiguity += (ambiguity->empty() ? "" : ", ") + name;
  }
  return kJobFileName;
}

void set_job_folder_shown(const std::string& folder) {
  shown_folder = folder;
  // back() needs a non-empty string, so that test comes first.
  if (!shown_folder.empty() && shown_folder.back() != '/') shown_folder += '/';
}

std::string job_file_shown(const std::string& name) { return shown_folder + name; }
