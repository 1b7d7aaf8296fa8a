// terminal_symbols: the picture as coloured symbols, one character a cell,
// through libchafa's canvas.
//
// Each cell is a braille character (or, on a console without braille, block
// elements) in two of the palette's colours: every dot takes the colour that
// is not the background wherever one is under it, so a thin line keeps its
// colour instead of fading into the black; where lines of two colours meet
// the cell takes its commonest one. The screen's text stands in its cells
// as the terminal's own characters, in its colours. Only cells whose
// character or colours changed are written; the cursor moves within a row
// by a relative step, or by spaces over a short gap of background cells,
// and the colours are set only where they change.
//
// Only this part of the terminal host calls libchafa; the pixel modes
// (sixel, kitty) do without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/terminal/terminal_layout.h"
#include "platform/host/terminal/terminal_sequences.h"
#include "platform/host/terminal/terminal_text.h"

enum class SymbolSet { kBraille, kBlocks };

class TerminalSymbols {
 public:
  TerminalSymbols(const PictureLayout& layout, SymbolSet symbols, TerminalColours colours);
  ~TerminalSymbols();
  TerminalSymbols(const TerminalSymbols&) = delete;
  TerminalSymbols& operator=(const TerminalSymbols&) = delete;

  // A palette (rgb: 16 entries of 0xRRGGBB) for the cells to come: the
  // colours of the symbols, of characters and of their cells in the
  // terminal's terms, the dark ones too.
  // Gives the background's colour, as the terminal takes it.
  int take_palette(const uint32_t* rgb);
  // The screen was just cleared: each cell shows the background where
  // clearing fills with it, else nothing known.
  void cleared(bool erase_fills_background);
  // Writes the cells of region from pixels (640x480 palette indices) and
  // text (cols x rows: the character placed in each cell, code 0: none)
  // that differ from what the terminal shows.
  void update(const uint8_t* pixels, const CellRegion& region, const std::vector<ScreenGlyph>& text, std::string& out);
  // Writes the free cells right of the picture (layout.spare_cols of each
  // of its rows) that differ from what the terminal shows: beyond holds the
  // character of each (code 0: none, the background; kCutMark: the mark
  // of a text cut there). For the screen's text that runs past the
  // picture's right edge.
  void update_beyond(const std::vector<ScreenGlyph>& beyond, std::string& out);

 private:
  struct Cell;
  struct Canvas;

  void emit_cells(const CellRegion& region, const std::vector<Cell>& wanted, std::string& out);
  void set_colours(const Cell& cell, int& fg, int& bg, std::string& out) const;

  PictureLayout layout_;
  TerminalColours colours_;
  std::unique_ptr<Canvas> canvas_;
};
