#include "view/scene.h"

#include <bit>
#include <cstdint>

#include "base/colour_roles.h"
#include "base/records.h"
#include "machining/ogive_profile.h"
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
  chunk.sink.polyline(chunk.xs, chunk.above, chunk.count, kFrameColour);
  chunk.sink.polyline(chunk.xs, chunk.below, chunk.count, kFrameColour);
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

void clear_screen() { gfx_clear_screen(0); }

void set_screen_line_style(uint16_t mask) { gfx_set_line_style(mask); }

void draw_screen_rect(double x1, double y1, double x2, double y2, int16_t colour) {
  draw_rect(x1, y1, x2, y2, colour, 0);
}

constexpr SceneSink kScreen = {clear_screen, set_screen_line_style, draw_screen_rect,
                               draw_line,    draw_polyline,         draw_label};

}  // namespace

void trace_ogive_outline(const SceneSink& sink) {
  const float dxd = job_params.dxd;
  float x = -dxd;
  float prev_x = 0;
  float prev_r = 0;
  float level_start = 0;  // where the run of level segments up to prev_x began
  const OgiveArc arc = ogive_arc();
  OutlineChunk outline(sink);
  add_outline_point(outline, prev_x, prev_r);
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
  draw_outline_chunk(outline);
}

void trace_scene(const SceneSink& sink) {
  const ViewFrame& v = view_frame;
  const JobParams& job = job_params;
  const double r = job.stock_radius;
  sink.clear();
  sink.rect(v.x_left, v.y_bottom, v.x_right, v.y_top, kFrameColour);
  sink.line_style(kDotted);
  sink.line(v.x_left, 0, v.x_right, 0, kFrameColour);
  sink.line(v.x_left, r, v.x_right, r, kStockColour);
  sink.line(v.x_left, -r, v.x_right, -r, kStockColour);
  sink.line(0, -r, 0, 1.5 * r, kStockColour);
  sink.line_style(kSolidLine);
  sink.label("x=0", 0, 1.5 * r, kLabelColour, 1, 1);

  const double label_x = v.x_left + 0.05 * v.width;
  crt_snprintf(readout_buffer, sizeof readout_buffer, "stock diam = %.3f", static_cast<double>(job.ds));
  sink.label(readout_buffer, label_x, 3.0 * r, kLabelColour, 0, 0);
  if (job.toolt != 0) {
    crt_snprintf(readout_buffer, sizeof readout_buffer, "tool width = %.3f", static_cast<double>(job.wt));
  } else {
    crt_snprintf(readout_buffer, sizeof readout_buffer, "tool diameter = %.3f", static_cast<double>(job.wt));
  }
  sink.label(readout_buffer, label_x, 2.8 * r, kLabelColour, 0, 0);
  crt_snprintf(readout_buffer, sizeof readout_buffer, "axial step = %.3f", static_cast<double>(job.dxd));
  sink.label(readout_buffer, label_x, 2.6 * r, kLabelColour, 0, 0);

  trace_ogive_outline(sink);
}

void draw_scene() { trace_scene(kScreen); }

void draw_ogive_outline() { trace_ogive_outline(kScreen); }
