#include "sheet/page_path.h"

#include <algorithm>
#include <cmath>

namespace {

// Circles up to this radius go to cairo as arcs; with the box's corners
// within a few thousand points, every coordinate of such an arc is in range.
constexpr double kLargestArc = 1e5;

}  // namespace

PagePath::PagePath(cairo_t* cr, const SheetBox& box, double margin)
    : cr_(cr),
      left_(box.x - margin),
      top_(box.y - margin),
      right_(box.right() + margin),
      bottom_(box.bottom() + margin) {}

// Liang and Barsky's clipping: the part of the segment inside the rectangle,
// found as the range of its parameter t in [0, 1] that every edge allows.
bool PagePath::clip(double* x1, double* y1, double* x2, double* y2) const {
  if (!std::isfinite(*x1) || !std::isfinite(*y1) || !std::isfinite(*x2) || !std::isfinite(*y2)) return false;
  const double dx = *x2 - *x1, dy = *y2 - *y1;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  double enter = 0, leave = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {*x1 - left_, right_ - *x1, *y1 - top_, bottom_ - *y1};
  for (int k = 0; k < 4; k++) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter > leave) return false;
  }
  const double sx = *x1, sy = *y1;
  if (enter > 0) *x1 = sx + enter * dx, *y1 = sy + enter * dy;
  if (leave < 1) *x2 = sx + leave * dx, *y2 = sy + leave * dy;
  return true;
}

void PagePath::segment(double x1, double y1, double x2, double y2) {
  if (!clip(&x1, &y1, &x2, &y2)) {
    pen_down_ = false;
    return;
  }
  if (!pen_down_ || x1 != pen_x_ || y1 != pen_y_) cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  pen_down_ = true;
  pen_x_ = x2;
  pen_y_ = y2;
}

void PagePath::circle(double cx, double cy, double radius) {
  radius = std::fabs(radius);
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return;
  pen_down_ = false;
  // Nothing to draw when the circle passes the box by, or goes round it.
  const double nearest_x = std::clamp(cx, left_, right_) - cx, nearest_y = std::clamp(cy, top_, bottom_) - cy;
  const double farthest_x = std::max(std::fabs(left_ - cx), std::fabs(right_ - cx));
  const double farthest_y = std::max(std::fabs(top_ - cy), std::fabs(bottom_ - cy));
  if (std::hypot(nearest_x, nearest_y) > radius || std::hypot(farthest_x, farthest_y) < radius) return;
  if (radius <= kLargestArc) {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr_);
    return;
  }
  // A huge circle's centre lies far off the box: only the arc between the
  // directions of the box's corners can meet it.
  const double towards = std::atan2((top_ + bottom_) / 2 - cy, (left_ + right_) / 2 - cx);
  double from = M_PI, to = -M_PI;
  for (const double x : {left_, right_}) {
    for (const double y : {top_, bottom_}) {
      const double a = std::remainder(std::atan2(y - cy, x - cx) - towards, 2 * M_PI);
      from = std::min(from, a);
      to = std::max(to, a);
    }
  }
  const double step = std::sqrt(8 * kFlatness / radius);
  const int chords = static_cast<int>(std::min(1e5, std::ceil((to - from) / step)));
  double px = cx + radius * std::cos(towards + from), py = cy + radius * std::sin(towards + from);
  for (int k = 1; k <= chords; k++) {
    const double a = towards + from + (to - from) * k / chords;
    const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
    segment(px, py, x, y);
    px = x, py = y;
  }
  pen_down_ = false;
}
