// vga_fill: flood fill up to a boundary colour.
//
// A scanline fill with an explicit stack: a whole row run is painted at once
// and only the start of each fillable run above and below is pushed, so the
// stack stays far smaller than the area. Pixels already painted are marked,
// because the drawing colour may equal neither the boundary nor the old
// colour and so cannot tell filled from unfilled by itself. The marks and the
// stack are kept between calls; a fill allocates only while its stack first
// grows.
#include <cstring>
#include <vector>

#include "platform/vga_internal.h"

namespace {

using vga::kHeight;
using vga::kWidth;
using vga::state;

uint8_t visited[kWidth * kHeight];
std::vector<int> pending;  // pixel offsets y * kWidth + x

void flood(int x, int y, short boundary) {
  if (!vga::on_screen(x, y)) return;
  const uint8_t stop = static_cast<uint8_t>(boundary & 15);
  uint8_t* pixels = vga::screen;
  if (pixels[y * kWidth + x] == stop) return;

  auto fillable = [&](int offset) { return pixels[offset] != stop && !visited[offset]; };
  std::memset(visited, 0, sizeof visited);
  pending.clear();
  pending.push_back(y * kWidth + x);
  const uint8_t colour = state.colour;

  while (!pending.empty()) {
    int seed = pending.back();
    pending.pop_back();
    if (!fillable(seed)) continue;
    int row = seed / kWidth;
    int row_start = row * kWidth;
    int left = seed;
    while (left > row_start && fillable(left - 1)) --left;
    int right = seed;
    while (right < row_start + kWidth - 1 && fillable(right + 1)) ++right;
    for (int i = left; i <= right; ++i) {
      visited[i] = 1;
      pixels[i] = colour;
    }
    for (int neighbour : {row - 1, row + 1}) {
      if (neighbour < 0 || neighbour >= kHeight) continue;
      int shift = (neighbour - row) * kWidth;
      for (int i = left + shift; i <= right + shift;) {
        if (!fillable(i)) {
          ++i;
          continue;
        }
        pending.push_back(i);
        while (i <= right + shift && fillable(i)) ++i;
      }
    }
  }
  vga::frame_changed();
}

}  // namespace

void gfx_flood_fill(short x, short y, short boundary) { flood(x, y, boundary); }

void gfx_flood_fill_w(double x, double y, short boundary) {
  int px, py;
  if (vga::map_point(x, y, &px, &py, vga::CellSlot::kPoint)) flood(px, py, boundary);
}
