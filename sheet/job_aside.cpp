/*
 * Writes two blocks of text into the layout's aside box, the job's figures and then what the
 * table's columns mean. A single baseline, y, runs down through both, so a line that wraps pushes
 * everything after it lower. Every distance and type size is multiplied by the layout's scale.
 */
#include "sheet/job_aside.h"

#include <string>
#include <vector>

#include "base/records.h"
#include "job/job_line_flags.h"
#include "sheet/sheet_text.h"

namespace {

// One line of text each, though the first is written over two.
const char* const kColumnMeanings[] = {
    ("c: compound rest setting, how far the left side of the tool stands from the end of the stock (the first "
     "pass has the tool against the end)."),
    "d: the diameter the pass leaves.",
    "doc: depth of cut, measured from the stock surface.",
};

}  // namespace

void draw_job_aside(SheetPages& pages, int64_t passes) {
  if (pages.stopped) return;
  cairo_t* cr = pages.cr;
  const SheetLayout& l = *pages.layout;
  const SheetFonts& f = *pages.fonts;
  const SheetBox& box = l.aside;
  const double s = l.scale;
  const JobParams& job = job_params;
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  // Holds until the cairo_restore at the end: lines that run past the box's bottom are cut there,
  // since nothing below checks y against it.
  cairo_clip(cr);
  set_grey(cr, 0);

  // A baseline, not a top edge: the heading sits 14 * s down, and the eight values after it, 13 *
  // s apart, end at 118 * s.
  double y = box.y + 14 * s;
  use_font(cr, f.bold, 10.5 * s);
  cairo_move_to(cr, box.x, y);
  cairo_show_text(cr, "Job");
  // Any toolt but 0 counts as flat, which also decides whether wt is called a width or a diameter.
  const bool flat = job.toolt != 0;
  const std::vector<std::string> values = {
      "ds = " + job_value_text(job.ds),
      "toolt = " + std::to_string(job.toolt) + (flat ? " (flat tool)" : " (round nose)"),
      "wt = " + job_value_text(job.wt) + (flat ? " (its width)" : " (its diameter)"),
      "dxd = " + job_value_text(job.dxd),
      "ogdiam = " + job_value_text(job.ogdiam),
      "oglength = " + job_value_text(job.oglength),
      "caliber = " + job_value_text(job.ogive_caliber),
      "passes = " + std::to_string(passes),
  };
  use_font(cr, f.sans, 10 * s);
  for (const std::string& line : values) {
    y += 13 * s;
    show_fitted_text(cr, line, box.x, y, box.width, Cut::kAtEnd);
  }
  y += 12 * s;
  use_font(cr, f.sans, 8.5 * s);
  for (const std::string& line : wrapped_lines(cr, "Lengths in the job's own unit.", box.width)) {
    y += 10.5 * s;
    show_fitted_text(cr, line, box.x, y, box.width, Cut::kAtEnd);
  }

  y += 22 * s;
  use_font(cr, f.bold, 10.5 * s);
  cairo_move_to(cr, box.x, y);
  cairo_show_text(cr, "Columns");
  use_font(cr, f.sans, 8.5 * s);
  y += 2 * s;
  for (const char* meaning : kColumnMeanings) {
    y += 4 * s;
    for (const std::string& line : wrapped_lines(cr, meaning, box.width)) {
      y += 10.5 * s;
      show_fitted_text(cr, line, box.x, y, box.width, Cut::kAtEnd);
    }
  }
  cairo_restore(cr);
}
