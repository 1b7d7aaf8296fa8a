/*
 * Loads the drawing libraries, then the fonts, then draws the preview onto an SVG surface; a
 * failure is reported on standard error and returned as 1.
 */
#include "sheet/picture_svg.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>

#include "os/shown_text.h"
#include "sheet/preview_sink.h"
#include "sheet/sheet_fonts.h"
#include "sheet/sheet_libraries.h"

namespace {

int picture_failure(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "ogive: cannot write the picture %s: %s\n", escape_controls(file).c_str(), reason.c_str());
  return 1;
}

}  // namespace

int write_picture_svg(const std::string& file) {
  std::string error;
  if (!load_sheet_libraries(&error)) return picture_failure(file, error);
  SheetFonts fonts;
  if (!load_sheet_fonts(&fonts, &error)) return picture_failure(file, error);
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), 640, 480);
  // A surface that failed puts cr in an error state, where drawing does nothing, so the status is
  // first read after the drawing.
  cairo_t* cr = cairo_create(surface);
  draw_preview(cr, SheetBox{0, 0, 640, 480}, fonts, PreviewColours::kScreen);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out what is left of the file, so a write error may show only in the surface's
  // status afterwards.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  release_sheet_fonts(&fonts);
  if (status != CAIRO_STATUS_SUCCESS) return picture_failure(file, cairo_status_to_string(status));
  return 0;
}
