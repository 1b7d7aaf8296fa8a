// The shop sheet's pages: on every paper the table's rows stand inside the
// bottom margin and fill the room down to it, and the pages are counted
// from those rows.
#include <gtest/gtest.h>

#include "sheet/sheet_layout.h"

namespace {

const struct {
  const char* name;
  double width, height;
} kPapers[] = {
    {"A4", 595.276, 841.89}, {"letter", 612, 792},     {"legal", 612, 1008},
    {"A3", 841.89, 1190.55}, {"A5", 419.528, 595.276}, {"A6", 297.638, 419.528},
};

TEST(SheetLayout, EveryPagesRowsStandInsideTheBottomMarginAndFillTheRoomDownToIt) {
  for (const auto& paper : kPapers) {
    const SheetLayout l = sheet_layout(paper.width, paper.height);
    ASSERT_TRUE(l.fits && l.readable) << paper.name;
    EXPECT_DOUBLE_EQ(l.table_bottom, paper.height - l.margin) << paper.name;
    const struct {
      const char* page;
      double top;
      const TableMetrics& table;
    } pages[] = {{"page 1", l.first_table_top, l.first_table}, {"later pages", l.next_table_top, l.next_table}};
    for (const auto& p : pages) {
      const double rows_top = p.top + p.table.heads_height;
      const auto bottom_of_rows = [&](int64_t rows) {
        return rows_top + static_cast<double>(rows) * p.table.row_pitch;
      };
      EXPECT_LE(bottom_of_rows(p.table.rows_per_group), l.table_bottom) << paper.name << ", " << p.page;
      EXPECT_GT(bottom_of_rows(p.table.rows_per_group + 1), l.table_bottom) << paper.name << ", " << p.page;
      EXPECT_GE(p.table.row_size, kSmallestReadableType) << paper.name << ", " << p.page;
    }
    EXPECT_EQ(l.rows_first_page, l.first_table.rows_per_group) << paper.name;
    EXPECT_EQ(l.rows_next_pages, l.next_table.rows_per_group * l.next_table.groups) << paper.name;
    // The groups of a later page stand side by side inside the margins.
    const double groups_right =
        l.next_table.left + (l.next_table.groups - 1) * l.next_table.group_pitch + l.next_table.width;
    EXPECT_LE(groups_right, paper.width - l.margin + 1e-9) << paper.name;
  }
}

TEST(SheetLayout, PagesAreCountedFromTheRowsEachHolds) {
  const SheetLayout l = sheet_layout(595.276, 841.89);
  const int64_t first = l.rows_first_page, next = l.rows_next_pages;
  const struct {
    int64_t passes, pages;
  } cases[] = {
      {0, 1}, {1, 1}, {first, 1}, {first + 1, 2}, {first + next, 2}, {first + next + 1, 3}, {first + 5 * next, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(table_page_count(l, c.passes), c.pages) << c.passes << " passes";
}

}  // namespace
