// window_paint: whole-number scaling into the window's pixels.
#include "platform/host/desktop/window_paint.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/host/host.h"

namespace {

constexpr int kPaletteSize = 16;

uint32_t* row_of(const PixelTarget& target, int y) {
  // pitch counts bytes and may exceed width * 4, so the offset is added before the cast to 32-bit
  // pixels.
  return reinterpret_cast<uint32_t*>(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch);
}

void fill_rows(const PixelTarget& target, int from, int to, uint32_t black) {
  for (int y = from; y < to; ++y) std::fill_n(row_of(target, y), target.width, black);
}

}  // namespace

PaintedArea paint_screen(const uint8_t* screen, const uint32_t* colours, const ScreenLayout& layout, bool bars,
                         uint32_t black, const PixelTarget& target) {
  const int scale = layout.scale;
  const int x0 = std::clamp(layout.left, 0, target.width);
  // The lower bound x0 keeps the width from going negative: a picture wholly outside the window
  // gives an empty span.
  const int x1 = std::clamp(layout.left + kScreenWidth * scale, x0, target.width);
  const int y0 = std::clamp(layout.top, 0, target.height);
  const int y1 = std::clamp(layout.top + kScreenHeight * scale, y0, target.height);
  if (bars) {
    fill_rows(target, 0, y0, black);
    fill_rows(target, y1, target.height, black);
  }
  // Steps by bands, not rows: with top 20 and scale 2, y = 20 shows screen row 0 and the next pass
  // starts at 22.
  for (int y = y0; y < y1;) {
    const int screen_y = (y - layout.top) / scale;
    // The window rows that show this screen row: the first is painted, the
    // others are copies of it.
    const int band_end = std::min(y1, layout.top + (screen_y + 1) * scale);
    const uint8_t* from = screen + static_cast<std::ptrdiff_t>(screen_y) * kScreenWidth;
    uint32_t* to = row_of(target, y);
    if (bars) {
      std::fill(to, to + x0, black);
      std::fill(to + x1, to + target.width, black);
    }
    int screen_x = (x0 - layout.left) / scale;
    // A picture cut off at the left can start inside a screen pixel: left -5 at scale 2 starts in
    // column 2 with one of its two window pixels already used.
    int repeat = (x0 - layout.left) % scale;
    for (int x = x0; x < x1; ++x) {
      // The remainder keeps any byte within the 16 colours.
      to[x] = colours[from[screen_x] % kPaletteSize];
      if (++repeat == scale) {
        repeat = 0;
        ++screen_x;
      }
    }
    for (int copy = y + 1; copy < band_end; ++copy) {
      uint32_t* row = row_of(target, copy);
      if (bars) {
        std::memcpy(row, to, static_cast<size_t>(target.width) * sizeof(uint32_t));
      } else {
        // The bars of this row were not painted in this pass, so only the picture's span is
        // copied.
        std::memcpy(row + x0, to + x0, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
      }
    }
    y = band_end;
  }
  // Covers the picture alone, even when the bars were painted too.
  return {x0, y0, x1 - x0, y1 - y0};
}
