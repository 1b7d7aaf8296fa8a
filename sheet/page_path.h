// Paths on the page that stay within what cairo can take. cairo keeps
// coordinates in 24.8 fixed point, a few million points at most, while a
// job's figures mapped onto paper may lie anywhere (a huge ogive beside a
// thin stock, a template many metres long): every segment is clipped to the
// room around the box it is drawn in before cairo sees it, and what is not
// finite is left out.
#pragma once

#include <cairo.h>

#include "sheet/sheet_layout.h"

// A path builder for one box: segments, polylines and circles clipped to
// the box grown by a margin (so line ends and widths outside it are cut by
// the box's own clip, not by this one).
class PagePath {
 public:
  PagePath(cairo_t* cr, const SheetBox& box, double margin);

  // A segment from (x1, y1) to (x2, y2): continues the current line when it
  // starts where the last one ended, else starts a new one.
  void segment(double x1, double y1, double x2, double y2);
  // Ends the current line: the next segment starts a new one even where the
  // last one ended.
  void break_line() { pen_down_ = false; }
  // A circle about (cx, cy); one too large for cairo is drawn as the chords
  // of its part near the box, none more than kFlatness off the arc.
  void circle(double cx, double cy, double radius);

  static constexpr double kFlatness = 0.02;  // points: far below a printer's dot

 private:
  bool clip(double* x1, double* y1, double* x2, double* y2) const;

  cairo_t* cr_;
  double left_, top_, right_, bottom_;
  bool pen_down_ = false;
  double pen_x_ = 0, pen_y_ = 0;
};
