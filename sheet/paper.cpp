/*
 * Asks libpaper for the system's paper and copies its name and size out before paperdone is
 * called.
 */
#include "sheet/paper.h"

#include <cstdlib>

#include <paper.h>

bool system_paper(Paper* paper, std::string* error) {
  paperinit();
  char* const named = systempapername();
  const std::string name = named != nullptr ? named : defaultpapername();
  // systempapername's string comes from malloc and is the caller's to free; defaultpapername's is
  // not, so only named is freed.
  std::free(named);
  const struct paper* info = paperinfo(name.c_str());
  if (info == nullptr) {
    *error = "unknown paper size \"" + name + "\" (PAPERSIZE, PAPERCONF or /etc/papersize)";
  } else {
    paper->name = papername(info);
    paper->width = paperpswidth(info);
    paper->height = paperpsheight(info);
  }
  paperdone();
  return info != nullptr;
}
