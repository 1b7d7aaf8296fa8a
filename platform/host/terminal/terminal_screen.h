// terminal_screen: the screen of a terminal taken for the picture, and
// given back exactly.
//
// take_screen() switches to the alternate screen (the user's text and
// cursor come back at the end; a terminal without one is cleared at the
// end instead, so that what follows starts on a clean screen), hides the cursor, stops automatic line
// wrap and turns on mouse reports of press, release and motion with a
// button held, in the SGR form, in pixels where asked. The sequences come
// from the terminal's terminfo entry where it has them. give_back_screen()
// undoes all of it; the bytes that do are registered with the exit guard
// (os/exit_guard.h), so exit(), a second end request, a sudden end and
// a crash give the screen back too.
#pragma once

#include <string>

struct ScreenModes {
  bool pixel_mouse = false;  // ask for mouse reports in pixels
  int sixel_scrolling = 0;   // 0: leave alone; else turn it on and put back this (1 set, 2 reset)
};

class LazyLibrary;
// The terminfo library, opened the first time it is asked for
// (tinfo_calls.cpp).
const LazyLibrary& tinfo_library();

// Loads the terminfo entry of TERM for the terminal on fd; false when
// there is none (or TERM is unset or "dumb"), or the terminfo library
// cannot be loaded (said on standard error).
bool terminal_type_known(int fd);
// The entry's number of colours (-1 without one), and whether clearing
// fills with the background colour set ("back colour erase").
int terminal_colour_count();
bool terminal_erases_with_background();

void take_screen(int fd, const ScreenModes& modes);

// Where the entry has no way to hide the cursor (vt100): the bytes that
// put it in the bottom-right cell of a terminal of rows x cols, out of the
// picture's way; else none.
std::string park_cursor_bytes(int rows, int cols);
// The modes set again, as they were taken (after a stop, the shell may
// have reset them).
void retake_screen();
// The screen given back as the exit guard gives it: within a bound, so
// that a terminal that stopped reading cannot hold the run.
void give_back_screen();

// Writes all of bytes, through interruptions; false once the terminal is
// gone (its writes fail), after which nothing more is written. Once the
// run was asked to end nothing more is written either: a write blocked on
// a terminal that stopped reading wakes with EINTR and gives up.
bool write_to_terminal(int fd, const std::string& bytes);
// The terminal's bell, from terminfo.
std::string bell_sequence();
