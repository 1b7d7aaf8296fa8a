// vga_cells: the pixel cells of the window mapping. A long job maps window
// coordinates that move by a hair from one call to the next (the tool's
// edges at every pass), and nearly all of them land on the pixel of the
// call before; a cell that knows the whole range of coordinates mapping to
// its pixel answers with two comparisons instead of the mapping's
// division.
//
// The range is found with the mapping itself: from where the mapping put
// backwards says the pixel's edge is, steps over the doubles that double
// in length until one is on the pixel and one off it, then halving between
// them to the last one on it, on either side. The mapping is monotonic, so
// the coordinates of one pixel are one unbroken run of doubles and its two
// ends bound it.
#include <algorithm>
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
// to pixel, `from` mapping to it; `guess` (a distance from `from`) is where
// the pixel's edge is thought to be. Steps that double in length go out
// from the guess, away from `from` while they stay on the pixel, back
// towards it while they do not, until one of each is found; halving
// between the two then finds the edge.
int64_t end_of_pixel(int64_t from, int direction, int pixel, Axis axis, uint64_t guess) {
  const auto on_pixel = [&](uint64_t distance) {
    return pixel_within_reach(from_ordered_key(key_at(from, direction, distance)), axis) == pixel;
  };
  // No double beyond an infinity; an infinity itself is never within reach.
  const uint64_t room = direction > 0 ? static_cast<uint64_t>(kInfinityKey) - static_cast<uint64_t>(from)
                                      : static_cast<uint64_t>(from) + static_cast<uint64_t>(kInfinityKey);
  guess = std::min(guess, room);
  uint64_t good = 0;  // on the pixel
  uint64_t bad = room;
  if (on_pixel(guess)) {
    good = guess;
    for (uint64_t step = 1; good < room; step *= 2) {
      const uint64_t probe = step < room - good ? good + step : room;
      if (!on_pixel(probe)) {
        bad = probe;
        break;
      }
      good = probe;
    }
  } else {
    bad = guess;
    for (uint64_t step = 1; bad > 0; step *= 2) {
      const uint64_t probe = step < bad ? bad - step : 0;
      if (on_pixel(probe)) {
        good = probe;
        break;
      }
      bad = probe;
    }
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

// How far, in keys towards `direction`, the window coordinate `edge` lies
// from `from`; 0 when it lies the other way or is not a number.
uint64_t distance_towards(int64_t from, int direction, double edge) {
  if (std::isnan(edge)) return 0;
  const int64_t to = ordered_key(edge);
  if (direction > 0 ? to <= from : to >= from) return 0;
  return direction > 0 ? static_cast<uint64_t>(to) - static_cast<uint64_t>(from)
                       : static_cast<uint64_t>(from) - static_cast<uint64_t>(to);
}

// The mapping put backwards gives where the pixel's edges should lie,
// within a few steps of the doubles there as a rule; the search starts
// from them, and only the mapping itself decides.
void bound_cell(PixelCell& cell, Axis axis, double v) {
  const Window& w = state.window;
  const double start = axis == Axis::kX ? w.x_left : w.y_top;
  const double span = axis == Axis::kX ? w.x_span : w.y_span;
  const int last = (axis == Axis::kX ? kWidth : kHeight) - 1;
  const double one_edge = start + (cell.pixel - 0.5) * span / last;
  const double other_edge = start + (cell.pixel + 0.5) * span / last;
  const int64_t key = ordered_key(v);
  const double below = std::fmin(one_edge, other_edge);
  const double above = std::fmax(one_edge, other_edge);
  cell.least = from_ordered_key(end_of_pixel(key, -1, cell.pixel, axis, distance_towards(key, -1, below)));
  cell.greatest = from_ordered_key(end_of_pixel(key, +1, cell.pixel, axis, distance_towards(key, +1, above)));
  cell.bounded = true;
}

}  // namespace

int map_past_cell(PixelCell& cell, Axis axis, double v) {
  const int pixel = pixel_within_reach(v, axis);
  if (!state.shortcuts || pixel == kNoPixel) return pixel;
  if (pixel == cell.pixel && cell.least <= cell.greatest && !cell.bounded) {
    bound_cell(cell, axis, v);
  } else {
    cell = PixelCell{v, v, pixel, false};
  }
  return pixel;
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
