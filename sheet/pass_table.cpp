#include "sheet/pass_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/records.h"
#include "machining/pass_schedule.h"
#include "machining/pass_steps.h"
#include "machining/schedule_report.h"
#include "sheet/sheet_text.h"

namespace {

static_assert(kColumns == kReportFields, "the table has a column for each of the report's fields");

// The table being drawn, the row sink's context.
struct Table {
  SheetPages* pages = nullptr;
  ReportColumns columns;                  // the rows' text, as the report's
  int64_t rows = 0;                       // rows handed on so far
  int64_t rows_on_page = 0;               // on the page being drawn
  int64_t room = 0;                       // rows the page holds, in all its groups
  const TableMetrics* metrics = nullptr;  // the page's
  double heads_top = 0;                   // where the page's column heads start
  double top = 0;                         // of the page's first row
  int64_t passes = 0;                     // the rows the schedule will hand on
  // The rows' shading and tick boxes of a full page, in all its groups,
  // drawn once for each place the table starts (page 1, the pages after
  // it) and painted onto every full page from there: the PDF keeps one copy
  // of each for all pages.
  cairo_surface_t* boxes[2] = {nullptr, nullptr};
};

std::string with_unit_in_parentheses(const SheetHeader& header, const char* head) {
  return header.unit.empty() ? std::string(head) : std::string(head) + " (" + header.unit + ")";
}

// Every other row of a group shaded, and a tick box at each row's end, for
// the page's first `rows` rows, down the first group, then down the next.
void draw_row_boxes(cairo_t* cr, const TableMetrics& m, double top, int64_t rows) {
  const double s = m.row_size / 15;  // the type's scale
  for (int64_t on_page = 0; on_page < rows; on_page++) {
    const int64_t group = on_page / m.rows_per_group, k = on_page % m.rows_per_group;
    const double left = m.left + static_cast<double>(group) * m.group_pitch;
    const double row_top = top + static_cast<double>(k) * m.row_pitch;
    if (k % 2 == 1) {
      set_grey(cr, 0.91);
      cairo_rectangle(cr, left - 3 * s, row_top, m.width + 3 * s, m.row_pitch);
      cairo_fill(cr);
    }
    cairo_rectangle(cr, left + m.tick_offset, row_top + (m.row_pitch - m.tick_size) / 2, m.tick_size, m.tick_size);
    set_grey(cr, 1);
    cairo_fill_preserve(cr);
    set_grey(cr, 0);
    cairo_set_line_width(cr, 0.8 * s);
    cairo_stroke(cr);
  }
}

// The boxes of the rows this page will hold, before any of their text: a
// full page's recorded once and painted whole; the last page's, which holds
// fewer rows, drawn on it (cut by a clip, the recording's edges would fall
// differently on a printer's pixels).
void paint_row_boxes(Table& table, bool first_page) {
  SheetPages& pages = *table.pages;
  const SheetLayout& l = *pages.layout;
  const int64_t rows = std::min(table.room, table.passes - table.rows);
  if (pages.stopped || rows <= 0) return;
  cairo_t* cr = pages.cr;
  if (rows < table.room) {
    draw_row_boxes(cr, *table.metrics, table.top, rows);
    return;
  }
  cairo_surface_t*& boxes = table.boxes[first_page ? 0 : 1];
  if (boxes == nullptr) {
    const cairo_rectangle_t page = {0, 0, l.page_width, l.page_height};
    boxes = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &page);
    cairo_t* recording = cairo_create(boxes);
    draw_row_boxes(recording, *table.metrics, table.top, table.room);
    cairo_destroy(recording);
  }
  cairo_save(cr);
  cairo_set_source_surface(cr, boxes, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The fields set into line, each right-aligned at its column's end; a field
// too wide for its column pushes the ones after it to the right, as the
// report's own fields push. Returns the line's length.
size_t set_in_columns(const char* const (&fields)[kColumns], const size_t (&lengths)[kColumns], char* line) {
  size_t end = 0;
  for (int k = 0; k < kColumns; k++) {
    // The column's end, or further right if the field needs it, with one space kept after the
    // field before. For a column ending at 10 and a field of 4 characters: after an end of 3,
    // right is 10 and three spaces go in; after an end of 8, right is 13 and one space remains.
    const size_t right = std::max(static_cast<size_t>(kColumnEnds[k]), end + (k > 0 ? 1 : 0) + lengths[k]);
    std::memset(line + end, ' ', right - lengths[k] - end);
    std::memcpy(line + right - lengths[k], fields[k], lengths[k]);
    end = right;
  }
  line[end] = 0;
  return end;
}

// The column heads of the group whose left edge is at left.
void draw_heads(const Table& table, double left) {
  SheetPages& pages = *table.pages;
  if (pages.stopped) return;
  cairo_t* cr = pages.cr;
  const TableMetrics& m = *table.metrics;
  const double s = m.row_size / 15;  // the type's scale
  const double top = table.heads_top;
  set_grey(cr, 0);
  use_font(cr, pages.fonts->mono_bold, m.row_size);
  // With the job's unit known, each length's head names it.
  const std::string c = with_unit_in_parentheses(*pages.header, "c"), d = with_unit_in_parentheses(*pages.header, "d"),
                    doc = with_unit_in_parentheses(*pages.header, "doc");
  const char* const heads[kColumns] = {"pass", c.c_str(), d.c_str(), doc.c_str()};
  const size_t lengths[kColumns] = {4, c.size(), d.size(), doc.size()};
  char line[kRowCharacters + 1];
  set_in_columns(heads, lengths, line);
  cairo_move_to(cr, left, top + 17 * s);
  cairo_show_text(cr, line);
  use_font(cr, pages.fonts->sans, 8 * s);
  const double done_width = text_width(cr, "done");
  cairo_move_to(cr, left + m.tick_offset + (m.tick_size - done_width) / 2, top + 17 * s);
  cairo_show_text(cr, "done");
  cairo_set_line_width(cr, 0.8 * s);
  cairo_move_to(cr, left, top + m.heads_height - 4 * s);
  cairo_line_to(cr, left + m.width, top + m.heads_height - 4 * s);
  cairo_stroke(cr);
  use_font(cr, pages.fonts->mono, m.row_size);
}

void start_table_page(Table& table, double top, const TableMetrics& metrics, bool first_page) {
  table.rows_on_page = 0;
  table.metrics = &metrics;
  table.heads_top = top;
  table.top = top + metrics.heads_height;
  // The first group's heads at once (the note of a job without passes
  // stands under them); the others' with their first row.
  if (table.room > 0) {
    draw_heads(table, metrics.left);
    paint_row_boxes(table, first_page);
  }
}

void next_table_page(Table& table) {
  SheetPages& pages = *table.pages;
  end_page(pages);
  begin_page(pages);
  table.room = pages.layout->rows_next_pages;
  start_table_page(table, pages.layout->next_table_top, pages.layout->next_table, false);
}

void draw_row(void* context, const PassRow& row) {
  Table& table = *static_cast<Table*>(context);
  if (table.rows_on_page == table.room) next_table_page(table);
  table.rows++;
  const int64_t on_page = table.rows_on_page++;
  SheetPages& pages = *table.pages;
  if (pages.stopped) return;
  cairo_t* cr = pages.cr;
  const TableMetrics& m = *table.metrics;
  // Down the first group, then down the next one.
  const int64_t group = on_page / m.rows_per_group, k = on_page % m.rows_per_group;
  const double left = m.left + static_cast<double>(group) * m.group_pitch;
  if (k == 0 && group > 0) {
    draw_heads(table, left);
    use_font(cr, pages.fonts->mono, m.row_size);
  }
  const double top = table.top + static_cast<double>(k) * m.row_pitch;

  ReportRowText text;
  format_report_row(row, table.columns, text);
  const char* fields[kColumns];
  size_t lengths[kColumns];
  for (int f = 0; f < kColumns; f++) {
    fields[f] = text.text + text.fields[f].start;
    lengths[f] = text.fields[f].length;
  }
  char line[kReportRowRoom + kRowCharacters];
  const size_t length = set_in_columns(fields, lengths, line);
  show_condensed_text(cr, line, left, top + m.row_baseline, static_cast<double>(length) * m.character_width,
                      m.row_room);
}

}  // namespace

int64_t draw_pass_table(SheetPages& pages) {
  Table table;
  table.pages = &pages;
  table.room = pages.layout->rows_first_page;
  table.passes = count_passes(job_params.dxd, job_params.oglength);
  start_table_page(table, pages.layout->first_table_top, pages.layout->first_table, true);
  run_pass_schedule(PassToolSink{}, PassRowSink{draw_row, &table});
  if (table.rows == 0 && !pages.stopped) {
    use_font(pages.cr, pages.fonts->sans, 11 * pages.layout->scale);
    cairo_move_to(pages.cr, pages.layout->first_table.left, table.top + pages.layout->first_table.row_baseline);
    cairo_show_text(pages.cr, "No passes: the ogive's length is not positive.");
  }
  end_page(pages);
  for (cairo_surface_t* boxes : table.boxes) {
    if (boxes != nullptr) cairo_surface_destroy(boxes);
  }
  return table.rows;
}
