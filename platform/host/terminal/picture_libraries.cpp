// picture_libraries: what a terminal picture needs, loaded, and what the run
// does without it.
#include "platform/host/terminal/picture_libraries.h"

std::string load_picture_libraries(PictureMode mode) {
  if (mode != PictureMode::kSymbols) return std::string();
  for (const LazyLibrary* library : {&chafa_library(), &glib_library()}) {
    if (library->usable()) continue;
    return std::string("ogive: cannot load ") + library->soname() + " (" + library->problem() +
           "): no picture in the terminal; the report is written as always, and Esc ends the run\n";
  }
  return std::string();
}

bool symbol_libraries_usable() { return chafa_library().usable() && glib_library().usable(); }
