// vga_ellipse: ellipses (outline and filled) and the elliptic arc.
//
// The filled ellipse of a box W by H pixels is the set of pixel centres inside
// the ellipse whose semi-axes reach the box's outer edges (W/2 and H/2), with
// at least the middle pixel(s) of every row so that it touches all four sides.
// Working in doubled coordinates keeps the centre integral, so each row's
// span is mirrored exactly and the figure is symmetric both ways. The outline
// is the part of the filled set that has a neighbour outside it, up, down,
// left or right: a closed line one pixel thin, which an arc then cuts by
// angle. Only the rows on the screen are visited, however large the box.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/vga_internal.h"

namespace vga {
namespace {

struct Span {
  int left;
  int right;  // left > right: empty
};

constexpr Span kNoSpan{1, 0};

class EllipseRows {
 public:
  EllipseRows(int x0, int y0, int x1, int y1)
      : top_(y0), bottom_(y1), centre_x2_(x0 + x1), centre_y2_(y0 + y1), width_(x1 - x0 + 1), height_(y1 - y0 + 1) {}

  Span row(int y) const {
    if (y < top_ || y > bottom_) return kNoSpan;
    long long e = std::llabs(2LL * y - centre_y2_);
    double reach = width_ * std::sqrt(static_cast<double>(height_ * height_ - e * e)) / height_;
    long long left = static_cast<long long>(std::ceil((centre_x2_ - reach) / 2.0));
    long long middle = centre_x2_ >= 0 ? centre_x2_ / 2 : -((1 - centre_x2_) / 2);
    left = std::min(left, middle);
    return Span{static_cast<int>(left), static_cast<int>(centre_x2_ - left)};
  }

 private:
  int top_;
  int bottom_;
  long long centre_x2_;
  long long centre_y2_;
  long long width_;
  long long height_;
};

void plot_run(int y, int left, int right, PixelFilter keep, const void* context) {
  left = std::max(left, 0);
  right = std::min(right, kWidth - 1);
  uint8_t colour = state.colour;
  for (int x = left; x <= right; ++x) {
    if (keep == nullptr || keep(x, y, context)) put_pixel(x, y, colour);
  }
}

bool is_empty(Span s) { return s.left > s.right; }

}  // namespace

void draw_ellipse_box(bool fill, int x0, int y0, int x1, int y1, PixelFilter keep, const void* context) {
  EllipseRows rows(x0, y0, x1, y1);
  int first = std::max(y0, 0);
  int last = std::min(y1, kHeight - 1);
  if (first > last) return;
  Span above = rows.row(first - 1);
  Span here = rows.row(first);
  for (int y = first; y <= last; ++y) {
    Span below = rows.row(y + 1);
    if (fill || is_empty(above) || is_empty(below)) {
      plot_run(y, here.left, here.right, keep, context);
    } else {
      // Inside: pixels whose neighbours on both sides and above and below
      // belong to the ellipse too.
      int inner_left = std::max({above.left, below.left, here.left + 1});
      int inner_right = std::min({above.right, below.right, here.right - 1});
      if (inner_left > inner_right) {
        plot_run(y, here.left, here.right, keep, context);
      } else {
        plot_run(y, here.left, inner_left - 1, keep, context);
        plot_run(y, inner_right + 1, here.right, keep, context);
      }
    }
    above = here;
    here = below;
  }
}

}  // namespace vga

namespace {

void draw_ellipse(short mode, int x0, int y0, int x1, int y1) {
  if (mode != kFigureOutline && mode != kFigureFill) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  constexpr int kEllipseFigure = 2;
  const vga::FigureKey key{kEllipseFigure, mode, x0, y0, x1, y1, vga::state.colour, vga::state.line_style};
  if (vga::repeats_last_figure(key)) return;
  vga::draw_ellipse_box(mode == kFigureFill, x0, y0, x1, y1, nullptr, nullptr);
  vga::frame_changed();
  vga::remember_figure(key);
}

// The sweep of an arc, counter-clockwise on the screen from the start ray to
// the end ray, as directions with y upward in doubled pixel units around the
// box's centre.
struct Sweep {
  long long centre_x2;
  long long centre_y2;
  double start_x, start_y;
  double end_x, end_y;
  double turn;  // cross product of start and end: > 0 less than half a turn
  bool whole;   // start and end on the same ray
};

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool in_sweep(int x, int y, const void* context) {
  const Sweep& s = *static_cast<const Sweep*>(context);
  if (s.whole) return true;
  double vx = static_cast<double>(2LL * x - s.centre_x2);
  double vy = static_cast<double>(s.centre_y2 - 2LL * y);
  if (vx == 0.0 && vy == 0.0) return true;
  bool after_start = cross(s.start_x, s.start_y, vx, vy) >= 0.0;
  bool before_end = cross(vx, vy, s.end_x, s.end_y) >= 0.0;
  if (s.turn > 0.0) return after_start && before_end;
  if (s.turn < 0.0) return after_start || before_end;
  return after_start;  // exactly half a turn
}

// The direction from the centre towards a mapped point, scaled into [-1, 1]
// so that products cannot overflow; the centre itself points along +x.
void direction(double px, double py, const Sweep& s, double* dx, double* dy) {
  px = std::clamp(px, -vga::kFarAway, vga::kFarAway);
  py = std::clamp(py, -vga::kFarAway, vga::kFarAway);
  double vx = 2.0 * px - static_cast<double>(s.centre_x2);
  double vy = static_cast<double>(s.centre_y2) - 2.0 * py;
  double size = std::max(std::fabs(vx), std::fabs(vy));
  if (size == 0.0) {
    *dx = 1.0;
    *dy = 0.0;
    return;
  }
  *dx = vx / size;
  *dy = vy / size;
}

}  // namespace

void gfx_ellipse(short mode, short x1, short y1, short x2, short y2) { draw_ellipse(mode, x1, y1, x2, y2); }

void gfx_ellipse_w(short mode, double x1, double y1, double x2, double y2) {
  int px1, py1, px2, py2;
  if (!vga::map_point(x1, y1, &px1, &py1, vga::CellSlot::kFirstCorner) ||
      !vga::map_point(x2, y2, &px2, &py2, vga::CellSlot::kSecondCorner)) {
    return;
  }
  draw_ellipse(mode, px1, py1, px2, py2);
}

void gfx_arc_w(double x1, double y1, double x2, double y2, double xs, double ys, double xe, double ye) {
  int px1, py1, px2, py2;
  if (!vga::map_point(x1, y1, &px1, &py1, vga::CellSlot::kFirstCorner) ||
      !vga::map_point(x2, y2, &px2, &py2, vga::CellSlot::kSecondCorner)) {
    return;
  }
  double sx = vga::window_to_pixel_x(xs);
  double sy = vga::window_to_pixel_y(ys);
  double ex = vga::window_to_pixel_x(xe);
  double ey = vga::window_to_pixel_y(ye);
  if (std::isnan(sx) || std::isnan(sy) || std::isnan(ex) || std::isnan(ey)) return;
  if (px1 > px2) std::swap(px1, px2);
  if (py1 > py2) std::swap(py1, py2);

  Sweep sweep{};
  sweep.centre_x2 = static_cast<long long>(px1) + px2;
  sweep.centre_y2 = static_cast<long long>(py1) + py2;
  direction(sx, sy, sweep, &sweep.start_x, &sweep.start_y);
  direction(ex, ey, sweep, &sweep.end_x, &sweep.end_y);
  sweep.turn = cross(sweep.start_x, sweep.start_y, sweep.end_x, sweep.end_y);
  double along = sweep.start_x * sweep.end_x + sweep.start_y * sweep.end_y;
  sweep.whole = sweep.turn == 0.0 && along > 0.0;
  vga::draw_ellipse_box(false, px1, py1, px2, py2, in_sweep, &sweep);
  vga::frame_changed();
}
