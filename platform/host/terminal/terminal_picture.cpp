// terminal_picture: the changed cells found, the text placed, the screen
// cleared, and the cells' pixels handed to sixel or kitty, or the cells to
// the symbols.
#include "platform/host/terminal/terminal_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/shared/dac_level.h"
#include "platform/host/terminal/terminal_kitty.h"
#include "platform/host/terminal/terminal_sixel.h"
#include "platform/host/terminal/terminal_text.h"

namespace {

constexpr int kPaletteSize = 16;

// The terminal's colour nearest to rgb (0xRRGGBB), for the background
// around a picture in pixels: itself in direct colour, else the nearest of
// the 240 fixed colours (the 6x6x6 cube and the grey ramp of a 256-colour
// terminal) or of the 16 or 8 standard ones, by the distance in RGB. The
// program's background is black, which each set holds exactly.
int nearest_terminal_colour(uint32_t rgb, TerminalColours colours) {
  if (colours == TerminalColours::kTrue) return static_cast<int>(rgb);
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  int best = 0;
  long best_distance = -1;
  const auto consider = [&](int index, int cr, int cg, int cb) {
    const long distance = long{r - cr} * (r - cr) + long{g - cg} * (g - cg) + long{b - cb} * (b - cb);
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = index;
    }
  };
  if (colours == TerminalColours::k240) {
    static constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};
    for (int i = 0; i < 216; ++i) consider(16 + i, kCube[i / 36], kCube[i / 6 % 6], kCube[i % 6]);
    for (int i = 0; i < 24; ++i) consider(232 + i, 8 + 10 * i, 8 + 10 * i, 8 + 10 * i);
    return best;
  }
  static constexpr uint32_t kStandard[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd,
                                             0x00cdcd, 0xe5e5e5, 0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00,
                                             0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};
  const int count = colours == TerminalColours::k8 ? 8 : 16;
  for (int i = 0; i < count; ++i) {
    consider(i, static_cast<int>(kStandard[i] >> 16), static_cast<int>(kStandard[i] >> 8 & 0xFF),
             static_cast<int>(kStandard[i] & 0xFF));
  }
  return best;
}

}  // namespace

TerminalPicture::TerminalPicture(const PictureLayout& layout, const PictureStyle& style)
    : layout_(layout), style_(style) {
  std::memset(shown_pixels_, 0, sizeof shown_pixels_);
  std::memset(shown_palette_, 0, sizeof shown_palette_);
  std::memset(rgb_, 0, sizeof rgb_);
  if (layout_.mode != PictureMode::kSymbols) return;
  symbols_ = std::make_unique<TerminalSymbols>(layout_, style_.symbols, style_.colours);
  text_.assign(static_cast<size_t>(layout_.cols) * layout_.rows, ScreenGlyph{});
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

void TerminalPicture::place_text(const ScreenText* text, std::vector<ScreenGlyph>& placed,
                                 std::vector<ScreenGlyph>& shown, std::vector<ScreenGlyph>& beyond) const {
  shown.clear();
  static const std::vector<ScreenGlyph> kNoText;
  place_text_on_cells(text != nullptr ? text->glyphs : kNoText, layout_.cols, layout_.spare_cols, layout_.rows, placed,
                      beyond);
  for (const ScreenGlyph& glyph : placed) {
    if (glyph.code != 0) shown.push_back(glyph);
  }
}

std::string TerminalPicture::update(const uint8_t* pixels, const uint32_t* palette, const ScreenText* text) {
  std::string out;
  Region region{};
  const bool fresh = !shown_ || std::memcmp(palette, shown_palette_, sizeof shown_palette_) != 0;
  bool changed = changed_region(pixels, palette, region);
  std::vector<ScreenGlyph> placed, shown_glyphs, beyond;
  if (layout_.mode == PictureMode::kSymbols) {
    // Characters that came, went or moved: their cells are sent too, even
    // where the pixels under them are as before.
    place_text(text, placed, shown_glyphs, beyond);
    for (int row = 0; row < layout_.rows; ++row) {
      for (int col = 0; col < layout_.cols; ++col) {
        const size_t at = static_cast<size_t>(row) * layout_.cols + col;
        if (placed[at] == text_[at]) continue;
        region = changed ? Region{std::min(region.col0, col), std::min(region.row0, row),
                                  std::max(region.col1, col + 1), std::max(region.row1, row + 1)}
                         : Region{col, row, col + 1, row + 1};
        changed = true;
      }
    }
  }
  const bool beyond_changed = layout_.mode == PictureMode::kSymbols && (beyond != beyond_ || fresh);
  if (!changed && !beyond_changed) return out;
  if (!changed) {
    // Only text right of the picture came, went or changed.
    beyond_ = std::move(beyond);
    symbols_->update_beyond(beyond_, out);
    return out;
  }
  for (int i = 0; i < kPaletteSize; ++i) {
    rgb_[i] = uint32_t{dac_level_to_channel(palette[i])} << 16 | uint32_t{dac_level_to_channel(palette[i] >> 8)} << 8 |
              dac_level_to_channel(palette[i] >> 16);
  }
  if (fresh) clear_screen(out);  // also for a new palette: its background may differ
  if (layout_.mode == PictureMode::kSymbols) {
    text_ = std::move(placed);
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
    symbols_->update(under.empty() ? pixels : under.data(), region, text_, out);
    beyond_ = std::move(beyond);
    symbols_->update_beyond(beyond_, out);
  } else {
    encode_pixels(pixels, region, fresh, out);
  }
  std::memcpy(shown_pixels_, pixels, sizeof shown_pixels_);
  std::memcpy(shown_palette_, palette, sizeof shown_palette_);
  shown_ = true;
  return out;
}

// ---- pixels ------------------------------------------------------------------

// A sixel image is drawn in bands of six pixel rows, and it is kept to
// whole bands, the cells' height rounded down, so that no band reaches past
// the cells it is drawn over. So the region grows by cells (down while the
// picture goes on, else up) until whole bands cover every changed row, and
// the image is exactly the bands' height: nothing is left out.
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
  append_cursor_position(out, layout_.row + region.row0, layout_.col + region.col0);
  if (layout_.mode == PictureMode::kSixel) {
    encode_sixel(indices, width, height, rgb_, cleared, out);
  } else {
    for (uint8_t& index : indices) index = index == kLeave ? 0 : index;
    encode_kitty(indices, width, height, region.col1 - region.col0, region.row1 - region.row0, rgb_, ++images_, out);
  }
}

// ---- the screen --------------------------------------------------------------

// Clears the whole screen to the picture's background and, where clearing
// fills with that colour, remembers that every cell shows it.
void TerminalPicture::clear_screen(std::string& out) {
  // The background as the terminal takes it: in symbols the library's own
  // choice, which the cells are compared with; around a picture in pixels
  // the nearest colour.
  const int background = symbols_ ? symbols_->take_palette(rgb_) : nearest_terminal_colour(rgb_[0], style_.colours);
  append_reset_attributes(out);
  if (layout_.mode == PictureMode::kKitty) append_kitty_delete_images(out);  // images of an earlier picture
  if (background >= 0) append_set_colours(out, style_.colours, false, 0, true, background);
  append_erase_display(out);
  append_reset_attributes(out);
  if (symbols_) symbols_->cleared(style_.erase_fills_background);
}
