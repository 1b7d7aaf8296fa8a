// vterm_screen: libvterm with its screen layer, UTF-8 in.
#include "tests/support/vterm_screen.h"

#include <vterm.h>

namespace {

// Takes the colour by value because the conversion overwrites it in place; the caller's copy keeps
// its indexed form.
uint32_t rgb_of(VTermScreen* screen, VTermColor colour) {
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return uint32_t{colour.rgb.red} << 16 | uint32_t{colour.rgb.green} << 8 | colour.rgb.blue;
}

// Appends one code point in one to four bytes, six bits per continuation byte: U+2580 becomes E2
// 96 80.
void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Expects 16 to 255; a lower index would make the cube offset negative. Index 110 gives offset 94,
// so levels 2, 3 and 4: 0x87AFD7. The greys run from 8 at 232 to 238 at 255.
uint32_t fixed_colour_rgb(int index) {
  if (index >= 232) {
    const uint32_t grey = 8 + 10 * static_cast<uint32_t>(index - 232);
    return grey << 16 | grey << 8 | grey;
  }
  constexpr uint32_t kLevel[6] = {0, 95, 135, 175, 215, 255};
  const int cube = index - 16;
  return kLevel[cube / 36] << 16 | kLevel[cube / 6 % 6] << 8 | kLevel[cube % 6];
}

// libvterm takes rows before columns. The screen layer belongs to vt_, so the destructor frees vt_
// alone.
VtermScreen::VtermScreen(int cols, int rows) : cols_(cols), rows_(rows), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::pair<int, int> VtermScreen::cursor() const {
  VTermPos at{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
  return {at.col, at.row};
}

ScreenCell VtermScreen::cell(int col, int row) const {
  VTermScreenCell c{};
  ScreenCell out;
  // A position outside the screen yields the default cell: no text, both indices -1.
  if (vterm_screen_get_cell(screen_, VTermPos{row, col}, &c) == 0) return out;
  // A cell can hold a base character followed by combining ones; a zero ends the list early.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i) append_utf8(out.text, c.chars[i]);
  if (VTERM_COLOR_IS_INDEXED(&c.fg)) out.fg_index = c.fg.indexed.idx;
  if (VTERM_COLOR_IS_INDEXED(&c.bg)) out.bg_index = c.bg.indexed.idx;
  out.fg = rgb_of(screen_, c.fg);
  out.bg = rgb_of(screen_, c.bg);
  return out;
}

std::string VtermScreen::row_text(int row) const {
  std::string line;
  for (int col = 0; col < cols_; ++col) {
    const std::string t = cell(col, row).text;
    // One space per empty cell keeps later text in its column.
    line += t.empty() ? " " : t;
  }
  return line;
}

std::string VtermScreen::text() const {
  std::string all;
  for (int row = 0; row < rows_; ++row) all += row_text(row) + "\n";
  return all;
}
