// picture_libraries: the libraries a terminal picture is drawn with
// (libchafa and its GLib; sixel and kitty are written here), loaded
// as the terminal host is made; the program links none of
// them (shared/lazy_library.h).
#pragma once

#include <string>

#include "os/lazy_library.h"
#include "platform/host/terminal/terminal_layout.h"

// Each opened the first time it is asked for, with the calls the pictures
// make (chafa_calls.cpp, glib_calls.cpp).
const LazyLibrary& chafa_library();
const LazyLibrary& glib_library();

// Loads what pictures need, before anything is created (the picture
// mode, which none of them changes any more, is passed for a library that
// only one mode would need). Without libchafa or GLib nothing can be
// shown: the line that says so is returned (empty when all loaded), for
// the host to write on standard error when the picture would be shown,
// while the user's own screen still shows; the run goes on without a
// picture, the terminal's keys still read (as on the headless host).
std::string load_picture_libraries(PictureMode* mode);
