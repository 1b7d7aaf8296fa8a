// vga_cells: the pixel cells of the window mapping. A long job maps window
// coordinates that move by a hair from one call to the next (the tool's
// edges at every pass), and nearly all of them land on the pixel of the
// call before; a cell that knows the whole range of coordinates mapping to
// its pixel answers with two comparisons instead of the mapping's
// division.
//
// The range is found with the mapping itself: from a coordinate on the
// pixel, steps over the doubles that double in length until one leaves
// the pixel, then halving back to the last one on it, on either side. The
// mapping is monotonic, so the coordinates of one pixel are one unbroken
// run of doubles and its two ends bound it.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/vga_internal.h"

namespace vga {
namespace {

// The doubles in order as integers: -0.0 and 0.0 are both 0, the
// infinities the ends; no NaN lies between them.
constexpr int64_t kInfinityKey = 0x7FF0000000000000;

int64_t ordered_key(double v) {
  int64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits < 0 ? -(bits & INT64_MAX) : bits;
}

double from_ordered_key(int64_t key) {
  const int64_t bits = key < 0 ? (-key) | INT64_MIN : key;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The key `distance` from `from` towards `direction` (+1 or -1), which
// lies between the infinities: in unsigned arithmetic, so that a distance
// beyond the reach of a signed one is taken exactly.
int64_t key_at(int64_t from, int direction, uint64_t distance) {
  const auto base = static_cast<uint64_t>(from);
  return static_cast<int64_t>(direction > 0 ? base + distance : base - distance);
}

// The farthest key from `from` towards `direction` whose double still maps
// to pixel, `from` mapping to it.
int64_t end_of_pixel(int64_t from, int direction, int pixel, Axis axis) {
  const auto on_pixel = [&](uint64_t distance) {
    return pixel_within_reach(from_ordered_key(key_at(from, direction, distance)), axis) == pixel;
  };
  // No double beyond an infinity; an infinity itself is never within reach.
  const uint64_t room = direction > 0 ? static_cast<uint64_t>(kInfinityKey) - static_cast<uint64_t>(from)
                                      : static_cast<uint64_t>(from) + static_cast<uint64_t>(kInfinityKey);
  uint64_t good = 0;
  uint64_t bad = room;
  for (uint64_t step = 1; good < room; step *= 2) {
    const uint64_t probe = step < room - good ? good + step : room;
    if (!on_pixel(probe)) {
      bad = probe;
      break;
    }
    good = probe;
  }
  while (bad - good > 1) {
    const uint64_t middle = good + (bad - good) / 2;
    if (on_pixel(middle)) {
      good = middle;
    } else {
      bad = middle;
    }
  }
  return key_at(from, direction, good);
}

}  // namespace

void bound_cell(PixelCell& cell, Axis axis, double v) {
  const int64_t key = ordered_key(v);
  cell.least = from_ordered_key(end_of_pixel(key, -1, cell.pixel, axis));
  cell.greatest = from_ordered_key(end_of_pixel(key, +1, cell.pixel, axis));
  cell.bounded = true;
}

// Beyond reach the mapping snaps and clamps in double first.
bool map_far_point(double x, double y, int* px, int* py) {
  const double sx = snap(window_to_pixel_x(x));
  const double sy = snap(window_to_pixel_y(y));
  if (std::isnan(sx) || std::isnan(sy)) return false;
  *px = clamp_to_int(sx, kBoxLimit);
  *py = clamp_to_int(sy, kBoxLimit);
  return true;
}

}  // namespace vga
