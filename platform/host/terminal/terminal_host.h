// terminal_host: the host for a terminal without a display (an SSH
// session, a console): the preview in the terminal, its mouse and keys.
//
// Standard input is raw while the host lives. When the program enters the
// graphics mode the host asks the terminal what it can show (a bounded
// wait, see terminal_query.h), takes the screen (terminal_screen.h) and
// shows the 640x480 screen as large as the terminal allows: as pixels
// (sixel or kitty) at a whole-number scale, else as coloured symbols.
// Only what changed is sent again; while the program draws, the picture
// grows about every 50 ms and input stays live; a resize (SIGWINCH) lays
// the picture out anew and sends all of it. When the program returns to
// text mode the screen and the input are given back, before the program
// prints its closing line on the user's own screen.
//
// Clicks map to the screen pixel under them (terminal_layout.h); buttons
// give 1, 2 and 4 and combine as in the window. The program can move the
// driver's pointer, not the terminal's. Keys are decoded from the
// terminal's sequences (../tty/tty_keys.h). A beep rings the terminal's bell.
// The end-of-run signals read as Esc, as on every host; a terminal that is
// gone reads as Esc too, and writes to it then fail quietly.
#pragma once

#include <memory>

#include "platform/host/host.h"

// The terminal host when standard input and output are a terminal whose
// type (TERM) has a terminfo entry and is not "dumb"; null otherwise.
std::unique_ptr<Host> make_terminal_host();
