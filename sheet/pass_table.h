// The pass table: the report's rows in the report's own text
// (format_report_row, the text OGIVE.OUT gets), each of its four fields
// right-aligned in its column, in a large fixed-pitch type with a tick box
// at the row's end, from page 1 on over as many pages as it takes, the
// column heads on each. The rows come from the pass schedule itself, one
// page's worth at a time: nothing of a job of a million passes is held but
// the page being drawn.
#pragma once

#include <cstdint>

#include "sheet/sheet_page.h"

// Draws the table from page 1's table on (page 1 begun), and ends its last
// page. Returns the number of rows the schedule handed on.
int64_t draw_pass_table(SheetPages& pages);
