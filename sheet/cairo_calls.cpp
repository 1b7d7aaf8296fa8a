// cairo_calls: the calls made to cairo (its PDF surface and its FreeType
// font faces included), through a table filled when a sheet is about to be
// made (see os/lazy_library.h).
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "os/lazy_library.h"
#include "sheet/sheet_libraries.h"

namespace {

// Defines functions under cairo's own names that forward to the library loaded at run time, so
// drawing code calls cairo as usual. This one list is expanded twice, into the slots of the table
// and into the lookups that fill them, which keeps the two in step. Each forwarder goes through
// cairo(), which checks the library before a slot is read. A further cairo function needs both an
// entry here and a forwarder below.
#define CAIRO_CALLS(CALL)                     \
  CALL(cairo_arc)                             \
  CALL(cairo_clip)                            \
  CALL(cairo_clip_preserve)                   \
  CALL(cairo_close_path)                      \
  CALL(cairo_create)                          \
  CALL(cairo_destroy)                         \
  CALL(cairo_fill)                            \
  CALL(cairo_fill_preserve)                   \
  CALL(cairo_font_face_destroy)               \
  CALL(cairo_font_face_set_user_data)         \
  CALL(cairo_ft_font_face_create_for_ft_face) \
  CALL(cairo_line_to)                         \
  CALL(cairo_move_to)                         \
  CALL(cairo_new_path)                        \
  CALL(cairo_new_sub_path)                    \
  CALL(cairo_paint)                           \
  CALL(cairo_pdf_surface_create_for_stream)   \
  CALL(cairo_pdf_surface_set_metadata)        \
  CALL(cairo_recording_surface_create)        \
  CALL(cairo_rectangle)                       \
  CALL(cairo_restore)                         \
  CALL(cairo_save)                            \
  CALL(cairo_scale)                           \
  CALL(cairo_set_dash)                        \
  CALL(cairo_set_font_face)                   \
  CALL(cairo_set_font_size)                   \
  CALL(cairo_set_line_cap)                    \
  CALL(cairo_set_line_join)                   \
  CALL(cairo_set_line_width)                  \
  CALL(cairo_set_source_rgb)                  \
  CALL(cairo_set_source_surface)              \
  CALL(cairo_show_page)                       \
  CALL(cairo_show_text)                       \
  CALL(cairo_status)                          \
  CALL(cairo_status_to_string)                \
  CALL(cairo_stroke)                          \
  CALL(cairo_surface_destroy)                 \
  CALL(cairo_surface_finish)                  \
  CALL(cairo_surface_status)                  \
  CALL(cairo_svg_surface_create)              \
  CALL(cairo_text_extents)                    \
  CALL(cairo_translate)

// Each slot bears the name of its cairo function. The table starts zeroed and is filled by the
// first call of cairo_library().
struct CairoCalls {
  CAIRO_CALLS(OGIVE_LAZY_SLOT)
} table;

// The readiness check has to come before the table is handed out, since it is also what triggers
// the filling.
const CairoCalls& cairo() {
  cairo_library().ready_or_die();
  return table;
}

}  // namespace

// The static's initialiser runs once, on the first call, even when threads race for it. Filling
// the table is a side effect of that initialiser, so the table must be reached through here first.
const LazyLibrary& cairo_library() {
  static const LazyLibrary loaded = [] {
    // The name carries the ABI number, so the runtime library is enough and the development
    // symlink is not needed.
    LazyLibrary library("libcairo.so.2");
    CAIRO_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

// ---- the PDF surface and the drawing context ---------------------------------

cairo_surface_t* cairo_svg_surface_create(const char* filename, double width_in_points, double height_in_points) {
  // The cairo() prefix selects the table's slot; without it the function would call itself.
  return cairo().cairo_svg_surface_create(filename, width_in_points, height_in_points);
}

// Cairo hands the output to write_func piece by piece, some of it as late as the finish, so
// closure must live until then.
cairo_surface_t* cairo_pdf_surface_create_for_stream(cairo_write_func_t write_func, void* closure,
                                                     double width_in_points, double height_in_points) {
  return cairo().cairo_pdf_surface_create_for_stream(write_func, closure, width_in_points, height_in_points);
}
void cairo_pdf_surface_set_metadata(cairo_surface_t* surface, cairo_pdf_metadata_t metadata, const char* utf8) {
  cairo().cairo_pdf_surface_set_metadata(surface, metadata, utf8);
}
// Finishing writes out what is still pending, so a failed write may show in the surface status
// only afterwards.
void cairo_surface_finish(cairo_surface_t* surface) { cairo().cairo_surface_finish(surface); }
cairo_status_t cairo_surface_status(cairo_surface_t* surface) { return cairo().cairo_surface_status(surface); }
void cairo_surface_destroy(cairo_surface_t* surface) { cairo().cairo_surface_destroy(surface); }
cairo_t* cairo_create(cairo_surface_t* target) { return cairo().cairo_create(target); }
void cairo_destroy(cairo_t* cr) { cairo().cairo_destroy(cr); }
// Cairo errors stick to the context and turn later drawing on it into no-ops, so one check after a
// run of calls is enough.
cairo_status_t cairo_status(cairo_t* cr) { return cairo().cairo_status(cr); }
// The string belongs to cairo and must not be freed.
const char* cairo_status_to_string(cairo_status_t status) { return cairo().cairo_status_to_string(status); }
void cairo_show_page(cairo_t* cr) { cairo().cairo_show_page(cr); }

// ---- the state -----------------------------------------------------------------

void cairo_save(cairo_t* cr) { cairo().cairo_save(cr); }
void cairo_paint(cairo_t* cr) { cairo().cairo_paint(cr); }
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y) {
  cairo().cairo_set_source_surface(cr, surface, x, y);
}
// Null extents make the recording unbounded.
cairo_surface_t* cairo_recording_surface_create(cairo_content_t content, const cairo_rectangle_t* extents) {
  return cairo().cairo_recording_surface_create(content, extents);
}
// Needs a matching cairo_save; an unmatched restore puts the context into an error state.
void cairo_restore(cairo_t* cr) { cairo().cairo_restore(cr); }
void cairo_translate(cairo_t* cr, double tx, double ty) { cairo().cairo_translate(cr, tx, ty); }
// Order matters with cairo_translate: after scaling by 2, a translation by 10 moves 20 units of
// the outer space, but made before the scaling it moves 10.
void cairo_scale(cairo_t* cr, double sx, double sy) { cairo().cairo_scale(cr, sx, sy); }
void cairo_set_source_rgb(cairo_t* cr, double red, double green, double blue) {
  cairo().cairo_set_source_rgb(cr, red, green, blue);
}
// The width is measured in the user space in force at the stroke, not here: width 1 stroked under
// a scale of 2 comes out 2 wide.
void cairo_set_line_width(cairo_t* cr, double width) { cairo().cairo_set_line_width(cr, width); }
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t line_cap) { cairo().cairo_set_line_cap(cr, line_cap); }
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t line_join) { cairo().cairo_set_line_join(cr, line_join); }
// With num_dashes 0 the line is solid again; a single length serves for both dash and gap.
void cairo_set_dash(cairo_t* cr, const double* dashes, int num_dashes, double offset) {
  cairo().cairo_set_dash(cr, dashes, num_dashes, offset);
}

// ---- paths -----------------------------------------------------------------------

void cairo_new_path(cairo_t* cr) { cairo().cairo_new_path(cr); }
// Used before cairo_arc, it prevents a straight line from the current point to the start of the
// arc.
void cairo_new_sub_path(cairo_t* cr) { cairo().cairo_new_sub_path(cr); }
void cairo_move_to(cairo_t* cr, double x, double y) { cairo().cairo_move_to(cr, x, y); }
void cairo_line_to(cairo_t* cr, double x, double y) { cairo().cairo_line_to(cr, x, y); }
// Angles are in radians, and angle2 is raised by full turns until it is not below angle1: 0 to
// -pi/2 sweeps three quarters of a circle.
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2) {
  cairo().cairo_arc(cr, xc, yc, radius, angle1, angle2);
}
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height) {
  cairo().cairo_rectangle(cr, x, y, width, height);
}
// Joins the ends with a line join, where a cairo_line_to back to the start would leave two caps.
void cairo_close_path(cairo_t* cr) { cairo().cairo_close_path(cr); }
void cairo_stroke(cairo_t* cr) { cairo().cairo_stroke(cr); }
void cairo_fill(cairo_t* cr) { cairo().cairo_fill(cr); }
// Keeps the path, so a cairo_stroke can outline the same shape; plain cairo_fill clears it.
void cairo_fill_preserve(cairo_t* cr) { cairo().cairo_fill_preserve(cr); }
// A clip can only shrink the current one, so widening it again takes a cairo_save before and a
// cairo_restore after.
void cairo_clip(cairo_t* cr) { cairo().cairo_clip(cr); }
void cairo_clip_preserve(cairo_t* cr) { cairo().cairo_clip_preserve(cr); }

// ---- text ------------------------------------------------------------------------

cairo_font_face_t* cairo_ft_font_face_create_for_ft_face(FT_Face face, int load_flags) {
  // The font face does not own the FT_Face, which must outlive cairo's use of it.
  return cairo().cairo_ft_font_face_create_for_ft_face(face, load_flags);
}
// The destroy callback runs when cairo drops the font face, which can be later than the caller's
// own cairo_font_face_destroy. If this returns an error the data was not attached and remains the
// caller's to release.
cairo_status_t cairo_font_face_set_user_data(cairo_font_face_t* font_face, const cairo_user_data_key_t* key,
                                             void* user_data, cairo_destroy_func_t destroy) {
  return cairo().cairo_font_face_set_user_data(font_face, key, user_data, destroy);
}
void cairo_font_face_destroy(cairo_font_face_t* font_face) { cairo().cairo_font_face_destroy(font_face); }
void cairo_set_font_face(cairo_t* cr, cairo_font_face_t* font_face) { cairo().cairo_set_font_face(cr, font_face); }
void cairo_set_font_size(cairo_t* cr, double size) { cairo().cairo_set_font_size(cr, size); }
// Moves the current point on by the text's advance, so a second call continues the line.
void cairo_show_text(cairo_t* cr, const char* utf8) { cairo().cairo_show_text(cr, utf8); }
// The width covers only the inked part; trailing spaces count in x_advance alone.
void cairo_text_extents(cairo_t* cr, const char* utf8, cairo_text_extents_t* extents) {
  cairo().cairo_text_extents(cr, utf8, extents);
}
