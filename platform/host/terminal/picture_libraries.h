// picture_libraries: the libraries the symbols are drawn with (libchafa
// and its GLib), loaded when a picture in symbols is about to be drawn;
// sixel and kitty are written without them. The program links none of
// them (os/lazy_library.h).
#pragma once

#include "os/lazy_library.h"
#include "platform/host/terminal/terminal_layout.h"

// Each opened the first time it is asked for, with the calls the symbols
// make (chafa_calls.cpp, glib_calls.cpp).
const LazyLibrary& chafa_library();
const LazyLibrary& glib_library();

// Loads what a picture in `mode` needs, before the terminal is taken: for
// symbols libchafa and GLib, for sixel and kitty nothing. Without them no
// symbols can be shown: false, and the run goes on without a picture, the
// terminal's keys still read (as on the headless host), which is said on
// standard error while the user's own screen still shows.
bool load_picture_libraries(PictureMode mode);

// The symbols' libraries loaded, silently: for a picture that turns to
// symbols later (a terminal shrunk below 640x480 pixels, a picture in
// pixels that found no memory), when the terminal is taken and nothing can
// be said on it.
bool symbol_libraries_usable();
