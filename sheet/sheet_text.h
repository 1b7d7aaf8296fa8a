// Text on the sheet: bytes from the job file or the file system made into
// text the type can show, lines fitted to the room they have, and wrapped
// paragraphs. Every call sets text in cairo's current font.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

// The bytes as UTF-8: valid sequences kept, any other byte shown as the
// replacement character U+FFFD, control characters as spaces. cairo takes
// nothing but valid UTF-8.
std::string printable_text(const std::string& bytes);

enum class Cut { kAtEnd, kAtStart };  // where a line too long for its room loses characters
enum class Align { kLeft, kRight };   // which end of the line stands at x

// Shows text with its baseline at y, its left (or right) end at x, no
// wider than max_width: set narrower, down to 60 % of its width, and
// beyond that cut with "…" at the end or the start. Text from outside
// (a title, a folder) goes through this; the numbers of a row never are
// cut (show_condensed_text).
void show_fitted_text(cairo_t* cr, const std::string& text, double x, double y, double max_width, Cut cut,
                      Align align = Align::kLeft);

// Shows text from (x, y) set narrower as far as it takes to fit max_width,
// never cut.
void show_condensed_text(cairo_t* cr, const char* text, double x, double y, double natural_width, double max_width);

// The words of text in lines no wider than max_width (a word wider than
// that stands on a line of its own).
std::vector<std::string> wrapped_lines(cairo_t* cr, const std::string& text, double max_width);

double text_width(cairo_t* cr, const std::string& text);
