// terminal_picture: the screen as bytes for a terminal: sixel
// (terminal_sixel), kitty (terminal_kitty) or symbols (terminal_symbols),
// placed with the sequences of terminal_sequences.
//
// update() gives what brings the terminal's picture up to date with the
// framebuffer: all of it the first time (and after forget()), afterwards
// only the cells that changed. The caller writes the bytes as they are.
//
// As pixels (sixel, kitty) the changed cells go out as one image over them,
// each screen pixel a square of layout.scale terminal pixels in its palette
// colour, never smoothed. As symbols only cells whose character or colours
// changed are sent (terminal_symbols.h says how a cell is made).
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
#include "platform/host/terminal/terminal_sequences.h"
#include "platform/host/terminal/terminal_symbols.h"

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
  using Region = CellRegion;

  bool changed_region(const uint8_t* pixels, const uint32_t* palette, Region& region) const;
  // placed: cols x rows, the character each cell shows (code 0: none);
  // shown: the glyphs placed.
  void place_text(const ScreenText* text, std::vector<ScreenGlyph>& placed, std::vector<ScreenGlyph>& shown) const;
  void clear_screen(std::string& out);
  // cleared: the screen was cleared for this picture.
  void encode_pixels(const uint8_t* pixels, const Region& changed, bool cleared, std::string& out);

  PictureLayout layout_;
  PictureStyle style_;
  bool shown_ = false;
  uint8_t shown_pixels_[kScreenWidth * kScreenHeight];
  uint32_t shown_palette_[16];
  uint32_t rgb_[16];                          // the palette as 0xRRGGBB
  int images_ = 0;                            // kitty images sent, each above the last
  std::vector<ScreenGlyph> text_;             // symbols: cols x rows, the characters placed (code 0: none)
  std::unique_ptr<TerminalSymbols> symbols_;  // symbols only
};
