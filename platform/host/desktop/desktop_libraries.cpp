// desktop_libraries: the window's libraries, loaded, and the word when one is
// missing.
#include "platform/host/desktop/desktop_libraries.h"

#include <cstdio>

bool load_desktop_libraries(bool x11, const char* instead) {
  for (const LazyLibrary* library : {&sdl_library(), x11 ? &x11_library() : nullptr}) {
    if (library == nullptr || library->usable()) continue;
    std::fprintf(stderr, "ogive: cannot load %s (%s): %s\n", library->soname(), library->problem().c_str(), instead);
    return false;
  }
  return true;
}
