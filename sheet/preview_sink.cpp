#include "sheet/preview_sink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/colour_roles.h"
#include "base/records.h"
#include "machining/pass_schedule.h"
#include "sheet/page_path.h"
#include "sheet/sheet_text.h"
#include "view/scene.h"
#include "view/view_setup.h"

namespace {

constexpr double kScreenWidth = 640, kScreenHeight = 480;
constexpr int kToolsPerStroke = 256;  // tools are stroked in batches: one path each, not one per tool

// The picture being drawn, the sinks' context.
struct Canvas {
  cairo_t* cr = nullptr;
  const SheetFonts* fonts = nullptr;
  SheetBox box;
  double pixel = 1;  // one screen pixel on paper
  double scale_x = 1, scale_y = 1;
  uint16_t line_style = 0xFFFF;
  // The tools waiting for their stroke, and the last one drawn.
  int tools_in_path = 0;
  bool have_last = false;
  double last_tool[4] = {};
  bool last_flat = false;
  std::vector<SheetBox> labels;  // where the labels so far stand
  PreviewColours colours = PreviewColours::kPaper;
};

bool overlap(const SheetBox& a, const SheetBox& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

double page_x(const Canvas& canvas, double x) { return canvas.box.x + (x - view_frame.x_left) * canvas.scale_x; }
double page_y(const Canvas& canvas, double y) { return canvas.box.y + (view_frame.y_top - y) * canvas.scale_y; }

// The screen's colours for paper: the black background is the paper's
// white, and a pale colour (the white lines, the yellow tools) is darkened
// until it stands out on white, keeping its hue, so the tools are still
// told apart from the outline and the stock. Greys go to black.
constexpr double kDarkestPaperLuminance = 0.42;

void set_colour(const Canvas& canvas, int16_t colour) {
  if (canvas.colours == PreviewColours::kScreen) {
    const uint32_t entry = standard_palette_entry(colour);
    cairo_set_source_rgb(canvas.cr, (entry & 0x3F) / 63.0, ((entry >> 8) & 0x3F) / 63.0, ((entry >> 16) & 0x3F) / 63.0);
    return;
  }
  if (colour == kBackgroundColour) {
    cairo_set_source_rgb(canvas.cr, 1, 1, 1);
    return;
  }
  const uint32_t entry = standard_palette_entry(colour);
  double r = (entry & 0x3F) / 63.0, g = ((entry >> 8) & 0x3F) / 63.0, b = ((entry >> 16) & 0x3F) / 63.0;
  if (r == g && g == b) r = g = b = 0;
  const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  if (luminance > kDarkestPaperLuminance) {
    const double darken = kDarkestPaperLuminance / luminance;
    r *= darken, g *= darken, b *= darken;
  }
  cairo_set_source_rgb(canvas.cr, r, g, b);
}

// The 16-pixel line style as cairo's dashes: runs of set and clear bits
// from bit 15 on, the pattern turned to start with a set run and the
// turn made up by the offset. False when the style sets no pixel.
bool apply_line_style(const Canvas& canvas) {
  const uint16_t mask = canvas.line_style;
  if (mask == 0) return false;
  if (mask == 0xFFFF) {
    cairo_set_dash(canvas.cr, nullptr, 0, 0);
    cairo_set_line_cap(canvas.cr, CAIRO_LINE_CAP_ROUND);
    return true;
  }
  int lead = 0;  // clear bits before the first set one
  while (((mask >> (15 - lead)) & 1) == 0) lead++;
  double dashes[16];
  int count = 0;
  int run = 0;
  bool set = true;
  for (int k = 0; k < 16; k++) {
    const bool bit = ((mask >> (15 - (lead + k) % 16)) & 1) != 0;
    if (bit != set) {
      dashes[count++] = run * canvas.pixel;
      run = 0;
      set = bit;
    }
    run++;
  }
  dashes[count++] = run * canvas.pixel;
  cairo_set_dash(canvas.cr, dashes, count, (16 - lead) % 16 * canvas.pixel);
  cairo_set_line_cap(canvas.cr, CAIRO_LINE_CAP_BUTT);
  return true;
}

void stroke(const Canvas& canvas, int16_t colour) {
  if (apply_line_style(canvas)) {
    set_colour(canvas, colour);
    cairo_stroke(canvas.cr);
  } else {
    cairo_new_path(canvas.cr);
  }
}

PagePath page_path(const Canvas& canvas) { return PagePath(canvas.cr, canvas.box, 4 * canvas.pixel); }

void paper_clear(void* context) {
  const Canvas& canvas = *static_cast<const Canvas*>(context);
  set_colour(canvas, kBackgroundColour);
  cairo_rectangle(canvas.cr, canvas.box.x, canvas.box.y, canvas.box.width, canvas.box.height);
  cairo_fill(canvas.cr);
}

void paper_line_style(void* context, uint16_t mask) { static_cast<Canvas*>(context)->line_style = mask; }

void outline_rect(PagePath& path, double x1, double y1, double x2, double y2) {
  path.segment(x1, y1, x2, y1);
  path.segment(x2, y1, x2, y2);
  path.segment(x2, y2, x1, y2);
  path.segment(x1, y2, x1, y1);
  path.break_line();
}

void paper_rect(void* context, double x1, double y1, double x2, double y2, int16_t colour) {
  const Canvas& canvas = *static_cast<const Canvas*>(context);
  PagePath path = page_path(canvas);
  outline_rect(path, page_x(canvas, x1), page_y(canvas, y1), page_x(canvas, x2), page_y(canvas, y2));
  stroke(canvas, colour);
}

void paper_line(void* context, double x1, double y1, double x2, double y2, int16_t colour) {
  const Canvas& canvas = *static_cast<const Canvas*>(context);
  page_path(canvas).segment(page_x(canvas, x1), page_y(canvas, y1), page_x(canvas, x2), page_y(canvas, y2));
  stroke(canvas, colour);
}

// Each point that lies within kFlatness of the last one kept is left out,
// but for the polyline's last point, so the line drawn is never farther
// than that from the one handed on.
void paper_polyline(void* context, const float* xs, const float* ys, int count, int16_t colour) {
  if (count < 2) return;
  const Canvas& canvas = *static_cast<const Canvas*>(context);
  PagePath path = page_path(canvas);
  double kept_x = page_x(canvas, xs[0]), kept_y = page_y(canvas, ys[0]);
  for (int k = 1; k < count; k++) {
    const double x = page_x(canvas, xs[k]), y = page_y(canvas, ys[k]);
    if (k < count - 1 && std::hypot(x - kept_x, y - kept_y) < PagePath::kFlatness) continue;
    path.segment(kept_x, kept_y, x, y);
    kept_x = x, kept_y = y;
  }
  stroke(canvas, colour);
}

// The label as the screen stamps it: a box of 8 pixels a character and one
// more, 17 pixels tall, in the background colour, the text in 8x16 cells
// from its top left corner; at most 80 characters' room.
void paper_label(void* context, const char* text, double x, double y, int16_t colour, uint8_t centre, uint8_t raise) {
  Canvas& canvas = *static_cast<Canvas*>(context);
  const size_t n = std::strlen(text);
  const ViewFrame& v = view_frame;
  if (centre != 0) x -= (static_cast<double>(n) - 1) * 4 * v.width / kScreenWidth;
  if (raise != 0) y += 7 * v.height / kScreenHeight;
  double left = page_x(canvas, x), top = page_y(canvas, y);
  const double p = canvas.pixel;
  const double width = (n < 80 ? 8.0 * n + 1 : 640) * p, height = 17 * p;
  const SheetBox& b = canvas.box;
  if (!(left < b.right() && left + width > b.x && top < b.bottom() && top + height > b.y)) return;
  // On paper a label that runs past the picture's edge is moved inside it,
  // whole, rather than cut ("x=0" at the end face).
  left = std::max(b.x, std::min(left, b.right() - width));
  top = std::max(b.y, std::min(top, b.bottom() - height));
  // Nor do labels cover each other, as the screen's do on a slender job,
  // whose window is so wide that their rows are closer than a label is
  // high: a label that would is set just below the one in its way.
  for (size_t moved = 0; moved <= canvas.labels.size(); moved++) {
    const SheetBox here{left, top, width, height};
    const auto in_way = std::find_if(canvas.labels.begin(), canvas.labels.end(),
                                     [&](const SheetBox& placed) { return overlap(here, placed); });
    if (in_way == canvas.labels.end()) break;
    top = in_way->bottom();
  }
  canvas.labels.push_back(SheetBox{left, top, width, height});
  cairo_t* cr = canvas.cr;
  cairo_save(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip_preserve(cr);
  set_colour(canvas, kBackgroundColour);
  cairo_fill(cr);
  cairo_set_font_face(cr, canvas.fonts->mono);
  cairo_set_font_size(cr, 1);
  cairo_text_extents_t cell;
  cairo_text_extents(cr, "0", &cell);
  cairo_set_font_size(cr, 8 * p / cell.x_advance);
  set_colour(canvas, colour);
  cairo_move_to(cr, left, top + 12 * p);
  cairo_show_text(cr, printable_text(text).c_str());
  cairo_restore(cr);
}

constexpr SceneSink kPaper = {paper_clear, paper_line_style, paper_rect, paper_line, paper_polyline, paper_label};

void stroke_tools(Canvas& canvas) {
  if (canvas.tools_in_path == 0) return;
  stroke(canvas, kToolColour);
  canvas.tools_in_path = 0;
}

// A tool whose every figure lies within kFlatness of the last one drawn
// adds nothing to the page.
bool same_as_last(const Canvas& canvas, bool flat, const double (&figure)[4]) {
  if (!canvas.have_last || canvas.last_flat != flat) return false;
  for (int k = 0; k < 4; k++) {
    if (!(std::fabs(figure[k] - canvas.last_tool[k]) < PagePath::kFlatness)) return false;
  }
  return true;
}

void paper_tool(void* context, const PassTool& tool) {
  if (!tool.shown) return;
  Canvas& canvas = *static_cast<Canvas*>(context);
  double figure[4];
  if (tool.flat) {
    figure[0] = page_x(canvas, tool.left), figure[1] = page_y(canvas, tool.top);
    figure[2] = page_x(canvas, tool.right), figure[3] = page_y(canvas, tool.bottom);
  } else {
    figure[0] = page_x(canvas, tool.centre_x), figure[1] = page_y(canvas, tool.centre_y);
    figure[2] = std::fabs(tool.radius * canvas.scale_x), figure[3] = 0;
  }
  if (same_as_last(canvas, tool.flat, figure)) return;
  PagePath path = page_path(canvas);
  if (tool.flat) {
    outline_rect(path, figure[0], figure[1], figure[2], figure[3]);
  } else {
    path.circle(figure[0], figure[1], figure[2]);
  }
  std::memcpy(canvas.last_tool, figure, sizeof figure);
  canvas.last_flat = tool.flat;
  canvas.have_last = true;
  if (++canvas.tools_in_path == kToolsPerStroke) stroke_tools(canvas);
}

}  // namespace

void draw_preview(cairo_t* cr, const SheetBox& box, const SheetFonts& fonts, PreviewColours colours) {
  Canvas canvas;
  canvas.colours = colours;
  canvas.cr = cr;
  canvas.fonts = &fonts;
  canvas.box = box;
  canvas.pixel = box.width / kScreenWidth;
  canvas.scale_x = box.width / (view_frame.x_right - view_frame.x_left);
  canvas.scale_y = box.height / (view_frame.y_top - view_frame.y_bottom);
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_set_line_width(cr, canvas.pixel);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SceneSink paper = kPaper;
  paper.context = &canvas;
  trace_scene(paper);
  run_pass_schedule(PassToolSink{paper_tool, &canvas}, PassRowSink{});
  stroke_tools(canvas);
  cairo_restore(cr);
}
