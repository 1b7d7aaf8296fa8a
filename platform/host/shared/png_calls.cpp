// png_calls: the calls made to libpng, through a table filled when the
// first picture is encoded (a snapshot, a kitty picture), so that a run
// that writes no PNG never loads libpng or the zlib it pulls in
// (os/lazy_library.h).
#include <png.h>

#include "os/lazy_library.h"
#include "platform/host/shared/png_writer.h"

namespace {

// The functions below carry libpng's own names and signatures, so the encoder calls them as if
// libpng were linked, and each passes its arguments on unchanged through a table. png() first goes
// through png_library(), whose one-time initializer opens the library and looks up the names in
// this list, and only then hands out the table. The same list makes the table's members, so
// members and lookups cannot drift apart. A libpng function newly called needs an entry here and a
// forwarder below.
#define PNG_CALLS(CALL)           \
  CALL(png_create_info_struct)    \
  CALL(png_create_write_struct)   \
  CALL(png_destroy_write_struct)  \
  CALL(png_get_io_ptr)            \
  CALL(png_init_io)               \
  CALL(png_set_IHDR)              \
  CALL(png_set_PLTE)              \
  CALL(png_set_compression_level) \
  CALL(png_set_filter)            \
  CALL(png_set_longjmp_fn)        \
  CALL(png_set_rows)              \
  CALL(png_set_write_fn)          \
  CALL(png_write_png)

struct PngCalls {
  PNG_CALLS(OGIVE_LAZY_SLOT)
} table;

const PngCalls& png() {
  // Has to come before the table is handed out: on the first call png_library() is what fills it.
  png_library().ready_or_die();
  return table;
}

}  // namespace

const LazyLibrary& png_library() {
  // A local static is initialized once, even when threads race to it. The initializer must not
  // call a forwarder: that would come back here through png() before the static is ready.
  static const LazyLibrary loaded = [] {
    LazyLibrary library("libpng16.so.16");
    PNG_CALLS(OGIVE_LAZY_FIND)
    return library;
  }();
  return loaded;
}

png_structp png_create_write_struct(png_const_charp user_png_ver, png_voidp error_ptr, png_error_ptr error_fn,
                                    png_error_ptr warn_fn) {
  return png().png_create_write_struct(user_png_ver, error_ptr, error_fn, warn_fn);
}
png_infop png_create_info_struct(png_const_structrp png_ptr) { return png().png_create_info_struct(png_ptr); }
void png_destroy_write_struct(png_structpp png_ptr_ptr, png_infopp info_ptr_ptr) {
  png().png_destroy_write_struct(png_ptr_ptr, info_ptr_ptr);
}
// Hands back the jump buffer that the caller runs setjmp on. A libpng error then jumps over the
// forwarder's frame, so no forwarder may hold a local that needs a destructor.
jmp_buf* png_set_longjmp_fn(png_structrp png_ptr, png_longjmp_ptr longjmp_fn, size_t jmp_buf_size) {
  return png().png_set_longjmp_fn(png_ptr, longjmp_fn, jmp_buf_size);
}
void png_set_IHDR(png_const_structrp png_ptr, png_inforp info_ptr, png_uint_32 width, png_uint_32 height, int bit_depth,
                  int color_type, int interlace_method, int compression_method, int filter_method) {
  png().png_set_IHDR(png_ptr, info_ptr, width, height, bit_depth, color_type, interlace_method, compression_method,
                     filter_method);
}
void png_set_PLTE(png_structrp png_ptr, png_inforp info_ptr, png_const_colorp palette, int num_palette) {
  png().png_set_PLTE(png_ptr, info_ptr, palette, num_palette);
}
void png_set_filter(png_structrp png_ptr, int method, int filters) { png().png_set_filter(png_ptr, method, filters); }
void png_set_compression_level(png_structrp png_ptr, int level) { png().png_set_compression_level(png_ptr, level); }
void png_set_rows(png_const_structrp png_ptr, png_inforp info_ptr, png_bytepp row_pointers) {
  png().png_set_rows(png_ptr, info_ptr, row_pointers);
}
// Writing to a string re-enters the table: libpng calls append_to_string, which asks
// png_get_io_ptr for the string.
void png_write_png(png_structrp png_ptr, png_inforp info_ptr, int transforms, png_voidp params) {
  png().png_write_png(png_ptr, info_ptr, transforms, params);
}
void png_init_io(png_structrp png_ptr, png_FILE_p fp) { png().png_init_io(png_ptr, fp); }
png_voidp png_get_io_ptr(png_const_structrp png_ptr) { return png().png_get_io_ptr(png_ptr); }
void png_set_write_fn(png_structrp png_ptr, png_voidp io_ptr, png_rw_ptr write_data_fn, png_flush_ptr output_flush_fn) {
  png().png_set_write_fn(png_ptr, io_ptr, write_data_fn, output_flush_fn);
}
