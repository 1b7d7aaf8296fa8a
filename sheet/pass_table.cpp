#include "sheet/pass_table.h"

#include <algorithm>
#include <cstring>

#include "machining/pass_schedule.h"
#include "machining/schedule_report.h"
#include "sheet/sheet_text.h"

namespace {

static_assert(kColumns == kReportFields, "the table has a column for each of the report's fields");

// The table being drawn, the row sink's context.
struct Table {
  SheetPages* pages = nullptr;
  ReportColumns columns;     // the rows' text, as the report's
  int64_t rows = 0;          // rows handed on so far
  int64_t rows_on_page = 0;  // on the page being drawn
  int64_t room = 0;          // rows the page holds
  double top = 0;            // of the page's first row
};

// The fields set into line, each right-aligned at its column's end; a field
// too wide for its column pushes the ones after it to the right, as the
// report's own fields push. Returns the line's length.
size_t set_in_columns(const char* const (&fields)[kColumns], const size_t (&lengths)[kColumns], char* line) {
  size_t end = 0;
  for (int k = 0; k < kColumns; k++) {
    const size_t right = std::max(static_cast<size_t>(kColumnEnds[k]), end + (k > 0 ? 1 : 0) + lengths[k]);
    std::memset(line + end, ' ', right - lengths[k] - end);
    std::memcpy(line + right - lengths[k], fields[k], lengths[k]);
    end = right;
  }
  line[end] = 0;
  return end;
}

void draw_heads(const Table& table, double top) {
  SheetPages& pages = *table.pages;
  if (pages.stopped) return;
  cairo_t* cr = pages.cr;
  const SheetLayout& l = *pages.layout;
  const double s = l.scale;
  set_grey(cr, 0);
  use_font(cr, pages.fonts->mono_bold, l.row_size);
  const char* const heads[kColumns] = {"pass", "c", "d", "doc"};
  const size_t lengths[kColumns] = {4, 1, 1, 3};
  char line[kRowCharacters + 1];
  set_in_columns(heads, lengths, line);
  cairo_move_to(cr, l.table_left, top + 17 * s);
  cairo_show_text(cr, line);
  use_font(cr, pages.fonts->sans, 8 * s);
  const double done_width = text_width(cr, "done");
  cairo_move_to(cr, l.tick_x + (l.tick_size - done_width) / 2, top + 17 * s);
  cairo_show_text(cr, "done");
  cairo_set_line_width(cr, 0.8 * s);
  cairo_move_to(cr, l.table_left, top + l.heads_height - 4 * s);
  cairo_line_to(cr, l.table_left + l.table_width, top + l.heads_height - 4 * s);
  cairo_stroke(cr);
  use_font(cr, pages.fonts->mono, l.row_size);
}

void start_table_page(Table& table, double top) {
  table.rows_on_page = 0;
  table.top = top + table.pages->layout->heads_height;
  if (table.room > 0) draw_heads(table, top);
}

void next_table_page(Table& table) {
  SheetPages& pages = *table.pages;
  end_page(pages);
  begin_page(pages);
  table.room = pages.layout->rows_next_pages;
  start_table_page(table, pages.layout->next_table_top);
}

void draw_row(void* context, const PassRow& row) {
  Table& table = *static_cast<Table*>(context);
  table.rows++;
  if (table.rows_on_page == table.room) next_table_page(table);
  const int64_t k = table.rows_on_page++;
  SheetPages& pages = *table.pages;
  if (pages.stopped) return;
  cairo_t* cr = pages.cr;
  const SheetLayout& l = *pages.layout;
  const double s = l.scale;
  const double top = table.top + static_cast<double>(k) * l.row_pitch;
  if (k % 2 == 1) {
    set_grey(cr, 0.91);
    cairo_rectangle(cr, l.table_left - 3 * s, top, l.table_width + 3 * s, l.row_pitch);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, l.tick_x, top + (l.row_pitch - l.tick_size) / 2, l.tick_size, l.tick_size);
  set_grey(cr, 1);
  cairo_fill_preserve(cr);
  set_grey(cr, 0);
  cairo_set_line_width(cr, 0.8 * s);
  cairo_stroke(cr);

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
  show_condensed_text(cr, line, l.table_left, top + l.row_baseline, static_cast<double>(length) * l.character_width,
                      l.row_room);
}

}  // namespace

int64_t draw_pass_table(SheetPages& pages) {
  Table table;
  table.pages = &pages;
  table.room = pages.layout->rows_first_page;
  start_table_page(table, pages.layout->first_table_top);
  run_pass_schedule(PassToolSink{}, PassRowSink{draw_row, &table});
  if (table.rows == 0 && !pages.stopped) {
    use_font(pages.cr, pages.fonts->sans, 11 * pages.layout->scale);
    cairo_move_to(pages.cr, pages.layout->table_left, table.top + pages.layout->row_baseline);
    cairo_show_text(pages.cr, "No passes: the ogive's length is not positive.");
  }
  end_page(pages);
  return table.rows;
}
