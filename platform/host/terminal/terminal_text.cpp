// terminal_text: the screen's text runs on the terminal's cells, none over
// another.
#include "platform/host/terminal/terminal_text.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kGlyphWidth = 8, kGlyphHeight = 16;

// A character the terminal shows as it is: printable ASCII.
bool shown_as_text(const ScreenGlyph& glyph) { return glyph.code >= 0x20 && glyph.code < 0x7F; }

}  // namespace

void place_text_on_cells(const std::vector<ScreenGlyph>& glyphs, int picture_cols, int spare_cols, int rows,
                         std::vector<ScreenGlyph>& placed, std::vector<ScreenGlyph>& beyond) {
  // The runs are placed on the picture's cells and the free ones right of
  // it as one grid, then handed back apart.
  const int cols = picture_cols + spare_cols;
  std::vector<ScreenGlyph> grid(static_cast<size_t>(cols) * static_cast<size_t>(rows), ScreenGlyph{});
  const auto cell = [&](int row, int col) -> ScreenGlyph& {
    return grid[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
  };
  const auto taken = [&](int row, int col) { return cell(row, col).code != 0; };
  // Cells col .. col + length - 1 of a row free, and a blank cell on either
  // side, so that two runs never read as one.
  const auto free_for = [&](int row, int col, int length) {
    for (int c = std::max(0, col - 1); c < std::min(cols, col + length + 1); ++c) {
      if (taken(row, c)) return false;
    }
    return true;
  };
  int line_y = -1, line_row = -1, line_end = 0;  // the pixel row placed last: its pixel row, cell row, end
  for (size_t first = 0; first < glyphs.size();) {
    size_t end = first + 1;
    while (end < glyphs.size() && glyphs[end].y == glyphs[first].y && glyphs[end].x == glyphs[end - 1].x + kGlyphWidth)
      ++end;
    const ScreenGlyph& lead = glyphs[first];
    // The row that holds most of the glyph (its upper half where two hold
    // as much), the column of its left edge.
    int row = std::clamp((2 * lead.y + kGlyphHeight - 1) * rows / (2 * kScreenHeight), 0, rows - 1);
    int col = lead.x * picture_cols / kScreenWidth;
    int length = static_cast<int>(end - first);
    const int visible = std::max(0, std::min(length, cols - col));  // beyond the last free cell: not shown
    if (lead.y == line_y) {
      // The next run of the same pixel row, after the one before it.
      row = line_row;
      col = std::max(col, line_end + 1);
    } else if (visible > 0 && !free_for(row, col, visible)) {
      int below = row + 1;
      while (below < rows && !free_for(below, col, visible)) ++below;
      if (below < rows) {
        row = below;
      } else {
        // No free row: the words that fit where it stands.
        int fits = 0;
        for (int k = 1; k <= visible; ++k) {
          const bool word_ends = k == length || glyphs[first + static_cast<size_t>(k)].code == ' ';
          if (!free_for(row, col, k)) break;
          if (word_ends) fits = k;
        }
        length = fits;
      }
    }
    line_y = lead.y;
    line_row = row;
    for (int i = 0; i < length; ++i, ++col) {
      const ScreenGlyph& glyph = glyphs[first + static_cast<size_t>(i)];
      if (col >= cols) {
        // Characters left where the cells end: the last one says so.
        ScreenGlyph& last = cell(row, cols - 1);
        if (shown_as_text(glyph) && last.code != 0) last.code = kCutMark;
        col += length - i;
        break;
      }
      if (!shown_as_text(glyph) || taken(row, col)) continue;
      cell(row, col) = glyph;
    }
    line_end = col - 1;
    first = end;
  }
  placed.assign(static_cast<size_t>(picture_cols) * static_cast<size_t>(rows), ScreenGlyph{});
  beyond.assign(static_cast<size_t>(spare_cols) * static_cast<size_t>(rows), ScreenGlyph{});
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const size_t at = static_cast<size_t>(row);
      if (col < picture_cols) {
        placed[at * static_cast<size_t>(picture_cols) + static_cast<size_t>(col)] = cell(row, col);
      } else {
        beyond[at * static_cast<size_t>(spare_cols) + static_cast<size_t>(col - picture_cols)] = cell(row, col);
      }
    }
  }
}
