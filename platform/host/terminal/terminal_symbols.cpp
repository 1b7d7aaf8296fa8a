// terminal_symbols: dots from the pixels, libchafa's canvas of symbols over
// them, the changed cells written.
//
// The library picks each cell's symbol from its lit dots alone, drawn white
// on black; the cell's colour is the palette's, as the library matches it to
// the terminal's. With only the foreground coloured, the library takes a
// pixel whose channels add up to less than about a quarter of white as
// background (libchafa 1.12): a dark colour's dots would vanish, and a cell
// full of one would come back blank, with no colour at all.
#include "platform/host/terminal/terminal_symbols.h"

#include <algorithm>
#include <vector>

#include <chafa.h>

namespace {

constexpr int kPaletteSize = 16;
constexpr int kSymbolPixels = CHAFA_SYMBOL_WIDTH_PIXELS;  // chafa's cells are 8x8
constexpr gunichar kBlankBraille = 0x2800;

void append_utf8(std::string& out, gunichar c) {
  gchar bytes[8];
  const gint length = g_unichar_to_utf8(c, bytes);
  out.append(bytes, static_cast<size_t>(length));
}

ChafaCanvasMode canvas_mode(TerminalColours colours) {
  switch (colours) {
    case TerminalColours::k240:
      // The 240 fixed colours of a 256-colour terminal, not its first 16,
      // which the user's colour scheme may have changed.
      return CHAFA_CANVAS_MODE_INDEXED_240;
    case TerminalColours::k16:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case TerminalColours::k8:
      return CHAFA_CANVAS_MODE_INDEXED_8;
    case TerminalColours::kTrue:
      break;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

// A canvas configuration for a line drawing on black: exact colours, no
// dithering, no contrast stretching.
ChafaCanvasConfig* new_config(ChafaCanvasMode mode) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config, mode);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_AVERAGE);
  chafa_canvas_config_set_work_factor(config, 0.5f);
  return config;
}

// Pixels go to the library as RGBA, opaque: its pixel paths take that form
// most directly.
constexpr int kPixelBytes = 4;
constexpr ChafaPixelType kPixelType = CHAFA_PIXEL_RGBA8_UNASSOCIATED;

void put_rgb(std::vector<uint8_t>& image, size_t at, uint32_t rgb) {
  image[at] = static_cast<uint8_t>(rgb >> 16);
  image[at + 1] = static_cast<uint8_t>(rgb >> 8);
  image[at + 2] = static_cast<uint8_t>(rgb);
  image[at + 3] = 0xFF;
}

// The commonest colour counted that is not the background (0), or 0.
int commonest_colour(const int* count) {
  int colour = 0, most = 0;
  for (int i = 1; i < kPaletteSize; ++i) {
    if (count[i] > most) {
      most = count[i];
      colour = i;
    }
  }
  return colour;
}

}  // namespace

// What the terminal shows in a cell.
struct TerminalSymbols::Cell {
  gunichar glyph = ' ';
  gint fg = -1;  // raw colours: 0xRRGGBB, or an index in 240 and 16 colours
  gint bg = -1;
  bool operator==(const Cell&) const = default;
};

struct TerminalSymbols::Canvas {
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvasConfig* config = nullptr;
  std::vector<Cell> shown;         // cols x rows; glyph 0: not known
  std::vector<Cell> shown_beyond;  // spare_cols x rows, right of the picture
  Cell blank;                      // a cell of the background colour alone
  gint colour[kPaletteSize] = {};  // each palette colour as the terminal is to show it
  int dots_across = 2;
  int dots_down = 4;

  ~Canvas() {
    if (config != nullptr) chafa_canvas_config_unref(config);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  }
};

TerminalSymbols::TerminalSymbols(const PictureLayout& layout, SymbolSet symbols, TerminalColours colours)
    : layout_(layout), colours_(colours), canvas_(std::make_unique<Canvas>()) {
  // One thread: the library's pool of threads gains nothing on a picture
  // this small, and under a memory limit its threads cannot start, and it
  // would wait for them without end.
  chafa_set_n_threads(1);
  Canvas& c = *canvas_;
  c.symbols = chafa_symbol_map_new();
  if (symbols == SymbolSet::kBraille) {
    chafa_symbol_map_add_by_tags(c.symbols, CHAFA_SYMBOL_TAG_BRAILLE);
  } else {
    // Half and quarter blocks: in every console font.
    chafa_symbol_map_add_by_tags(c.symbols,
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                              CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
    c.dots_down = 2;
  }
  c.config = new_config(canvas_mode(colours_));
  chafa_canvas_config_set_symbol_map(c.config, c.symbols);
  chafa_canvas_config_set_bg_color(c.config, 0x000000);
  // Only the dots take a colour; every cell's background is the picture's.
  // Braille dots do not fill their cell, so the other way round (dark dots
  // on a light cell) would not look like the picture at all.
  chafa_canvas_config_set_fg_only_enabled(c.config, TRUE);
  c.shown.assign(static_cast<size_t>(layout_.cols) * layout_.rows, Cell{0, -1, -1});
}

TerminalSymbols::~TerminalSymbols() = default;

int TerminalSymbols::take_palette(const uint32_t* rgb) {
  Canvas& c = *canvas_;
  // Each colour as the library matches it in this colour mode: the
  // background of a cell full of it, in a row of sixteen such cells made
  // of spaces alone, with background colours on.
  ChafaSymbolMap* spaces = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(spaces, CHAFA_SYMBOL_TAG_SPACE);
  ChafaCanvasConfig* probe = new_config(canvas_mode(colours_));
  chafa_canvas_config_set_symbol_map(probe, spaces);
  chafa_canvas_config_set_geometry(probe, kPaletteSize, 1);
  const int width = kPaletteSize * kSymbolPixels;
  std::vector<uint8_t> row(static_cast<size_t>(width) * kSymbolPixels * kPixelBytes);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < kSymbolPixels; ++y) {
      put_rgb(row, (static_cast<size_t>(y) * width + x) * kPixelBytes, rgb[x / kSymbolPixels]);
    }
  }
  ChafaCanvas* canvas = chafa_canvas_new(probe);
  chafa_canvas_draw_all_pixels(canvas, kPixelType, row.data(), width, kSymbolPixels, width * kPixelBytes);
  for (int i = 0; i < kPaletteSize; ++i) {
    gint unused_fg = 0;
    chafa_canvas_get_raw_colors_at(canvas, i, 0, &unused_fg, &c.colour[i]);
  }
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(probe);
  chafa_symbol_map_unref(spaces);
  c.blank = Cell{' ', -1, c.colour[0]};
  return c.blank.bg;
}

void TerminalSymbols::cleared(bool erase_fills_background) {
  // Unknown until drawn, unless clearing painted the background.
  const Cell after = erase_fills_background ? canvas_->blank : Cell{0, -1, -1};
  std::fill(canvas_->shown.begin(), canvas_->shown.end(), after);
  canvas_->shown_beyond.assign(static_cast<size_t>(layout_.spare_cols) * layout_.rows, after);
}

void TerminalSymbols::update_beyond(const std::vector<ScreenGlyph>& beyond, std::string& out) {
  Canvas& c = *canvas_;
  const int spare = layout_.spare_cols;
  if (c.shown_beyond.size() != beyond.size()) c.shown_beyond.assign(beyond.size(), Cell{0, -1, -1});
  int fg = -2, bg = -2;
  for (int row = 0; row < layout_.rows; ++row) {
    for (int k = 0; k < spare; ++k) {
      const size_t at = static_cast<size_t>(row) * spare + k;
      const ScreenGlyph& glyph = beyond[at];
      Cell cell = c.blank;
      if (glyph.code != 0) {
        cell = Cell{glyph.code == kCutMark ? gunichar{0x2026} : gunichar{glyph.code},
                    c.colour[glyph.ink % kPaletteSize], c.colour[glyph.paper % kPaletteSize]};
      }
      if (c.shown_beyond[at] == cell) continue;
      append_cursor_position(out, layout_.row + row, layout_.col + layout_.cols + k);
      set_colours(cell, fg, bg, out);
      append_utf8(out, cell.glyph);
      c.shown_beyond[at] = cell;
    }
  }
}

void TerminalSymbols::update(const uint8_t* pixels, const CellRegion& region, const std::vector<ScreenGlyph>& text,
                             std::string& out) {
  Canvas& c = *canvas_;
  const int cols = region.col1 - region.col0, rows = region.row1 - region.row0;
  const int across = c.dots_across, down = c.dots_down;
  const int dot_w = kSymbolPixels / across, dot_h = kSymbolPixels / down;
  const int dots_w = cols * across, dots_h = rows * down;
  const int grid_w = layout_.cols * across, grid_h = layout_.rows * down;
  // Each dot's colour: the commonest one under it that is not the
  // background, so that a line one pixel wide still shows.
  std::vector<uint8_t> dots(static_cast<size_t>(dots_w) * dots_h);
  int count[kPaletteSize];
  for (int dy = 0; dy < dots_h; ++dy) {
    const int gy = region.row0 * down + dy;
    const int y0 = gy * kScreenHeight / grid_h, y1 = std::max(y0 + 1, (gy + 1) * kScreenHeight / grid_h);
    for (int dx = 0; dx < dots_w; ++dx) {
      const int gx = region.col0 * across + dx;
      const int x0 = gx * kScreenWidth / grid_w, x1 = std::max(x0 + 1, (gx + 1) * kScreenWidth / grid_w);
      std::fill(count, count + kPaletteSize, 0);
      for (int y = y0; y < y1; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * kScreenWidth;
        for (int x = x0; x < x1; ++x) ++count[row[x] % kPaletteSize];
      }
      dots[static_cast<size_t>(dy) * dots_w + dx] = static_cast<uint8_t>(commonest_colour(count));
    }
  }
  // A cell shows one colour on the background: where lines of two colours
  // meet, the cell takes its commonest one for all its dots, instead of a
  // blend that is in no palette. The library sees the lit dots white.
  const int width = cols * kSymbolPixels, height = rows * kSymbolPixels;
  std::vector<uint8_t> image(static_cast<size_t>(width) * height * kPixelBytes);
  std::vector<uint8_t> cell_colour(static_cast<size_t>(cols) * rows);
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < cols; ++cx) {
      std::fill(count, count + kPaletteSize, 0);
      for (int dy = 0; dy < down; ++dy) {
        for (int dx = 0; dx < across; ++dx)
          ++count[dots[static_cast<size_t>(cy * down + dy) * dots_w + cx * across + dx]];
      }
      cell_colour[static_cast<size_t>(cy) * cols + cx] = static_cast<uint8_t>(commonest_colour(count));
      for (int dy = 0; dy < down; ++dy) {
        for (int dx = 0; dx < across; ++dx) {
          const bool lit = dots[static_cast<size_t>(cy * down + dy) * dots_w + cx * across + dx] != 0;
          const uint32_t dot_rgb = lit ? 0xFFFFFF : 0x000000;
          const int left = (cx * across + dx) * dot_w, top = (cy * down + dy) * dot_h;
          for (int py = 0; py < dot_h; ++py) {
            for (int px = 0; px < dot_w; ++px) {
              put_rgb(image, (static_cast<size_t>(top + py) * width + left + px) * kPixelBytes, dot_rgb);
            }
          }
        }
      }
    }
  }
  chafa_canvas_config_set_geometry(c.config, cols, rows);
  ChafaCanvas* canvas = chafa_canvas_new(c.config);
  chafa_canvas_draw_all_pixels(canvas, kPixelType, image.data(), width, height, width * kPixelBytes);

  std::vector<Cell> wanted(static_cast<size_t>(cols) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      Cell& cell = wanted[static_cast<size_t>(y) * cols + x];
      const ScreenGlyph& glyph = text[static_cast<size_t>(region.row0 + y) * layout_.cols + region.col0 + x];
      if (glyph.code != 0) {
        // A character of the screen, in its colour on its paper.
        cell = Cell{glyph.code == kCutMark ? gunichar{0x2026} : gunichar{glyph.code},
                    c.colour[glyph.ink % kPaletteSize], c.colour[glyph.paper % kPaletteSize]};
        if (glyph.code == ' ') cell.fg = c.blank.fg;
        if (cell.glyph == ' ' && cell.bg == c.blank.bg) cell = c.blank;
        continue;
      }
      cell.glyph = chafa_canvas_get_char_at(canvas, x, y);
      cell.fg = c.colour[cell_colour[static_cast<size_t>(y) * cols + x]];
      cell.bg = c.blank.bg;
      if (cell.glyph == kBlankBraille || cell.glyph == ' ' || cell.fg == cell.bg) cell = c.blank;
    }
  }
  chafa_canvas_unref(canvas);
  emit_cells(region, wanted, out);
}

void TerminalSymbols::emit_cells(const CellRegion& region, const std::vector<Cell>& wanted, std::string& out) {
  Canvas& c = *canvas_;
  const int cols = region.col1 - region.col0;
  int cursor_col = -1, cursor_row = -1;
  int fg = -2, bg = -2;                // the colours last set; -2: not known
  constexpr int kLongestSpaceGap = 3;  // a relative step takes at least 3 bytes
  for (int y = 0; y < region.row1 - region.row0; ++y) {
    for (int x = 0; x < cols; ++x) {
      const Cell& cell = wanted[static_cast<size_t>(y) * cols + x];
      Cell& shown = c.shown[static_cast<size_t>(region.row0 + y) * layout_.cols + region.col0 + x];
      if (shown == cell) continue;
      const int col = layout_.col + region.col0 + x, row = layout_.row + region.row0 + y;
      if (row != cursor_row || col < cursor_col) {
        append_cursor_position(out, row, col);
      } else if (col > cursor_col) {
        const int gap = col - cursor_col;
        const Cell* skipped =
            &c.shown[static_cast<size_t>(row - layout_.row) * layout_.cols + (cursor_col - layout_.col)];
        const bool blank_gap = gap <= kLongestSpaceGap && bg == c.blank.bg &&
                               std::all_of(skipped, skipped + gap, [&](const Cell& s) { return s == c.blank; });
        if (blank_gap) {
          out.append(static_cast<size_t>(gap), ' ');
        } else {
          append_cursor_forward(out, gap);
        }
      }
      set_colours(cell, fg, bg, out);
      append_utf8(out, cell.glyph);
      shown = cell;
      cursor_col = col + 1;
      cursor_row = row;
    }
  }
}

// The colours of cell, leaving out what is set already (a space needs no
// foreground).
void TerminalSymbols::set_colours(const Cell& cell, int& fg, int& bg, std::string& out) const {
  const bool new_fg = cell.glyph != ' ' && cell.fg != fg, new_bg = cell.bg != bg;
  append_set_colours(out, colours_, new_fg, cell.fg, new_bg, cell.bg);
  if (new_fg) fg = cell.fg;
  if (new_bg) bg = cell.bg;
}
