// terminal_sequences: the control sequences the picture is written with,
// each named by its mnemonic. Every terminal the picture goes to takes them
// in this common form (ECMA-48's CSI sequences, the kitty graphics
// protocol's APC), so no library is asked for them; what a terminal can
// show at all was decided by asking it (terminal_query.h).
#pragma once

#include <string>

// How a terminal takes colours. k8: the eight colours alone, for a terminal
// that shows no bright ones (GNU screen on an eight-colour entry drops them).
enum class TerminalColours { kTrue, k240, k16, k8 };

// CUP, cursor position: CSI row;col H, counted from 0 here (from 1 in the
// sequence).
void append_cursor_position(std::string& out, int row, int col);
// CUF, cursor forward by n columns: CSI C for one, CSI n C for more.
void append_cursor_forward(std::string& out, int n);
// SGR 0, every attribute and colour back to the terminal's default.
void append_reset_attributes(std::string& out);
// ED 2, erase in display: the whole screen, filled with the background
// colour set where the terminal erases so ("back colour erase").
void append_erase_display(std::string& out);
// SGR setting the foreground, the background or both in one sequence
// (38/48;2;r;g;b in direct colour, 38/48;5;n in 256 colours, 30-37 and
// 90-97, 40-47 and 100-107 in 16 and 8). A colour is 0xRRGGBB in direct
// colour, else the terminal's index.
void append_set_colours(std::string& out, TerminalColours colours, bool set_fg, int fg, bool set_bg, int bg);
// The kitty graphics protocol's delete (APC G a=d): every image the
// terminal shows, quietly (q=2: no answer).
void append_kitty_delete_images(std::string& out);
