// picture_libraries: what a terminal picture needs, loaded, and what the run
// does without it.
#include "platform/host/terminal/picture_libraries.h"

#include <cstdio>

bool load_picture_libraries(PictureMode mode) {
  if (mode != PictureMode::kSymbols) return true;
  for (const LazyLibrary* library : {&chafa_library(), &glib_library()}) {
    if (library->usable()) continue;
    std::fprintf(stderr,
                 "ogive: cannot load %s (%s): no picture in the terminal; the report is written as always, "
                 "and Esc ends the run\n",
                 library->soname(), library->problem().c_str());
    return false;
  }
  return true;
}

bool symbol_libraries_usable() { return chafa_library().usable() && glib_library().usable(); }
