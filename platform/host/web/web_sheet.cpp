/*
 * Builds the shop sheet of a job as one piece of HTML: the preview as an SVG picture beside the
 * job's values, the table of passes, and on request a full-size template cut into page tiles.
 * shop_sheet_page reads the job first, because job_params feeds the steps after it, then frames
 * the view, because the SVG coordinates come from view_frame. The scene and the pass schedule are
 * not drawn here directly: they call sink functions, which get an Svg or a Table back through a
 * context pointer and append text to it. The schedule runs twice, once for the tools in the
 * picture and once for the table's rows. A job or template that is refused gives an empty string,
 * never a partial page.
 */
#include "platform/host/web/web_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "base/colour_roles.h"
#include "base/records.h"
#include "job/job_line_flags.h"
#include "job/job_reader.h"
#include "machining/ogive_profile.h"
#include "machining/pass_schedule.h"
#include "machining/pass_steps.h"
#include "machining/schedule_report.h"
#include "platform/crt.h"
#include "view/scene.h"
#include "view/view_setup.h"

namespace {

// The picture's size in SVG units, one to a screen pixel. The viewBox, the background rectangle
// and the widest label repeat 640 and 480 as literals, so they have to change together.
constexpr double kWidth = 640, kHeight = 480;
constexpr double kFlatness = 0.05;  // screen pixels: closer points and tools add nothing on paper
constexpr double kRoom = 4;         // beyond the picture's edge, what is clipped away
constexpr int64_t kMostTemplatePages = 10000;

// Text as HTML: the markup characters as entities, bytes beyond ASCII as
// the characters of the same number (the job file's bytes are Latin-1 to a
// browser), controls as '?'.
std::string html_text(const std::string& text) {
  std::string out;
  // Read as unsigned char so that bytes from 0x80 up compare as large and print as 128 to 255:
  // byte 0xE9 becomes the character reference 233, where a signed char would give a negative
  // number.
  for (const unsigned char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c < 0x20 || c == 0x7F) {
      out += '?';
    } else if (c >= 0x80) {
      out += "&#" + std::to_string(c) + ";";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Text inside a CSS string (the page header of every printed page).
std::string css_text(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    // The '<' is escaped too, because this text stands inside a style element, which a closing tag
    // in the title would end early.
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c >= 0x80 || c == '<') {
      char escaped[8];
      // The space after the hex digits ends the CSS escape and is swallowed with it; without it a
      // following letter such as 'a' would be read as one more digit.
      std::snprintf(escaped, sizeof escaped, "\\%X ", c < 0x20 || c == 0x7F ? '?' : c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Three decimals, cut off after 31 characters; the preview's callers clip or test their
// coordinates before they come here.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string colour_of(int16_t colour) {
  // Each channel is six bits, red lowest, then green and blue a byte apart. It is scaled from
  // 0..63 to 0..255, and the 31 added rounds to nearest: 63 gives 255, and 32 gives 8191 / 63 =
  // 130.
  const uint32_t entry = standard_palette_entry(colour);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", ((entry & 0x3F) * 255 + 31) / 63,
                (((entry >> 8) & 0x3F) * 255 + 31) / 63, (((entry >> 16) & 0x3F) * 255 + 31) / 63);
  return text;
}

// The preview being drawn, the sinks' context.
struct Svg {
  std::string out;
  // Picture units per view unit, set by preview_svg from view_frame before any sink function runs.
  double scale_x = 1, scale_y = 1;
  uint16_t line_style = 0xFFFF;
  std::string tools;  // one path for every tool
  bool have_last = false;
  bool last_flat = false;
  // The last figure accepted by svg_tool, in picture units: left, top, right and bottom of a flat
  // tool, or centre x, centre y, radius and 0 of a round one. It means something only while
  // have_last is set.
  double last_tool[4] = {};
};

// x_left lands on 0 and x_right on 640. The y of svg_y is turned over, y_top landing on 0, since
// SVG counts y downward.
double svg_x(const Svg& svg, double x) { return (x - view_frame.x_left) * svg.scale_x; }
double svg_y(const Svg& svg, double y) { return (view_frame.y_top - y) * svg.scale_y; }

// The 16-pixel line style as dashes: runs of set and clear bits from bit
// 15 on, the pattern turned to start with a set run, the turn made up by
// the offset. Empty when the style sets every pixel; "none" when none.
std::string dashes(const Svg& svg) {
  const uint16_t mask = svg.line_style;
  if (mask == 0xFFFF) return "";
  // This return also protects the search below, which would never find a set bit in a mask of 0.
  if (mask == 0) return "none";
  int lead = 0;
  while (((mask >> (15 - lead)) & 1) == 0) lead++;
  std::string list;
  int run = 0;
  bool set = true;
  for (int k = 0; k < 16; k++) {
    // Bits are read from the first set one and wrap round after bit 0. For 0x0F0F lead is 4 and
    // the list comes out as 4 4 4 4.
    const bool bit = ((mask >> (15 - (lead + k) % 16)) & 1) != 0;
    if (bit != set) {
      list += std::to_string(run) + " ";
      run = 0;
      set = bit;
    }
    run++;
  }
  list += std::to_string(run);
  // The offset starts the line inside the turned pattern, where bit 15 was: for 0x0F0F it is 12,
  // so the line opens with the last gap of 4 and then draws 4.
  return " stroke-dasharray=\"" + list + "\" stroke-dashoffset=\"" + std::to_string((16 - lead) % 16) + "\"";
}

// A segment cut to the picture and the room around it (Liang-Barsky);
// false when nothing of it is left. Coordinates may be huge or not finite.
bool clip(double& x1, double& y1, double& x2, double& y2) {
  // A NaN fails every comparison, so it would slip through the tests below and be printed into the
  // path.
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  // One entry for each edge: left, right, top, bottom. The point at t, from 0 to 1 along the
  // segment, is inside an edge while p * t <= q.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kRoom, kWidth + kRoom - x1, y1 + kRoom, kHeight + kRoom - y1};
  for (int k = 0; k < 4; k++) {
    if (p[k] == 0) {
      // The segment runs parallel to this edge, so it is wholly outside or the edge sets no limit;
      // the division is avoided either way.
      if (q[k] < 0) return false;
    } else {
      const double t = q[k] / p[k];
      // A negative p means the segment enters across this edge, so the start moves up; otherwise
      // it leaves and the end moves down. From x = -10 to 30, the left edge has p = -40 and q =
      // -6, so t0 becomes 0.15 and the start moves to x = -4.
      if (p[k] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
    }
  }
  if (t0 > t1) return false;
  // Both new ends are worked out from the old first point, so x1 and y1 must be overwritten last.
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = ax, y1 = ay;
  return true;
}

// Every piece opens with a move of its own, so one that is clipped away leaves a gap instead of a
// line joining its neighbours.
void segment(std::string& path, double x1, double y1, double x2, double y2) {
  if (!clip(x1, y1, x2, y2)) return;
  path += "M" + number(x1) + " " + number(y1) + "L" + number(x2) + " " + number(y2);
}

void stroke(Svg& svg, const std::string& path, int16_t colour) {
  const std::string style = dashes(svg);
  // The path is empty when all its pieces were clipped away; "none" is the answer of dashes() for
  // a style that sets no pixel.
  if (path.empty() || style == "none") return;
  svg.out += "<path d=\"" + path + "\" stroke=\"" + colour_of(colour) + "\"" + style + "/>\n";
}

void svg_clear(void* context) {
  Svg& svg = *static_cast<Svg*>(context);
  // Painted over what is there rather than emptying svg.out, which already holds the opening tag
  // of the picture.
  svg.out += "<rect x=\"0\" y=\"0\" width=\"640\" height=\"480\" fill=\"" + colour_of(kBackgroundColour) + "\"/>\n";
}

// The style holds until the next call; the shapes read it when they are stroked.
void svg_line_style(void* context, uint16_t mask) { static_cast<Svg*>(context)->line_style = mask; }

void svg_rect(void* context, double x1, double y1, double x2, double y2, int16_t colour) {
  Svg& svg = *static_cast<Svg*>(context);
  const double l = svg_x(svg, x1), t = svg_y(svg, y1), r = svg_x(svg, x2), b = svg_y(svg, y2);
  std::string path;
  // The sides are clipped one by one, so a rectangle partly off the picture still shows the sides
  // that cross it.
  segment(path, l, t, r, t);
  segment(path, r, t, r, b);
  segment(path, r, b, l, b);
  segment(path, l, b, l, t);
  stroke(svg, path, colour);
}

void svg_line(void* context, double x1, double y1, double x2, double y2, int16_t colour) {
  Svg& svg = *static_cast<Svg*>(context);
  std::string path;
  segment(path, svg_x(svg, x1), svg_y(svg, y1), svg_x(svg, x2), svg_y(svg, y2));
  stroke(svg, path, colour);
}

void svg_polyline(void* context, const float* xs, const float* ys, int count, int16_t colour) {
  Svg& svg = *static_cast<Svg*>(context);
  if (count < 2) return;
  std::string path;
  double kept_x = svg_x(svg, xs[0]), kept_y = svg_y(svg, ys[0]);
  for (int k = 1; k < count; k++) {
    const double x = svg_x(svg, xs[k]), y = svg_y(svg, ys[k]);
    // The distance is taken from the last point kept, not the last one seen, so small steps add
    // up: with steps of 0.02 the third one, at 0.06, is drawn. The final point is always tried, so
    // the line reaches its end. A point that is not finite fails the test and segment drops both
    // lines that touch it, leaving a gap.
    if (k < count - 1 && std::hypot(x - kept_x, y - kept_y) < kFlatness) continue;
    segment(path, kept_x, kept_y, x, y);
    kept_x = x, kept_y = y;
  }
  stroke(svg, path, colour);
}

// The label as the screen stamps it: a box of 8 pixels a character and one
// more, 17 pixels tall, in the background colour, the text in 8x16 cells.
void svg_label(void* context, const char* text, double x, double y, int16_t colour, uint8_t centre, uint8_t raise) {
  Svg& svg = *static_cast<Svg*>(context);
  const size_t n = std::strlen(text);
  // Half the text less one character, at 8 pixels each, turned into view units: 11 characters move
  // the label 40 pixels left.
  if (centre != 0) x -= (static_cast<double>(n) - 1) * 4 * view_frame.width / kWidth;
  // Up by 7 pixels; y still grows upward here, before svg_y turns it over.
  if (raise != 0) y += 7 * view_frame.height / kHeight;
  const double left = svg_x(svg, x), top = svg_y(svg, y);
  // 79 characters give 633; from 80 on the box would be wider than the picture and stays at 640.
  const double width = n < 80 ? 8.0 * static_cast<double>(n) + 1 : 640;
  // Written as a negated test so that a NaN position is left out too. A label that overlaps the
  // picture only in part is written whole.
  if (!(left < kWidth && left + width > 0 && top < kHeight && top + 17 > 0)) return;
  svg.out += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(width) +
             "\" height=\"17\" fill=\"" + colour_of(kBackgroundColour) + "\"/>\n";
  // The baseline lies 12 units below the box's top, and textLength holds the text to 8 units a
  // character whatever font the browser picks.
  svg.out += "<text x=\"" + number(left) + "\" y=\"" + number(top + 12) + "\" fill=\"" + colour_of(colour) +
             "\" textLength=\"" + number(8.0 * static_cast<double>(n)) + "\" lengthAdjust=\"spacingAndGlyphs\">" +
             html_text(text) + "</text>\n";
}

// The functions stand in the order of SceneSink's members. The context is missing here;
// preview_svg sets it on a copy.
constexpr SceneSink kSvg = {svg_clear, svg_line_style, svg_rect, svg_line, svg_polyline, svg_label};

bool same_as_last(const Svg& svg, bool flat, const double (&figure)[4]) {
  if (!svg.have_last || svg.last_flat != flat) return false;
  for (int k = 0; k < 4; k++) {
    // Negated so that a NaN difference counts as a change rather than a match.
    if (!(std::fabs(figure[k] - svg.last_tool[k]) < kFlatness)) return false;
  }
  return true;
}

void svg_tool(void* context, const PassTool& tool) {
  Svg& svg = *static_cast<Svg*>(context);
  if (!tool.shown) return;
  double figure[4];
  if (tool.flat) {
    figure[0] = svg_x(svg, tool.left), figure[1] = svg_y(svg, tool.top);
    figure[2] = svg_x(svg, tool.right), figure[3] = svg_y(svg, tool.bottom);
  } else {
    figure[0] = svg_x(svg, tool.centre_x), figure[1] = svg_y(svg, tool.centre_y);
    // The size follows the horizontal scale alone, so the tool stays a true circle.
    figure[2] = std::fabs(tool.radius * svg.scale_x), figure[3] = 0;
  }
  // A skipped tool does not replace the remembered one, so slow movement adds up until it passes
  // kFlatness and a tool is drawn again.
  if (same_as_last(svg, tool.flat, figure)) return;
  std::memcpy(svg.last_tool, figure, sizeof figure);
  svg.last_flat = tool.flat;
  svg.have_last = true;
  if (tool.flat) {
    const double l = figure[0], t = figure[1], r = figure[2], b = figure[3];
    segment(svg.tools, l, t, r, t);
    segment(svg.tools, r, t, r, b);
    segment(svg.tools, r, b, l, b);
    segment(svg.tools, l, b, l, t);
  } else {
    const double cx = figure[0], cy = figure[1], r = figure[2];
    // A circle wholly off the picture, or one no printer could draw.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !(r < 1e6) || cx + r < -kRoom || cx - r > kWidth + kRoom ||
        cy + r < -kRoom || cy - r > kHeight + kRoom) {
      return;
    }
    // Two half circles, because an arc that ends where it starts draws nothing. With centre 100
    // and radius 10 it starts at 90, goes 20 right and comes 20 back.
    svg.tools += "M" + number(cx - r) + " " + number(cy) + "a" + number(r) + " " + number(r) + " 0 1 0 " +
                 number(2 * r) + " 0a" + number(r) + " " + number(r) + " 0 1 0 " + number(-2 * r) + " 0";
  }
}

std::string preview_svg() {
  Svg svg;
  svg.scale_x = kWidth / (view_frame.x_right - view_frame.x_left);
  svg.scale_y = kHeight / (view_frame.y_top - view_frame.y_bottom);
  svg.out =
      "<svg class=\"preview\" viewBox=\"0 0 640 480\" xmlns=\"http://www.w3.org/2000/svg\" fill=\"none\" "
      "stroke-width=\"1\" stroke-linejoin=\"round\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"13\">\n";
  SceneSink sink = kSvg;
  sink.context = &svg;
  trace_scene(sink);
  // The scene may have left a dashed style behind; the tools are to be drawn solid.
  svg.line_style = 0xFFFF;
  // svg_tool only gathers outlines in svg.tools; they are stroked once afterwards, on top of the
  // scene.
  run_pass_schedule(PassToolSink{svg_tool, &svg}, PassRowSink{});
  stroke(svg, svg.tools, kToolColour);
  svg.out += "</svg>\n";
  std::string picture;
  picture.swap(svg.out);
  return picture;
}

// The table's rows, the row sink's context: each field of the report's
// own text in a cell of its own.
struct Table {
  std::string out;
  ReportColumns columns;
};

void table_row(void* context, const PassRow& row) {
  Table& table = *static_cast<Table*>(context);
  ReportRowText text;
  format_report_row(row, table.columns, text);
  table.out += "<tr>";
  // The fields are slices of one text, given by start and length, so they are copied by length.
  for (const ReportRowText::Field& field : text.fields) {
    table.out += "<td>";
    table.out.append(text.text + field.start, field.length);
    table.out += "</td>";
  }
  table.out += "<td class=\"tick\">&#9744;</td></tr>\n";
}

void take_title(const JobLine& line, void* context) {
  std::string& title = *static_cast<std::string*>(context);
  // The first free text line that is not empty wins; once title holds something, later lines
  // change nothing.
  if (title.empty() && line.role == JobLineRole::kFreeText) title = line.text;
}

std::string job_aside(int64_t passes) {
  const JobParams& job = job_params;
  // A toolt of 0 is the round nose and any other value a flat tool; this also decides what wt is
  // called.
  const bool flat = job.toolt != 0;
  const std::string values[] = {
      "ds = " + job_value_text(job.ds),
      "toolt = " + std::to_string(job.toolt) + (flat ? " (flat tool)" : " (round nose)"),
      "wt = " + job_value_text(job.wt) + (flat ? " (its width)" : " (its diameter)"),
      "dxd = " + job_value_text(job.dxd),
      "ogdiam = " + job_value_text(job.ogdiam),
      "oglength = " + job_value_text(job.oglength),
      "caliber = " + job_value_text(job.ogive_caliber),
      "passes = " + std::to_string(passes),
  };
  std::string out = "<aside class=\"job\"><h2>Job</h2>\n<ul>";
  for (const std::string& value : values) out += "<li>" + html_text(value) + "</li>";
  out +=
      "</ul>\n<p class=\"small\">Lengths in the job's own unit.</p>\n<h2>Columns</h2>\n<p class=\"small\">c: "
      "compound rest setting, how far the left side of the tool stands from the end of the stock (the first pass "
      "has the tool against the end).</p>\n<p class=\"small\">d: the diameter the pass leaves.</p>\n<p "
      "class=\"small\">doc: depth of cut, measured from the stock surface.</p>\n</aside>\n";
  return out;
}

// The full-size template: the half profile from the tip (right) to the
// base and the stock's surface, at 1:1 in millimetres or inches, tiled
// over pages whose drawing is 170 x 225 mm (inside A4 and Letter alike),
// each showing 5 mm of its neighbours, with corner marks and a scale bar.
constexpr double kTileWidthMm = 170, kTileHeightMm = 225, kOverlapMm = 5;

std::string column_letters(int64_t column) {
  std::string letters;
  // Letters count without a zero, hence the n - 1 at each step: 0 is A, 25 is Z, 26 is AA. For
  // column 27, n is 28 and gives B, then 1 and gives A, so AB.
  for (int64_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

bool template_pages(const std::string& unit, std::string* out, int64_t* pages) {
  const JobParams& job = job_params;
  // Millimetres in one job unit. Any unit other than "in" counts as millimetres.
  const double unit_mm = unit == "in" ? 25.4 : 1.0;
  // A negative length becomes 0, which leaves out the profile and the base line.
  const double length = std::max(0.0, static_cast<double>(job.oglength));
  const double height = std::max(static_cast<double>(job.stock_radius), static_cast<double>(job.ogdiam) / 2);
  const double margin = 10 / unit_mm;
  // In job units, with the tip at x = 0, the base at -length and the axis at y = 0.
  const double x_min = -length - margin, x_max = margin, y_min = -margin, y_max = height + margin;
  // Tiles advance by the area inside the overlaps, 160 x 215 mm. A 200 mm ogive with a height of
  // 30 mm needs 220 / 160, so 2 columns, and 50 / 215, so 1 row.
  const double step_x = (kTileWidthMm - 2 * kOverlapMm) / unit_mm, step_y = (kTileHeightMm - 2 * kOverlapMm) / unit_mm;
  const double columns = std::ceil((x_max - x_min) / step_x), rows = std::ceil((y_max - y_min) / step_y);
  // Tested on the doubles, before they are cast to integers and used as loop bounds; negated so
  // that a NaN is refused as well. Neither out nor pages has been touched yet.
  if (!(columns * rows <= static_cast<double>(kMostTemplatePages))) {
    crt_printf("ogive: the template in %s would take more than %d pages\n", unit.c_str(),
               static_cast<int>(kMostTemplatePages));
    return false;
  }
  *pages = static_cast<int64_t>(columns * rows);
  // The profile, sampled every 0.1 mm, in job units with y downward.
  std::string profile;
  if (length > 0) {
    const OgiveArc arc = ogive_arc();
    const double sample = 0.1 / unit_mm;
    const double last = std::ceil(length / sample);
    for (double k = 0; k <= last; k++) {
      // The last sample is held to the length, so the curve ends exactly at the base: for 10.05
      // mm, sample 101 falls at 10.05, not 10.1.
      const float d = static_cast<float>(std::min(k * sample, length));
      const double r = arc_radius<quiet_sqrt>(arc, d);
      // d runs from the tip towards the base, which lies to the left, and the radius goes up on
      // paper, so both signs are turned.
      profile += (k == 0 ? "M" : "L") + number(-static_cast<double>(d) * unit_mm) + " " + number(-r * unit_mm);
    }
  }
  const double base_r = length > 0 ? arc_radius<quiet_sqrt>(ogive_arc(), static_cast<float>(length)) : 0;
  const double bar = unit == "in" ? 4 : 100, tick = unit == "in" ? 0.5 : 10;
  for (int64_t row = 0; row < static_cast<int64_t>(rows); row++) {
    for (int64_t column = 0; column < static_cast<int64_t>(columns); column++) {
      // The tile's own area in millimetres on paper, y downward from the axis.
      const double left = (x_min + static_cast<double>(column) * step_x) * unit_mm - kOverlapMm;
      // The viewBox has the numbers of the tile's size in millimetres, which makes one unit one
      // millimetre. With x_min at -210 mm, the first column shows -215 to -45 and the second
      // starts at -55, so the two share 10 mm around the cut line at -50.
      const double top = -(y_max - static_cast<double>(row) * step_y) * unit_mm - kOverlapMm;
      const std::string name = column_letters(column) + std::to_string(row + 1);
      *out += "<section class=\"tile\"><p class=\"small\">Template " + name + " at 1:1 in " + unit +
              ": the profile from the tip (right) to the base, its radius upward from the axis; cut along the "
              "dashed lines, lay the marks over the neighbours'. Print at 100 %.</p>\n";
      *out += "<svg width=\"" + number(kTileWidthMm) + "mm\" height=\"" + number(kTileHeightMm) + "mm\" viewBox=\"" +
              number(left) + " " + number(top) + " " + number(kTileWidthMm) + " " + number(kTileHeightMm) +
              "\" xmlns=\"http://www.w3.org/2000/svg\" fill=\"none\" stroke=\"black\">\n";
      // The edges to cut along and the corner marks.
      const double l = left + kOverlapMm, t = top + kOverlapMm;
      const double r = left + kTileWidthMm - kOverlapMm, b = top + kTileHeightMm - kOverlapMm;
      *out += "<rect x=\"" + number(l) + "\" y=\"" + number(t) + "\" width=\"" + number(r - l) + "\" height=\"" +
              number(b - t) + "\" stroke-width=\"0.2\" stroke-dasharray=\"3 2\"/>\n";
      // The marks are centred on the corners of the cut edge, which neighbouring tiles have in
      // common, so they fall on each other when the tiles are laid together.
      for (const double cx : {l, r}) {
        for (const double cy : {t, b}) {
          *out += "<circle cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"1.5\" stroke-width=\"0.2\"/>\n";
        }
      }
      *out += "<path d=\"M" + number(-length * unit_mm - 10) +
              " 0H10\" stroke-width=\"0.25\" stroke-dasharray=\"7 2 1.5 2\"/>\n";
      *out += "<path d=\"M" + number(-length * unit_mm - 10) + " " + number(-job.stock_radius * unit_mm) +
              "H10\" stroke-width=\"0.25\" stroke=\"#777\"/>\n";
      // Each tile carries the whole profile, and its viewBox shows just the tile's own part.
      if (!profile.empty()) {
        *out += "<path d=\"" + profile + "\" stroke-width=\"0.35\" stroke-linejoin=\"round\"/>\n";
        *out += "<path d=\"M" + number(-length * unit_mm) + " 0V" + number(-base_r * unit_mm) +
                "\" stroke-width=\"0.2\"/>\n";
      }
      // The scale bar near the tile's bottom left corner.
      const double bx = l + 5, by = b - 8;
      *out +=
          "<path d=\"M" + number(bx) + " " + number(by) + "h" + number(bar * unit_mm) + "\" stroke-width=\"0.3\"/>\n";
      // The half added keeps rounding from losing the last tick: 9 ticks for 4 in, 11 for 100 mm.
      for (double k = 0; k <= bar / tick + 0.5; k++) {
        *out += "<path d=\"M" + number(bx + k * tick * unit_mm) + " " + number(by) + "v-2\" stroke-width=\"0.2\"/>\n";
      }
      *out += "<text x=\"" + number(bx) + "\" y=\"" + number(by + 4) +
              "\" font-size=\"3\" fill=\"black\" stroke=\"none\">scale bar " +
              (unit == "in" ? std::string("4 in") : std::string("100 mm")) +
              ": measure it to check the print</text>\n</svg></section>\n";
    }
  }
  return true;
}

}  // namespace

std::string shop_sheet_page(const std::string& unit) {
  std::string title;
  if (read_checked_job(take_title, &title) != 0) return "";
  frame_view();
  const int64_t passes = count_passes(job_params.dxd, job_params.oglength);
  std::string tiles;
  int64_t tile_pages = 0;
  // An empty unit asks for no template. The tiles are made before the page, so a refusal leaves
  // nothing half built.
  if (!unit.empty() && !template_pages(unit, &tiles, &tile_pages)) {
    crt_fcloseall();
    return "";
  }
  if (title.empty()) title = "(OGIVE.DAT has no title line)";
  // The title goes out twice, escaped differently each time: a style element does not decode HTML
  // entities, so it needs the CSS escapes.
  std::string page = "<style>@page { @top-left { content: \"" + css_text(title) +
                     "\"; } @bottom-right { content: \"page \" counter(page) \" of \" counter(pages); } }</style>\n";
  page += "<header><h1>" + html_text(title) + "</h1><p class=\"small\">OGIVE.DAT as opened in the page</p></header>\n";
  page += "<section class=\"first\">" + preview_svg() + job_aside(passes) + "</section>\n";
  Table table;
  // The second run of the schedule, now with the row sink alone.
  run_pass_schedule(PassToolSink{}, PassRowSink{table_row, &table});
  page +=
      "<table class=\"passes\"><thead><tr><th>pass</th><th>c</th><th>d</th><th>doc</th><th>done</th></tr></thead>"
      "<tbody>\n" +
      table.out + "</tbody></table>\n";
  page += tiles;
  crt_fcloseall();
  return page;
}
