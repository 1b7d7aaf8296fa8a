// web_sheet: the shop sheet as the page prints it. The same content as the
// PDF of `ogive --sheet` (sheet/): the header, the preview drawn as vectors
// by the scene and the tools of the same records (an SVG sink, as the PDF's
// is a cairo sink), the job's values, the pass table in the report's own
// text (format_report_row) with a tick box a row, page numbers; with a
// unit the full-size template tiled over pages, each with a scale bar, at
// 1:1 when printed at 100 %. The browser lays out and prints it
// (window.print), so "Save as PDF" works wherever the page runs.
#pragma once

#include <string>

// The job in OGIVE.DAT read and checked as a run does (a refusal printed
// and sounded as a run's is); the print view as HTML, or "" when the job
// is refused or cannot be read, or the template would take more than
// 10,000 pages (the reason printed). unit: "", "mm" or "in".
std::string shop_sheet_page(const std::string& unit);
