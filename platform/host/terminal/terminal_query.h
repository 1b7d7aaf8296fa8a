// terminal_query: what the terminal can show, from its answers and the
// environment.
//
// The host asks, in one write: the kitty graphics protocol's own query
// (only where the environment names a terminal that may know it, since a
// console that does not understand the sequence would show it), the
// largest sixel graphic, the cell size in pixels, whether pixel mouse
// reports and sixel scrolling are on offer, and last the device attributes,
// which every terminal answers: their answer says that all answers are in
// and whether sixel is there. A terminal that answers nothing at all gets
// symbols after kQueryTimeoutMs.
#pragma once

#include <string>

#include "platform/host/terminal/terminal_layout.h"
#include "platform/host/terminal/terminal_picture.h"
#include "platform/host/tty/tty_input.h"

constexpr int kQueryTimeoutMs = 500;

struct TerminalAnswers {
  bool complete = false;  // the device attributes came
  bool sixel = false;
  bool kitty = false;
  bool pixel_mouse = false;  // SGR reports in pixels (mode 1016)
  int sixel_scrolling = 0;   // mode 80 as it was: 1 set, 2 reset, 0 not known
  int cell_width = 0;        // from the cell size answer, 0: none
  int cell_height = 0;
  int max_width = 0;  // the largest sixel graphic, 0: not known
  int max_height = 0;
  int window_width = 0;  // the text area in pixels and in cells, 0: not known
  int window_height = 0;
  int window_cols = 0;
  int window_rows = 0;
  bool direct_colour = false;  // a direct colour set was read back as set
};

// The queries to write; kitty: ask for the kitty protocol too.
std::string terminal_queries(bool kitty);
// Direct colour is asked by setting one (1, 2, 3) and reading the
// rendition back (DECRQSS); the rendition is reset right after, and the
// device attributes asked again mark the end of the answers.
std::string direct_colour_query();

// Takes one report the key decoder passed on; false when it answers no
// query (a mouse report, say).
bool note_answer(const std::string& report, TerminalAnswers& answers);

// Writes the queries to out_fd and reads the answers for at most
// kQueryTimeoutMs; keys typed and mouse reports sent meanwhile stay in
// input's decoder.
// colour: then, if the terminal answered, ask for direct colour.
TerminalAnswers ask_terminal(int out_fd, TerminalInput& input, bool kitty, bool colour = false);

// Whether the environment names a terminal that may know the kitty protocol.
bool kitty_may_answer();

// The picture the answers and the environment allow: OGIVE_TERMINAL_PICTURE
// (symbols, sixel or kitty) chooses for the user, else kitty, sixel,
// symbols in that order. Colours: direct where COLORTERM says truecolor or
// 24bit, the terminal read a direct colour back or the terminfo entry is a
// direct-colour one, else the entry's number of colours (see
// inside_gnu_screen).
PictureMode picture_mode(const TerminalAnswers& answers);
bool picture_chosen_by_user();
bool environment_says_direct_colour();
// GNU screen (4.9) passes the direct colour question on to the terminal it
// runs in, keeps that terminal's COLORTERM and shows no direct colour
// itself: there neither is asked, and colours follow screen's own entry
// (eight without the bright ones, or 256).
bool inside_gnu_screen();
TerminalColours terminal_colours(int terminfo_colours, bool direct_colour_answered = false);

// The cell size in pixels the answers give: the cell size asked for, else
// the text area's pixels over its cells; 0 x 0 when neither came.
void answered_cell_size(const TerminalAnswers& answers, int& width, int& height);
// The cell size assumed where a picture in pixels is chosen by the user on
// a terminal that says nothing of its pixels: a common one.
constexpr int kAssumedCellWidth = 8;
constexpr int kAssumedCellHeight = 16;
