// terminal_layout: where the 640x480 screen stands in a terminal, and the
// screen pixel under a point of the terminal.
//
// As pixels (sixel, kitty) the picture goes out at the largest whole-number
// scale that fits the terminal's pixels and its largest graphic, its top
// left corner on a cell's corner, centred; the last row stays free, so a
// picture never makes the terminal scroll. Smaller than 640x480 pixels the
// terminal gets symbols instead: a scale below one would drop pixels.
// As symbols the picture covers whole cells, as many as keep its 4:3
// shape (cells twice as high as wide when the terminal does not say).
//
// Sizes come from the terminal (its answers, the window-size ioctl) and may
// be anything: a cell size beyond kMaxCellPixels counts as not said, a
// picture in pixels stays within kMaxPicturePixels a side, and symbols
// within kMaxSymbolCols x kMaxSymbolRows cells (two dots a cell each way
// already show every screen pixel), centred in the rest.
#pragma once

#include "platform/host/host.h"
#include "platform/host/shared/screen_point.h"

enum class PictureMode { kSymbols, kSixel, kKitty };

constexpr int kMaxCellPixels = 1024;
constexpr int kMaxPicturePixels = 8192;
constexpr int kMaxSymbolCols = kScreenWidth / 2;
constexpr int kMaxSymbolRows = kScreenHeight / 2;

struct TerminalSize {
  int cols = 80;
  int rows = 24;
  int cell_width = 0;  // pixels per cell, 0 when the terminal does not say
  int cell_height = 0;
};

struct PictureLayout {
  PictureMode mode = PictureMode::kSymbols;
  int col = 0;  // the picture's top left cell, from 0
  int row = 0;
  int cols = 1;  // cells it covers
  int rows = 1;
  int cell_width = 8;        // terminal pixels per cell (assumed 8x16 in symbols
  int cell_height = 16;      // when the terminal does not say)
  int scale = 1;             // pixels: terminal pixels per screen pixel
  int width = kScreenWidth;  // the picture's size in terminal pixels
  int height = kScreenHeight;
};

// A rectangle of the picture's cells, from its top left cell; the ends
// excluded.
struct CellRegion {
  int col0, row0, col1, row1;
};

// The layout in `wanted` mode, or in symbols when pixels do not fit. The
// largest graphic is max_width x max_height pixels (0: no limit known).
PictureLayout lay_out_picture(PictureMode wanted, const TerminalSize& size, int max_width = 0, int max_height = 0);

// The screen pixel under terminal pixel (x, y), counted from the
// terminal's top left corner; outside the picture it clamps to the nearest
// edge, up to one pixel beyond the last column and row.
ScreenPoint terminal_pixel_to_screen(const PictureLayout& layout, int x, int y);

// The screen pixel at the centre of the cell (col, row), from 0.
ScreenPoint cell_to_screen(const PictureLayout& layout, int col, int row);
