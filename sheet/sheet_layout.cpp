/*
 * Derives all positions from the paper size in one pass down the page: the margins give the text
 * area and the scale, the scaled header gives the preview's top, the preview gives the first
 * table's top, and the row counts come last, from the height that remains. table_page_count turns
 * those counts into pages.
 */
#include "sheet/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 36;  // half an inch on every side
constexpr double kA4TextWidth = 595 - 2 * kMargin;
constexpr double kMonoAdvance = 0.6021;        // DejaVu Sans Mono: 1233 of 2048 units to the em
constexpr double kPreviewShareOfHeight = 0.6;  // the preview leaves page 1 room for the table

}  // namespace

SheetLayout sheet_layout(double page_width, double page_height) {
  SheetLayout l;
  l.page_width = page_width;
  l.page_height = page_height;
  l.margin = kMargin;
  const double text_width = page_width - 2 * kMargin;
  const double text_height = page_height - 2 * kMargin;
  l.scale = std::clamp(text_width / kA4TextWidth, 0.0, 1.0);
  const double s = l.scale;

  l.title_size = 14 * s;
  l.page_number_size = 11 * s;
  l.title_baseline = kMargin + 14 * s;
  l.detail_size = 9 * s;
  l.detail_baseline = kMargin + 30 * s;
  // The folder's name may take the line but for the date at its right.
  l.folder = SheetBox{kMargin, l.detail_baseline - 9 * s, text_width - 90 * s, 12 * s};
  l.rule_y = kMargin + 37 * s;
  l.header_bottom = kMargin + 44 * s;

  // The preview is 4:3, so its share of the height times 4/3 caps its width. On a 595 x 842 page
  // that cap is 616, so the text width of 523 decides and the preview is 392.25 high.
  const double preview_width = std::min(text_width, kPreviewShareOfHeight * text_height * 4 / 3);
  l.preview =
      SheetBox{kMargin + (text_width - preview_width) / 2, l.header_bottom, preview_width, preview_width * 3 / 4};

  l.table_left = kMargin;
  l.row_size = 15 * s;
  l.row_pitch = 20 * s;
  l.row_baseline = 15 * s;
  l.character_width = kMonoAdvance * l.row_size;
  l.row_room = kRowCharacters * l.character_width;
  l.tick_size = 13 * s;
  l.tick_x = l.table_left + l.row_room + 20 * s;
  l.table_width = l.tick_x + l.tick_size + 6 * s - l.table_left;
  l.heads_height = 26 * s;
  l.first_table_top = l.preview.bottom() + 14 * s;
  l.next_table_top = l.header_bottom + 8 * s;
  l.table_bottom = page_height - kMargin;
  const double aside_x = l.table_left + l.table_width + 14 * s;
  l.aside = SheetBox{aside_x, l.first_table_top, page_width - kMargin - aside_x, l.table_bottom - l.first_table_top};

  // Whole rows only: on that page the first table has 293.75 points below its heads, 14 rows of
  // 20, and later pages 692, 34 rows.
  const auto rows_between = [&](double top) {
    const double room = l.table_bottom - (top + l.heads_height);
    return room > 0 ? static_cast<int64_t>(std::floor(room / l.row_pitch)) : int64_t{0};
  };
  l.rows_first_page = rows_between(l.first_table_top);
  l.rows_next_pages = rows_between(l.next_table_top);
  l.fits = text_width > 0 && l.rows_next_pages >= 1 && l.aside.width > 0;
  return l;
}

// Needs a layout that fits, since rows_next_pages is the divisor. The rest is rounded up: with 14
// and 34 rows, 50 passes leave 36, which take 2 more pages, 3 in all.
int64_t table_page_count(const SheetLayout& layout, int64_t passes) {
  if (passes <= layout.rows_first_page) return 1;
  const int64_t rest = passes - layout.rows_first_page;
  return 1 + (rest + layout.rows_next_pages - 1) / layout.rows_next_pages;
}
