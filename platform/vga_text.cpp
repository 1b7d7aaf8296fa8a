// vga_text: text in 8x16 cells of the graphics screen.
//
// A glyph cell is opaque: its unset pixels take the background colour, so
// writing spaces blanks cells. Text never wraps; characters past the last
// column are dropped, and the column stops one past the last.
#include "platform/font/font_8x16.h"
#include "platform/vga_internal.h"

namespace {

using vga::kColumns;
using vga::state;

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

void draw_glyph(unsigned char code, int row, int column) {
  const unsigned char* glyph = kFont8x16[code];
  const uint8_t ink = state.text_colour;
  const uint8_t paper = static_cast<uint8_t>(state.background & 15);
  uint8_t* cell = vga::screen + (row - 1) * kCellHeight * vga::kWidth + (column - 1) * kCellWidth;
  for (int y = 0; y < kCellHeight; ++y) {
    uint8_t* line = cell + y * vga::kWidth;
    for (int x = 0; x < kCellWidth; ++x) line[x] = (glyph[y] & (0x80 >> x)) ? ink : paper;
  }
  vga::note_glyph((column - 1) * kCellWidth, (row - 1) * kCellHeight, code, ink, paper);
}

}  // namespace

void gfx_set_text_pos(short row, short column) {
  state.text_row = row;
  state.text_column = column;
}

TextPosition gfx_get_text_pos() { return TextPosition{state.text_row, state.text_column}; }

void gfx_out_text(const char* text) {
  if (text == nullptr) return;
  const int row = state.text_row;
  const bool row_on_screen = row >= 1 && row <= vga::kGraphicsRows;
  int column = state.text_column;
  bool drawn = false;
  for (const char* c = text; *c != '\0' && column <= kColumns; ++c, ++column) {
    if (row_on_screen && column >= 1) {
      draw_glyph(static_cast<unsigned char>(*c), row, column);
      drawn = true;
    }
  }
  state.text_column = static_cast<short>(column);
  if (drawn) vga::frame_changed();
}
