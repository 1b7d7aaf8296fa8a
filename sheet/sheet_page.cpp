/*
 * Opens and closes the pages, with the drawing of their contents left to the caller in between.
 * begin_page is where a request to end or a failed cairo context is noticed; once stopped is set
 * it still counts the page but draws nothing, and end_page shows none.
 */
#include "sheet/sheet_page.h"

#include "os/exit_guard.h"
#include "sheet/sheet_text.h"

namespace {

// Less than the 90 that sheet_layout takes off the folder's width, so 4 points stay clear between
// folder and date.
constexpr double kDateRoom = 86;  // at scale 1: the date at the right of the folder's line

}  // namespace

void use_font(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
}

void set_grey(cairo_t* cr, double level) { cairo_set_source_rgb(cr, level, level, level); }

void begin_page(SheetPages& pages) {
  if (exit_requested() || cairo_status(pages.cr) != CAIRO_STATUS_SUCCESS) pages.stopped = true;
  pages.page++;
  if (pages.stopped) return;
  cairo_t* cr = pages.cr;
  const SheetLayout& l = *pages.layout;
  const SheetFonts& f = *pages.fonts;
  const double right = l.page_width - l.margin;
  const double s = l.scale;

  set_grey(cr, 0);
  use_font(cr, f.sans, l.page_number_size);
  const std::string page_text = "page " + std::to_string(pages.page) + " of " + std::to_string(pages.page_count);
  // Measured before the title is set, because the title gets what this leaves of the line, less a
  // gap.
  const double page_width = text_width(cr, page_text);
  show_fitted_text(cr, page_text, right, l.title_baseline, page_width, Cut::kAtEnd, Align::kRight);
  use_font(cr, f.bold, l.title_size);
  show_fitted_text(cr, pages.header->title, l.margin, l.title_baseline, right - l.margin - page_width - 16 * s,
                   Cut::kAtEnd);

  use_font(cr, f.sans, l.detail_size);
  show_fitted_text(cr, pages.header->date, right, l.detail_baseline, kDateRoom * s, Cut::kAtEnd, Align::kRight);
  // Cut at the start, so that the last folders of a long path stay readable.
  show_fitted_text(cr, pages.header->folder, l.folder.x, l.detail_baseline, l.folder.width, Cut::kAtStart);

  set_grey(cr, 0.55);
  cairo_set_line_width(cr, 0.6 * s);
  cairo_move_to(cr, l.margin, l.rule_y);
  cairo_line_to(cr, right, l.rule_y);
  cairo_stroke(cr);
}

void end_page(SheetPages& pages) {
  if (!pages.stopped) cairo_show_page(pages.cr);
}
