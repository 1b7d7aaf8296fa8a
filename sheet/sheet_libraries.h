// sheet_libraries: the libraries the shop sheet is drawn with (cairo, with
// its PDF surface and FreeType faces, FreeType itself and libpaper), loaded
// when a sheet is about to be made; the program links none of them, so a
// run that makes no sheet never loads them, nor what cairo pulls in
// (os/lazy_library.h).
#pragma once

#include <string>

#include "os/lazy_library.h"

// Each opened the first time it is asked for, with the calls the sheet
// makes (cairo_calls.cpp, freetype_calls.cpp, paper_calls.cpp).
const LazyLibrary& cairo_library();
const LazyLibrary& freetype_library();
const LazyLibrary& paper_library();

// Loads all three. False when one cannot be used, *error naming it and
// giving the dynamic loader's reason.
bool load_sheet_libraries(std::string* error);
