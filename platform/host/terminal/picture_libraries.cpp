// picture_libraries: what a terminal picture needs, loaded, and what the run
// does without it.
#include "platform/host/terminal/picture_libraries.h"

#include <cstdio>

bool load_picture_libraries(PictureMode* mode) {
  for (const LazyLibrary* library : {&chafa_library(), &glib_library()}) {
    if (library->usable()) continue;
    std::fprintf(stderr,
                 "ogive: cannot load %s (%s): no picture in the terminal; the report is written as always, "
                 "and Esc ends the run\n",
                 library->soname(), library->problem().c_str());
    return false;
  }
  if (*mode == PictureMode::kSixel && !sixel_library().usable()) {
    std::fprintf(stderr, "ogive: cannot load %s (%s): the picture is shown in symbols instead of sixel\n",
                 sixel_library().soname(), sixel_library().problem().c_str());
    *mode = PictureMode::kSymbols;
  }
  return true;
}
