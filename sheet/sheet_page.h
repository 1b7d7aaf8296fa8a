// The pages of the sheet as they are drawn one after the other: what every
// page's header shows, which page is being drawn and of how many, and
// whether the sheet is to stop (a request to end, or output that failed).
#pragma once

#include <cstdint>
#include <string>

#include <cairo.h>

#include "sheet/sheet_fonts.h"
#include "sheet/sheet_layout.h"

struct SheetHeader {
  std::string title;   // the job's first line of free text, printable
  std::string folder;  // the job's folder, printable
  std::string date;    // as sheet_date gives it
  std::string unit;    // "mm" or "in" when the job's unit is given (--unit), else empty
};

// A length as the sheet shows it: the text given, and the unit after it
// when the job's unit is known ("40 mm", a no-break space between, so that
// a wrapped line keeps the two together).
inline std::string with_unit(const SheetHeader& header, const std::string& length) {
  return header.unit.empty() ? length : length + "\u00a0" + header.unit;
}

struct SheetPages {
  cairo_t* cr = nullptr;
  const SheetLayout* layout = nullptr;
  const SheetFonts* fonts = nullptr;
  const SheetHeader* header = nullptr;
  int64_t page = 0;        // the page being drawn, from 1
  int64_t page_count = 0;  // of the whole sheet, known before the first page
  bool stopped = false;    // nothing more is drawn once set
};

// Starts the next page with its header; first checks whether the sheet is
// to stop, and sets stopped.
void begin_page(SheetPages& pages);

// Ends the page being drawn.
void end_page(SheetPages& pages);

// Shortcuts for the type the pages are set in.
void use_font(cairo_t* cr, cairo_font_face_t* face, double size);
void set_grey(cairo_t* cr, double level);
