// Where everything stands on a page of the shop sheet, in PostScript points
// (1/72 inch) from the page's top left corner. Worked out from the paper
// size alone before anything is drawn, so the number of pages is known
// when the first page says "page 1 of M".
//
//   every page   the header: the job's title and "page N of M", the folder
//                and the date, a rule
//   page 1       the preview, scaled to the page's width; the pass table
//                with the job's values and the columns' meaning beside it
//   next pages   the pass table on
//   template     the full-size template tiles (sheet/template_pages.h)
#pragma once

#include <cstdint>

struct SheetBox {
  double x = 0, y = 0, width = 0, height = 0;
  double right() const { return x + width; }
  double bottom() const { return y + height; }
};

struct SheetLayout {
  double page_width = 0, page_height = 0;
  double margin = 0;
  // Type and rules are drawn at this fraction of their size on A4: 1 on A4
  // and larger paper, less on paper narrower than A4's.
  double scale = 1;

  // The header.
  double title_baseline = 0, title_size = 0, page_number_size = 0;
  double detail_baseline = 0, detail_size = 0;  // the folder (left) and the date (right)
  SheetBox folder;                              // the room the folder's name may take
  double rule_y = 0;
  double header_bottom = 0;

  // Page 1.
  SheetBox preview;
  SheetBox aside;  // right of the table: the job's values and what the columns mean

  // The table. Rows hold the report's fields in a fixed-pitch type, each
  // right-aligned at its column's end (kColumnEnds); the tick box stands
  // right of room for kRowCharacters characters (a longer row is set
  // narrower to fit).
  double table_left = 0;
  double row_size = 0, row_pitch = 0, row_baseline = 0;  // baseline below the row's top
  double character_width = 0;                            // of the row type
  double row_room = 0;                                   // the width a row's text may take
  double tick_x = 0, tick_size = 0;
  double table_width = 0;
  double heads_height = 0;     // the column heads and their rule
  double first_table_top = 0;  // page 1, where the column heads start
  double next_table_top = 0;   // every later page
  double table_bottom = 0;
  int64_t rows_first_page = 0;  // may be 0 on short paper
  int64_t rows_next_pages = 0;  // at least 1 when the layout fits
  bool fits = false;            // false for paper too small for a row below the header
};

// Where the columns pass, c, d and doc end, in characters from the table's
// left edge: room for a pass number of six characters and values of nine
// (-1000.000) with a space between.
inline constexpr int kColumns = 4;
inline constexpr int kColumnEnds[kColumns] = {6, 16, 26, 36};
inline constexpr int kRowCharacters = kColumnEnds[kColumns - 1];

SheetLayout sheet_layout(double page_width, double page_height);

// Pages the table takes for that many passes (one, with a note, for none).
int64_t table_page_count(const SheetLayout& layout, int64_t passes);
