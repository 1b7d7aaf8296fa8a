// sheet_libraries: the sheet's libraries, loaded, and the reason when one is
// missing.
#include "sheet/sheet_libraries.h"

bool load_sheet_libraries(std::string* error) {
  for (const LazyLibrary* library : {&cairo_library(), &freetype_library(), &paper_library()}) {
    if (library->usable()) continue;
    *error = std::string("cannot load ") + library->soname() + " (" + library->problem() + ")";
    return false;
  }
  return true;
}
