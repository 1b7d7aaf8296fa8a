// The paper the sheet is laid out for: the system's paper size through
// libpaper, which reads PAPERSIZE, else the file that PAPERCONF names, else
// /etc/papersize (Debian's "a4" or "letter", set at installation).
#pragma once

#include <string>

struct Paper {
  std::string name;              // as the system names it: "a4", "letter"
  double width = 0, height = 0;  // in PostScript points, portrait as libpaper gives them
};

// False with *error set when the system names a paper libpaper does not know.
bool system_paper(Paper* paper, std::string* error);
