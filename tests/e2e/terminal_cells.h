// Where a screen pixel stands in a terminal picture, for the tests that
// click into the terminal host's symbols.
#pragma once

#include <cstdlib>
#include <utility>

#include "platform/host/terminal/terminal_layout.h"

// The terminal cell whose centre maps nearest to screen pixel (x, y).
inline std::pair<int, int> cell_nearest(const PictureLayout& layout, int x, int y) {
  std::pair<int, int> best{layout.col, layout.row};
  int best_distance = 1 << 30;
  for (int row = layout.row; row < layout.row + layout.rows; ++row) {
    for (int col = layout.col; col < layout.col + layout.cols; ++col) {
      const ScreenPoint c = cell_to_screen(layout, col, row);
      const int distance = std::abs(c.x - x) + std::abs(c.y - y);
      if (distance < best_distance) {
        best_distance = distance;
        best = {col, row};
      }
    }
  }
  return best;
}
