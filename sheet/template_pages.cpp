/*
 * Works out how a 1:1 drawing of the ogive's half profile is split into page-sized tiles, then
 * draws those tiles with cairo. plan_template turns job_params, the unit and the sheet's layout
 * into a TemplatePlan, or refuses; draw_template_pages needs a plan that it accepted and the same
 * job still in job_params, because the profile and the stock are read from there again while
 * drawing. Each page gets a Tile, which maps job units to page points, and the drawing helpers
 * work through it. Caption and scale bar are placed straight on the page, outside the clipped
 * drawing area.
 */
#include "sheet/template_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/records.h"
#include "machining/ogive_profile.h"
#include "sheet/page_path.h"
#include "sheet/sheet_text.h"

namespace {

constexpr double kPointsPerMillimetre = 72 / 25.4;
constexpr double kMarginMillimetres = 5;    // round the drawing
constexpr double kOverlapMillimetres = 8;   // shown beyond each edge of a tile
constexpr double kSampleMillimetres = 0.1;  // between the profile's points: its chords stay within a micrometre
constexpr double kMarkMillimetres = 2.5;    // the round marks' radius

struct Rgb {
  double red, green, blue;
};
constexpr Rgb kProfileColour = {0, 0, 0};
constexpr Rgb kStockColour = {0.8, 0.15, 0.15};
constexpr Rgb kAxisColour = {0.5, 0.5, 0.5};
constexpr Rgb kJoinColour = {0.1, 0.3, 0.85};  // tile edges and marks
constexpr double kNoteGrey = 0.35;

void set_colour(cairo_t* cr, const Rgb& colour) { cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue); }

// One tile on its page: the template's coordinates mapped onto the area.
struct Tile {
  // Held by reference, so the plan must outlive the tile.
  const TemplatePlan& plan;
  double left, top;       // of the tile's drawing, overlap included, in job units
  double x0, x1, y0, y1;  // the tile's own edges
  double x(double ux) const { return plan.area.x + (ux - left) * plan.unit_points; }
  // Cairo's y grows down the page while the radius grows upward, hence top - uy here against ux -
  // left above.
  double y(double uy) const { return plan.area.y + (top - uy) * plan.unit_points; }
  // Paper millimetres to points, whatever the job's unit is: for marks and offsets that keep their
  // size on an inch template too.
  double mm(double millimetres) const { return millimetres * kPointsPerMillimetre; }
};

// Takes job units; colour, width and dashes are whatever the caller has set on cr.
void stroke_line(cairo_t* cr, const Tile& tile, double ux1, double uy1, double ux2, double uy2) {
  PagePath path(cr, tile.plan.area, 4);
  path.segment(tile.x(ux1), tile.y(uy1), tile.x(ux2), tile.y(uy2));
  cairo_stroke(cr);
}

void draw_join_marks(cairo_t* cr, const Tile& tile) {
  const TemplatePlan& p = tile.plan;
  set_colour(cr, kJoinColour);
  cairo_set_line_width(cr, 0.4);
  const double dashes[] = {3, 2};
  cairo_set_dash(cr, dashes, 2, 0);
  // The lines are made to run past whatever a tile can show. The last column starts left of x_max
  // and shows up to tile_width + overlap beyond its start, so far_right still lies outside it;
  // far_down does the same for the last row.
  const double far_left = p.x_min - 2 * p.overlap, far_right = p.x_max + 2 * p.overlap + p.tile_width;
  const double far_down = p.y_min - 2 * p.overlap - p.tile_height, far_up = p.y_max + 2 * p.overlap;
  for (const double ux : {tile.x0, tile.x1}) stroke_line(cr, tile, ux, far_down, ux, far_up);
  for (const double uy : {tile.y0, tile.y1}) stroke_line(cr, tile, far_left, uy, far_right, uy);
  // Back to a solid line, or the circles and crosses would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  const double r = tile.mm(kMarkMillimetres);
  // Neighbours compute the same template point for a shared corner, which is why their marks meet.
  // An arm reaches 1.6 * 2.5 = 4 mm, inside the 8 mm overlap, so each mark is whole on every tile
  // that has this corner.
  for (const double ux : {tile.x0, tile.x1}) {
    for (const double uy : {tile.y0, tile.y1}) {
      const double cx = tile.x(ux), cy = tile.y(uy);
      // Without a new sub-path the arc would be joined by a line to the end of the previous cross.
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
      cairo_move_to(cr, cx - 1.6 * r, cy);
      cairo_line_to(cr, cx + 1.6 * r, cy);
      cairo_move_to(cr, cx, cy - 1.6 * r);
      cairo_line_to(cr, cx, cy + 1.6 * r);
    }
  }
  cairo_stroke(cr);
}

// The profile from the tip (d = 0, x = 0) to the base (d = oglength), the
// radius of each sample worked out as the profile itself works it out; only
// the samples this tile can show, and one beyond on either side.
void draw_profile(cairo_t* cr, const Tile& tile) {
  const JobParams& job = job_params;
  const TemplatePlan& p = tile.plan;
  const double length = job.oglength;
  if (!(length > 0)) return;
  // The sampling step in job units: 0.1 for mm, about 0.0039 for inches.
  const double step = kSampleMillimetres * kPointsPerMillimetre / p.unit_points;
  // d runs against x (d = -x), so the tile's right edge gives the nearest d and its left edge the
  // farthest. A tile showing x from -50 to -10 needs d from 10 to 50.
  const double d_near = std::max(0.0, -(tile.left + p.tile_width + 2 * p.overlap));
  const double d_far = std::min(length, -tile.left);
  // The tile lies wholly beyond the tip or the base.
  if (d_near > d_far) return;
  const double last = std::ceil(length / step);
  // Samples are counted from the tip and not from the tile's edge, so neighbouring tiles draw the
  // same points in the band they share.
  const double first_sample = std::max(0.0, std::floor(d_near / step) - 1);
  const double last_sample = std::min(last, std::ceil(d_far / step) + 1);
  const OgiveArc arc = ogive_arc();
  set_colour(cr, kProfileColour);
  cairo_set_line_width(cr, 0.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  PagePath path(cr, p.area, 4);
  double px = 0, py = 0;
  for (double k = first_sample; k <= last_sample; k++) {
    // The cap puts the last sample exactly on the base: with length 25.03 and step 0.1, k = 251
    // gives 25.1, which becomes 25.03. The narrowed d serves for both x and the radius, so the two
    // belong to the same point.
    const float d = static_cast<float>(std::min(k * step, length));
    const double x = tile.x(-static_cast<double>(d)), y = tile.y(arc_radius<quiet_sqrt>(arc, d));
    if (k > first_sample) path.segment(px, py, x, y);
    px = x, py = y;
  }
  cairo_stroke(cr);
  // The base, where the ogive meets the cylinder of its diameter.
  cairo_set_line_width(cr, 0.35);
  stroke_line(cr, tile, -length, 0, -length, arc_radius<quiet_sqrt>(arc, static_cast<float>(length)));
}

void draw_lines(cairo_t* cr, const Tile& tile) {
  const TemplatePlan& p = tile.plan;
  const double dash_dot[] = {7, 2, 1.5, 2};
  set_colour(cr, kAxisColour);
  cairo_set_line_width(cr, 0.5);
  cairo_set_dash(cr, dash_dot, 4, 0);
  stroke_line(cr, tile, p.x_min, 0, p.x_max, 0);
  const double dashes[] = {5, 2.5};
  set_colour(cr, kStockColour);
  cairo_set_line_width(cr, 0.6);
  cairo_set_dash(cr, dashes, 2, 0);
  stroke_line(cr, tile, p.x_min, job_params.stock_radius, p.x_max, job_params.stock_radius);
  // draw_profile sets no dashes itself and relies on this reset.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// A note at a point of the template, on whichever tile shows it.
void note(cairo_t* cr, const Tile& tile, const char* text, double ux, double uy, double dx, double dy) {
  // dx and dy are page points, with dy positive downward, so a note keeps its distance from its
  // point in either unit.
  const double x = tile.x(ux) + dx, y = tile.y(uy) + dy;
  const SheetBox& a = tile.plan.area;
  // A text that starts outside the area may still reach into it, hence the slack; the clip set in
  // draw_tile cuts the rest.
  if (!(x > a.x - 200 && x < a.right() + 200 && y > a.y - 50 && y < a.bottom() + 50)) return;
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
}

void draw_notes(cairo_t* cr, const Tile& tile, const SheetFonts& fonts) {
  const double length = job_params.oglength;
  use_font(cr, fonts.sans, 8);
  set_grey(cr, kNoteGrey);
  const double below = tile.mm(4);
  note(cr, tile, "tip", 0, 0, 3, below);
  if (length > 0) note(cr, tile, "base", -length, 0, 3, below);
  note(cr, tile, "stock surface", tile.plan.x_min, job_params.stock_radius, tile.mm(kMarginMillimetres), -3);
}

void draw_caption(SheetPages& pages, const TemplatePlan& plan, int64_t column, int64_t row) {
  cairo_t* cr = pages.cr;
  const SheetLayout& l = *pages.layout;
  const double s = l.scale;
  const double width = l.page_width - 2 * l.margin;
  const std::string unit = plan.unit == "mm" ? "millimetres" : "inches";
  const std::string caption = "Full-size template, 1:1 with the job's lengths in " + unit + ": tile " +
                              column_letters(column) + std::to_string(row + 1) + ", column " + column_letters(column) +
                              " of " + column_letters(plan.columns - 1) + ", row " + std::to_string(row + 1) + " of " +
                              std::to_string(plan.rows) + ".";
  set_grey(cr, 0);
  use_font(cr, pages.fonts->bold, 9.5 * s);
  show_fitted_text(cr, caption, l.margin, l.header_bottom + 11 * s, width, Cut::kAtEnd);
  use_font(cr, pages.fonts->sans, 8.5 * s);
  set_grey(cr, kNoteGrey);
  show_fitted_text(cr,
                   plan.pages() > 1 ? "Cut along a blue dashed line and lay the tile over its neighbour so that the "
                                      "round marks meet; tile A1 is the top left one."
                                    : "The profile from the tip (right) to the base, its radius upward from the axis "
                                      "(dash-dot).",
                   l.margin, l.header_bottom + 22 * s, width, Cut::kAtEnd);
}

void draw_scale_bar(SheetPages& pages, const TemplatePlan& plan) {
  cairo_t* cr = pages.cr;
  const SheetLayout& l = *pages.layout;
  const double s = l.scale;
  const double left = l.margin, top = l.page_height - l.margin - 30 * s;
  // Uses unit_points and never the layout's scale, since the bar must measure true; only the text
  // and its placing follow s.
  const double length = plan.bar_units * plan.unit_points;
  set_grey(cr, 0);
  cairo_rectangle(cr, left, top, length, 1.5 * kPointsPerMillimetre);
  cairo_fill(cr);
  cairo_set_line_width(cr, 0.5);
  // Both ends get a tick: 11 for 100 mm in steps of 10, 9 for 4 in in steps of 0.5. The small
  // allowance keeps rounding from losing the last one.
  for (double k = 0; k * plan.tick_units <= plan.bar_units + 1e-9; k++) {
    const double x = left + k * plan.tick_units * plan.unit_points;
    cairo_move_to(cr, x, top - 4);
    cairo_line_to(cr, x, top);
  }
  cairo_stroke(cr);
  char number[16];
  std::snprintf(number, sizeof number, "%g", plan.bar_units);
  const std::string label = number + std::string(" ") + plan.unit;
  use_font(cr, pages.fonts->bold, 9 * s);
  cairo_move_to(cr, left + length + 8, top + 4);
  cairo_show_text(cr, label.c_str());
  use_font(cr, pages.fonts->sans, 8.5 * s);
  set_grey(cr, kNoteGrey);
  show_fitted_text(
      cr, "Print at actual size (100 %, no fit to page): the bar measures " + label + " when nothing was scaled.", left,
      top + 18 * s, l.page_width - 2 * l.margin, Cut::kAtEnd);
}

void draw_tile(SheetPages& pages, const TemplatePlan& plan, int64_t column, int64_t row) {
  cairo_t* cr = pages.cr;
  // Columns count from the left edge, rows downward from y_max, so tile A1 holds the top left
  // corner.
  const double x0 = plan.x_min + static_cast<double>(column) * plan.tile_width;
  const double y1 = plan.y_max - static_cast<double>(row) * plan.tile_height;
  const Tile tile{plan, x0 - plan.overlap, y1 + plan.overlap, x0, x0 + plan.tile_width, y1 - plan.tile_height, y1};
  draw_caption(pages, plan, column, row);
  cairo_save(cr);
  cairo_rectangle(cr, plan.area.x, plan.area.y, plan.area.width, plan.area.height);
  cairo_clip(cr);
  cairo_new_path(cr);
  draw_lines(cr, tile);
  if (plan.pages() > 1) draw_join_marks(cr, tile);
  draw_profile(cr, tile);
  draw_notes(cr, tile, *pages.fonts);
  // Lifts the clip; the scale bar stands below the area and would otherwise be cut away.
  cairo_restore(cr);
  draw_scale_bar(pages, plan);
}

}  // namespace

// Letters have no zero digit, so 1 is taken off before both the remainder and the division. Column
// 27: n = 28 gives B, then n = 1 gives A in front, hence AB.
std::string column_letters(int64_t column) {
  std::string letters;
  for (int64_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

// Any unit other than "mm" is treated as inches. The plan is built in a local copy, so on refusal
// *plan is untouched and only *error is set.
bool plan_template(const SheetLayout& layout, const std::string& unit, TemplatePlan* plan, std::string* error) {
  TemplatePlan p;
  p.unit = unit;
  const double unit_millimetres = unit == "mm" ? 1 : 25.4;
  p.unit_points = unit_millimetres * kPointsPerMillimetre;
  p.bar_units = unit == "mm" ? 100 : 4;
  p.tick_units = unit == "mm" ? 10 : 0.5;
  // Paper narrower than A5 gets half the bar, with its label beside it.
  if (p.bar_units * p.unit_points + 40 > layout.page_width - 2 * layout.margin) p.bar_units /= 2;
  const JobParams& job = job_params;
  const OgiveArc arc = ogive_arc();
  const double length = job.oglength;
  // Starting from 0 keeps the axis on the template whatever the radii are.
  double low = std::min(0.0, static_cast<double>(job.stock_radius));
  double high = std::max(0.0, static_cast<double>(job.stock_radius));
  if (length > 0) {
    for (const double r : {arc_radius<quiet_sqrt>(arc, 0.0f), arc_radius<quiet_sqrt>(arc, job.oglength)}) {
      low = std::min(low, r);
      high = std::max(high, r);
    }
  }
  const double margin = kMarginMillimetres / unit_millimetres;
  p.x_min = std::min(0.0, -length) - margin;
  p.x_max = std::max(0.0, -length) + margin;
  p.y_min = low - margin;
  p.y_max = high + margin;
  const double s = layout.scale;
  // The 30 * s leaves room for the two caption lines, and the 46 * s taken off the height below
  // for the scale bar and its note.
  p.area = SheetBox{layout.margin, layout.header_bottom + 30 * s, layout.page_width - 2 * layout.margin, 0};
  p.area.height = layout.page_height - layout.margin - 46 * s - p.area.y;
  p.overlap = kOverlapMillimetres / unit_millimetres;
  // The step is the area less an overlap on both sides: an area 180 mm wide gives 164 mm, and
  // neighbours share a 16 mm band.
  p.tile_width = p.area.width / p.unit_points - 2 * p.overlap;
  p.tile_height = p.area.height / p.unit_points - 2 * p.overlap;
  // Checked before the divisions below, which need positive steps.
  if (!(p.tile_width > 0 && p.tile_height > 0)) {
    *error = "the paper is too small for the full-size template";
    return false;
  }
  const double columns = std::max(1.0, std::ceil((p.x_max - p.x_min) / p.tile_width));
  const double rows = std::max(1.0, std::ceil((p.y_max - p.y_min) / p.tile_height));
  // Compared as doubles before the casts, because converting a value too large for int64_t is
  // undefined; an infinite count is refused here as well.
  if (!(columns * rows <= static_cast<double>(kMostTemplatePages))) {
    char count[64];
    std::snprintf(count, sizeof count, "%.4g", columns * rows);
    *error = "the full-size template in " + unit + " would take " + count + " pages, more than " +
             std::to_string(kMostTemplatePages) + ": are the job's lengths " + unit + "?";
    return false;
  }
  p.columns = static_cast<int64_t>(columns);
  p.rows = static_cast<int64_t>(rows);
  *plan = p;
  return true;
}

void draw_template_pages(SheetPages& pages, const TemplatePlan& plan) {
  for (int64_t row = 0; row < plan.rows; row++) {
    for (int64_t column = 0; column < plan.columns; column++) {
      begin_page(pages);
      // A stopped run leaves without end_page; nothing is returned, so pages.stopped is what tells
      // the caller.
      if (pages.stopped) return;
      draw_tile(pages, plan, column, row);
      end_page(pages);
    }
  }
}
