// The full-size template: the ogive's half profile from the tip to the base
// and the stock's surface, at 1:1 with the job's lengths taken as
// millimetres or inches, to hold against the turned part. It is tiled over
// as many pages as it needs. Every tile shows its neighbours' edges too (an
// overlap band all round); round marks at the tiles' corners and dashed
// lines along their edges stand on both neighbours, so the pages are cut
// along a dashed line and laid over each other with the marks meeting. A
// scale bar (100 mm, or 4 in) on every tile shows whether the printer kept
// to the size.
//
// The template is drawn tip to the right, as the preview stands, radius
// upward; columns of tiles are lettered from the left, rows numbered from
// the top, the pages ordered row by row.
#pragma once

#include <cstdint>
#include <string>

#include "sheet/sheet_page.h"

// The template is refused beyond this many pages: a job whose lengths are
// no lengths in that unit (a template kilometres long) would otherwise
// write pages without end.
inline constexpr int64_t kMostTemplatePages = 10000;

struct TemplatePlan {
  std::string unit;    // "mm" or "in"
  double unit_points;  // one job unit on paper
  double bar_units;    // the scale bar in job units: 100 mm or 4 in, half that on paper narrower than A5
  double tick_units;   // between the bar's ticks
  // The template in job units: x along the axis, 0 at the tip and -oglength
  // at the base; y the radius. With a margin round the drawing.
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  double tile_width = 0, tile_height = 0;  // the step from one tile to the next
  double overlap = 0;                      // shown beyond each edge of a tile
  SheetBox area;                           // where a tile's drawing stands on its page
  int64_t columns = 0, rows = 0;
  int64_t pages() const { return columns * rows; }
};

// The plan for unit "mm" or "in" and the job in job_params. False with
// *error when it would take more than kMostTemplatePages pages.
bool plan_template(const SheetLayout& layout, const std::string& unit, TemplatePlan* plan, std::string* error);

// The template's pages, each begun and ended here.
void draw_template_pages(SheetPages& pages, const TemplatePlan& plan);

// A column's letters: A to Z, then AA, AB, ...
std::string column_letters(int64_t column);
