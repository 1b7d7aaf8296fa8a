// terminal_picture: changed cells found, turned into pixels or symbols by
// libchafa, and written as the terminal's sequences.
#include "platform/host/terminal/terminal_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <chafa.h>

#include "platform/host/shared/dac_level.h"
#include "platform/host/shared/png_writer.h"
#include "platform/host/terminal/terminal_sixel.h"

namespace {

constexpr int kPaletteSize = 16;
constexpr int kSymbolPixels = CHAFA_SYMBOL_WIDTH_PIXELS;  // chafa's cells are 8x8
constexpr gunichar kBlankBraille = 0x2800;

// Every sequence the library can write (sixel, kitty, colours, cursor),
// in their common form; which ones go out was decided by asking the
// terminal.
ChafaTermInfo* term_info() {
  static ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  return info;
}

void append(std::string& out, const gchar* begin, const gchar* end) { out.append(begin, end); }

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
ChafaCanvasConfig* new_config(ChafaPixelMode pixel_mode, ChafaCanvasMode mode) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_pixel_mode(config, pixel_mode);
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

// The kitty protocol takes a PNG: the cells' pixels as a 16-colour
// palette image, a few kilobytes where raw pixels take megabytes. It goes
// in base64 chunks of 4096 bytes, shown over exactly the cells it was made
// for (nothing scaled), each image above the ones before (z), the cursor
// left where it is and the terminal's answers suppressed.
constexpr size_t kKittyChunk = 4096;

void encode_kitty(const std::vector<uint8_t>& indices, int width, int height, int cols, int rows, const uint32_t* rgb,
                  int z, std::string& out) {
  PngColour palette[kPngPaletteSize];
  for (int i = 0; i < kPngPaletteSize; ++i) {
    palette[i] = {static_cast<uint8_t>(rgb[i] >> 16), static_cast<uint8_t>(rgb[i] >> 8), static_cast<uint8_t>(rgb[i])};
  }
  std::string png;
  if (!encode_png_palette16(width, height, indices.data(), palette, &png)) return;
  gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
  const std::string data(base64);
  g_free(base64);
  for (size_t at = 0; at < data.size(); at += kKittyChunk) {
    const bool more = at + kKittyChunk < data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=100,t=d,q=2,C=1,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) +
             ",z=" + std::to_string(z) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kKittyChunk);
    out += "\x1b\\";
  }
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

// What the terminal shows in each cell of the picture, in symbols.
struct TerminalPicture::Cell {
  gunichar glyph = ' ';
  gint fg = -1;  // raw colours: 0xRRGGBB, or an index in 240 and 16 colours
  gint bg = -1;
  bool operator==(const Cell&) const = default;
};

struct TerminalPicture::Cells {
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvasConfig* config = nullptr;
  std::vector<Cell> shown;        // cols x rows; glyph 0: not known
  Cell blank;                     // a cell of the background colour alone
  std::vector<ScreenGlyph> text;  // cols x rows: the characters placed (code 0: none)
  gint ink[kPaletteSize] = {};    // each palette colour as the library gives it, as the
  gint paper[kPaletteSize] = {};  // colour of a character and of its cell
  int dots_across = 2;
  int dots_down = 4;

  ~Cells() {
    if (config != nullptr) chafa_canvas_config_unref(config);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
  }
};

TerminalPicture::TerminalPicture(const PictureLayout& layout, const PictureStyle& style)
    : layout_(layout), style_(style), cells_(std::make_unique<Cells>()) {
  // One thread: the library's pool of threads gains nothing on a picture
  // this small, and under a memory limit its threads cannot start, and it
  // would wait for them without end.
  chafa_set_n_threads(1);
  std::memset(shown_pixels_, 0, sizeof shown_pixels_);
  std::memset(shown_palette_, 0, sizeof shown_palette_);
  std::memset(rgb_, 0, sizeof rgb_);
  if (layout_.mode != PictureMode::kSymbols) return;
  Cells& cells = *cells_;
  cells.symbols = chafa_symbol_map_new();
  if (style_.symbols == SymbolSet::kBraille) {
    chafa_symbol_map_add_by_tags(cells.symbols, CHAFA_SYMBOL_TAG_BRAILLE);
  } else {
    // Half and quarter blocks: in every console font.
    chafa_symbol_map_add_by_tags(cells.symbols,
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                              CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
    cells.dots_down = 2;
  }
  cells.config = new_config(CHAFA_PIXEL_MODE_SYMBOLS, canvas_mode(style_.colours));
  chafa_canvas_config_set_symbol_map(cells.config, cells.symbols);
  // Only the dots take a colour; every cell's background is the picture's.
  // Braille dots do not fill their cell, so the other way round (dark dots
  // on a light cell) would not look like the picture at all.
  chafa_canvas_config_set_fg_only_enabled(cells.config, TRUE);
  cells.shown.assign(static_cast<size_t>(layout_.cols) * layout_.rows, Cell{0, -1, -1});
  cells.text.assign(cells.shown.size(), ScreenGlyph{});
}

TerminalPicture::~TerminalPicture() = default;

void TerminalPicture::forget() { shown_ = false; }

bool TerminalPicture::changed_region(const uint8_t* pixels, const uint32_t* palette, Region& region) const {
  const Region whole{0, 0, layout_.cols, layout_.rows};
  if (!shown_ || std::memcmp(palette, shown_palette_, sizeof shown_palette_) != 0) {
    region = whole;
    return true;
  }
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t* now = pixels + static_cast<size_t>(y) * kScreenWidth;
    const uint8_t* before = shown_pixels_ + static_cast<size_t>(y) * kScreenWidth;
    if (std::memcmp(now, before, kScreenWidth) == 0) continue;
    int left = 0, right = kScreenWidth - 1;
    while (now[left] == before[left]) ++left;
    while (now[right] == before[right]) --right;
    x0 = std::min(x0, left);
    x1 = std::max(x1, right);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return false;
  if (layout_.mode == PictureMode::kSymbols) {
    region = {x0 * layout_.cols / kScreenWidth, y0 * layout_.rows / kScreenHeight, x1 * layout_.cols / kScreenWidth + 1,
              y1 * layout_.rows / kScreenHeight + 1};
  } else {
    const int s = layout_.scale;
    region = {x0 * s / layout_.cell_width, y0 * s / layout_.cell_height, ((x1 + 1) * s - 1) / layout_.cell_width + 1,
              ((y1 + 1) * s - 1) / layout_.cell_height + 1};
  }
  return true;
}

// A character the terminal shows as it is: printable ASCII.
bool shown_as_text(const ScreenGlyph& glyph) { return glyph.code >= 0x20 && glyph.code < 0x7F; }

void TerminalPicture::place_text(const ScreenText* text, std::vector<ScreenGlyph>& placed,
                                 std::vector<ScreenGlyph>& shown) const {
  placed.assign(static_cast<size_t>(layout_.cols) * layout_.rows, ScreenGlyph{});
  shown.clear();
  if (text == nullptr) return;
  constexpr int kGlyphWidth = 8, kGlyphHeight = 16;
  const std::vector<ScreenGlyph>& glyphs = text->glyphs;
  const auto taken = [&](int row, int col) { return placed[static_cast<size_t>(row) * layout_.cols + col].code != 0; };
  int line_y = -1, line_row = -1, line_end = 0;  // the line placed last: its pixel row, cell row, end
  for (size_t first = 0; first < glyphs.size();) {
    // A run: characters side by side on one pixel row.
    size_t end = first + 1;
    while (end < glyphs.size() && glyphs[end].y == glyphs[first].y && glyphs[end].x == glyphs[end - 1].x + kGlyphWidth)
      ++end;
    const ScreenGlyph& lead = glyphs[first];
    // The row that holds most of the glyph (its upper half where two hold
    // as much), the column of its left edge.
    int row = (2 * lead.y + kGlyphHeight - 1) * layout_.rows / (2 * kScreenHeight);
    int col = lead.x * layout_.cols / kScreenWidth;
    if (lead.y == line_y) {
      row = line_row;
      col = std::max(col, line_end + 1);
    } else {
      // Where the row is taken (a squeezed terminal puts two lines of
      // text on one row), the row below if it is free.
      const int length = static_cast<int>(end - first);
      const auto row_free = [&](int r) {
        for (int c = col; c < std::min(layout_.cols, col + length); ++c) {
          if (taken(r, c)) return false;
        }
        return true;
      };
      if (!row_free(row) && row + 1 < layout_.rows && row_free(row + 1)) ++row;
    }
    line_y = lead.y;
    line_row = row;
    for (size_t i = first; i < end; ++i, ++col) {
      if (col < layout_.cols && shown_as_text(glyphs[i])) {
        placed[static_cast<size_t>(row) * layout_.cols + col] = glyphs[i];
        shown.push_back(glyphs[i]);
      }
    }
    line_end = col - 1;
    first = end;
  }
}

std::string TerminalPicture::update(const uint8_t* pixels, const uint32_t* palette, const ScreenText* text) {
  std::string out;
  Region region{};
  const bool fresh = !shown_ || std::memcmp(palette, shown_palette_, sizeof shown_palette_) != 0;
  bool changed = changed_region(pixels, palette, region);
  std::vector<ScreenGlyph> placed, shown_glyphs;
  if (layout_.mode == PictureMode::kSymbols) {
    // Characters that came, went or moved: their cells are sent too, even
    // where the pixels under them are as before.
    place_text(text, placed, shown_glyphs);
    for (int row = 0; row < layout_.rows; ++row) {
      for (int col = 0; col < layout_.cols; ++col) {
        const size_t at = static_cast<size_t>(row) * layout_.cols + col;
        if (placed[at] == cells_->text[at]) continue;
        region = changed ? Region{std::min(region.col0, col), std::min(region.row0, row),
                                  std::max(region.col1, col + 1), std::max(region.row1, row + 1)}
                         : Region{col, row, col + 1, row + 1};
        changed = true;
      }
    }
  }
  if (!changed) return out;
  for (int i = 0; i < kPaletteSize; ++i) {
    rgb_[i] = uint32_t{dac_level_to_channel(palette[i])} << 16 | uint32_t{dac_level_to_channel(palette[i] >> 8)} << 8 |
              dac_level_to_channel(palette[i] >> 16);
  }
  if (fresh) clear_screen(out);  // also for a new palette: its background may differ
  if (layout_.mode == PictureMode::kSymbols) {
    cells_->text = std::move(placed);
    // The glyphs shown as characters are not also symbols in the cells
    // around theirs: as symbols the screen has their paper there.
    std::vector<uint8_t> under;
    if (!shown_glyphs.empty()) {
      under.assign(pixels, pixels + kScreenWidth * kScreenHeight);
      for (const ScreenGlyph& g : shown_glyphs) {
        for (int y = g.y; y < g.y + 16; ++y) {
          std::fill_n(under.begin() + static_cast<std::ptrdiff_t>(y) * kScreenWidth + g.x, 8, g.paper);
        }
      }
    }
    encode_symbols(under.empty() ? pixels : under.data(), region, out);
  } else {
    encode_pixels(pixels, region, fresh, out);
  }
  std::memcpy(shown_pixels_, pixels, sizeof shown_pixels_);
  std::memcpy(shown_palette_, palette, sizeof shown_palette_);
  shown_ = true;
  return out;
}

// ---- pixels ------------------------------------------------------------------

// A sixel image is drawn in bands of six pixel rows, and the library makes
// its image the cells' height rounded down to whole bands, scaling what it
// is given. So the region grows by cells (down while the picture goes on,
// else up) until whole bands cover every changed row, and the image given
// is exactly the bands' height: nothing is scaled, nothing is left out.
int sixel_height(int rows, int cell_height) { return rows * cell_height / 6 * 6; }

void TerminalPicture::encode_pixels(const uint8_t* pixels, const Region& changed, bool cleared, std::string& out) {
  const int cw = layout_.cell_width, ch = layout_.cell_height, s = layout_.scale;
  Region region = changed;
  int height = (region.row1 - region.row0) * ch;
  if (layout_.mode == PictureMode::kSixel) {
    // At the top row with the whole picture's rows the bands reach past
    // its last pixel row (480 * scale is whole bands), so this ends.
    const int bottom = std::min(changed.row1 * ch, layout_.height);
    while (region.row0 * ch + sixel_height(region.row1 - region.row0, ch) < bottom) {
      if (region.row1 < layout_.rows) {
        ++region.row1;
      } else {
        --region.row0;
      }
    }
    height = sixel_height(region.row1 - region.row0, ch);
  }
  const int width = (region.col1 - region.col0) * cw;
  // The cells' pixels, each screen pixel a square of scale x scale; in the
  // last cells' spare pixels beyond the picture, the background.
  // A sixel pixel of the background over cells that show the background
  // already (cleared in the picture's colour 0, or painted so before) is
  // left out.
  const bool leave_background = layout_.mode == PictureMode::kSixel && style_.erase_fills_background;
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  for (int iy = 0; iy < height; ++iy) {
    const int ty = region.row0 * ch + iy;  // terminal pixels from the picture's corner
    for (int ix = 0; ix < width; ++ix) {
      const int tx = region.col0 * cw + ix;
      const bool inside = tx < layout_.width && ty < layout_.height;
      const size_t at = inside ? static_cast<size_t>(ty / s) * kScreenWidth + tx / s : 0;
      uint8_t index = inside ? pixels[at] % kPaletteSize : 0;
      if (index == 0 && leave_background && (cleared || !inside || shown_pixels_[at] % kPaletteSize == 0)) {
        index = kLeave;
      }
      indices[static_cast<size_t>(iy) * width + ix] = index;
    }
  }
  gchar seq[CHAFA_TERM_SEQ_LENGTH_MAX];
  append(out, seq,
         chafa_term_info_emit_cursor_to_pos(term_info(), seq, static_cast<guint>(layout_.col + region.col0),
                                            static_cast<guint>(layout_.row + region.row0)));
  if (layout_.mode == PictureMode::kSixel) {
    encode_sixel(indices, width, height, rgb_, cleared, out);
  } else {
    for (uint8_t& index : indices) index = index == kLeave ? 0 : index;
    encode_kitty(indices, width, height, region.col1 - region.col0, region.row1 - region.row0, rgb_, ++images_, out);
  }
}

// ---- symbols -----------------------------------------------------------------

void TerminalPicture::encode_symbols(const uint8_t* pixels, const Region& region, std::string& out) {
  Cells& cells = *cells_;
  const int cols = region.col1 - region.col0, rows = region.row1 - region.row0;
  const int across = cells.dots_across, down = cells.dots_down;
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
  // blend that is in no palette.
  const int width = cols * kSymbolPixels, height = rows * kSymbolPixels;
  std::vector<uint8_t> image(static_cast<size_t>(width) * height * kPixelBytes);
  for (int cy = 0; cy < rows; ++cy) {
    for (int cx = 0; cx < cols; ++cx) {
      std::fill(count, count + kPaletteSize, 0);
      for (int dy = 0; dy < down; ++dy) {
        for (int dx = 0; dx < across; ++dx)
          ++count[dots[static_cast<size_t>(cy * down + dy) * dots_w + cx * across + dx]];
      }
      const int colour = commonest_colour(count);
      for (int dy = 0; dy < down; ++dy) {
        for (int dx = 0; dx < across; ++dx) {
          const bool lit = dots[static_cast<size_t>(cy * down + dy) * dots_w + cx * across + dx] != 0;
          const uint32_t rgb = rgb_[lit ? colour : 0];
          const int left = (cx * across + dx) * dot_w, top = (cy * down + dy) * dot_h;
          for (int py = 0; py < dot_h; ++py) {
            for (int px = 0; px < dot_w; ++px) {
              put_rgb(image, (static_cast<size_t>(top + py) * width + left + px) * kPixelBytes, rgb);
            }
          }
        }
      }
    }
  }
  chafa_canvas_config_set_geometry(cells.config, cols, rows);
  ChafaCanvas* canvas = chafa_canvas_new(cells.config);
  chafa_canvas_draw_all_pixels(canvas, kPixelType, image.data(), width, height, width * kPixelBytes);

  std::vector<Cell> wanted(static_cast<size_t>(cols) * rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      Cell& cell = wanted[static_cast<size_t>(y) * cols + x];
      const ScreenGlyph& text = cells.text[static_cast<size_t>(region.row0 + y) * layout_.cols + region.col0 + x];
      if (text.code != 0) {
        // A character of the screen, in its colour on its paper.
        cell = Cell{text.code, cells.ink[text.ink % kPaletteSize], cells.paper[text.paper % kPaletteSize]};
        if (text.code == ' ') cell.fg = cells.blank.fg;
        if (cell.glyph == ' ' && cell.bg == cells.blank.bg) cell = cells.blank;
        continue;
      }
      cell.glyph = chafa_canvas_get_char_at(canvas, x, y);
      gint unused_bg = 0;
      chafa_canvas_get_raw_colors_at(canvas, x, y, &cell.fg, &unused_bg);
      cell.bg = cells.blank.bg;
      if (cell.glyph == kBlankBraille || cell.glyph == ' ' || cell.fg == cell.bg) cell = cells.blank;
    }
  }
  chafa_canvas_unref(canvas);
  emit_cells(region, wanted, out);
}

// Writes the cells of region that differ from what the terminal shows. The
// cursor moves within a row by a relative step, or by spaces over a short
// gap of background cells; the colours are set only where they change.
void TerminalPicture::emit_cells(const Region& region, const std::vector<Cell>& wanted, std::string& out) {
  Cells& cells = *cells_;
  const int cols = region.col1 - region.col0;
  int cursor_col = -1, cursor_row = -1;
  int fg = -2, bg = -2;                // the colours last set; -2: not known
  constexpr int kLongestSpaceGap = 3;  // a relative step takes at least 3 bytes
  for (int y = 0; y < region.row1 - region.row0; ++y) {
    for (int x = 0; x < cols; ++x) {
      const Cell& cell = wanted[static_cast<size_t>(y) * cols + x];
      Cell& shown = cells.shown[static_cast<size_t>(region.row0 + y) * layout_.cols + region.col0 + x];
      if (shown == cell) continue;
      const int col = layout_.col + region.col0 + x, row = layout_.row + region.row0 + y;
      if (row != cursor_row || col < cursor_col) {
        out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
      } else if (col > cursor_col) {
        const int gap = col - cursor_col;
        const Cell* skipped =
            &cells.shown[static_cast<size_t>(row - layout_.row) * layout_.cols + (cursor_col - layout_.col)];
        const bool blank_gap = gap <= kLongestSpaceGap && bg == cells.blank.bg &&
                               std::all_of(skipped, skipped + gap, [&](const Cell& c) { return c == cells.blank; });
        out += blank_gap  ? std::string(static_cast<size_t>(gap), ' ')
               : gap == 1 ? std::string("\x1b[C")
                          : "\x1b[" + std::to_string(gap) + "C";
      }
      set_colours(cell, fg, bg, out);
      append_utf8(out, cell.glyph);
      shown = cell;
      cursor_col = col + 1;
      cursor_row = row;
    }
  }
}

// The SGR sequence that makes the colours those of cell, leaving out what is
// set already (a space needs no foreground).
void TerminalPicture::set_colours(const Cell& cell, int& fg, int& bg, std::string& out) const {
  const bool new_fg = cell.glyph != ' ' && cell.fg != fg, new_bg = cell.bg != bg;
  if (!new_fg && !new_bg) return;
  std::string params;
  const auto colour = [&](gint c, bool foreground) {
    if (!params.empty()) params += ';';
    if (style_.colours == TerminalColours::kTrue) {
      params += foreground ? "38;2;" : "48;2;";
      params +=
          std::to_string((c >> 16) & 0xFF) + ";" + std::to_string((c >> 8) & 0xFF) + ";" + std::to_string(c & 0xFF);
    } else if (style_.colours == TerminalColours::k240) {
      params += (foreground ? "38;5;" : "48;5;") + std::to_string(c);
    } else {
      // 0-7 as 30-37 and 40-47, the bright 8-15 as 90-97 and 100-107.
      params += std::to_string((c < 8 ? 30 : 82) + c + (foreground ? 0 : 10));
    }
  };
  if (new_fg) colour(cell.fg, true);
  if (new_bg) colour(cell.bg, false);
  out += "\x1b[" + params + "m";
  if (new_fg) fg = cell.fg;
  if (new_bg) bg = cell.bg;
}

// ---- the screen --------------------------------------------------------------

// Clears the whole screen to the picture's background and, where clearing
// fills with that colour, remembers that every cell shows it.
void TerminalPicture::clear_screen(std::string& out) {
  ChafaTermInfo* info = term_info();
  gchar seq[CHAFA_TERM_SEQ_LENGTH_MAX];
  Cell blank{' ', -1, -1};
  {
    // The background as the library gives it in this colour mode: the
    // colours of a cell of colour 0 alone, with background colours on. The
    // cells around a pixel picture get it too.
    ChafaCanvasConfig* probe = new_config(CHAFA_PIXEL_MODE_SYMBOLS, canvas_mode(style_.colours));
    chafa_canvas_config_set_geometry(probe, 1, 1);
    std::vector<uint8_t> one(kSymbolPixels * kSymbolPixels * kPixelBytes);
    for (size_t at = 0; at < one.size(); at += kPixelBytes) put_rgb(one, at, rgb_[0]);
    ChafaCanvas* canvas = chafa_canvas_new(probe);
    chafa_canvas_draw_all_pixels(canvas, kPixelType, one.data(), kSymbolPixels, kSymbolPixels,
                                 kSymbolPixels * kPixelBytes);
    gint fg = 0;
    chafa_canvas_get_raw_colors_at(canvas, 0, 0, &fg, &blank.bg);
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(probe);
  }
  if (layout_.mode == PictureMode::kSymbols) {
    Cells& cells = *cells_;
    chafa_canvas_config_set_bg_color(cells.config, rgb_[0]);
    cells.blank = blank;
    // Each colour as the dots of a cell full of it get it: the colours of
    // characters, in the same terms as the symbols'.
    // One row of sixteen cells, each full of its colour, drawn at once.
    chafa_canvas_config_set_geometry(cells.config, kPaletteSize, 1);
    const int width = kPaletteSize * kSymbolPixels;
    std::vector<uint8_t> row(static_cast<size_t>(width) * kSymbolPixels * kPixelBytes);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < kSymbolPixels; ++y) {
        put_rgb(row, (static_cast<size_t>(y) * width + x) * kPixelBytes, rgb_[x / kSymbolPixels]);
      }
    }
    ChafaCanvas* canvas = chafa_canvas_new(cells.config);
    chafa_canvas_draw_all_pixels(canvas, kPixelType, row.data(), width, kSymbolPixels, width * kPixelBytes);
    for (int i = 0; i < kPaletteSize; ++i) {
      gint bg = 0;
      chafa_canvas_get_raw_colors_at(canvas, i, 0, &cells.ink[i], &bg);
      cells.paper[i] = i == 0 ? blank.bg : cells.ink[i];
    }
    chafa_canvas_unref(canvas);
  }
  append(out, seq, chafa_term_info_emit_reset_attributes(info, seq));
  if (layout_.mode == PictureMode::kKitty) out += "\x1b_Ga=d,q=2\x1b\\";  // images of an earlier picture
  if (blank.bg >= 0) {
    if (style_.colours == TerminalColours::kTrue) {
      append(
          out, seq,
          chafa_term_info_emit_set_color_bg_direct(info, seq, static_cast<guint8>(blank.bg >> 16),
                                                   static_cast<guint8>(blank.bg >> 8), static_cast<guint8>(blank.bg)));
    } else if (style_.colours == TerminalColours::k240) {
      append(out, seq, chafa_term_info_emit_set_color_bg_256(info, seq, static_cast<guint8>(blank.bg)));
    } else {
      // The index of 8 or 16 colours: the same sequence for 0 to 7.
      append(out, seq, chafa_term_info_emit_set_color_bg_16(info, seq, static_cast<guint8>(blank.bg)));
    }
  }
  append(out, seq, chafa_term_info_emit_clear(info, seq));
  append(out, seq, chafa_term_info_emit_reset_attributes(info, seq));
  if (layout_.mode == PictureMode::kSymbols) {
    // Unknown until drawn, unless clearing painted the background.
    const Cell after = style_.erase_fills_background ? blank : Cell{0, -1, -1};
    std::fill(cells_->shown.begin(), cells_->shown.end(), after);
  }
}
