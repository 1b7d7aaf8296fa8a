#include "sheet/job_aside.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/run_notes.h"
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

// The run's notes in a frame: the lines of the job file that may not mean
// what they seem, each named, and a job that makes no pass. Nothing when
// there is none. Returns where the aside goes on below it.
double draw_notes(cairo_t* cr, const SheetLayout& l, const SheetFonts& f, const SheetBox& box, double top) {
  const double s = l.scale;
  std::vector<std::string> notes;
  if (job_reading.flagged_lines > 0) {
    notes.push_back(std::to_string(job_reading.flagged_lines) +
                    (job_reading.flagged_lines == 1 ? " line of OGIVE.DAT may not mean what it seems:"
                                                    : " lines of OGIVE.DAT may not mean what they seem:"));
    for (const std::string& line : job_reading.flagged) notes.push_back(printable_text(line));
    const int unnamed = job_reading.flagged_lines - static_cast<int>(job_reading.flagged.size());
    if (unnamed > 0) notes.push_back("and " + std::to_string(unnamed) + " more.");
    notes.emplace_back("Run ogive --check.");
  }
  const std::string no_pass = no_pass_note(job_params);
  if (!no_pass.empty()) notes.push_back("The" + no_pass.substr(3) + ".");  // "the job makes ..."
  if (notes.empty()) return top;
  const double pad = 5 * s;
  use_font(cr, f.bold, 9 * s);
  std::vector<std::pair<bool, std::string>> lines{{true, "Note"}};
  use_font(cr, f.sans, 8.5 * s);
  for (const std::string& note : notes) {
    for (const std::string& line : wrapped_lines(cr, note, box.width - 2 * pad)) lines.emplace_back(false, line);
  }
  const double height = pad * 2 + 10.5 * s * static_cast<double>(lines.size());
  cairo_set_line_width(cr, 1.2 * s);
  cairo_rectangle(cr, box.x + 0.6 * s, top, box.width - 1.2 * s, height);
  cairo_stroke(cr);
  double y = top + pad;
  for (const auto& [bold, line] : lines) {
    y += 10.5 * s;
    use_font(cr, bold ? f.bold : f.sans, bold ? 9 * s : 8.5 * s);
    show_fitted_text(cr, line, box.x + pad, y - 2 * s, box.width - 2 * pad, Cut::kAtEnd);
  }
  return top + height + 8 * s;
}

}  // namespace

std::string shape_on_sheet(const JobParams& job) {
  const NoseShapeInfo& info = nose_shape_info(job.shape);
  std::string text = info.words;
  if (info.value_sign != nullptr) text += std::string(", ") + info.value_sign + " = " + job_value_text(job.shape_value);
  return text;
}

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
  cairo_clip(cr);
  set_grey(cr, 0);

  // The notes first, where the eye falls beside the table.
  double y = draw_notes(cr, l, f, box, box.y) + 14 * s;
  use_font(cr, f.bold, 10.5 * s);
  cairo_move_to(cr, box.x, y);
  cairo_show_text(cr, "Job");
  const bool flat = job.toolt != 0;
  const SheetHeader& header = *pages.header;
  const auto length = [&](float value) { return with_unit(header, job_value_text(value)); };
  char caliber[32];
  std::snprintf(caliber, sizeof caliber, "%.4g", static_cast<double>(job.ogive_caliber));
  // The values in words, each with the key that set it.
  std::vector<std::string> values = {
      "stock diameter (ds) " + length(job.ds),
      (flat ? "flat tool (toolt " : "round-nosed tool (toolt ") + std::to_string(job.toolt) + "), " + length(job.wt) +
          (flat ? " wide (wt)" : " across (wt)"),
      "axial step (dxd) " + length(job.dxd),
      "ogive diameter (ogdiam) " + length(job.ogdiam),
      "ogive length (oglength) " + length(job.oglength),
      std::string("caliber ") + caliber,
      "passes " + std::to_string(passes),
  };
  // A tangent ogive's sheet is as it always was; another shape is named
  // after the ogive's length.
  if (job.shape != NoseShape::kTangent) values.insert(values.begin() + 5, "shape: " + shape_on_sheet(job));
  use_font(cr, f.sans, 9.5 * s);
  for (const std::string& value : values) {
    for (const std::string& line : wrapped_lines(cr, value, box.width)) {
      y += 12 * s;
      show_fitted_text(cr, line, box.x, y, box.width, Cut::kAtEnd);
    }
  }
  y += 12 * s;
  use_font(cr, f.sans, 8.5 * s);
  const std::string unit_line = header.unit.empty()   ? std::string("Lengths in the job's own unit.")
                                : header.unit == "mm" ? std::string("Lengths in millimetres (mm).")
                                                      : std::string("Lengths in inches (in).");
  for (const std::string& line : wrapped_lines(cr, unit_line, box.width)) {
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
