// terminal_layout: the picture's cells and scale, and the pointer mapped back.
#include "platform/host/terminal/terminal_layout.h"

#include <algorithm>

namespace {

int ceil_div(int value, int divisor) { return (value + divisor - 1) / divisor; }

bool credible_cell(const TerminalSize& size) {
  return size.cell_width > 0 && size.cell_height > 0 && size.cell_width <= kMaxCellPixels &&
         size.cell_height <= kMaxCellPixels;
}

// Starts from the full height allowed and derives the width from it; only when that is too wide
// does the width lead and the height follow. Without a credible cell size the layout keeps its
// default 8x16.
PictureLayout symbols_layout(const TerminalSize& size) {
  PictureLayout layout;
  if (credible_cell(size)) {
    layout.cell_width = size.cell_width;
    layout.cell_height = size.cell_height;
  }
  const int all_cols = std::max(1, size.cols);
  const int all_rows = std::max(1, size.rows);
  const int cols = std::min(all_cols, kMaxSymbolCols);
  const int rows = std::min(all_rows, kMaxSymbolRows);
  const long long cw = layout.cell_width, ch = layout.cell_height;
  // 4:3 in pixels: cols * cw * 3 = rows * ch * 4.
  int height = rows;
  // The added half divisor rounds to the nearest column: 24 rows of 8x16 cells give (1536 + 12) /
  // 24 = 64 columns. With only 40 columns the step below gives (960 + 32) / 64 = 15 rows.
  int width = static_cast<int>((height * ch * 4 + cw * 3 / 2) / (cw * 3));
  if (width > cols) {
    width = cols;
    height = std::max(1, static_cast<int>((width * cw * 3 + ch * 2) / (ch * 4)));
  }
  layout.cols = std::max(1, width);
  layout.rows = std::min(rows, height);
  // Centred in the whole terminal, not in the capped size: 64 columns of 80 start at column 8.
  layout.col = (all_cols - layout.cols) / 2;
  layout.row = (all_rows - layout.rows) / 2;
  layout.spare_cols = std::max(0, all_cols - layout.col - layout.cols);
  layout.width = layout.cols * layout.cell_width;
  layout.height = layout.rows * layout.cell_height;
  return layout;
}

}  // namespace

PictureLayout lay_out_picture(PictureMode wanted, const TerminalSize& size, int max_width, int max_height) {
  if (wanted == PictureMode::kSymbols || !credible_cell(size)) return symbols_layout(size);
  const int usable_rows = size.rows - 1;  // the last row stays free
  long long width = std::min<long long>(static_cast<long long>(size.cols) * size.cell_width, kMaxPicturePixels);
  long long height = std::min<long long>(static_cast<long long>(usable_rows) * size.cell_height, kMaxPicturePixels);
  if (max_width > 0) width = std::min<long long>(width, max_width);
  if (max_height > 0) height = std::min<long long>(height, max_height);
  // The tighter side decides: 200x50 cells of 9x18 leave 1800x882 pixels, so the scale is min(2,
  // 1) = 1.
  const int scale = static_cast<int>(std::min(width / kScreenWidth, height / kScreenHeight));
  if (scale < 1) return symbols_layout(size);
  PictureLayout layout;
  layout.mode = wanted;
  layout.scale = scale;
  layout.cell_width = size.cell_width;
  layout.cell_height = size.cell_height;
  layout.width = kScreenWidth * scale;
  layout.height = kScreenHeight * scale;
  // A partly covered cell counts as covered: 640 pixels over 9-pixel cells take 72 columns.
  layout.cols = ceil_div(layout.width, size.cell_width);
  layout.rows = ceil_div(layout.height, size.cell_height);
  layout.col = std::max(0, (size.cols - layout.cols) / 2);
  layout.row = std::max(0, (usable_rows - layout.rows) / 2);
  return layout;
}

ScreenPoint terminal_pixel_to_screen(const PictureLayout& layout, int x, int y) {
  const long long left = static_cast<long long>(layout.col) * layout.cell_width;
  const long long top = static_cast<long long>(layout.row) * layout.cell_height;
  // left is 64-bit, so the product is too: a report's coordinate can reach about 2^30, and 640
  // times that overflows a 32-bit int.
  const int sx = screen_floor_div((x - left) * kScreenWidth, layout.width);
  const int sy = screen_floor_div((y - top) * kScreenHeight, layout.height);
  return clamp_to_screen(sx, sy);
}

ScreenPoint cell_to_screen(const PictureLayout& layout, int col, int row) {
  // The centre of the cell's pixels, in half pixels so an odd cell size
  // still rounds the same way everywhere.
  const long long x2 = 2LL * col * layout.cell_width + layout.cell_width;
  const long long y2 = 2LL * row * layout.cell_height + layout.cell_height;
  const long long left2 = 2LL * layout.col * layout.cell_width;
  const long long top2 = 2LL * layout.row * layout.cell_height;
  // Both sides are doubled, so the factor cancels: with 64 columns of 8 pixels starting at column
  // 8, cell 8 gives (136 - 128) * 640 / 1024 = 5, the middle of its ten screen pixels.
  const int sx = screen_floor_div((x2 - left2) * kScreenWidth, 2LL * layout.width);
  const int sy = screen_floor_div((y2 - top2) * kScreenHeight, 2LL * layout.height);
  return clamp_to_screen(sx, sy);
}
