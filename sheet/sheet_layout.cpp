#include "sheet/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 36;  // half an inch on every side
constexpr double kA4TextWidth = 595 - 2 * kMargin;
constexpr double kMonoAdvance = 0.6021;        // DejaVu Sans Mono: 1233 of 2048 units to the em
constexpr double kPreviewShareOfHeight = 0.6;  // the preview leaves page 1 room for the table

constexpr double kSmallestGroupType = 0.65;  // of page 1's type, for a group more on later pages
constexpr double kGroupGap = 14;             // between two groups, at scale 1

// The table's metrics at type scale s (page 1's is the page's scale).
TableMetrics table_metrics(double left, double s) {
  TableMetrics m;
  m.left = left;
  m.row_size = 15 * s;
  m.row_pitch = 20 * s;
  m.row_baseline = 15 * s;
  m.character_width = kMonoAdvance * m.row_size;
  m.row_room = kRowCharacters * m.character_width;
  m.tick_size = 13 * s;
  m.tick_offset = m.row_room + 20 * s;
  m.width = m.tick_offset + m.tick_size + 6 * s;
  m.heads_height = 26 * s;
  m.group_pitch = m.width;
  return m;
}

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

  const double preview_width = std::min(text_width, kPreviewShareOfHeight * text_height * 4 / 3);
  l.preview =
      SheetBox{kMargin + (text_width - preview_width) / 2, l.header_bottom, preview_width, preview_width * 3 / 4};

  l.first_table = table_metrics(kMargin, s);
  l.first_table_top = l.preview.bottom() + 14 * s;
  l.next_table_top = l.header_bottom + 8 * s;
  l.table_bottom = page_height - kMargin;
  const double aside_x = kMargin + l.first_table.width + 14 * s;
  l.aside = SheetBox{aside_x, l.first_table_top, page_width - kMargin - aside_x, l.table_bottom - l.first_table_top};

  const auto rows_between = [&](double top, const TableMetrics& m) {
    const double room = l.table_bottom - (top + m.heads_height);
    return room > 0 ? static_cast<int64_t>(std::floor(room / m.row_pitch)) : int64_t{0};
  };
  l.first_table.rows_per_group = rows_between(l.first_table_top, l.first_table);
  l.rows_first_page = l.first_table.rows_per_group;

  // Later pages: the most groups that fit with their type at no less than
  // kSmallestGroupType of page 1's and no less than kSmallestReadableType,
  // none larger than page 1's.
  const double gap = kGroupGap * s;
  const double full_width = l.first_table.width;
  int groups = 1;
  double shrink = 1;
  for (int g = 2; full_width > 0; g++) {
    const double fits = (text_width - (g - 1) * gap) / (g * full_width);
    if (fits < kSmallestGroupType) break;
    if (table_metrics(kMargin, s * std::min(1.0, fits)).row_size < kSmallestReadableType) break;
    groups = g;
    shrink = std::min(1.0, fits);
  }
  l.next_table = table_metrics(kMargin, s * shrink);
  l.next_table.groups = groups;
  l.next_table.group_pitch = l.next_table.width + gap;
  l.next_table.rows_per_group = rows_between(l.next_table_top, l.next_table);
  l.rows_next_pages = l.next_table.rows_per_group * groups;
  l.fits = text_width > 0 && l.rows_next_pages >= 1 && l.aside.width > 0;
  l.table_type = std::min(l.first_table.row_size, l.next_table.row_size);
  l.readable = l.table_type >= kSmallestReadableType;
  return l;
}

// Paper narrower than A4's sets everything smaller in proportion, and then
// holds one column group on every page: its type is page 1's.
double narrowest_readable_page_width() {
  return 2 * kMargin + kA4TextWidth * kSmallestReadableType / table_metrics(0, 1).row_size;
}

int64_t table_page_count(const SheetLayout& layout, int64_t passes) {
  if (passes <= layout.rows_first_page) return 1;
  const int64_t rest = passes - layout.rows_first_page;
  return 1 + (rest + layout.rows_next_pages - 1) / layout.rows_next_pages;
}
