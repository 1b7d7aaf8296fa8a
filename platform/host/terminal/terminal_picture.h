// terminal_picture: the screen as bytes for a terminal, through libchafa
// (symbols) and libpng (kitty); sixel is written here.
//
// update() gives what brings the terminal's picture up to date with the
// framebuffer: all of it the first time (and after forget()), afterwards
// only the cells that changed. The caller writes the bytes as they are.
//
// As pixels (sixel, kitty) the changed cells go out as one image over them,
// each screen pixel a square of layout.scale terminal pixels in its palette
// colour, never smoothed. As symbols each cell is a braille character (or,
// on a console without braille, block elements) in two of the palette's
// colours: every dot takes the colour that is not the background wherever
// one is under it, so a thin line keeps its colour instead of fading into
// the black; only cells whose character or colours changed are sent.
// The picture's background is the palette's own colour 0, also on a
// terminal with another background.
//
// Text in symbols: each run of characters side by side goes to the cell
// of its first character and the cells after it, one character a cell (the
// cell of its left edge, the row that holds most of it), cut at
// the picture's right edge; a run never covers the one before
// it on its line, and where a terminal too small squeezes two lines of
// text onto one row, the later goes to the row below if that is free, so
// that small terminals still show every character.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/terminal/terminal_layout.h"

// k8: the eight colours alone, for a terminal that shows no bright ones
// (GNU screen on an eight-colour entry drops them).
enum class TerminalColours { kTrue, k240, k16, k8 };
enum class SymbolSet { kBraille, kBlocks };

struct PictureStyle {
  TerminalColours colours = TerminalColours::kTrue;
  SymbolSet symbols = SymbolSet::kBraille;
  // Clearing the screen fills it with the background colour set (the
  // terminal's "back colour erase"): the first picture can leave the
  // background cells out.
  bool erase_fills_background = true;
};

class TerminalPicture {
 public:
  TerminalPicture(const PictureLayout& layout, const PictureStyle& style);
  ~TerminalPicture();
  TerminalPicture(const TerminalPicture&) = delete;
  TerminalPicture& operator=(const TerminalPicture&) = delete;

  const PictureLayout& layout() const { return layout_; }

  // pixels: 640x480 palette indices; palette: 16 entries of 6-bit levels;
  // text: the characters standing on the screen (null: none). In symbols
  // they are shown as the terminal's own characters over the symbols; as
  // pixels they are in the picture already.
  std::string update(const uint8_t* pixels, const uint32_t* palette, const ScreenText* text = nullptr);
  // The terminal's screen no longer shows the picture.
  void forget();

 private:
  struct Cell;
  struct Cells;
  struct Region {
    int col0, row0, col1, row1;  // picture cells, the ends excluded
  };

  bool changed_region(const uint8_t* pixels, const uint32_t* palette, Region& region) const;
  // placed: cols x rows, the character each cell shows (code 0: none);
  // shown: the glyphs placed.
  void place_text(const ScreenText* text, std::vector<ScreenGlyph>& placed, std::vector<ScreenGlyph>& shown) const;
  void clear_screen(std::string& out);
  // cleared: the screen was cleared for this picture.
  void encode_pixels(const uint8_t* pixels, const Region& changed, bool cleared, std::string& out);
  void encode_symbols(const uint8_t* pixels, const Region& region, std::string& out);
  void emit_cells(const Region& region, const std::vector<Cell>& wanted, std::string& out);
  void set_colours(const Cell& cell, int& fg, int& bg, std::string& out) const;

  PictureLayout layout_;
  PictureStyle style_;
  bool shown_ = false;
  uint8_t shown_pixels_[kScreenWidth * kScreenHeight];
  uint32_t shown_palette_[16];
  uint32_t rgb_[16];  // the palette as 0xRRGGBB
  int images_ = 0;    // kitty images sent, each above the last
  std::unique_ptr<Cells> cells_;
};
