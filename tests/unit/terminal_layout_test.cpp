// Where the screen stands in a terminal: pixels at a whole scale within the
// terminal and its largest graphic with the last row free, symbols in 4:3
// otherwise; clicks map back to the pixel under them.
#include "platform/host/terminal/terminal_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalLayout, PixelsAtTheLargestWholeScaleThatFits) {
  struct Case {
    const char* name;
    TerminalSize size;
    int max_width, max_height;
    PictureMode mode;
    int scale, col, row, cols, rows;
  };
  const Case cases[] = {
      {"scale 1", {120, 40, 8, 16}, 0, 0, PictureMode::kSixel, 1, 20, 4, 80, 30},
      {"scale 2, the last row free", {200, 62, 8, 16}, 0, 0, PictureMode::kSixel, 2, 20, 0, 160, 60},
      {"one row short of scale 2", {200, 60, 8, 16}, 0, 0, PictureMode::kSixel, 1, 60, 14, 80, 30},
      {"held back by the largest graphic", {200, 62, 8, 16}, 1000, 1000, PictureMode::kSixel, 1, 60, 15, 80, 30},
      {"cells that do not divide the picture", {120, 40, 6, 13}, 0, 0, PictureMode::kKitty, 1, 6, 1, 107, 37},
      {"too small: symbols", {80, 24, 8, 16}, 0, 0, PictureMode::kSymbols, 1, 8, 0, 64, 24},
      {"no pixel size: symbols", {80, 24, 0, 0}, 0, 0, PictureMode::kSymbols, 1, 8, 0, 64, 24},
      // Sizes no screen has, from a hostile or broken terminal.
      {"a cell of 100000 pixels: not said", {120, 40, 100000, 100000}, 0, 0, PictureMode::kSymbols, 1, 6, 0, 107, 40},
      {"a cell of 3000 pixels: not said", {120, 40, 3000, 3000}, 0, 0, PictureMode::kSymbols, 1, 6, 0, 107, 40},
      {"cells near 2^31 pixels in all: 8192 a side at most",
       {65535, 65535, 1024, 1024},
       0,
       0,
       PictureMode::kSixel,
       12,
       32763,
       32764,
       8,
       6},
      {"65535x65535 cells of a pixel", {65535, 65535, 1, 1}, 0, 0, PictureMode::kSixel, 12, 28927, 29887, 7680, 5760},
  };
  for (const Case& c : cases) {
    const PictureMode wanted = c.mode == PictureMode::kKitty ? PictureMode::kKitty : PictureMode::kSixel;
    const PictureLayout l = lay_out_picture(wanted, c.size, c.max_width, c.max_height);
    EXPECT_EQ(l.mode, c.mode) << c.name;
    EXPECT_EQ(l.scale, c.scale) << c.name;
    EXPECT_EQ(l.col, c.col) << c.name;
    EXPECT_EQ(l.row, c.row) << c.name;
    EXPECT_EQ(l.cols, c.cols) << c.name;
    EXPECT_EQ(l.rows, c.rows) << c.name;
  }
}

TEST(TerminalLayout, SymbolsKeepTheShapeInWholeCells) {
  // Cells twice as high as wide unless the terminal says otherwise.
  const PictureLayout wide = lay_out_picture(PictureMode::kSymbols, {200, 50, 0, 0});
  EXPECT_EQ(wide.rows, 50);
  EXPECT_EQ(wide.cols, 133);
  EXPECT_EQ(wide.col, 33);
  const PictureLayout narrow = lay_out_picture(PictureMode::kSymbols, {40, 50, 0, 0});
  EXPECT_EQ(narrow.cols, 40);
  EXPECT_EQ(narrow.rows, 15);
  EXPECT_EQ(narrow.row, 17);
  const PictureLayout square_cells = lay_out_picture(PictureMode::kSymbols, {200, 50, 10, 10});
  EXPECT_EQ(square_cells.rows, 50);
  EXPECT_EQ(square_cells.cols, 67);
  // Past 320 columns no more of the screen shows: a huge terminal gets the
  // capped grid, centred.
  for (const int size : {10000, 65535}) {
    const PictureLayout huge = lay_out_picture(PictureMode::kSymbols, {size, size, 0, 0});
    EXPECT_EQ(huge.cols, 320) << size;
    EXPECT_EQ(huge.rows, 120) << size;
    EXPECT_EQ(huge.col, (size - 320) / 2) << size;
    EXPECT_EQ(huge.row, (size - 120) / 2) << size;
  }
}

TEST(TerminalLayout, ClicksMapToThePixelUnderThem) {
  const PictureLayout pixels = lay_out_picture(PictureMode::kSixel, {200, 62, 8, 16});  // scale 2 at (160, 0)
  EXPECT_EQ(terminal_pixel_to_screen(pixels, 160, 0).x, 0);
  EXPECT_EQ(terminal_pixel_to_screen(pixels, 160 + 401, 601).x, 200);
  EXPECT_EQ(terminal_pixel_to_screen(pixels, 160 + 401, 601).y, 300);
  EXPECT_EQ(terminal_pixel_to_screen(pixels, 0, 0).x, 0);         // left of the picture
  EXPECT_EQ(terminal_pixel_to_screen(pixels, 1599, 991).x, 640);  // right of it: one beyond
  EXPECT_EQ(terminal_pixel_to_screen(pixels, 1599, 991).y, 480);
  // A cell gives the pixel at its centre: in 64x24 symbols a cell is 10x20
  // screen pixels.
  const PictureLayout symbols = lay_out_picture(PictureMode::kSymbols, {80, 24, 0, 0});
  EXPECT_EQ(cell_to_screen(symbols, 8, 0).x, 5);
  EXPECT_EQ(cell_to_screen(symbols, 8, 0).y, 10);
  EXPECT_EQ(cell_to_screen(symbols, 71, 23).x, 635);
  EXPECT_EQ(cell_to_screen(symbols, 71, 23).y, 470);
  EXPECT_EQ(cell_to_screen(symbols, 0, 0).x, 0);  // the margin left of the picture
}

}  // namespace
