#include "view/scene.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "base/colour_roles.h"
#include "base/records.h"
#include "machining/ogive_profile.h"
#include "machining/pass_positions.h"
#include "platform/crt.h"
#include "platform/vga.h"
#include "view/draw_helpers.h"
#include "view/label_stamp.h"

namespace {

constexpr uint16_t kDotted = 0xAAAA;

bool same_bits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// One segment per axial step, mirrored below the axis, from the tip to the
// last step that is not left of the window.
//
// Beyond the ogive length the radius is the stock radius at every step, and
// near the base it may repeat from step to step: such a run of level
// segments is drawn as the one level line it makes up. In the solid style
// a level line sets the same pixels as its pieces, and every segment has
// the same colour, so the picture is the one the single steps draw; a fine
// step (dxd 1e-6 makes millions of them) no longer costs millions of lines.
//
// Each segment starts where the one before it ended, so the outline is one
// polyline above the axis and its mirror below. Its points are gathered a
// chunk at a time and each chunk is drawn as two polylines, above and then
// below: every segment is still drawn, in the same colour, so the pixels are
// those of drawing the two halves step by step, and each point is mapped to
// the screen once instead of twice.
constexpr int kOutlineChunk = 512;

struct OutlineChunk {
  explicit OutlineChunk(const SceneSink& to) : sink(to) {}
  const SceneSink& sink;
  float xs[kOutlineChunk];
  float above[kOutlineChunk];
  float below[kOutlineChunk];
  int count = 0;
};

// Draws what the chunk holds; its last point starts the next chunk.
void draw_outline_chunk(OutlineChunk& chunk) {
  chunk.sink.polyline(chunk.sink.context, chunk.xs, chunk.above, chunk.count, kFrameColour);
  chunk.sink.polyline(chunk.sink.context, chunk.xs, chunk.below, chunk.count, kFrameColour);
  if (chunk.count == 0) return;
  const int last = chunk.count - 1;
  chunk.xs[0] = chunk.xs[last];
  chunk.above[0] = chunk.above[last];
  chunk.below[0] = chunk.below[last];
  chunk.count = 1;
}

void add_outline_point(OutlineChunk& chunk, float x, float r) {
  if (chunk.count == kOutlineChunk) draw_outline_chunk(chunk);
  chunk.xs[chunk.count] = x;
  chunk.above[chunk.count] = r;
  chunk.below[chunk.count] = -r;
  ++chunk.count;
}

void clear_screen(void*) { gfx_clear_screen(0); }

void set_screen_line_style(void*, uint16_t mask) { gfx_set_line_style(mask); }

void draw_screen_rect(void*, double x1, double y1, double x2, double y2, int16_t colour) {
  draw_rect(x1, y1, x2, y2, colour, 0);
}

void draw_screen_line(void*, double x1, double y1, double x2, double y2, int16_t colour) {
  draw_line(x1, y1, x2, y2, colour);
}

void draw_screen_polyline(void*, const float* xs, const float* ys, int count, int16_t colour) {
  draw_polyline(xs, ys, count, colour);
}

void draw_screen_label(void*, const char* text, double x, double y, int16_t colour, uint8_t centre, uint8_t raise) {
  draw_label(text, x, y, colour, centre, raise);
}

// The screen's sink: the drawing helpers, which keep their state in the
// graphics library.
constexpr SceneSink kScreen = {clear_screen,         set_screen_line_style, draw_screen_rect, draw_screen_line,
                               draw_screen_polyline, draw_screen_label,     nullptr,          true};

// The steps of the outline over the ogive and their pixels, when the radius
// never falls from the tip to the base. Between two steps whose points
// fall on the same pixels (along the axis, above it and below it) every
// step in between falls on them too: the positions only move away from
// the tip, the radius never falls there, and the window mapping is
// monotonic. Every segment between such steps is then the one dot both
// halves already have, so only steps where a pixel changes are looked at,
// found by halving, and the segment from one end to the other stands for
// all of them. The picture is the one the steps draw one by one; a fine
// step (dxd 1e-6 makes a million over the ogive) no longer costs a million
// radii and segments.
struct OutlineSteps {
  const OgiveArc& arc;
  const PassPositions& positions;

  struct Pixels {
    short x = 0, above = 0, below = 0;
    bool known = false;  // mapped, and not held back at the edge of the mapping's reach
  };

  float x(int64_t step) const { return positions.at(step); }
  float radius(int64_t step) const { return arc_radius(arc, -positions.at(step)); }

  Pixels pixels(int64_t step) const {
    constexpr short kReach = 16383;  // gfx_window_to_pixel clamps beyond it
    const float at = x(step);
    const float r = radius(step);
    Pixels p;
    short x_again;
    p.known = gfx_window_to_pixel(at, r, &p.x, &p.above) && gfx_window_to_pixel(at, -r, &x_again, &p.below);
    for (const short v : {p.x, p.above, p.below}) p.known = p.known && v > -kReach && v < kReach;
    return p;
  }

  static bool same(const Pixels& a, const Pixels& b) {
    return a.known && b.known && a.x == b.x && a.above == b.above && a.below == b.below;
  }

  // Adds the steps after `first` up to `last` that the picture needs; the
  // outline ends at `first` already.
  void add_steps_after(int64_t first, const Pixels& at_first, int64_t last, const Pixels& at_last,
                       OutlineChunk& outline) const {
    if (last == first + 1 || same(at_first, at_last)) {
      add_outline_point(outline, x(last), radius(last));
      return;
    }
    const int64_t middle = first + (last - first) / 2;
    const Pixels at_middle = pixels(middle);
    add_steps_after(first, at_first, middle, at_middle, outline);
    add_steps_after(middle, at_middle, last, at_last, outline);
  }
};

bool outline_shortcut = true;

// The outline by the rule: every step, runs of level steps merged.
void add_every_step(const OgiveArc& arc, OutlineChunk& outline) {
  const float dxd = job_params.dxd;
  float x = -dxd;
  float prev_x = 0;
  float prev_r = 0;
  float level_start = 0;  // where the run of level segments up to prev_x began
  while (x >= view_frame.x_left) {
    const float r = arc_radius(arc, -x);
    if (!same_bits(r, prev_r)) {
      if (!same_bits(level_start, prev_x)) add_outline_point(outline, prev_x, prev_r);
      add_outline_point(outline, x, r);
      level_start = x;
    }
    prev_x = x;
    prev_r = r;
    x = static_cast<float>(static_cast<long double>(x) - dxd);
  }
  if (!same_bits(level_start, prev_x)) add_outline_point(outline, prev_x, prev_r);
}

// The same picture from the steps where a pixel changes. The steps are the
// pass positions (x from 0 down by dxd) as far as the window's left edge;
// those beyond the ogive's length all stand at the stock radius, one level
// line from the first to the last.
void add_steps_that_show(const OgiveArc& arc, OutlineChunk& outline) {
  const double x_left = view_frame.x_left;
  if (!(x_left < 0)) return;  // no step reaches the window
  const PassPositions positions(job_params.dxd, largest_float_within(-x_left));
  const int64_t last = positions.count() - 1;  // the steps are 1 to last
  if (last < 1) return;
  const int64_t beyond =
      std::max<int64_t>(positions.first_pass_where([&arc](float x) { return -x > arc.oglength; }), 1);
  const OutlineSteps steps{arc, positions};
  const int64_t over_ogive = std::min(beyond - 1, last);
  if (over_ogive >= 1) {
    add_outline_point(outline, steps.x(1), steps.radius(1));
    if (over_ogive > 1) steps.add_steps_after(1, steps.pixels(1), over_ogive, steps.pixels(over_ogive), outline);
  }
  if (beyond <= last) {
    add_outline_point(outline, steps.x(beyond), steps.radius(beyond));
    if (last > beyond) add_outline_point(outline, steps.x(last), steps.radius(last));
  }
}

}  // namespace

void use_outline_shortcut(bool on) { outline_shortcut = on; }

// The shortcut needs the radius never to fall over the ogive; where it may
// (a square root of a negative number gives 0 and reports it, once for every
// step), the outline takes every step. It is for a sink of screen pixels
// alone: the steps where a screen pixel changes say nothing of a finer
// drawing, so another sink (the shop sheet's paper) is told every step.
void trace_ogive_outline(const SceneSink& sink) {
  const OgiveArc arc = ogive_arc();
  OutlineChunk outline(sink);
  add_outline_point(outline, 0, 0);
  if (sink.screen_pixels && outline_shortcut && arc.never_falls) {
    add_steps_that_show(arc, outline);
  } else {
    add_every_step(arc, outline);
  }
  draw_outline_chunk(outline);
}

void trace_scene(const SceneSink& sink) {
  const ViewFrame& v = view_frame;
  const JobParams& job = job_params;
  const double r = job.stock_radius;
  sink.clear(sink.context);
  sink.rect(sink.context, v.x_left, v.y_bottom, v.x_right, v.y_top, kFrameColour);
  sink.line_style(sink.context, kDotted);
  sink.line(sink.context, v.x_left, 0, v.x_right, 0, kFrameColour);
  sink.line(sink.context, v.x_left, r, v.x_right, r, kStockColour);
  sink.line(sink.context, v.x_left, -r, v.x_right, -r, kStockColour);
  sink.line(sink.context, 0, -r, 0, 1.5 * r, kStockColour);
  sink.line_style(sink.context, kSolidLine);
  sink.label(sink.context, "x=0", 0, 1.5 * r, kLabelColour, 1, 1);

  const double label_x = v.x_left + 0.05 * v.width;
  crt_snprintf(readout_buffer, sizeof readout_buffer, "stock diam = %.3f", static_cast<double>(job.ds));
  sink.label(sink.context, readout_buffer, label_x, 3.0 * r, kLabelColour, 0, 0);
  if (job.toolt != 0) {
    crt_snprintf(readout_buffer, sizeof readout_buffer, "tool width = %.3f", static_cast<double>(job.wt));
  } else {
    crt_snprintf(readout_buffer, sizeof readout_buffer, "tool diameter = %.3f", static_cast<double>(job.wt));
  }
  sink.label(sink.context, readout_buffer, label_x, 2.8 * r, kLabelColour, 0, 0);
  crt_snprintf(readout_buffer, sizeof readout_buffer, "axial step = %.3f", static_cast<double>(job.dxd));
  sink.label(sink.context, readout_buffer, label_x, 2.6 * r, kLabelColour, 0, 0);

  trace_ogive_outline(sink);
}

void draw_scene() { trace_scene(kScreen); }

void draw_ogive_outline() { trace_ogive_outline(kScreen); }
