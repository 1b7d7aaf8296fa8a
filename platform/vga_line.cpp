// vga_line: the line rasteriser under lines and rectangle outlines.
//
// A line is rasterised by stepping its major axis; the minor coordinate at
// step i is i * minor / major rounded half up, which is what the incremental
// error of Bresenham's algorithm gives. Having a closed form per step lets a
// long line start right at the first step on the screen, with the line style
// still counted from the line's own start, so clipping neither costs time
// nor shifts the dots. A line with an end too far away for exact integer
// steps is first cut down to the screen in double.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vga_internal.h"

namespace vga {
namespace {

// Lines whose ends lie within this many pixels are rasterised exactly; the
// products in the step arithmetic stay far below 2^63.
constexpr double kExactLimit = 1 << 20;

// Farther lines are first cut down to the screen and this margin around it.
constexpr double kClipMargin = 2.0;

long long floor_div(long long a, long long b) {  // b > 0
  long long q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

bool style_dot(long long step) {
  unsigned bit = static_cast<unsigned>(step & 15);
  return ((state.line_style << bit) & 0x8000u) != 0;
}

// The pixels of the line from (x0, y0) to (x1, y1) that lie on the screen;
// `phase` is the number of style steps already taken before (x0, y0).
void raster_line(long long x0, long long y0, long long x1, long long y1, long long phase) {
  long long dx = x1 - x0;
  long long dy = y1 - y0;
  bool x_major = std::llabs(dx) >= std::llabs(dy);
  long long major_start = x_major ? x0 : y0;
  long long minor_start = x_major ? y0 : x0;
  long long major_delta = x_major ? dx : dy;
  long long minor_delta = x_major ? dy : dx;
  long long major_size = x_major ? kWidth : kHeight;
  long long minor_size = x_major ? kHeight : kWidth;
  int major_sign = major_delta < 0 ? -1 : 1;
  int minor_sign = minor_delta < 0 ? -1 : 1;
  long long n = std::llabs(major_delta);
  long long a = std::llabs(minor_delta);

  // Steps at which the major coordinate is on the screen.
  long long first = major_sign > 0 ? -major_start : major_start - (major_size - 1);
  long long last = major_sign > 0 ? major_size - 1 - major_start : major_start;
  first = std::max(first, 0LL);
  last = std::min(last, n);

  // Minor offsets k (minor = minor_start + minor_sign * k) on the screen.
  long long k_low = minor_sign > 0 ? -minor_start : minor_start - (minor_size - 1);
  long long k_high = minor_sign > 0 ? minor_size - 1 - minor_start : minor_start;
  if (n == 0 || a == 0) {
    if (k_low > 0 || k_high < 0) return;
  } else {
    // k(i) = floor((2ia + n) / 2n), so k(i) >= k_low from the step below on
    // and k(i) <= k_high up to the step below.
    first = std::max(first, ceil_div(2 * n * k_low - n, 2 * a));
    last = std::min(last, ceil_div(2 * n * (k_high + 1) - n, 2 * a) - 1);
  }
  if (first > last) return;

  uint8_t colour = state.colour;
  // Solid lines along a row or a column (every rectangle edge, the stock and
  // the centre line) set a plain run of pixels; the stepping below would
  // find the same ones one at a time.
  if (a == 0 && state.line_style == kSolidLine) {
    long long from = major_start + major_sign * (major_sign > 0 ? first : last);
    long long count = last - first + 1;
    if (x_major) {
      uint8_t* run = vga::screen + minor_start * kWidth + from;
      std::fill(run, run + count, colour);
    } else {
      uint8_t* run = vga::screen + from * kWidth + minor_start;
      for (long long i = 0; i < count; ++i) run[i * kWidth] = colour;
    }
    return;
  }
  long long two_n = std::max(2 * n, 1LL);
  long long numerator = 2 * first * a + n;
  long long k = numerator / two_n;
  long long remainder = numerator % two_n;
  const bool solid = state.line_style == kSolidLine;
  for (long long i = first; i <= last; ++i) {
    if (solid || style_dot(i + phase)) {
      long long major = major_start + major_sign * i;
      long long minor = minor_start + minor_sign * k;
      int x = static_cast<int>(x_major ? major : minor);
      int y = static_cast<int>(x_major ? minor : major);
      put_pixel(x, y, colour);
    }
    remainder += 2 * a;
    if (remainder >= two_n) {
      remainder -= two_n;
      ++k;
    }
  }
}

bool within_exact_limit(double v) { return v >= -kExactLimit && v <= kExactLimit; }

struct Point {
  double x;
  double y;
};

constexpr double kLeftEdge = -kClipMargin;
constexpr double kRightEdge = kWidth - 1 + kClipMargin;
constexpr double kTopEdge = -kClipMargin;
constexpr double kBottomEdge = kHeight - 1 + kClipMargin;

enum : int { kLeftOf = 1, kRightOf = 2, kAbove = 4, kBelow = 8 };

int outcode(Point p) {
  return (p.x < kLeftEdge ? kLeftOf : 0) | (p.x > kRightEdge ? kRightOf : 0) | (p.y < kTopEdge ? kAbove : 0) |
         (p.y > kBottomEdge ? kBelow : 0);
}

// Moves p along the line towards q onto x = bound (which lies between them),
// interpolating from whichever end is nearer the bound: the other end may be
// astronomically far, and only a short distance keeps its digits.
void move_to_x(Point* p, Point q, double bound) {
  Point near = std::fabs(bound - p->x) <= std::fabs(bound - q.x) ? *p : q;
  double y = near.y + (bound - near.x) / (q.x - p->x) * (q.y - p->y);
  *p = Point{bound, y};
}

void move_to_y(Point* p, Point q, double bound) {
  Point near = std::fabs(bound - p->y) <= std::fabs(bound - q.y) ? *p : q;
  double x = near.x + (bound - near.y) / (q.y - p->y) * (q.x - p->x);
  *p = Point{x, bound};
}

// Cohen-Sutherland: brings p onto the screen's margin box along the line to q,
// or says that the line misses the box.
bool clip_end(Point* p, Point q) {
  for (int round = 0; round < 4; ++round) {
    int code = outcode(*p);
    if (code == 0) return true;
    if (code & outcode(q)) return false;
    if (code & kLeftOf) {
      move_to_x(p, q, kLeftEdge);
    } else if (code & kRightOf) {
      move_to_x(p, q, kRightEdge);
    } else if (code & kAbove) {
      move_to_y(p, q, kTopEdge);
    } else {
      move_to_y(p, q, kBottomEdge);
    }
  }
  return outcode(*p) == 0;
}

}  // namespace

void draw_styled_line(double x0, double y0, double x1, double y1) {
  if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return;
  // A line shorter than a pixel is its first dot; the outline of a fine
  // step is made of millions of them.
  if (x0 == x1 && y0 == y1) {
    if (x0 >= 0 && x0 < kWidth && y0 >= 0 && y0 < kHeight && style_dot(0)) {
      put_pixel(static_cast<int>(x0), static_cast<int>(y0), state.colour);
    }
    return;
  }
  if (within_exact_limit(x0) && within_exact_limit(y0) && within_exact_limit(x1) && within_exact_limit(y1)) {
    raster_line(static_cast<long long>(x0), static_cast<long long>(y0), static_cast<long long>(x1),
                static_cast<long long>(y1), 0);
    return;
  }
  Point start{x0, y0};
  Point end{x1, y1};
  if (!clip_end(&start, end) || !clip_end(&end, start)) return;
  double cx0 = snap(start.x);
  double cy0 = snap(start.y);
  double cx1 = snap(end.x);
  double cy1 = snap(end.y);
  bool x_major = std::fabs(x1 - x0) >= std::fabs(y1 - y0);
  double skipped = x_major ? std::fabs(cx0 - x0) : std::fabs(cy0 - y0);
  long long phase = static_cast<long long>(std::fmod(skipped, 16.0));
  raster_line(static_cast<long long>(cx0), static_cast<long long>(cy0), static_cast<long long>(cx1),
              static_cast<long long>(cy1), phase);
}

}  // namespace vga
