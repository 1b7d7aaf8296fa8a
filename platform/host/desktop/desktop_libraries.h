// desktop_libraries: the libraries of the window, SDL2 and (for the host's
// own X error handlers) Xlib, loaded when a display is found; the program
// links neither (os/lazy_library.h).
#pragma once

#include "os/lazy_library.h"

// Each opened the first time it is asked for, with the calls the host makes
// (sdl_calls.cpp, x11_calls.cpp).
const LazyLibrary& sdl_library();
const LazyLibrary& x11_library();

// Loads SDL2, and Xlib as well when `x11` (an X display is named). False
// when one cannot be used, having said so on standard error with `instead`,
// what the run does without a window.
bool load_desktop_libraries(bool x11, const char* instead);
