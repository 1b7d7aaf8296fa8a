// terminal_text: the screen's characters placed on a terminal's cells, for
// the picture in symbols, where the text goes as the terminal's own
// characters.
//
// The screen's text comes in runs (characters side by side on one pixel
// row). Each run goes to the cell under its first character; where the
// terminal has fewer cells than the screen has text lines (a small
// terminal puts two on one row), a run that would touch one placed before
// it moves down to the first row where it is free, so that text never
// covers text, and lines keep their order: the menu's three lines stay
// whole on consecutive rows. A run with no free row below is cut after its
// last whole word that fits where it stands, or left out. Runs on one
// pixel row stay on one cell row, in order. Text that runs past the
// picture's right edge goes on into the free cells beyond it; where those
// end with characters left, the last cell shows the cut mark, so that a
// readout is never cut silently.
#pragma once

#include <vector>

#include "platform/host/host.h"

// A text cell's code for the mark of a text cut at the last free cell
// ('\u2026'); the screen's text shown as characters is ASCII, which it is
// not.
constexpr unsigned char kCutMark = 0x7F;

// placed: cols x rows cells, row by row, code 0 where no character stands;
// beyond: spare_cols x rows, the free cells right of the picture. Only
// printable ASCII is placed.
void place_text_on_cells(const std::vector<ScreenGlyph>& glyphs, int cols, int spare_cols, int rows,
                         std::vector<ScreenGlyph>& placed, std::vector<ScreenGlyph>& beyond);
