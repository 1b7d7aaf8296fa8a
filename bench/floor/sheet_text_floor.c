/* sheet_text_floor: the floor of the shop sheet of a long job: cairo
 * setting the same rows, as text alone, on as many A4 pages as the sheet
 * takes, with one font set up, into OGIVE.PDF. No preview, no heads, no
 * tick boxes, no shading: what any sheet that prints the table must spend
 * at the least.
 *
 *   sheet_text_floor FONT_FILE   in a folder holding OGIVE.DAT
 *
 * The rows come from the same schedule and the same row text as the
 * report's (floor_schedule.h), each field right-aligned at its column's end
 * as the sheet sets it; the pages hold the rows as the sheet's on A4: 14 on
 * the first, below the preview, in 15-point type; 100 on the others, in two
 * column groups of 50 side by side, their type smaller (the sizes, pitches
 * and places sheet_layout() works out for A4). */
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "floor_schedule.h"

/* One page's table: where its first row stands, the type, the groups. */
typedef struct {
  double left, top, size, pitch, baseline, group_pitch;
  long rows_per_group, groups;
} TablePage;

static const double kPageWidth = 595.2755905511812, kPageHeight = 841.88976377952747; /* A4 */
static const TablePage kFirstPage = {36, 512.45669291338584, 15, 20, 15, 364.13399999999996, 14, 1};
static const TablePage kNextPages = {
    36, 106.18172067745763, 10.489454236994785, 13.985938982659714, 10.489454236994785, 268.63779527559058, 50, 2};
static const int kColumnEnds[4] = {6, 16, 26, 36};

typedef struct {
  cairo_t* cr;
  Rows rows;
  long rows_on_page;
  const TablePage* page;
} Sheet;

static void put_sheet_row(void* context, int16_t i, double c, double d, double doc) {
  Sheet* sheet = (Sheet*)context;
  const TablePage* page = sheet->page;
  if (sheet->rows_on_page == page->rows_per_group * page->groups) {
    cairo_show_page(sheet->cr);
    sheet->rows_on_page = 0;
    page = sheet->page = &kNextPages;
    cairo_set_font_size(sheet->cr, page->size);
  }
  const size_t n = put_row_text(&sheet->rows, i, c, d, doc) - 2;
  const char* row = sheet->rows.text;
  /* The four fields, each right-aligned at its column's end. */
  char line[kRowRoom + 40];
  size_t end = 0, at = 0;
  for (int k = 0; k < 4; k++) {
    while (at < n && row[at] == ' ') at++;
    const size_t start = at;
    while (at < n && row[at] != ' ') at++;
    const size_t length = at - start;
    size_t right = (size_t)kColumnEnds[k];
    if (right < end + (k > 0) + length) right = end + (k > 0) + length;
    memset(line + end, ' ', right - length - end);
    memcpy(line + right - length, row + start, length);
    end = right;
  }
  line[end] = 0;
  /* Down the first group, then down the next one. */
  const long group = sheet->rows_on_page / page->rows_per_group, k = sheet->rows_on_page % page->rows_per_group;
  sheet->rows_on_page++;
  cairo_move_to(sheet->cr, page->left + (double)group * page->group_pitch,
                page->top + (double)k * page->pitch + page->baseline);
  cairo_show_text(sheet->cr, line);
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Job job;
  memset(&job, 0, sizeof job);
  if (!read_job(&job)) return 1;
  FT_Library freetype;
  FT_Face face;
  if (FT_Init_FreeType(&freetype) != 0 || FT_New_Face(freetype, argv[1], 0, &face) != 0) return 1;
  cairo_surface_t* surface = cairo_pdf_surface_create("OGIVE.PDF", kPageWidth, kPageHeight);
  Sheet sheet;
  memset(&sheet, 0, sizeof sheet);
  sheet.cr = cairo_create(surface);
  rows_start(&sheet.rows);
  sheet.page = &kFirstPage;
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_set_font_face(sheet.cr, font);
  cairo_set_font_size(sheet.cr, kFirstPage.size);
  cairo_set_source_rgb(sheet.cr, 0, 0, 0);
  run_schedule(&job, put_sheet_row, &sheet);
  cairo_show_page(sheet.cr);
  cairo_destroy(sheet.cr);
  cairo_surface_finish(surface);
  const int failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  cairo_font_face_destroy(font);
  FT_Done_Face(face);
  FT_Done_FreeType(freetype);
  return failed;
}
